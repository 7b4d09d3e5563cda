// skhemy-run and task files: a task file run with one of its tests, and a built-in example
// written as a task file.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "examples/Examples.h"

// A task file is named "*.skh" (any letter case).
bool IsTaskFileName(const std::string& path);

// Reads the task file and gives the example that runs its test n (0 the test line, 1.. the
// control lines); null, after the reason on err, when the file cannot be read or has no such
// test.
std::unique_ptr<ExampleData> LoadTaskExample(const std::string& path, int n, std::ostream& err);

// Writes the example's table files into the tables folder of the current folder, as the
// activation does, and parses its test specification against them; false after the reason on
// err. The runner calls it in its own working folder.
bool TaskTestReads(const ExampleData& example, std::ostream& err);

// --export-task NAME FILE: the built-in example NAME written as the task file FILE. Returns the
// exit status.
int ExportTask(const std::string& name, const std::string& file, std::ostream& err);
