// The task file reader and writer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>

#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "platform/SafeFiles.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "schemetext/SchemeText.h"
#include "structure/SchemeGrid.h"
#include "task/Task.h"

static_assert(kTaskMaxProcedures == MaxProc);

namespace {

constexpr size_t kMaxTableName = 64;  // bytes of a table file's name

TaskError Fault(TaskFault fault, const std::string& file, int line,
                std::vector<std::string> args = {}) {
  TaskError e;
  e.Fault = fault;
  e.File = file;
  e.Line = line;
  e.Args = std::move(args);
  return e;
}

std::string CodeOf(char32_t u) {
  char buf[16];
  snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
  return buf;
}

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// ---- UTF-8 -> Windows-1251 -----------------------------------------------------------------

// The length of the UTF-8 sequence starting at s[i] and its code point; 0 when the bytes there
// are not UTF-8 (an overlong form, a surrogate, beyond U+10FFFF, a missing continuation byte).
size_t DecodeUtf8(const std::string& s, size_t i, char32_t& u) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c < 0x80) {
    u = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    u = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    u = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    u = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k < len; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned char cc = b(i + k);
    const bool ok = k == 1 ? cc >= lo && cc <= hi : (cc & 0xC0) == 0x80;
    if (!ok) return 0;
    u = (u << 6) | (cc & 0x3F);
  }
  return len;
}

// Checks one line of the file and converts it to Windows-1251. A comment is only checked as
// UTF-8 text: it may hold characters the code page lacks.
bool LineToCp1251(const std::string& utf8, bool comment, std::string& out, TaskFault& fault,
                  std::vector<std::string>& args) {
  out.clear();
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    const size_t len = DecodeUtf8(utf8, i, u);
    if (len == 0) {  // named by the byte the broken sequence starts with
      char hex[8];
      snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(utf8[i]));
      fault = TaskFault::NotUtf8;
      args = {hex};
      return false;
    }
    if ((u < 0x20 && u != '\t') || u == 0x7F) {
      fault = TaskFault::ControlCharacter;
      args = {CodeOf(u)};
      return false;
    }
    const int byte = Cp1251Byte(u);
    if (byte < 0 && !comment) {
      fault = TaskFault::NotInCp1251;
      args = {utf8.substr(i, len), CodeOf(u)};
      return false;
    }
    if (byte >= 0) out += static_cast<char>(byte);
    i += len;
  }
  return true;
}

// ---- the sections --------------------------------------------------------------------------

enum class Section { None, Task, Scheme, Procedure, Algorithm, Table };

// The section being read: where its lines go and the line number of each in the file. A text
// section also has the place of the grid it gives and the role of its scheme.
struct OpenSection {
  Section kind = Section::None;
  int headerLine = 0;
  std::vector<std::string>* lines = nullptr;
  std::vector<int> numbers;
  std::vector<std::string>* grid = nullptr;
  SchemeRole role = SchemeRole::Any;
};

// A parameter line "#Name = value" with a value of decimal digits in 1..max.
bool ParamLine(const std::string& line, const std::string& name, int max, int& v) {
  std::string t = Trim(line);
  if (t.rfind(name, 0) != 0) return false;
  t = TrimLeft(t.substr(name.size()));
  if (t.empty() || t[0] != '=') return false;
  t = Trim(t.substr(1));
  if (t.empty() || t.size() > 2) return false;
  v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= max;
}

