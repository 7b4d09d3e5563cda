// Opening any file the studio accepts as a task: a task file (".skh"), a plain example file
// (the scheme sections of an example file in Windows-1251, as the demonstrations write them,
// ended by "!") or a scheme file (one such section).
//
// A task file is read as it stands. An example or scheme file carries no test data and no
// topic: the task gets an empty test, the file's name as its title and the smallest topic
// whose block buttons hold every block of the file (procedures 7, tables 6, the kind of the
// first loop 3, 4 or 5, a branch 2, otherwise 1). It is checked exactly as the [scheme] and
// [procedure] sections of a task file are, and a fault names the line of the file itself.
#pragma once

#include <string>
#include <vector>

#include "task/Task.h"

enum class TaskSource { TaskFile, ExampleFile };

// The topic a scheme's row lines ask for, as above.
int TopicOfSchemeLines(const std::vector<std::string>& lines);

// Reads `path` as one of the three kinds. On success task gets the task; on a fault error says
// where and why (TaskErrorText) and task is left as it was. `source` tells what was read.
bool LoadAnyTaskFile(const std::string& path, Task& task, TaskError& error,
                     TaskSource* source = nullptr);
