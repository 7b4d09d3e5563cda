#include "task/TaskImport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "state/SchemeRecords.h"
#include "task/TaskExample.h"

namespace {

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// An example or scheme file starts, past blank lines, with "#LastBlRow".
bool StartsLikeSchemeFile(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    const std::string t = Trim(l);
    if (!t.empty()) return t.rfind("#LastBlRow", 0) == 0;
  }
  return false;
}

// A regular file small enough for a task.
bool SmallRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) &&
         std::filesystem::file_size(path, ec) <= kTaskMaxFileBytes && !ec;
}

bool EndsWithSkh(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(c | 0x20); });
  return tail == ".skh";
}

// The file's name without its folder and its last extension.
std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Each line of `made` (a task file's text) matched in order with the line of the file read that
// it came from: the scheme lines of the task are the file's lines, in order, with the section
// headers and the [task] lines added. 0 for a line the file did not give.
std::vector<int> FileLineNumbers(const std::vector<std::string>& made,
                               const std::vector<std::string>& fileLines) {
  std::vector<int> map(made.size() + 1, 0);
  size_t next = 0;
  for (size_t k = 0; k < made.size(); ++k) {
    for (size_t j = next; j < fileLines.size(); ++j) {
      if (ToUtf8(fileLines[j]) == made[k]) {
        map[k + 1] = static_cast<int>(j) + 1;
        next = j + 1;
        break;
      }
    }
  }
  return map;
}

bool LoadExampleFile(const std::string& path, const std::vector<std::string>& lines, Task& task,
                     TaskError& error) {
  ExampleData example;
  example.SchemeLines = lines;
  Task made = TaskFromExample(example);
  made.Title = W(BaseName(path));
  std::vector<std::string> all = made.Scheme;
  for (const TaskProcedure& p : made.Procedures)
    all.insert(all.end(), p.Lines.begin(), p.Lines.end());
  made.Topic = TopicOfSchemeLines(all);

  // Checked as a task file's sections are: written out and read back.
  const std::string text = TaskText(made);
  Task checked;
  if (!ReadTaskText(text, path, checked, error)) {
    if (error.Line > 0) {
      const std::vector<int> map = FileLineNumbers(SplitLines(text), lines);
      error.Line = static_cast<size_t>(error.Line) < map.size() ? map[error.Line] : 0;
    }
    return false;
  }
  task = std::move(checked);
  return true;
}

}  // namespace

int TopicOfSchemeLines(const std::vector<std::string>& lines) {
  bool fork = false, table = false, proc = false;
  int sections = 0, firstLoop = 0;
  for (const std::string& l : lines) {
    const std::string t = Trim(l);
    if (t.rfind("#LastBlRow", 0) == 0) ++sections;
    if (t.empty() || t[0] == '#') continue;
    // A row: cells "kind\text\arrow\level\\" one after another.
    size_t at = 0;
    while (at < l.size()) {
      const size_t end = l.find("\\\\", at);
      const std::string cell =
          l.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const size_t bs = cell.find('\\');
      int32_t kind = 0;
      if (bs != std::string::npos && ValInt32(Trim(cell.substr(0, bs)), kind) == 0) {
        if (kind == bkFork) fork = true;
        if (kind == bkTableDecl) table = true;
        if (kind == bkCall || kind == bkProcBegin) proc = true;
        if (kind == bkLoopHead && firstLoop == 0) {
          const std::string text = cell.substr(bs + 1);
          int32_t loop = 0;
          const size_t semi = text.find(';');
          if (semi != std::string::npos && ValInt32(Trim(text.substr(0, semi)), loop) == 0 &&
              loop >= lkWhile && loop <= lkFor)
            firstLoop = loop;
        }
      }
      if (end == std::string::npos) break;
      at = end + 2;
    }
  }
  if (proc || sections > 1) return 7;
  if (table) return 6;
  if (firstLoop != 0) return 2 + firstLoop;
  return fork ? 2 : 1;
}

bool LoadAnyTaskFile(const std::string& path, Task& task, TaskError& error, TaskSource* source) {
  std::string bytes;
  if (!EndsWithSkh(path) && SmallRegularFile(path) && ReadBinaryFile(path, bytes)) {
    const std::vector<std::string> lines = SplitLines(bytes);
    if (StartsLikeSchemeFile(lines)) {
      if (source) *source = TaskSource::ExampleFile;
      return LoadExampleFile(path, lines, task, error);
    }
  }
  // Everything else is read as a task file, whose reader says what is wrong with it.
  if (source) *source = TaskSource::TaskFile;
  return ReadTaskFile(path, task, error);
}