// A scheme section as the scheme file reader and the example file splitter will take it: the
// two parameter lines, then exactly LastBlRow row lines, none of which would start a section
// of its own ("#") or end the example file ("!", "%").
bool CheckScheme(const OpenSection& s, const std::string& file, TaskError& error) {
  std::vector<size_t> data;
  for (size_t i = 0; i < s.lines->size(); ++i)
    if (!IsBlank((*s.lines)[i])) data.push_back(i);
  int declared = 0, cols = 0;
  if (data.empty() || !ParamLine((*s.lines)[data[0]], "#LastBlRow", MaxBlRows, declared)) {
    const int at = data.empty() ? s.headerLine + 1 : s.numbers[data[0]];
    error = Fault(TaskFault::ExpectedLastBlRow, file, at);
    return false;
  }
  const int rowLine = s.numbers[data[0]];
  if (data.size() < 2 || !ParamLine((*s.lines)[data[1]], "#LastBlCol", MaxBlCols, cols)) {
    const int at = data.size() < 2 ? rowLine + 1 : s.numbers[data[1]];
    error = Fault(TaskFault::ExpectedLastBlCol, file, at);
    return false;
  }
  for (size_t k = 2; k < data.size(); ++k) {
    const char c = Trim((*s.lines)[data[k]])[0];
    if (c == '#' || c == '!' || c == '%') {
      error = Fault(TaskFault::BadSchemeRow, file, s.numbers[data[k]], {std::string(1, c)});
      return false;
    }
  }
  const int rows = static_cast<int>(data.size()) - 2;
  if (rows != declared) {
    error = Fault(TaskFault::RowCountDiffers, file, rowLine,
                  {std::to_string(declared), std::to_string(rows)});
    return false;
  }
  return true;
}

// The number of values on a table line: the pieces between blanks and commas.
int ValuesOnLine(const std::string& line) {
  int n = 0;
  bool inValue = false;
  for (unsigned char c : line) {
    const bool sep = c <= ' ' || c == ',';
    if (!sep && !inValue) ++n;
    inValue = !sep;
  }
  return n;
}

// A table section must fit the largest table: a vector of 20 values (one a line) or a matrix
// of 10 rows of 10 values. The rows are the lines after the first "@" line up to a line that is
// "@" alone; the first line that no table could hold is named.
bool CheckTable(const OpenSection& s, const std::string& file, TaskError& error) {
  bool marker = false, matrix = false;
  int rows = 0;
  for (size_t i = 0; i < s.lines->size(); ++i) {
    const std::string t = Trim((*s.lines)[i]);
    if (t.empty()) continue;
    if (!marker) {
      marker = t[0] == '@';
      continue;
    }
    if (t == "@") break;
    ++rows;
    const int values = ValuesOnLine(t);
    matrix = matrix || values > 1;
    if (rows > MaxVectLen || values > MaxMatrDim || (matrix && rows > MaxMatrDim)) {
      error = Fault(TaskFault::TableTooLarge, file, s.numbers[i]);
      return false;
    }
  }
  return true;
}

// A scheme's text laid out on the grid, as the scheme file's lines. A fault names the line and
// column of the file.
bool LayOutText(const OpenSection& s, const std::string& file, TaskError& error) {
  SchemeGrid grid;
  TextError text;
  if (GridOfSchemeText(*s.lines, s.role, grid, text)) {
    *s.grid = SchemeFileLines(grid.Cells, grid.Rows, grid.Cols);
    return true;
  }
  // The text's line in the file; a fault of the scheme as a whole, or of a text without lines,
  // is the section header's.
  const bool inText = text.Line > 0 && static_cast<size_t>(text.Line) <= s.numbers.size();
  error = Fault(TaskFault::AlgorithmText, file, inText ? s.numbers[text.Line - 1] : s.headerLine,
                {TextFaultText(text, TextLang::Russian), TextFaultText(text, TextLang::English)});
  error.Column = inText ? text.Column : 0;
  return false;
}

// Ends the section being read: the blank lines at its end are dropped, then the section is
// checked.
bool CloseSection(OpenSection& s, const std::string& file, TaskError& error) {
  if (s.lines) {
    while (!s.lines->empty() && IsBlank(s.lines->back())) {
      s.lines->pop_back();
      s.numbers.pop_back();
    }
  }
  bool ok = true;
  if (s.kind == Section::Scheme || s.kind == Section::Procedure) ok = CheckScheme(s, file, error);
  if (s.kind == Section::Table) ok = CheckTable(s, file, error);
  if (s.kind == Section::Algorithm) ok = LayOutText(s, file, error);
  s = OpenSection();
  return ok;
}

