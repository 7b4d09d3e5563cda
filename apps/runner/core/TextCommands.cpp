/*
 * Carries out the text commands on schemes: --text prints each scheme as text or writes the task
 * with text schemes, --grid writes it with grid schemes, and --code prints the program of the
 * schemes in a language. Every command loads through LoadFileTask, which takes a built-in example
 * by name or any task, example or scheme file. Except for --grid, it then goes on through
 * LoadFileStructures, which reads each scheme's structure. A grid that breaks the layout rules is
 * read loosely and laid out again, and the new grid replaces the task's own lines. Statuses are 0
 * done, 1 a flow that cannot be followed, 2 bad arguments or files, and -1 for arguments that are
 * no text command.
 */
#include "core/TextCommands.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "codegen/Codegen.h"
#include "examples/Examples.h"
#include "platform/Platform.h"
#include "scheme/SchemeFile.h"
#include "schemetext/SchemeText.h"
#include "structure/Layout.h"
#include "structure/SchemeGrid.h"
#include "task/TaskExample.h"
#include "task/TaskImport.h"

namespace {

// A Windows-1251 message as the terminal shows it.
std::string Shown(const std::string& cp1251) {
  std::string s = ToUtf8(cp1251);
  // Carriage returns become spaces, so a message never breaks a terminal line.
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

// The structure of one scheme's grid lines; the grid is laid out anew when it was read as its
// flow goes.
bool StructureOf(std::vector<std::string>& lines, SchemeRole role, FileStructure& s,
                 std::string& fault) {
  SchemeGrid grid;
  if (!GridOfSchemeLines(lines, grid)) {
    fault = "its grid cannot be read";
    return false;
  }
  // The strict read comes first; the loose read and a new layout are tried only when it fails.
  ReadResult r = ReadStructure(grid, role);
  if (!r.Ok) {
    r = ReadStructureLoosely(grid, role);
    if (!r.Ok) {
      fault = Shown(r.Message);
      return false;
    }
    const LayoutResult lay = LayOut(r.Scheme);
    if (!lay.Ok) {
      fault = Shown(lay.Message);
      return false;
    }
    s.Relaid = true;
    // lines is the task's own storage, so a task written afterwards holds the relaid grid, not the
    // hand-written one.
    lines = SchemeFileLines(lay.Grid.Cells, lay.Grid.Rows, lay.Grid.Cols);
  }
  s.Scheme = r.Scheme;
  return true;
}

void PrintText(const std::vector<FileStructure>& schemes, std::ostream& out) {
  bool first = true;
  for (const FileStructure& s : schemes) {
    // A blank line separates sections, with none before the first.
    out << (first ? "" : "\n") << s.Section << "\n";
    for (const std::string& l : SchemeTextLines(s.Scheme)) out << ToUtf8(l) << "\n";
    first = false;
  }
}

int WriteTask(Task task, bool asText, const std::string& to, std::ostream& err) {
  // The task is taken by value, so setting SchemesAsText leaves the caller's task as it was.
  task.SchemesAsText = asText;
  TaskError error;
  if (!WriteTaskFile(to, task, error)) {
    err << "skhemy-run: " << TaskErrorText(error, TaskLang::English) << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

bool LoadFileTask(const std::string& file, Task& task, std::ostream& err) {
  std::error_code ec;
  // A built-in example's name counts only when no file of that name exists. A failing existence
  // check, which sets ec instead of throwing, also falls through to it.
  if (const ExampleData* example = FindExample(file);
      example && !std::filesystem::exists(file, ec)) {
    task = TaskFromExample(*example);
    return true;
  }
  TaskError error;
  if (LoadAnyTaskFile(file, task, error)) return true;
  // The file is set on the error so the message names what was asked for.
  error.File = file;
  err << "skhemy-run: " << TaskErrorText(error, TaskLang::English) << "\n";
  return false;
}

bool LoadFileStructures(const std::string& file, Task& task, std::vector<FileStructure>& schemes,
                        bool& flowFault, std::ostream& err) {
  // Reset first, so any failure that leaves it false maps to status 2.
  flowFault = false;
  if (!LoadFileTask(file, task, err)) return false;
  schemes.clear();
  auto add = [&](const std::string& section, std::vector<std::string>& lines, SchemeRole role) {
    FileStructure s;
    s.Section = section;
    std::string fault;
    if (!StructureOf(lines, role, s, fault)) {
      err << "skhemy-run: " << file << ": " << section << ": " << fault << "\n";
      flowFault = true;
      return false;
    }
    if (s.Relaid)
      err << "skhemy-run: note: " << file << ": " << section
          << " is not laid out as the editor lays it out; its text follows its flow, as "
             "--relayout lays it out\n";
    schemes.push_back(std::move(s));
    return true;
  };
  // The main scheme comes first, unless the task IsExercise, then the procedures in order; the
  // first scheme that cannot be read stops the loading.
  if (!task.IsExercise() && !add("[algorithm]", task.Scheme, SchemeRole::Main)) return false;
  for (TaskProcedure& p : task.Procedures)
    if (!add("[algorithm " + ToUtf8(p.Name) + "]", p.Lines, SchemeRole::Procedure)) return false;
  return true;
}

std::string TextUsage() {
  return "       skhemy-run --text FILE [OUT]\n"
         "       skhemy-run --grid FILE OUT\n"
         "       skhemy-run --code pascal|python|cpp|school FILE\n";
}

namespace {

int PrintCode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CodeLang lang = CodeLang::Pascal;
  // Exactly the option, a language and FILE are accepted; an unknown language name is refused the
  // same way.
  if (args.size() != 3 || !CodeLangOfName(args[1], lang)) {
    err << "skhemy-run: --code needs a language (pascal, python, cpp or school) and FILE\n";
    return 2;
  }
  Task task;
  std::vector<FileStructure> schemes;
  bool flowFault = false;
  if (!LoadFileStructures(args[2], task, schemes, flowFault, err)) return flowFault ? 1 : 2;
  ProgramSchemes program;
  program.Title = task.Title;
  for (FileStructure& s : schemes) {
    // Schemes marked as procedures become the program's procedures; any other scheme becomes Main.
    if (s.Scheme.Procedure)
      program.Procedures.push_back(std::move(s.Scheme));
    else
      program.Main = std::move(s.Scheme);
  }
  out << ToUtf8(GenerateCode(program, lang).Text());
  // Output that cannot be flushed (a closed pipe, a full disk) is status 2, not success.
  return out.flush() ? 0 : 2;
}

}  // namespace

int RunTextCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --code is handled first because it takes a language before FILE.
  if (!args.empty() && args[0] == "--code") return PrintCode(args, out, err);
  // -1 tells the caller these arguments belong to some other command.
  if (args.empty() || (args[0] != "--text" && args[0] != "--grid")) return -1;
  const bool text = args[0] == "--text";
  // --text takes FILE with or without OUT; --grid always needs both.
  if (args.size() != 3 && !(text && args.size() == 2)) {
    err << "skhemy-run: " << args[0] << (text ? " needs FILE, and OUT to write a task file\n"
                                              : " needs FILE and OUT\n");
    return 2;
  }
  Task task;
  // --grid reads no structures: the schemes are written as grids just as they were loaded.
  if (!text) return LoadFileTask(args[1], task, err) ? WriteTask(std::move(task), false, args[2], err)
                                                    : 2;
  std::vector<FileStructure> schemes;
  bool flowFault = false;
  if (!LoadFileStructures(args[1], task, schemes, flowFault, err)) return flowFault ? 1 : 2;
  if (args.size() == 2) {
    PrintText(schemes, out);
    return out.flush() ? 0 : 2;
  }
  return WriteTask(std::move(task), true, args[2], err);
}
