#include "platform/SafeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileFault FaultOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return FileFault::Missing;
    case ELOOP: return FileFault::Link;  // O_NOFOLLOW met a symbolic link
    case EISDIR:
    case ENXIO:  // a pipe nobody reads, a device that is not there
    case ENODEV: return FileFault::NotRegular;
    case EACCES:
    case EPERM:
    case EROFS: return FileFault::Denied;
    default: return FileFault::Other;
  }
}

void Set(FileFault* out, FileFault f) {
  if (out) *out = f;
}

// The open descriptor as a stdio stream in blocking mode when the checks found nothing
// (`found` is None); otherwise, or when that fails, it is closed.
std::FILE* Stream(int fd, FileFault found, const char* mode, FileFault* fault) {
  std::FILE* f = nullptr;
  if (found == FileFault::None) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    f = ::fdopen(fd, mode);
    if (!f) found = FileFault::Other;
  }
  if (!f) ::close(fd);
  Set(fault, found);
  return f;
}

// What makes an open file unfit: not a plain file; for reading, more bytes than any reader
// takes; for writing, another name for it (a hard link), or that it cannot be emptied.
FileFault FaultOfOpened(int fd, bool writing) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return FileFault::Other;
  if (!S_ISREG(st.st_mode)) return FileFault::NotRegular;
  if (!writing) return st.st_size > kMaxTextFileBytes ? FileFault::TooLarge : FileFault::None;
  if (st.st_nlink > 1) return FileFault::Link;
  return ::ftruncate(fd, 0) != 0 ? FaultOf(errno) : FileFault::None;
}

}  // namespace

std::FILE* OpenFileForReading(const std::string& path, FileFault* fault) {
  // O_NONBLOCK: opening a pipe must not wait for a writer; the stream is made blocking after.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Set(fault, FaultOf(errno));
    return nullptr;
  }
  return Stream(fd, FaultOfOpened(fd, false), "rb", fault);
}

std::FILE* OpenFileForWriting(const std::string& path, FileFault* fault) {
  // No O_TRUNC: the file is emptied only once it is known to be a plain file of ours.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    Set(fault, FaultOf(errno));
    return nullptr;
  }
  return Stream(fd, FaultOfOpened(fd, true), "wb", fault);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, FileFault* fault) {
  bytes.clear();
  std::FILE* f = OpenFileForReading(path, fault);
  if (!f) return false;
  char buf[65536];
  size_t n;
  // A file may say it is small and still go on (files of /proc): the bound holds while reading.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, n);
    if (static_cast<long long>(bytes.size()) > kMaxTextFileBytes) {
      std::fclose(f);
      bytes.clear();
      Set(fault, FileFault::TooLarge);
      return false;
    }
  }
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) {
    bytes.clear();
    Set(fault, FileFault::Other);
  }
  return ok;
}

int OpenHandedInFile(int dirFd, const std::string& name, FileFault* fault) {
  const int fd = ::openat(dirFd, name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Set(fault, FaultOf(errno));
    return -1;
  }
  const FileFault found = FaultOfOpened(fd, false);
  Set(fault, found);
  if (found != FileFault::None) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

bool ReadWholeDescriptor(int fd, std::string& bytes, FileFault* fault) {
  bytes.clear();
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.clear();
      Set(fault, FileFault::Other);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    at += n;
    if (static_cast<long long>(bytes.size()) > kMaxTextFileBytes) {  // it grew after the check
      bytes.clear();
      Set(fault, FileFault::TooLarge);
      return false;
    }
  }
  Set(fault, FileFault::None);
  return true;
}

PathKind KindOfPath(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? PathKind::Missing : PathKind::Other;
  if (S_ISLNK(st.st_mode)) return PathKind::Link;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  if (S_ISREG(st.st_mode)) return st.st_nlink > 1 ? PathKind::Link : PathKind::File;
  return PathKind::Other;
}

bool IsRealFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();  // "Arrays/" would follow a link
  return KindOfPath(p) == PathKind::Folder;
}

bool FolderIsWritable(const std::string& dir, int* why) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  int err = errno;
  if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL) {
    // No files without names here: a hidden one, removed at once.
    for (int k = 0; k < 100; ++k) {
      const std::string probe = (dir.empty() || dir.back() == '/' ? dir : dir + "/") +
                                ".skhemy-probe-" + std::to_string(::getpid()) + "-" +
                                std::to_string(k);
      fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
      }
      err = errno;
      if (err != EEXIST) break;
    }
  }
  if (why) *why = err;
  return false;
}

FolderLock::~FolderLock() { Unlock(); }

FolderLock::Result FolderLock::Lock(const std::string& dir) {
  Unlock();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Result::Busy : Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void FolderLock::Unlock() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}

std::string SystemReasonRu(int err) {
  switch (err) {
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "исчерпана квота на диске";
    case EFBIG: return "файл слишком велик";
    case EACCES:
    case EPERM: return "нет прав доступа";
    case EROFS: return "диск доступен только для чтения";
    case ENOENT: return "нет такого файла или папки";
    case ENOTDIR: return "часть пути — не папка";
    case EISDIR: return "это папка";
    case ELOOP: return "слишком много символических ссылок";
    case ENAMETOOLONG: return "слишком длинное имя";
    case EIO: return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case EBUSY:
    case ETXTBSY: return "файл занят";
    case ENXIO:
    case ENODEV: return "устройства нет";
    default: return "системная ошибка " + std::to_string(err);
  }
}