// The parser of a whole file, line by line.
class TaskReader {
public:
  TaskReader(const std::string& file, TaskError& error) : file_(file), error_(error) {}

  bool Line(const std::string& raw, int number);
  bool Finish();
  Task& Result() { return task_; }

private:
  bool Fail(TaskFault fault, int line, std::vector<std::string> args = {}) {
    error_ = Fault(fault, file_, line, std::move(args));
    return false;
  }
  bool Header(const std::string& text, int number);
  bool KeyLine(const std::string& line, int number);
  // hidden, max_steps, seconds, random.
  bool LimitKey(const std::string& key, const std::string& value, int number);
  // The first line a section or a key was given at, remembered under its name; false after the
  // message when it was given before.
  bool FirstTime(std::map<std::string, int>& seen, const std::string& name, TaskFault fault,
                 int number);

  std::string file_;
  TaskError& error_;
  Task task_;
  OpenSection open_;
  std::map<std::string, int> sections_, keys_;
  std::map<std::string, std::string> shownSections_;  // a section's header as first written
  int taskLine_ = 0;
  bool text_ = false;  // a scheme given as text
  int hiddenLine_ = 0, randomLine_ = 0;
};

bool TaskReader::Line(const std::string& raw, int number) {
  const std::string front = TrimLeft(raw);
  const bool comment = !front.empty() && front[0] == '#' && open_.kind != Section::Scheme &&
                       open_.kind != Section::Procedure && open_.kind != Section::Algorithm;
  std::string line;
  TaskFault fault{};
  std::vector<std::string> args;
  if (!LineToCp1251(raw, comment, line, fault, args)) return Fail(fault, number, args);
  if (comment) return true;

  const std::string t = Trim(line);
  if (!t.empty() && t[0] == '[') return Header(t, number);
  switch (open_.kind) {
    case Section::None:
      return t.empty() || Fail(TaskFault::ExpectedTaskSection, number);
    case Section::Task:
      return t.empty() || KeyLine(line, number);
    default:
      open_.lines->push_back(line);
      open_.numbers.push_back(number);
      return true;
  }
}

bool TaskReader::FirstTime(std::map<std::string, int>& seen, const std::string& name,
                           TaskFault fault, int number) {
  const auto [it, added] = seen.emplace(name, number);
  return added || Fail(fault, number, {ToUtf8(name), std::to_string(it->second)});
}

