#include "demo/Activation.h"

#include "platform/Platform.h"
#include "platform/SafeFiles.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "scheme/TaskSpec.h"
#include "scheme/TextFiles.h"

namespace {

// The example installed, kept in the live state.
constinit const ExampleData*& g_example = LiveState.Example;

bool IsTableExample() { return g_example && g_example->HasTable(); }

// Every table file of the example with its lines: TableFile first, then MoreTables.
std::vector<ExampleTable> TableFiles() {
  std::vector<ExampleTable> all;
  if (!g_example) return all;
  if (!g_example->TableFile.empty()) all.push_back({g_example->TableFile, g_example->TableLines});
  all.insert(all.end(), g_example->MoreTables.begin(), g_example->MoreTables.end());
  return all;
}

// Writes lines to path, creating or replacing the file; failures are not reported.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFile f;
  if (!f.OpenWrite(path)) return;
  for (const std::string& l : lines) f.WriteLine(l);
  f.Close();
}

}  // namespace

void SelectExample(const ExampleData& example) { g_example = &example; }
const ExampleData* SelectedExample() { return g_example; }

void SetWorkPaths() {
  WorkDir = JoinPath(CurrentDir(), "");
  if (IsTableExample()) {
    ArraysDir = JoinPath(WorkDir + "Arrays", "");
    MakeFolder(ArraysDir);  // an existing folder is fine
  }
  BmpFile = WorkDir + "$$BmpTFile.bmp";
  SchemeFile = WorkDir + "$$HelpSch.txt";
  TaskFile = WorkDir + "$$HelpEx14.txt";
}

void WriteExampleTable() {
  // Only into a real folder: a link planted as "Arrays" would carry the tables anywhere.
  if (!IsTableExample() || ArraysDir.empty() || !IsRealFolder(ArraysDir)) return;
  for (const ExampleTable& t : TableFiles()) WriteLines(ArraysDir + t.File, t.Lines);
}

void WriteExampleFile(const std::string& path) {
  if (!g_example) return;
  WriteLines(path, g_example->SchemeLines);
}

bool SetupExample() {
  if (!g_example) return false;
  ProblemText = g_example->Problem;
  TestSpec = g_example->TestSpec;
  bool error = false;
  if (Trim(TestSpec).empty()) {
    // No test data (an example or scheme file opened as a task brings none): nothing is
    // proposed at the input blocks and no invitation is shown; that is no fault of the file.
    NTaskInVars = NTaskOutVars = 0;
    NTaskInVects = NTaskOutVects = 0;
    NTaskInMatrs = NTaskOutMatrs = 0;
    TestInvitation.clear();
  } else {
    ParseTestSpec(TestSpec, error);
  }
  if (error) {
    NTaskInVars = NTaskOutVars = 0;
    NTaskInVects = NTaskOutVects = 0;
    NTaskInMatrs = NTaskOutMatrs = 0;
    ShowError(W("Ошибка в файле заданий.\r") + TestSpec);
  }
  WriteExampleFile(TaskFile);
  if (SplitExampleFile(TaskFile)) {
    ShowError(W("Ошибка в записи схемы\rк задаче!"));
    return false;
  }
  return true;
}

void PrepareWorkFiles() {
  SetWorkPaths();
  if (IsTableExample()) WriteExampleTable();
}

bool InstallExample() {
  const bool split = SetupExample();
  const bool read = ReadScheme(SchemeFile);
  return split && read && LastBlRow > 0;
}

void DeleteWorkFiles() {
  if (!BmpFile.empty()) DeleteFile(BmpFile);
  if (!SchemeFile.empty()) DeleteFile(SchemeFile);
  if (!TaskFile.empty() && FileExists(TaskFile)) DeleteFile(TaskFile);
  if (IsTableExample() && !ArraysDir.empty() && IsRealFolder(ArraysDir)) {
    for (const ExampleTable& t : TableFiles())
      if (FileExists(ArraysDir + t.File)) DeleteFile(ArraysDir + t.File);
    RemoveDir(ArraysDir);
  }
}
