/*
 * Decides whether a folder may take a demonstration's working files. It checks that the folder is
 * writable, takes the folder lock, then checks each working file name. When the example has a
 * table, it also checks the "Arrays" folder and the table file inside it. The first problem found
 * stops the checks, releases the lock and becomes the result; each refusal message is built from
 * fixed UTF-8 texts converted by W, with the path put in between.
 */
#include "demo/WorkFolder.h"

#include "platform/Platform.h"

namespace {

// A refusal: what was found at a path, then the advice (texts in UTF-8).
std::string Refusal(const char* before, const std::string& path, const char* after,
                    const std::string& advice) {
  // Only the fixed texts pass through W; the path is appended as it is, and two line breaks set
  // the advice apart from what was found.
  return W(before) + path + W(after) + "\r\r" + W(advice);
}

const std::string kElsewhere = "Удалите его или запустите программу из другой папки.";
const std::string kLinkElsewhere = "Удалите ссылку или запустите программу из другой папки.";

std::string Unwritable(const std::string& dir) {
  return Refusal("Невозможно записать файлы в папку\r", dir, " !",
                 "Запустите программу из папки, в которую разрешена запись.");
}

std::string Busy(const std::string& dir) {
  return Refusal("В этой папке уже идёт демонстрация:\r", dir, "",
                 "Дождитесь её окончания или запустите программу из другой папки.");
}

std::string LinkedFile(const std::string& path) {
  return Refusal("Файл\r", path, "\rявляется ссылкой !",
                 "Программа не записывает файлы по ссылкам.\r" + kLinkElsewhere);
}

std::string StrangeFile(const std::string& path) {
  return Refusal("Файл\r", path, "\rне является обычным файлом !", kElsewhere);
}

std::string LinkedFolder(const std::string& path) {
  return Refusal("Папка\r", path, "\rявляется ссылкой !",
                 "Программа записывает таблицы только в настоящую папку.\r" + kLinkElsewhere);
}

std::string FileForFolder(const std::string& path) {
  return Refusal("Вместо папки\r", path, "\rнайден файл !", kElsewhere);
}

// The message for a working file's name, empty when it is free or a plain file of its own.
std::string CheckFileName(const std::string& path) {
  // A name nobody uses yet or a plain file is accepted; a link gets its own message, and any other
  // kind, a folder among them, gets the general one.
  switch (KindOfPath(path)) {
    case PathKind::Missing:
    case PathKind::File: return std::string();
    case PathKind::Link: return LinkedFile(path);
    default: return StrangeFile(path);
  }
}

}  // namespace

std::string ClaimWorkFolder(const std::string& dir, const ExampleData& example, FolderLock& lock) {
  if (!FolderIsWritable(dir)) return Unwritable(dir);
  // Only Busy refuses; any other result of Lock goes on, so a folder that cannot be locked is
  // still used.
  if (lock.Lock(dir) == FolderLock::Result::Busy) return Busy(dir);

  // The names the activation gives the working files (see SetWorkPaths).
  std::string fault;
  // The names are checked in this order, and the first one that gives a message ends the loop with
  // that message in fault.
  for (const char* name : {"$$HelpEx14.txt", "$$HelpSch.txt", "$$BmpTFile.bmp"}) {
    fault = CheckFileName(JoinPath(dir, name));
    if (!fault.empty()) break;
  }
  // Checked only when the file names passed: a missing "Arrays" is accepted, a real folder has its
  // table file checked inside it, and a link or anything else there refuses.
  if (fault.empty() && example.HasTable()) {
    const std::string arrays = JoinPath(dir, "Arrays");
    switch (KindOfPath(arrays)) {
      case PathKind::Missing: break;
      case PathKind::Folder: fault = CheckFileName(JoinPath(arrays, example.TableFile)); break;
      case PathKind::Link: fault = LinkedFolder(arrays); break;
      default: fault = FileForFolder(arrays); break;
    }
  }
  // Every refusal after the lock was taken gives it back here, so a refused claim holds nothing;
  // the two earlier returns happen before any lock is held.
  if (!fault.empty()) lock.Unlock();
  return fault;
}
