#include "core/LayoutCommands.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "core/RunnerTask.h"
#include "core/WorkFolder.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "structure/Layout.h"
#include "structure/SchemeGrid.h"
#include "task/Task.h"

namespace fs = std::filesystem;

namespace {

// One scheme of a file: what the messages call it, and its grid.
struct FileScheme {
  std::string Name;  // empty for the only scheme of a scheme file
  SchemeRole Role = SchemeRole::Any;
  SchemeGrid Grid;
};

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  TextFile f;
  if (!f.OpenRead(path)) return false;
  std::string line;
  while (f.ReadLine(line)) lines.push_back(line);
  return f.Close();
}

// A Windows-1251 message as the terminal shows it.
std::string Shown(const std::string& cp1251) {
  std::string s = ToUtf8(cp1251);
  std::replace(s.begin(), s.end(), '\r', '\n');
  return s;
}

// The program's scheme reader on one file; its messages, if any, in fault (UTF-8, one line
// each, as the terminal shows them).
bool ReadGrid(const std::string& path, SchemeGrid& grid, std::string& fault) {
  std::vector<std::string> messages;
  SetMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
  ResetScheme();
  ReadScheme(path);
  SetMessageHandler(nullptr);
  for (const std::string& m : messages) fault += (fault.empty() ? "" : "\n") + Shown(m);
  grid = GridFromBlocks();
  return messages.empty();
}

// ---- kinds of file ----------------------------------------------------------------------------

// A kind of file that holds schemes: how it is told, read and written again. The functions run
// in the command's private working folder; paths are absolute, `shown` is the file as the user
// named it. A file that cannot be read gives false with the reason in fault (UTF-8 lines; a
// scheme's reader messages are named after the scheme).
struct SchemeFileKind {
  const char* Name;
  bool (*Matches)(const std::string& shown, const std::vector<std::string>& lines);
  bool (*Read)(const std::string& path, const std::string& shown, std::vector<FileScheme>& schemes,
               std::string& fault);
  // "" when written, else why not.
  std::string (*Write)(const std::string& path, const std::string& shown,
                       const std::vector<FileScheme>& schemes);
};

std::vector<std::string> DataLines(const std::vector<std::string>& lines) {
  std::vector<std::string> data;
  for (const std::string& l : lines)
    if (!Trim(l).empty()) data.push_back(Trim(l));
  return data;
}

// Lines as the task reader sees them, from a file read line by line as Windows-1251 bytes: the
// byte order mark of a UTF-8 file is not part of the first line.
std::string WithoutBom(const std::string& line) {
  return line.rfind("\xEF\xBB\xBF", 0) == 0 ? line.substr(3) : line;
}

// A task file: named ".skh", or its first line that is neither blank nor a comment opens a
// section ("[task]"). No scheme or example file has such a line: their lines are "#" lines and
// cell records, which begin with a number.
bool IsTask(const std::string& shown, const std::vector<std::string>& lines) {
  if (IsTaskFileName(shown)) return true;
  for (const std::string& l : lines) {
    const std::string t = Trim(WithoutBom(l));
    if (t.empty() || t[0] == '#') continue;
    return t[0] == '[';
  }
  return false;
}

// A task keeps its other sections as they were; the schemes read are put back in their place.
Task g_task;

std::vector<std::string> LinesOfGrid(const SchemeGrid& g) {
  return SchemeFileLines(g.Cells, g.Rows, g.Cols);
}

// The lines of one scheme section read as the program reads a scheme file.
bool GridOfLines(const std::vector<std::string>& lines, SchemeGrid& grid, std::string& fault) {
  const std::string section = "$$section.txt";
  TextFile f;
  if (!f.OpenWrite(section)) return false;
  for (const std::string& l : lines) f.WriteLine(l);
  if (!f.Close()) return false;
  return ReadGrid(section, grid, fault);
}

bool ReadTask(const std::string& path, const std::string& shown, std::vector<FileScheme>& schemes,
              std::string& fault) {
  std::string bytes;
  TaskError error;
  g_task = Task();
  if (!ReadBoundedFile(path, bytes, error) || !ReadTaskText(bytes, shown, g_task, error)) {
    error.File = shown;
    fault = TaskErrorText(error, TaskLang::English);
    return false;
  }
  auto add = [&](const std::string& name, SchemeRole role, const std::vector<std::string>& lines) {
    schemes.emplace_back();
    schemes.back().Name = name;
    schemes.back().Role = role;
    if (GridOfLines(lines, schemes.back().Grid, fault)) return true;
    fault = name + ": " + fault;
    return false;
  };
  if (!g_task.IsExercise() && !add("[scheme]", SchemeRole::Main, g_task.Scheme)) return false;
  for (const TaskProcedure& p : g_task.Procedures)
    if (!add("[procedure " + ToUtf8(p.Name) + "]", SchemeRole::Procedure, p.Lines)) return false;
  return true;
}