bool TaskReader::Header(const std::string& text, int number) {
  if (!CloseSection(open_, file_, error_)) return false;
  if (text.back() != ']') return Fail(TaskFault::BadSectionHeader, number);
  const std::string inner = Trim(text.substr(1, text.size() - 2));
  size_t blank = 0;
  while (blank < inner.size() && static_cast<unsigned char>(inner[blank]) > ' ') ++blank;
  const std::string word = inner.substr(0, blank);
  const std::string name = Trim(inner.substr(blank));
  // A scheme is given once, as a grid or as text: [scheme] and [algorithm] are the same main
  // scheme, [procedure NAME] and [algorithm NAME] the same procedure.
  const auto once = [&](const std::string& key) {
    const auto [it, added] = sections_.emplace(key, number);
    if (added) {
      shownSections_[key] = "[" + inner + "]";
      return true;
    }
    return Fail(TaskFault::DuplicateSection, number,
                {ToUtf8(shownSections_[key]), std::to_string(it->second)});
  };
  const bool algorithm = word == "algorithm";

  if ((word == "task" || word == "scheme" || algorithm) && name.empty()) {
    if (!once(word == "task" ? "[task]" : "[scheme]")) return false;
    if (word == "task") {
      open_.kind = Section::Task;
      taskLine_ = number;
    } else if (algorithm) {
      open_.kind = Section::Algorithm;
      open_.lines = &task_.SchemeText;
      open_.grid = &task_.Scheme;
      open_.role = SchemeRole::Main;
      text_ = true;
    } else {
      open_.kind = Section::Scheme;
      open_.lines = &task_.Scheme;
    }
  } else if (word == "procedure" || algorithm) {
    if (!IsTaskProcedureName(name)) return Fail(TaskFault::BadProcedureName, number, {word});
    if (!once("[procedure " + name + "]")) return false;
    if (static_cast<int>(task_.Procedures.size()) >= kTaskMaxProcedures)
      return Fail(TaskFault::TooManyProcedures, number);
    task_.Procedures.push_back({name, {}});
    if (algorithm) {
      task_.ProcedureTexts.resize(task_.Procedures.size());
      open_.kind = Section::Algorithm;
      open_.lines = &task_.ProcedureTexts.back();
      open_.grid = &task_.Procedures.back().Lines;
      open_.role = SchemeRole::Procedure;
      text_ = true;
    } else {
      open_.kind = Section::Procedure;
      open_.lines = &task_.Procedures.back().Lines;
    }
  } else if (word == "table") {
    if (!IsTaskTableName(name)) return Fail(TaskFault::BadTableName, number);
    if (!once("[table " + name + "]")) return false;
    task_.Tables.push_back({name, {}});
    open_.kind = Section::Table;
    open_.lines = &task_.Tables.back().Lines;
  } else {
    return Fail(TaskFault::BadSectionHeader, number);
  }
  open_.headerLine = number;
  return true;
}

bool TaskReader::KeyLine(const std::string& line, int number) {
  const int eq = Pos("=", line);
  const std::string key = eq > 0 ? Trim(Copy(line, 1, eq - 1)) : std::string();
  if (key.empty()) return Fail(TaskFault::ExpectedKeyValue, number);
  std::string value = line.substr(static_cast<size_t>(eq));
  if (!value.empty() && value[0] == ' ') value.erase(0, 1);

  if (key == "control") {
    task_.Controls.push_back(value);
    return true;
  }
  if (key == "range") {
    task_.Ranges.push_back(value);
    return true;
  }
  if (key == "hidden" || key == "max_steps" || key == "seconds" || key == "random") {
    if (!FirstTime(keys_, key, TaskFault::DuplicateKey, number)) return false;
    return LimitKey(key, value, number);
  }
  std::string* into = key == "title"     ? &task_.Title
                      : key == "problem" ? &task_.Problem
                      : key == "test"    ? &task_.Test
                      : key == "task"    ? &task_.Identity
                      : key == "learner" ? &task_.Learner
                      : key == "predict" ? &task_.Predict
                                         : nullptr;
  if (!into && key != "topic") return Fail(TaskFault::UnknownKey, number, {ToUtf8(key)});
  if (!FirstTime(keys_, key, TaskFault::DuplicateKey, number)) return false;
  if (into == &task_.Predict) {
    bool off = false;
    std::array<bool, 3> kinds{};
    if (!ReadPredictKey(value, off, kinds)) return Fail(TaskFault::BadPredict, number);
  }
  if (into) {
    *into = value;
    return true;
  }
  const std::string topic = Trim(value);
  if (topic.size() != 1 || topic[0] < '1' || topic[0] > '7')
    return Fail(TaskFault::BadTopic, number);
  task_.Topic = topic[0] - '0';
  return true;
}

// A whole number of at most 10 digits in least..most, blanks around it aside.
bool WholeValue(const std::string& text, long long least, long long most, long long& v) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 10) return false;
  v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= least && v <= most;
}

