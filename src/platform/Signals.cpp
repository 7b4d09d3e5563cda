#include "platform/Signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The folder of SetFolderToRemoveOnSignal, read by the handler. A path longer than the buffer
// is not kept (nothing is removed then rather than a wrong folder).
char g_folder[4096];
volatile sig_atomic_t g_folderSet = 0;

struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

bool IsDotOrDotDot(const char* n) {
  return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// Empties the open folder fd; sub-folders down to `depth` more levels.
bool EmptyFolder(int fd, int depth) {
  alignas(8) char buf[4096];
  // Removing entries while reading the folder may skip some: read it again until a pass finds
  // nothing left to remove (or only what cannot be removed).
  for (int pass = 0; pass < 64; ++pass) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    bool removed = false, left = false;
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
      if (n <= 0) break;
      for (long off = 0; off < n;) {
        const auto* d = reinterpret_cast<const LinuxDirent64*>(buf + off);
        off += d->d_reclen;
        if (IsDotOrDotDot(d->d_name)) continue;
        if (::unlinkat(fd, d->d_name, 0) == 0) {
          removed = true;
          continue;
        }
        if ((errno == EISDIR || errno == EPERM) && depth > 0) {
          const int sub = ::openat(fd, d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (sub >= 0) {
            EmptyFolder(sub, depth - 1);
            ::close(sub);
            if (::unlinkat(fd, d->d_name, AT_REMOVEDIR) == 0) {
              removed = true;
              continue;
            }
          }
        }
        left = true;
      }
    }
    if (!left) return true;
    if (!removed) return false;
  }
  return false;
}

void OnEndingSignal(int sig) {
  const int savedErrno = errno;
  if (g_folderSet) RemoveTreeSignalSafe(g_folder);
  // Ended as the signal would have ended us: the default action, delivered when we return.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = savedErrno;
}

}  // namespace

const std::vector<int>& EndingSignals() {
  static const std::vector<int> s = {SIGINT, SIGQUIT, SIGTERM, SIGHUP,
                                     SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};
  return s;
}

bool SignalIgnored(int sig) {
  struct sigaction now {};
  return sig == SIGHUP && ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void SetFolderToRemoveOnSignal(const std::string& path) {
  g_folderSet = 0;
  if (path.empty() || path.size() >= sizeof g_folder) return;
  std::memcpy(g_folder, path.c_str(), path.size() + 1);
  g_folderSet = 1;
}

void RemoveFolderOnEndingSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnEndingSignal;
  sigemptyset(&sa.sa_mask);
  // Another ending signal waits while the folder goes.
  for (int s : EndingSignals()) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = 0;
  for (int s : EndingSignals())
    if (!SignalIgnored(s)) ::sigaction(s, &sa, nullptr);
}

bool RemoveTreeSignalSafe(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool emptied = EmptyFolder(fd, 4);
  ::close(fd);
  return ::rmdir(path) == 0 && emptied;
}
