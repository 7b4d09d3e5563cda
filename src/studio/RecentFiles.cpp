/*
 * Keeps the recent-file list in QSettings under a single key. Files cleans the stored list on
 * every read, and Add and Remove edit that cleaned copy and write it straight back.
 */
#include "studio/RecentFiles.h"

namespace {
const QString kKey = QStringLiteral("recentFiles");
}

QStringList RecentFiles::Files() const {
  // Whatever the settings hold is tidied on each read: empty entries and repeats are dropped, and
  // the list is cut to kMaxFiles.
  QStringList files = settings_.value(kKey).toStringList();
  files.removeAll(QString());
  files.removeDuplicates();
  while (files.size() > kMaxFiles) files.removeLast();
  return files;
}

void RecentFiles::Add(const QString& path) {
  QStringList files = Files();
  files.removeAll(path);
  // For example, adding b to [a, b, c] gives [b, a, c].
  files.prepend(path);
  Store(files);
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  files.removeAll(path);
  Store(files);
}

void RecentFiles::Store(const QStringList& files) {
  settings_.setValue(kKey, files.mid(0, kMaxFiles));
  // The list is written to storage at once rather than when the settings object is destroyed.
  settings_.sync();
}
