/*
 * Keeps one backup file per studio process, named by its process id, and finds the backups whose
 * process has gone. Each edit calls Changed, which arms a single-shot timer; its timeout, or a
 * direct WriteNow, writes the "# file = " line and then the task text, and emits written. Remove
 * stops the timer and deletes the file. Abandoned offers the rest, newest first, after deleting
 * the ones it cannot read.
 */
#include "studio/SchemeBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/OutputFiles.h"

namespace {

const char kFileLine[] = "# file = ";

// Whether the process that wrote a backup still runs (a process of another user counts as
// running: its backup is not ours to take).
bool ProcessRuns(long long pid) {
  // A pid of zero or below would make kill address a process group, so it counts as not running.
  if (pid <= 0) return false;
  // Signal 0 only probes the process: success, or EPERM for another user's process, means it
  // exists.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

SchemeBackup::SchemeBackup(std::function<const Task&()> task, QObject* parent, long long pid)
    : QObject(parent), task_(std::move(task)), pid_(pid > 0 ? pid : getpid()) {
  setObjectName(QStringLiteral("SchemeBackup"));
  timer_.setSingleShot(true);
  // The timer writes with the task file last given to WriteNow or SetTaskFile.
  connect(&timer_, &QTimer::timeout, this, [this] { WriteNow(taskFile_); });
}

SchemeBackup::~SchemeBackup() { timer_.stop(); }

QString SchemeBackup::Folder() {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backup");
  QDir().mkpath(folder);
  return folder;
}

QString SchemeBackup::File() const {
  return Folder() + QLatin1Char('/') + QString::number(pid_) + QStringLiteral(".skh");
}

void SchemeBackup::Changed() {
  // A running timer is not restarted: a burst of edits is written 3000 ms after its first edit,
  // not after its last.
  if (!timer_.isActive()) timer_.start(kBackupDelayMs);
}

bool SchemeBackup::WriteNow(const QString& taskFile) {
  timer_.stop();
  taskFile_ = taskFile;
  const std::string bytes =
      kFileLine + taskFile.toStdString() + "\n" + TaskText(task_());
  // A non-zero result of WriteOutputFile is taken as a failure; written is then not emitted.
  if (WriteOutputFile(File().toLocal8Bit().toStdString(), bytes)) return false;
  emit written();
  return true;
}

void SchemeBackup::Remove() {
  timer_.stop();
  QFile::remove(File());
}

std::vector<SchemeBackup::Left> SchemeBackup::Abandoned() {
  std::vector<Left> left;
  const QDir folder(Folder());
  for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.skh")}, QDir::Files)) {
    bool number = false;
    const long long pid = f.completeBaseName().toLongLong(&number);
    // Files whose name is not a number are left alone, and a running process's backup is skipped,
    // this studio's own included.
    if (!number || ProcessRuns(pid)) continue;
    Left l;
    l.Path = f.absoluteFilePath();
    l.When = f.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    TaskError error;
    std::string bytes;
    if (!ReadBoundedFile(l.Path.toLocal8Bit().toStdString(), bytes, error)) {
      QFile::remove(l.Path);
      continue;
    }
    const size_t eol = bytes.find('\n');
    if (bytes.rfind(kFileLine, 0) != 0 || eol == std::string::npos ||
        !ReadTaskText(bytes.substr(eol + 1), l.Path.toStdString(), l.Data, error)) {
      QFile::remove(l.Path);  // not a backup of ours, or a broken one: nothing to offer
      continue;
    }
    // The task file runs from the end of the prefix to the newline: for "# file = /a/b.skh" it
    // starts at index 9.
    const size_t from = sizeof kFileLine - 1;
    l.TaskFile = QString::fromStdString(bytes.substr(from, eol - from));
    left.push_back(std::move(l));
  }
  std::sort(left.begin(), left.end(), [](const Left& a, const Left& b) {
    return QFileInfo(a.Path).lastModified() > QFileInfo(b.Path).lastModified();
  });
  return left;
}