std::string WriteTask(const std::string& path, const std::string& shown,
                      const std::vector<FileScheme>& schemes) {
  Task task = g_task;
  size_t k = 0;
  if (!task.IsExercise()) task.Scheme = LinesOfGrid(schemes.at(k++).Grid);
  for (TaskProcedure& p : task.Procedures) p.Lines = LinesOfGrid(schemes.at(k++).Grid);
  TaskError error;
  if (WriteTaskFile(path, task, error)) return std::string();
  error.File = shown;
  return TaskErrorText(error, TaskLang::English);
}

// Lines with CR LF, as the program writes its scheme and example files, written as an output.
std::string WriteLines(const std::string& path, const std::string& shown,
                       const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  const OutputProblem problem = WriteOutputFile(path, bytes);
  return problem ? OutputProblemText(problem, shown) : std::string();
}

// A scheme file: its two "#" lines and its row lines, nothing after them.
bool IsSchemeFile(const std::string&, const std::vector<std::string>& lines) {
  const auto data = DataLines(lines);
  return !data.empty() && data[0][0] == '#' &&
         std::count_if(data.begin(), data.end(), [](const std::string& l) {
           return l[0] == '#' || l[0] == '!' || l[0] == '%';
         }) == std::min<long>(2, static_cast<long>(data.size()));
}

bool ReadSchemeFile(const std::string& path, const std::string&, std::vector<FileScheme>& schemes,
                    std::string& fault) {
  schemes.emplace_back();
  return ReadGrid(path, schemes.back().Grid, fault);
}

std::string WriteSchemeFile(const std::string& path, const std::string& shown,
                            const std::vector<FileScheme>& schemes) {
  return WriteLines(path, shown, LinesOfGrid(schemes.at(0).Grid));
}

// An example file: the main scheme's section, one section per procedure, a terminator line.
bool IsExampleFile(const std::string& shown, const std::vector<std::string>& lines) {
  const auto data = DataLines(lines);
  return !data.empty() && data[0][0] == '#' && !IsSchemeFile(shown, lines);
}

bool ReadExampleFile(const std::string& path, const std::string&, std::vector<FileScheme>& schemes,
                     std::string& fault) {
  std::vector<std::string> messages;
  SetMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
  SchemeFile = "$$HelpSch.txt";
  const bool failed = SplitExampleFile(path);
  SetMessageHandler(nullptr);
  if (failed || !messages.empty()) {
    for (const std::string& m : messages) fault += (fault.empty() ? "" : "\n") + Shown(m);
    return false;
  }
  std::vector<std::pair<std::string, std::string>> files = {{"main scheme", SchemeFile}};
  for (int k = 1; k <= NProc; ++k)
    files.push_back({"procedure " + std::to_string(k), ProcSections[k].FilePath});
  for (const auto& [name, file] : files) {
    schemes.emplace_back();
    schemes.back().Name = name;
    schemes.back().Role = schemes.size() == 1 ? SchemeRole::Main : SchemeRole::Procedure;
    if (!ReadGrid(file, schemes.back().Grid, fault)) {
      fault = name + ": " + fault;
      return false;
    }
  }
  return true;
}

std::string WriteExampleFile(const std::string& path, const std::string& shown,
                             const std::vector<FileScheme>& schemes) {
  std::vector<std::string> lines;
  for (const FileScheme& s : schemes) {
    const std::vector<std::string> section = LinesOfGrid(s.Grid);
    lines.insert(lines.end(), section.begin(), section.end());
  }
  lines.push_back("!");
  return WriteLines(path, shown, lines);
}

// The task file first: its comment lines begin with "#" as a scheme file's first lines do.
const SchemeFileKind kFileKinds[] = {
    {"task file", IsTask, ReadTask, WriteTask},
    {"scheme file", IsSchemeFile, ReadSchemeFile, WriteSchemeFile},
    {"example file", IsExampleFile, ReadExampleFile, WriteExampleFile},
};

const SchemeFileKind* KindOf(const std::string& shown, const std::vector<std::string>& lines) {
  for (const SchemeFileKind& k : kFileKinds)
    if (k.Matches(shown, lines)) return &k;
  return nullptr;
}

