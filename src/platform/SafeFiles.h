// Files and folders opened without surprises. Our working files go into whatever folder the
// program starts in, and the files we read come from learners and other teachers; so
//   - a file we write is never reached through a symbolic link, never one that has other names
//     (hard links), and never anything but a regular file;
//   - a file we read is a regular file (a link to one is fine) of bounded size, opened so that a
//     pipe or a device can never make us wait, and its lines are bounded too;
//   - a folder of ours is a real folder, not a link to one;
//   - a folder is locked for the program's life, so that two programs never share their files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The longest line a reader takes and the largest text file it opens. The largest file we ever
// need (50 rows of 10 blocks, four procedures) is far below both.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr long long kMaxTextFileBytes = 4 * 1024 * 1024;

// Why a file could not be opened.
enum class FileFault {
  None,
  Missing,     // no such file (or a folder on the way is missing)
  Link,        // a symbolic link, or a file with more than one name (writing only)
  NotRegular,  // a folder, a pipe, a device, a socket
  TooLarge,    // more than kMaxTextFileBytes (reading only)
  Denied,      // no permission, a read-only file system
  Other,
};

// Opens a regular file of at most kMaxTextFileBytes for reading ("rb").
std::FILE* OpenFileForReading(const std::string& path, FileFault* fault = nullptr);
// Opens a file for writing ("wb"): creates it, or empties a regular file with no other name.
// A symbolic link in the last component is never followed and nothing is written through it.
std::FILE* OpenFileForWriting(const std::string& path, FileFault* fault = nullptr);

// Reads a whole file through OpenFileForReading; bytes is empty after a fault.
bool ReadWholeFile(const std::string& path, std::string& bytes, FileFault* fault = nullptr);

// Opens a file that someone else handed in (a learner's file) for reading, name taken in the
// folder open as dirFd (AT_FDCWD: the current folder): never through a symbolic link in its
// last component (Link), a regular file only, of at most kMaxTextFileBytes, a pipe never
// waited on. The descriptor (-1 after a fault, errno then telling the system's reason) reads
// the file as it was when opened, whatever is put at its name later.
int OpenHandedInFile(int dirFd, const std::string& name, FileFault* fault = nullptr);
// Reads an open regular file from its start, at most kMaxTextFileBytes; bytes is empty after a
// fault (TooLarge, Other with errno).
bool ReadWholeDescriptor(int fd, std::string& bytes, FileFault* fault = nullptr);

// What stands at a path, the last component not followed.
enum class PathKind { Missing, File, Folder, Link, Other };
// File: a regular file with exactly one name; a regular file with more names counts as Link.
PathKind KindOfPath(const std::string& path);
// A real folder: not a link to one.
bool IsRealFolder(const std::string& path);

// Whether files can be created in the folder, found out by creating one that has no name (or,
// where the file system cannot do that, a hidden one removed at once). errno-like reason in
// `why` when not (EACCES, EROFS, ...).
bool FolderIsWritable(const std::string& dir, int* why = nullptr);

// The system's reason for errno in Russian words (UTF-8), for the windows and the Russian
// reports ("на диске нет места"); strerror gives the English one.
std::string SystemReasonRu(int err);

// An exclusive lock on a folder, held until the object goes (or the process ends, however it
// ends). No file is made for it: the folder itself is locked.
class FolderLock {
public:
  enum class Result { Locked, Busy, Failed };
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Busy: another program holds the lock. Failed: the folder cannot be locked here (it cannot be
  // opened, or its file system has no locks).
  Result Lock(const std::string& dir);
  void Unlock();
  bool Held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};
