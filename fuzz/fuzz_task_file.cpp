// Task files: the input is read as the bytes of a task file. A fault is put into words in both
// languages; a task that reads is written out as text again, which must read back as the task
// the file holds (the studio saves what it opened; schemes given as text are written as text).
#include "FuzzKit.h"
#include "task/Task.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Task task;
  TaskError error;
  if (!ReadTaskText(AsText(data, size), "fuzz.skh", task, error)) {
    TaskErrorText(error, TaskLang::Russian);
    TaskErrorText(error, TaskLang::English);
    return 0;
  }
  Task back;
  if (!ReadTaskText(TaskText(task), "back.skh", back, error) || !(back == WithSchemeTexts(task)))
    __builtin_trap();
  return 0;
}
