#include "task/TaskExample.h"

#include "platform/Platform.h"

namespace {

constexpr int kCellWidth = 180;  // pixels of a grid column in the scheme picture

bool Starts(const std::string& line, char c) {
  const std::string t = Trim(line);
  return !t.empty() && t[0] == c;
}

// The columns a scheme section declares ("#LastBlCol = M"); 1 when it says nothing readable.
int DeclaredColumns(const std::vector<std::string>& lines) {
  int seen = 0;
  for (const std::string& l : lines) {
    if (!Starts(l, '#') || ++seen < 2) continue;
    int32_t cols = 0;
    const int eq = Pos("=", l);
    if (eq > 0 && ValInt32(Trim(Copy(l, eq + 1, static_cast<int>(l.size()))), cols) == 0 &&
        cols >= 1)
      return cols;
    break;
  }
  return 1;
}

// The name of a procedure from its section: the header in the text of its first row's first
// cell, up to "(".
std::string HeaderName(const std::vector<std::string>& section) {
  for (const std::string& l : section) {
    if (Trim(l).empty() || Starts(l, '#')) continue;
    std::string text = l;
    const int p = Pos("\\", text);
    if (p == 0) return std::string();
    Delete(text, 1, p);
    const int q = Pos("\\", text);
    text = q > 0 ? Copy(text, 1, q - 1) : text;
    const int paren = Pos("(", text);
    return Trim(paren > 0 ? Copy(text, 1, paren - 1) : text);
  }
  return std::string();
}

}  // namespace

const std::vector<std::string>& ExerciseSchemeLines() {
  static const std::vector<std::string> lines = {
      "#LastBlRow = 2",
      "#LastBlCol = 1",
      "1\\ \\ 0\\ 0\\\\",
      "2\\ \\ 0\\ 0\\\\",
  };
  return lines;
}

int TaskTestCount(const Task& task) { return 1 + static_cast<int>(task.Controls.size()); }

std::string TaskTestSpec(const Task& task, int n) {
  if (n == 0) return task.Test;
  if (n < 0 || n > static_cast<int>(task.Controls.size())) return std::string();
  return task.Controls[static_cast<size_t>(n - 1)];
}

ExampleData ExampleFromTask(const Task& task, const std::string& programName, int n) {
  ExampleData e;
  e.ProgramName = programName;
  e.Title = task.Title;
  e.Topic = task.Topic;
  e.Problem = task.Problem;
  e.TestSpec = TaskTestSpec(task, n);
  const std::vector<std::string>& scheme = task.IsExercise() ? ExerciseSchemeLines() : task.Scheme;
  e.SchemeOffset = kCellWidth * DeclaredColumns(scheme);
  e.SchemeLines = scheme;
  for (const TaskProcedure& p : task.Procedures)
    e.SchemeLines.insert(e.SchemeLines.end(), p.Lines.begin(), p.Lines.end());
  e.SchemeLines.push_back("!");
  for (const TaskTable& t : task.Tables) {
    if (e.TableFile.empty()) {
      e.TableFile = t.Name;
      e.TableLines = t.Lines;
    } else {
      e.MoreTables.push_back({t.Name, t.Lines});
    }
  }
  return e;
}

Task TaskFromExample(const ExampleData& example) {
  Task task;
  task.Topic = example.Topic;
  task.Title = example.Title;
  task.Problem = example.Problem;
  task.Test = example.TestSpec;

  // The sections of the example file as the splitter cuts them: a section is its two "#" lines
  // and the rows after them; a third "#" line starts the next; "!" or "%" ends the file.
  std::vector<std::vector<std::string>> sections;
  int params = 0;  // the "#" lines of the section being cut
  for (const std::string& l : example.SchemeLines) {
    if (Starts(l, '!') || Starts(l, '%')) break;
    if (Starts(l, '#')) {
      if (sections.empty() || params == 2) {
        sections.emplace_back();
        params = 0;
      }
      ++params;
    }
    if (!sections.empty()) sections.back().push_back(l);
  }
  for (auto& section : sections)  // blank lines that end a section are not part of it
    while (!section.empty() && Trim(section.back()).empty()) section.pop_back();
  for (size_t k = 0; k < sections.size(); ++k) {
    if (k == 0) {
      task.Scheme = sections[0];
      continue;
    }
    std::string name = HeaderName(sections[k]);
    if (!IsTaskProcedureName(name)) name = "Proc" + std::to_string(k);
    task.Procedures.push_back({name, sections[k]});
  }
  if (!example.TableFile.empty()) task.Tables.push_back({example.TableFile, example.TableLines});
  for (const ExampleTable& t : example.MoreTables) task.Tables.push_back({t.File, t.Lines});
  return task;
}
