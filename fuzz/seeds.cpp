// Writes the seeds that come from the built-in examples into the folder given, one sub-folder
// per fuzz target: the example files, their main schemes, their test specifications, their
// table files, for the runner specification and example file together, and the examples as
// task files, with their schemes as grids and as text.
//   fuzz_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "examples/Examples.h"
#include "platform/Platform.h"
#ifdef SKHEMY_WITH_TASKS
#include "task/TaskExample.h"
#endif

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string Joined(const std::vector<std::string>& lines, size_t count) {
  std::string s;
  for (size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i] + "\r\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  for (const ExampleData* e : AllExamples()) {
    const std::string name = e->ProgramName + ".txt";
    const std::string file = Joined(e->SchemeLines, e->SchemeLines.size());
    Put(root / "fuzz_example_split", name, file);
    // The built-in examples have no procedure sections: the main scheme is all but the end line.
    Put(root / "fuzz_scheme_file", name, Joined(e->SchemeLines, e->SchemeLines.size() - 1));
    Put(root / "fuzz_test_spec", name, e->TestSpec);
    Put(root / "fuzz_runner", name, ToUtf8(e->TestSpec) + "\n" + file);
    Put(root / "fuzz_runner", "to-end-" + name, "!" + ToUtf8(e->TestSpec) + "\n" + file);
    if (e->HasTable()) {
      // Two bytes choose the table: rows, then columns with the integer bit.
      const int rows = static_cast<int>(e->TableLines.size()) - 2;
      const std::string head = {static_cast<char>(rows), static_cast<char>(0x81)};
      Put(root / "fuzz_table_file", e->TableFile, head + Joined(e->TableLines, e->TableLines.size()));
    }
#ifdef SKHEMY_WITH_TASKS
    Task task = TaskFromExample(*e);
    Put(root / "fuzz_task_file", e->ProgramName + ".skh", TaskText(task));
    task.SchemesAsText = true;
    Put(root / "fuzz_task_file", e->ProgramName + "-text.skh", TaskText(task));
#endif
  }
  return 0;
}
