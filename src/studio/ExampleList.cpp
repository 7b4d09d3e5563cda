/*
 * Lists the example tasks: files found under a directory, plus the built-in examples that no such
 * file replaces. Each ExampleEntry holds either a file path or a pointer to built-in data, and
 * Load reads the task from whichever one is set.
 */
#include "studio/ExampleList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/Platform.h"
#include "task/TaskExample.h"

bool ExampleEntry::Load(Task& task, TaskError& error) const {
  if (BuiltIn) {
    task = TaskFromExample(*BuiltIn);
    return true;
  }
  // Entries made from files have a null BuiltIn, so they are read again from Path each time they
  // are loaded.
  return ReadTaskFile(Path, task, error);
}

std::vector<ExampleEntry> ListExamples(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<ExampleEntry> entries;
  if (!dir.empty()) {
    std::vector<std::string> files;
    std::error_code ec;
    // A filesystem error ends the scan, keeping the files found up to that point, instead of
    // throwing.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".skh")
        files.push_back(it->path().string());
    for (const std::string& f : files) {
      Task task;
      TaskError error;
      // A file that fails to read as a task is left out of the list, with no message.
      if (!ReadTaskFile(f, task, error)) continue;
      entries.push_back({task.Topic, ToUtf8(task.Title), f, nullptr, task.IsExercise()});
    }
  }
  for (const ExampleData* e : AllExamples()) {
    const std::string title = ToUtf8(e->Title);
    // A built-in example is skipped when a file has the same topic and the same UTF-8 title.
    const bool given = std::any_of(entries.begin(), entries.end(), [&](const ExampleEntry& x) {
      return x.Topic == e->Topic && x.Title == title;
    });
    if (!given) entries.push_back({e->Topic, title, std::string(), e, false});
  }
  std::sort(entries.begin(), entries.end(), [](const ExampleEntry& a, const ExampleEntry& b) {
    // Within a topic, entries with Exercise false come before exercises, then titles sort in
    // order. Path breaks ties, and built-in entries have an empty path.
    return std::tie(a.Topic, a.Exercise, a.Title, a.Path) <
           std::tie(b.Topic, b.Exercise, b.Title, b.Path);
  });
  return entries;
}
