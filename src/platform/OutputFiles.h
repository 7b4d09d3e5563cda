// The files the programs make for the user: reports, pictures, CSV and JSON files, exports,
// saved tasks and procedures. One way of writing them, used by every writer:
//   - the path is checked before any work: not empty, not a symbolic link, nothing but a
//     regular file (a pipe would make the writer wait, a device would swallow the text), never
//     one of the files the command reads (the same device and inode), never the target of two
//     outputs of one command, in a folder that exists and takes new files;
//   - the bytes go into a new file in the same folder, which is renamed over the target only
//     when it is complete and on the disk: a full disk or a failed write leaves the old file
//     whole, and a link put at the path meanwhile is replaced, never written through.
// The working files of the demonstrations are not outputs in this sense (SafeFiles.h).
#pragma once

#include <string>
#include <vector>

// Why an output is refused before any work, or was not written.
enum class OutputFault {
  None,
  EmptyPath,    // no file name at all
  Link,         // a symbolic link stands at the path
  NotRegular,   // a folder, a pipe, a device or a socket stands at the path
  SameAsInput,  // the path names one of the files the command reads
  Twice,        // another output of the same command goes to the same file
  NoFolder,     // the folder of the path does not exist or is no folder
  Unwritable,   // no file can be made in that folder (Err says why)
  WriteFailed,  // writing, syncing or renaming failed (Err says why)
};

struct OutputProblem {
  OutputFault Fault = OutputFault::None;
  int Err = 0;  // errno with Unwritable and WriteFailed
  explicit operator bool() const { return Fault != OutputFault::None; }
};

// Checks one output path; inputs are the paths of the files the command reads (followed
// through links, as they are read). The folder is tried for a new file (FolderIsWritable).
OutputProblem CheckOutputPath(const std::string& path,
                              const std::vector<std::string>& inputs = {});

// Checks every output of a command, each as above and no two on one file (the same folder and
// name, or the same existing file). Returns the index of the first output refused, with its
// problem; -1 when every one may be written.
int CheckOutputPaths(const std::vector<std::string>& outputs,
                     const std::vector<std::string>& inputs, OutputProblem& problem);

// Writes bytes as the file at path, as above. The file keeps the permissions of the one it
// replaces (a new one gets 0666 less the umask). The path is checked again (without inputs)
// right before the writing.
OutputProblem WriteOutputFile(const std::string& path, const std::string& bytes);

// Why, UTF-8, without the path. English for the terminal: "a symbolic link; nothing is written
// through a link"; Russian for the windows: "это символическая ссылка, а через ссылку файл не
// записывается".
std::string OutputReason(const OutputProblem& problem);
std::string OutputReasonRu(const OutputProblem& problem);
// "PATH: " and the English reason; the reason alone for an empty path.
std::string OutputProblemText(const OutputProblem& problem, const std::string& path);