bool TaskReader::LimitKey(const std::string& key, const std::string& value, int number) {
  long long v = 0;
  if (key == "max_steps") {
    if (!WholeValue(value, 1, kTaskMaxSteps, v)) return Fail(TaskFault::BadMaxSteps, number);
    task_.MaxSteps = v;
  } else if (key == "seconds") {
    if (!WholeValue(value, 1, kTaskMaxSeconds, v)) return Fail(TaskFault::BadSeconds, number);
    task_.Seconds = static_cast<int>(v);
  } else if (key == "random") {
    if (!WholeValue(value, 1, kTaskMaxRandom, v)) return Fail(TaskFault::BadRandom, number);
    task_.Random = static_cast<int>(v);
    randomLine_ = number;
  } else {
    // "2, 3": numbers checked against the control lines once all are read.
    hiddenLine_ = number;
    std::string piece;
    for (size_t i = 0; i <= value.size(); ++i) {
      if (i < value.size() && value[i] != ',') {
        piece += value[i];
        continue;
      }
      if (!WholeValue(piece, 1, 1000000, v) ||
          (!task_.Hidden.empty() && v <= task_.Hidden.back()))
        return Fail(TaskFault::BadHidden, number);
      task_.Hidden.push_back(static_cast<int>(v));
      piece.clear();
    }
  }
  return true;
}

bool TaskReader::Finish() {
  if (!CloseSection(open_, file_, error_)) return false;
  if (taskLine_ == 0) return Fail(TaskFault::NoTaskSection, 0);
  if (!keys_.count("topic")) return Fail(TaskFault::NoTopic, taskLine_);
  task_.SchemesAsText = text_;
  if (text_)
    task_.ProcedureTexts.resize(task_.Procedures.size());
  else
    task_.ProcedureTexts.clear();
  for (int k : task_.Hidden)
    if (k > static_cast<int>(task_.Controls.size()))
      return Fail(TaskFault::NoSuchControl, hiddenLine_, {std::to_string(k)});
  // A task with random tests and no scheme still reads: it is the copy a learner works on;
  // grading it asks for the scheme.
  if (task_.Random > 0 && task_.Ranges.empty())
    return Fail(TaskFault::RandomWithoutRange, randomLine_);
  return true;
}

// ---- files ---------------------------------------------------------------------------------

// The file written as every output is (OutputFiles.h): a new file beside path renamed over it,
// so that a failed write leaves the old one; a link or what is not a regular file is refused.
bool ReplaceFile(const std::string& path, const std::string& bytes, TaskError& error) {
  const OutputProblem problem = WriteOutputFile(path, bytes);
  if (!problem) return true;
  error = Fault(TaskFault::CannotWrite, path, 0, {OutputReason(problem), OutputReasonRu(problem)});
  return false;
}

}  // namespace

// Reads a regular file of at most kTaskMaxFileBytes; what is not a regular file (a folder, a
// device, a pipe) is refused before anything is read.
bool ReadBoundedFile(const std::string& path, std::string& bytes, TaskError& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    error = e == ENOENT || e == ENOTDIR
                ? Fault(TaskFault::NoSuchFile, path, 0)
                : Fault(TaskFault::CannotOpen, path, 0, {strerror(e), SystemReasonRu(e)});
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    error = Fault(TaskFault::CannotOpen, path, 0, {strerror(errno), SystemReasonRu(errno)});
  } else if (!S_ISREG(st.st_mode)) {
    ok = false;
    error = Fault(TaskFault::NotRegularFile, path, 0);
  } else if (static_cast<unsigned long long>(st.st_size) > kTaskMaxFileBytes) {
    ok = false;
    error = Fault(TaskFault::FileTooLarge, path, 0);
  }
  bytes.clear();
  char buf[65536];
  while (ok) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      error = Fault(TaskFault::CannotOpen, path, 0, {strerror(errno), SystemReasonRu(errno)});
    } else if (n == 0) {
      break;
    } else if (bytes.size() + static_cast<size_t>(n) > kTaskMaxFileBytes) {
      ok = false;  // the file grew while it was read
      error = Fault(TaskFault::FileTooLarge, path, 0);
    } else {
      bytes.append(buf, static_cast<size_t>(n));
    }
  }
  close(fd);
  return ok;
}

