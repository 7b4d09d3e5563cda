// A backup of the task being edited, so that a crash or a kill loses no scheme.
//
// After each edit the task is written (at most once in kBackupDelayMs) to a file of this
// studio's own in the user's data folder ("backup/<process id>.skh" under
// QStandardPaths::AppDataLocation); the first line names the task's file ("# file = PATH",
// empty for a copy). The file goes when the task is saved, when its changes are discarded and
// when the studio closes. A backup whose studio no longer runs was left by a crash or a kill:
// the next studio offers to restore it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "task/Task.h"

constexpr int kBackupDelayMs = 3000;

class SchemeBackup : public QObject {
  Q_OBJECT
public:
  // task: the task as it stands now. pid: the process the backup belongs to.
  SchemeBackup(std::function<const Task&()> task, QObject* parent, long long pid = -1);
  ~SchemeBackup() override;

  // The folder of the backups; made when asked for.
  static QString Folder();
  // This studio's backup file.
  QString File() const;

  // The task was edited: it is written once the delay has passed (or now, by WriteNow).
  void Changed();
  // The task as it stands, written now. False when it could not be written.
  bool WriteNow(const QString& taskFile);
  // Saved, discarded, closed: the backup goes.
  void Remove();
  // The file the current task came from, as the next writing names it.
  void SetTaskFile(const QString& file) { taskFile_ = file; }

  // A backup left by a studio that no longer runs.
  struct Left {
    QString Path;      // the backup file
    QString TaskFile;  // the task's own file; empty for a copy
    Task Data;
    QString When;      // its time, "13.12.2026 20:15"
  };
  // The backups of studios that no longer run, newest first; those that cannot be read go.
  static std::vector<Left> Abandoned();

signals:
  void written();

private:
  std::function<const Task&()> task_;
  long long pid_;
  QTimer timer_;
  QString taskFile_;
};
