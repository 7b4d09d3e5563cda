/*
 * Checks and writes the program's output files. CheckTarget inspects what stands at a path without
 * following a link. CheckOutputPath adds the comparison with the files read and the folder test.
 * CheckOutputPaths runs it over each output of a command and compares folder-and-name keys and
 * file identities to catch one file named twice. WriteOutputFile repeats CheckTarget, writes the
 * bytes into a hidden temporary file beside the target, gives it its final mode, syncs and closes
 * it, and only then renames it over the path.
 */
#include "platform/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/SafeFiles.h"

namespace {

// The folder a path goes into and its last component: "a/b.csv" -> "a", "b.csv"; "b.csv" ->
// ".", "b.csv"; "/b.csv" -> "/", "b.csv".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  // Only '/' separates components, so "a//b" splits into "a/" and "b", and "a/" gives an empty
  // name.
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
    return;
  }
  // A slash at position 0 means the root; cutting before it would leave an empty folder name.
  folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  name = path.substr(slash + 1);
}

// What the path names, found before any work and again right before the writing.
OutputProblem CheckTarget(const std::string& path, struct stat* existing, bool* exists) {
  *exists = false;
  if (path.empty()) return {OutputFault::EmptyPath, 0};
  std::string folder, name;
  SplitPath(path, folder, name);
  // "out/", "." and ".." name folders, whatever stands there.
  if (name.empty() || name == "." || name == "..") return {OutputFault::NotRegular, 0};
  struct stat st {};
  // lstat, not stat, so that a link at the path is reported as itself and not as what it points
  // to.
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return {OutputFault::Link, 0};
    if (!S_ISREG(st.st_mode)) return {OutputFault::NotRegular, 0};
    *existing = st;
    *exists = true;
  } else if (errno != ENOENT) {
    // ENOTDIR means some component before the name is not a folder; any other failure except a
    // missing file is kept with its errno.
    return errno == ENOTDIR ? OutputProblem{OutputFault::NoFolder, 0}
                            : OutputProblem{OutputFault::Unwritable, errno};
  }
  struct stat dir {};
  // stat follows links here, so a folder reached through a link is accepted; the folder must exist
  // even when the file does not.
  if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
    return {OutputFault::NoFolder, 0};
  return {};
}

// The folder and the name as one key: two spellings of one place ("a/x", "a/./x") agree.
struct Place {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string name;
  // Set only when lstat found something at the full path; fileDev and fileIno stay zero otherwise.
  bool fileExists = false;
  dev_t fileDev = 0;
  ino_t fileIno = 0;
};

// False only when the folder cannot be stat'ed; such an output then takes no part in the search
// for duplicates.
bool PlaceOf(const std::string& path, Place& place) {
  std::string folder, name;
  SplitPath(path, folder, name);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  place.dev = dir.st_dev;
  place.ino = dir.st_ino;
  place.name = name;
  struct stat st {};
  place.fileExists = ::lstat(path.c_str(), &st) == 0;
  place.fileDev = st.st_dev;
  place.fileIno = st.st_ino;
  return true;
}

// Either the same folder inode and the same name, as "a/x" and "a/./x", or, when both files exist,
// one file under two names, as two hard links.
bool SamePlace(const Place& a, const Place& b) {
  if (a.dev == b.dev && a.ino == b.ino && a.name == b.name) return true;
  return a.fileExists && b.fileExists && a.fileDev == b.fileDev && a.fileIno == b.fileIno;
}

mode_t NewFileMode() {
  // umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With the usual 022 mask this gives 0644.
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes, int& err) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is tried again without moving on.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes no bytes and reports no error is treated as a full disk.
      err = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Stops at the first problem found; inputs are compared only when a file already stands at the