// ---- names ---------------------------------------------------------------------------------

bool IsTaskTableName(const std::string& name) {
  if (name.empty() || name.size() > kMaxTableName || name[0] == '.' || name.back() == '.' ||
      name != Trim(name))
    return false;
  for (unsigned char c : name)
    if (c < ' ' || c == 0x7F || std::strchr("/\\:*?\"<>|", c)) return false;
  return true;
}

bool IsTaskProcedureName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && (k == 0 || c < '0' || c > '9')) return false;
  }
  return true;
}

// ---- reading -------------------------------------------------------------------------------

bool ReadTaskText(const std::string& bytes, const std::string& fileName, Task& task,
                  TaskError& error) {
  if (bytes.size() > kTaskMaxFileBytes) {
    error = Fault(TaskFault::FileTooLarge, fileName, 0);
    return false;
  }
  TaskReader reader(fileName, error);
  size_t pos = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a byte order mark
  int number = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > pos && bytes[end - 1] == '\r') --end;  // CR LF
    if (++number > kTaskMaxLines) {  // a line costs more kept than read: their number is bounded
      error = Fault(TaskFault::TooManyLines, fileName, 0);
      return false;
    }
    if (end - pos > kTaskMaxLineBytes) {
      error = Fault(TaskFault::LineTooLong, fileName, number);
      return false;
    }
    if (!reader.Line(bytes.substr(pos, end - pos), number)) return false;
    pos = next;
  }
  if (!reader.Finish()) return false;
  task = std::move(reader.Result());
  return true;
}

bool ReadTaskFile(const std::string& path, Task& task, TaskError& error) {
  std::string bytes;
  return ReadBoundedFile(path, bytes, error) && ReadTaskText(bytes, path, task, error);
}

