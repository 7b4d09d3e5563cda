/*
 * Builds a Russian reason for a failed write by checking, in turn, the target path, its folder,
 * the file's own protection and then the device's error, returning the first that applies.
 */
#include "window/FileFault.h"

#include <QDir>
#include <QFileInfo>

QString WriteFault(const QFileDevice& file, const QString& path) {
  const QFileInfo info(path);
  const QString folder = QDir::toNativeSeparators(info.absolutePath());
  const QFileInfo where(info.absolutePath());
  // Path and folder checks come first, so a missing or read-only folder is reported rather than
  // the device error; ResourceError is consulted only when the file system shows nothing wrong.
  if (info.isDir()) return QStringLiteral("на этом месте папка, а не файл");
  if (!where.exists()) return QStringLiteral("папки «%1» нет").arg(folder);
  if (!where.isDir()) return QStringLiteral("«%1» — не папка").arg(folder);
  if (!where.isWritable()) return QStringLiteral("в папку «%1» нельзя записывать").arg(folder);
  if (info.exists() && !info.isWritable()) return QStringLiteral("файл защищён от записи");
  if (file.error() == QFileDevice::ResourceError)
    return QStringLiteral("на диске не хватает места");
  return QStringLiteral("файл не удаётся записать");
}