// path, since a new file cannot be one of them.
OutputProblem CheckOutputPath(const std::string& path, const std::vector<std::string>& inputs) {
  struct stat st {};
  bool exists = false;
  if (const OutputProblem p = CheckTarget(path, &st, &exists)) return p;
  if (exists) {
    for (const std::string& input : inputs) {
      struct stat in {};
      // stat follows links, as reading does, so an input given as a link to the target is caught;
      // an input that cannot be stat'ed is skipped.
      if (::stat(input.c_str(), &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino)
        return {OutputFault::SameAsInput, 0};
    }
  }
  std::string folder, name;
  SplitPath(path, folder, name);
  int why = 0;
  if (!FolderIsWritable(folder, &why)) return {OutputFault::Unwritable, why};
  return {};
}

// Each output is checked alone first; a refusal there returns its index before any comparison with
// the earlier outputs.
int CheckOutputPaths(const std::vector<std::string>& outputs,
                     const std::vector<std::string>& inputs, OutputProblem& problem) {
  std::vector<Place> places;
  for (size_t k = 0; k < outputs.size(); ++k) {
    problem = CheckOutputPath(outputs[k], inputs);
    if (problem) return static_cast<int>(k);
    Place p;
    if (!PlaceOf(outputs[k], p)) continue;
    for (const Place& earlier : places)
      if (SamePlace(earlier, p)) {
        problem = {OutputFault::Twice, 0};
        return static_cast<int>(k);
      }
    places.push_back(p);
  }
  // Cleared so that no problem from an earlier call is left in it.
  problem = {};
  return -1;
}

OutputProblem WriteOutputFile(const std::string& path, const std::string& bytes) {
  struct stat old {};
  bool exists = false;
  // Checked again because the path may have changed since CheckOutputPath; inputs are not compared
  // here.
  if (const OutputProblem p = CheckTarget(path, &old, &exists)) return p;
  std::string folder, name;
  SplitPath(path, folder, name);
  // Hidden beside the target, so that the rename stays within one file system.
  std::string temp = (folder == "/" ? std::string("/") : folder + "/") + "." + name + ".XXXXXX";
  // mkostemp creates the file exclusively with mode 0600 and writes the chosen name into temp;
  // O_CLOEXEC keeps the descriptor out of child programs.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {OutputFault::Unwritable, errno};
  int err = 0;
  bool ok = WriteAll(fd, bytes, err);
  // The mode is set after the writing; an existing file's permission bits, setuid, setgid and
  // sticky included, are carried over, otherwise the umask decides.
  if (ok && ::fchmod(fd, exists ? old.st_mode & 07777 : NewFileMode()) != 0) {
    err = errno;
    ok = false;
  }
  // Synced before the rename, so that the target name is not moved onto the new file before its
  // data has reached the disk.
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // The descriptor is closed on every path; a close error counts only when nothing failed before,
  // so the first errno is kept.
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  // rename() replaces whatever name stands at the path, a link put there meanwhile included,
  // and follows none.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  // On any failure the temporary file is removed and the old target is left as it was; after a
  // successful rename the temporary name no longer exists.
  if (!ok) {
    ::unlink(temp.c_str());
    return {OutputFault::WriteFailed, err};
  }
  return {};
}

// None gives an empty string; Err is read only for the two faults that carry an errno.
std::string OutputReason(const OutputProblem& p) {
  switch (p.Fault) {
    case OutputFault::None: break;
    case OutputFault::EmptyPath: return "an empty file name";
    case OutputFault::Link: return "a symbolic link; nothing is written through a link";
    case OutputFault::NotRegular: return "not a regular file (a folder, a pipe or a device)";
    case OutputFault::SameAsInput:
      return "one of the files read; an output never replaces an input";
    case OutputFault::Twice: return "named for two outputs";
    case OutputFault::NoFolder: return "its folder does not exist";
    case OutputFault::Unwritable:
      return std::string("no file can be made in its folder: ") + std::strerror(p.Err);
    case OutputFault::WriteFailed: return std::string("cannot be written: ") + std::strerror(p.Err);
  }
  return std::string();
}

std::string OutputReasonRu(const OutputProblem& p) {
  switch (p.Fault) {
    case OutputFault::None: break;
    case OutputFault::EmptyPath: return "не указано имя файла";
    case OutputFault::Link: return "это символическая ссылка, а через ссылку файл не записывается";
    case OutputFault::NotRegular: return "это не обычный файл (папка, канал или устройство)";
    case OutputFault::SameAsInput: return "это один из читаемых файлов, он не заменяется";
    case OutputFault::Twice: return "этот файл указан дважды";
    case OutputFault::NoFolder: return "папки для него нет";
    case OutputFault::Unwritable: return "в его папке нельзя создать файл: " + SystemReasonRu(p.Err);
    // Only the system reason, without the lead-in the English text has.
    case OutputFault::WriteFailed: return SystemReasonRu(p.Err);
  }
  return std::string();
}

std::string OutputProblemText(const OutputProblem& p, const std::string& path) {
  // The path is put in as given, without quoting.
  return path.empty() ? OutputReason(p) : path + ": " + OutputReason(p);
}