bool ReadPredictKey(const std::string& value, bool& off, std::array<bool, 3>& kinds) {
  std::string text = value;
  for (char& c : text)
    if (c == ',' || c == '\t') c = ' ';
  off = false;
  kinds = {false, false, false};
  bool any = false;
  for (size_t p = 0; p < text.size();) {
    const size_t start = text.find_first_not_of(' ', p);
    if (start == std::string::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    p = end;
    any = true;
    if (word == "off") off = true;
    else if (word == "next") kinds[0] = true;
    else if (word == "condition") kinds[1] = true;
    else if (word == "value") kinds[2] = true;
    else return false;
  }
  if (off) return !kinds[0] && !kinds[1] && !kinds[2];
  if (!any) kinds = {true, true, true};
  return true;
}

// ---- writing -------------------------------------------------------------------------------

std::string TaskText(const Task& given) {
  const Task task = WithSchemeTexts(given);
  std::string out = "[task]\ntopic = " + std::to_string(task.Topic) + "\n";
  const auto key = [&out](const char* name, const std::string& value) {
    out += std::string(name) + " = " + ToUtf8(value) + "\n";
  };
  if (!task.Title.empty()) key("title", task.Title);
  if (!task.Identity.empty()) key("task", task.Identity);
  if (!task.Learner.empty()) key("learner", task.Learner);
  if (!task.Problem.empty()) key("problem", task.Problem);
  if (!task.Test.empty()) key("test", task.Test);
  for (const std::string& c : task.Controls) key("control", c);
  if (!task.Hidden.empty()) {
    std::string list;
    for (int k : task.Hidden) list += (list.empty() ? "" : ", ") + std::to_string(k);
    key("hidden", list);
  }
  if (task.MaxSteps > 0) key("max_steps", std::to_string(task.MaxSteps));
  if (task.Seconds > 0) key("seconds", std::to_string(task.Seconds));
  if (task.Random > 0) key("random", std::to_string(task.Random));
  for (const std::string& r : task.Ranges) key("range", r);
  if (!task.Predict.empty()) key("predict", task.Predict);
  const auto section = [&out](const std::string& header, const std::vector<std::string>& lines) {
    out += "\n" + ToUtf8(header) + "\n";
    for (const std::string& l : lines) out += ToUtf8(l) + "\n";
  };
  if (!task.IsExercise()) {
    if (!task.SchemeText.empty())
      section("[algorithm]", task.SchemeText);
    else
      section("[scheme]", task.Scheme);
  }
  for (size_t k = 0; k < task.Procedures.size(); ++k) {
    const TaskProcedure& p = task.Procedures[k];
    if (k < task.ProcedureTexts.size() && !task.ProcedureTexts[k].empty())
      section("[algorithm " + p.Name + "]", task.ProcedureTexts[k]);
    else
      section("[procedure " + p.Name + "]", p.Lines);
  }
  for (const TaskTable& t : task.Tables) section("[table " + t.Name + "]", t.Lines);
  return out;
}

namespace {

// The text a scheme is written as (see WithSchemeTexts), with the grid lines that text reads
// as; no text for a grid that no text gives.
void SchemeAsText(std::vector<std::string>& grid, const std::vector<std::string>* kept,
                  SchemeRole role, std::vector<std::string>& text) {
  text.clear();
  SchemeGrid now;
  if (!GridOfSchemeLines(grid, now)) return;
  SchemeGrid fromKept;
  TextError ignored;
  if (kept && !kept->empty() && GridOfSchemeText(*kept, role, fromKept, ignored) &&
      SameGrid(fromKept, now))
    text = *kept;
  else if (!TextOfGrid(now, role, text))
    return;
  grid = SchemeFileLines(now.Cells, now.Rows, now.Cols);
}

}  // namespace

Task WithSchemeTexts(const Task& task) {
  Task t = task;
  t.SchemeText.clear();
  t.ProcedureTexts.clear();
  if (!task.SchemesAsText) return t;
  bool any = false;
  if (!t.IsExercise()) {
    SchemeAsText(t.Scheme, &task.SchemeText, SchemeRole::Main, t.SchemeText);
    any = !t.SchemeText.empty();
  }
  t.ProcedureTexts.resize(t.Procedures.size());
  for (size_t k = 0; k < t.Procedures.size(); ++k) {
    SchemeAsText(t.Procedures[k].Lines,
                 k < task.ProcedureTexts.size() ? &task.ProcedureTexts[k] : nullptr,
                 SchemeRole::Procedure, t.ProcedureTexts[k]);
    any = any || !t.ProcedureTexts[k].empty();
  }
  if (!any) {
    t.SchemesAsText = false;
    t.ProcedureTexts.clear();
  }
  return t;
}

bool WriteTaskFile(const std::string& path, const Task& task, TaskError& error) {
  const std::string text = TaskText(task);
  Task back;
  if (!ReadTaskText(text, path, back, error)) {
    error.Writing = true;
    return false;
  }
  if (!(back == WithSchemeTexts(task))) {
    error = Fault(TaskFault::WouldReadDifferently, path, 0);
    error.Writing = true;
    return false;
  }
  return ReplaceFile(path, text, error);
}

bool Task::IsHidden(int control) const {
  return std::find(Hidden.begin(), Hidden.end(), control) != Hidden.end();
}

// ---- identity ------------------------------------------------------------------------------

std::string MakeTaskIdentity(const Task& task) {
  // FNV-1a over the pieces, each ended by a byte no text holds: the same task gives the same
  // identity on any machine.
  uint64_t h = 14695981039346656037ull;
  const auto add = [&h](const std::string& piece) {
    for (unsigned char c : piece + '\0') {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  add(std::to_string(task.Topic));
  add(Trim(task.Title));
  add(Trim(task.Test));
  for (const std::string& c : task.Controls) add(Trim(c));
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}
