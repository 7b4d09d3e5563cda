// Where the program finds its own shared files (the course examples, ...).
//
// An installed program lives in PREFIX/bin and its files in PREFIX/share/skhemy; the build tree
// has the same layout (bin/ and share/skhemy/ under the build folder). The folder is found
// from the program's own location, so an installation moved to another prefix works as well.
// Paths are the file system's own bytes.
#pragma once

#include <string>

// The full path of the running program, read from /proc/self/exe; "" when it cannot be read.
std::string ExecutablePath();

// The folder share/skhemy beside the bin folder of the program at `executablePath`, when that
// folder exists; "" otherwise, and "" for a path that is not absolute.
std::string DataDirOf(const std::string& executablePath);

// DataDirOf(ExecutablePath()).
std::string DataDir();

// The course examples: DataDir()/examples when that folder exists; "" otherwise.
std::string ExamplesDir();
