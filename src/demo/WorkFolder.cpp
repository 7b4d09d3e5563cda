#include "demo/WorkFolder.h"

#include "platform/Platform.h"

namespace {

const std::string kOtherFolder = "\r\r";

std::string Unwritable(const std::string& dir) {
  return W("Невозможно записать файлы в папку\r") + dir + " !" + kOtherFolder +
         W("Запустите программу из папки, в которую разрешена запись.");
}

std::string Busy(const std::string& dir) {
  return W("В этой папке уже идёт демонстрация:\r") + dir + kOtherFolder +
         W("Дождитесь её окончания или запустите программу из другой папки.");
}

std::string LinkedFile(const std::string& path) {
  return W("Файл\r") + path + W("\rявляется ссылкой !") + kOtherFolder +
         W("Программа не записывает файлы по ссылкам.\rУдалите ссылку или запустите программу из "
           "другой папки.");
}

std::string StrangeFile(const std::string& path) {
  return W("Файл\r") + path + W("\rне является обычным файлом !") + kOtherFolder +
         W("Удалите его или запустите программу из другой папки.");
}

std::string LinkedFolder(const std::string& path) {
  return W("Папка\r") + path + W("\rявляется ссылкой !") + kOtherFolder +
         W("Программа записывает таблицы только в настоящую папку.\rУдалите ссылку или "
           "запустите программу из другой папки.");
}

std::string FileForFolder(const std::string& path) {
  return W("Вместо папки\r") + path + W("\rнайден файл !") + kOtherFolder +
         W("Удалите его или запустите программу из другой папки.");
}

// The message for a working file's name, empty when it is free or a plain file of its own.
std::string CheckFileName(const std::string& path) {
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
  if (lock.Lock(dir) == FolderLock::Result::Busy) return Busy(dir);

  // The names the activation gives the working files (see SetWorkPaths).
  std::string fault;
  for (const char* name : {"$$HelpEx14.txt", "$$HelpSch.txt", "$$BmpTFile.bmp"}) {
    fault = CheckFileName(JoinPath(dir, name));
    if (!fault.empty()) break;
  }
  if (fault.empty() && example.HasTable()) {
    const std::string arrays = JoinPath(dir, "Arrays");
    switch (KindOfPath(arrays)) {
      case PathKind::Missing: break;
      case PathKind::Folder: fault = CheckFileName(JoinPath(arrays, example.TableFile)); break;
      case PathKind::Link: fault = LinkedFolder(arrays); break;
      default: fault = FileForFolder(arrays); break;
    }
  }
  if (!fault.empty()) lock.Unlock();
  return fault;
}
