// The last opened files, newest first and at most eight, kept in the program's settings (the
// standard place of QSettings) under "recentFiles".
#pragma once

#include <QSettings>
#include <QStringList>

class RecentFiles {
public:
  static constexpr int kMaxFiles = 8;
  // settings: where the list is kept; it must outlive this object.
  explicit RecentFiles(QSettings& settings) : settings_(settings) {}

  QStringList Files() const;
  // The file goes to the front (once), the list is cut to kMaxFiles.
  void Add(const QString& path);
  void Remove(const QString& path);

private:
  void Store(const QStringList& files);
  QSettings& settings_;
};
