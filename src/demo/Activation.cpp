#include "demo/Activation.h"

#include "demo/ProcVisits.h"
#include "platform/Platform.h"
#include "platform/SafeFiles.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "scheme/TaskSpec.h"
#include "scheme/TextFiles.h"

namespace {

const ExampleData* g_example = nullptr;

bool IsTableExample() { return g_example && g_example->HasTable(); }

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
  // Only into a real folder: a link planted as "Arrays" would carry the table anywhere.
  if (!IsTableExample() || ArraysDir.empty() || !IsRealFolder(ArraysDir)) return;
  WriteLines(ArraysDir + g_example->TableFile, g_example->TableLines);
}

void WriteExampleFile(const std::string& path) {
  if (!g_example) return;
  WriteLines(path, g_example->SchemeLines);
}

void SetupExample() {
  if (!g_example) return;
  ProblemText = g_example->Problem;
  TestSpec = g_example->TestSpec;
  bool error = false;
  ParseTestSpec(TestSpec, error);
  if (error) {
    NTaskInVars = NTaskOutVars = 0;
    NTaskInVects = NTaskOutVects = 0;
    NTaskInMatrs = NTaskOutMatrs = 0;
    ShowError(W("Ошибка в файле заданий.\r") + TestSpec);
  }
  WriteExampleFile(TaskFile);
  if (SplitExampleFile(TaskFile)) ShowError(W("Ошибка в записи схемы\rк задаче!"));
}

void PrepareWorkFiles() {
  SetWorkPaths();
  if (IsTableExample()) WriteExampleTable();
}

void InstallExample() {
  SetupExample();
  ReadScheme(SchemeFile);
  RegisterProcedures();
}

void ActivateExample(const ExampleData& example) {
  SelectExample(example);
  TopicNo = example.Topic;
  PrepareWorkFiles();
  ResetScheme();
  InstallExample();
}

void DeleteWorkFiles() {
  if (!BmpFile.empty()) DeleteFile(BmpFile);
  if (!SchemeFile.empty()) DeleteFile(SchemeFile);
  if (!TaskFile.empty() && FileExists(TaskFile)) DeleteFile(TaskFile);
  if (IsTableExample() && !ArraysDir.empty() && IsRealFolder(ArraysDir)) {
    const std::string table = ArraysDir + g_example->TableFile;
    if (FileExists(table)) DeleteFile(table);
    RemoveDir(ArraysDir);
  }
}
