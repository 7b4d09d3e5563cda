// Why a file was not written, said in Russian: the text QFileDevice gives is English and a
// learner never reads it.
#pragma once

#include <QFileDevice>
#include <QString>

// The reason `file` could not write `path`, in lower case for the end of a message: a folder
// that is missing or cannot be written to, a folder in the file's place, a file protected
// against writing, a full disk; else that the file cannot be written.
QString WriteFault(const QFileDevice& file, const QString& path);