// ---- the commands --------------------------------------------------------------------------

std::string Prefixed(const FileScheme& s) { return s.Name.empty() ? "" : s.Name + ": "; }

int CheckLayout(const std::vector<FileScheme>& schemes, std::ostream& out) {
  for (const FileScheme& s : schemes) {
    const ReadResult r = ReadStructure(s.Grid, s.Role);
    if (!r.Ok) {
      out << Prefixed(s) << Shown(r.Message) << "\n";
      return 1;
    }
  }
  out << "ok\n";
  return 0;
}

int Relayout(const SchemeFileKind& kind, std::vector<FileScheme> schemes, const std::string& to,
             const std::string& toShown, std::ostream& out, std::ostream& err) {
  std::vector<std::string> report;
  for (FileScheme& s : schemes) {
    const ReadResult r = ReadStructureLoosely(s.Grid, s.Role);
    const LayoutResult lay = r.Ok ? LayOut(r.Scheme) : LayoutResult{};
    if (!lay.Ok) {
      out << Prefixed(s) << Shown(r.Ok ? lay.Message : r.Message) << "\n";
      return 1;
    }
    const int changed = CountDifferences(s.Grid, lay.Grid);
    const bool resized = s.Grid.Rows != lay.Grid.Rows || s.Grid.Cols != lay.Grid.Cols;
    report.push_back(Prefixed(s) +
                     (changed == 0 && !resized ? std::string("unchanged")
                      : changed == 1           ? std::string("1 cell changed")
                                               : std::to_string(changed) + " cells changed"));
    s.Grid = lay.Grid;
  }
  if (const std::string fault = kind.Write(to, toShown, schemes); !fault.empty()) {
    err << "skhemy-run: " << fault << "\n";
    return 2;
  }
  for (const std::string& line : report) out << line << "\n";
  return 0;
}

}  // namespace

std::string LayoutUsage() {
  return "       skhemy-run --check-layout FILE\n"
         "       skhemy-run --relayout FILE OUT\n";
}

int RunLayoutCommand(const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  if (args.empty() || (args[0] != "--check-layout" && args[0] != "--relayout")) return -1;
  const bool check = args[0] == "--check-layout";
  if (args.size() != (check ? 2u : 3u)) {
    err << "skhemy-run: " << args[0] << (check ? " needs one FILE\n" : " needs FILE and OUT\n");
    return 2;
  }
  std::error_code ec;
  const std::string from = fs::absolute(args[1], ec).string();
  const std::string to = check ? std::string() : fs::absolute(args[2], ec).string();
  std::vector<std::string> lines;
  if (ec || !fs::is_regular_file(from, ec) || !ReadTextLines(from, lines)) {
    err << "skhemy-run: cannot read " << args[1] << "\n";
    return 2;
  }
  const SchemeFileKind* kind = KindOf(args[1], lines);
  if (!kind) {
    err << "skhemy-run: " << args[1] << " is neither a task file, a scheme file nor an example "
           "file\n";
    return 2;
  }
  if (!check) {  // before any work: OUT is never FILE, a link or anything but a regular file
    OutputProblem problem;
    if (CheckOutputPaths({args[2]}, {args[1]}, problem) >= 0) {
      err << "skhemy-run: " << OutputProblemText(problem, args[2]) << "\n";
      return 2;
    }
  }

  TempFolder work;
  if (!work.Make()) {
    err << "skhemy-run: " << work.Fault() << "\n";
    return 2;
  }
  FolderGuard folderBack;
  if (!SetCurrentDir(work.Path())) {
    err << "skhemy-run: cannot enter the temporary working folder\n";
    return 2;
  }
  ResetAllData();
  std::vector<FileScheme> schemes;
  std::string fault;
  int status;
  if (!kind->Read(from, args[1], schemes, fault)) {
    // A file that cannot be read is no layout fault: its content says so as the program's
    // readers say it.
    if (kind->Read == ReadTask) {
      err << "skhemy-run: " << fault << "\n";
    } else {
      std::string indented;
      for (char c : fault) indented += c == '\n' ? std::string("\n  ") : std::string(1, c);
      err << "skhemy-run: " << args[1] << " cannot be read:\n  " << indented << "\n";
    }
    status = 2;
  } else {
    status = check ? CheckLayout(schemes, out) : Relayout(*kind, schemes, to, args[2], out, err);
  }
  ResetAllData();
  return status;
}
