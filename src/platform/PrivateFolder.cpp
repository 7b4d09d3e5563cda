#include "platform/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// When a process started, in clock ticks since the machine started ("/proc/PID/stat", field
// 22): with the process id it names one process, never a later one that got the same id.
// Empty when the process does not exist.
std::string StartTimeOf(const std::string& pid) {
  std::ifstream f("/proc/" + pid + "/stat");
  std::string stat;
  if (!std::getline(f, stat)) return std::string();
  const size_t close = stat.rfind(')');  // the program's name may hold blanks and brackets
  if (close == std::string::npos) return std::string();
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k) {
    if (k == 22) return field;
  }
  return std::string();
}

std::string OwnerText() {
  const std::string pid = std::to_string(::getpid());
  return pid + " " + StartTimeOf(pid) + "\n";
}

// Whether the process the owner file names still runs.
bool OwnerRuns(const std::string& owner) {
  std::istringstream in(owner);
  std::string pid, start;
  if (!(in >> pid >> start) || pid.find_first_not_of("0123456789") != std::string::npos)
    return true;  // unreadable: rather left than removed
  return StartTimeOf(pid) == start;
}

bool IsMkdtempSuffix(const std::string& s) {
  if (s.size() != 6) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c)) return false;
  return true;
}

std::string ReadOwnerFile(int folderFd) {
  const int fd = ::openat(folderFd, PrivateFolder::kOwnerFile,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string();
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buf[128];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string PrivateFolder::TemporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

bool PrivateFolder::Create(const std::string& prefix, std::string& why) {
  if (Exists()) return true;
  startDir_ = CurrentDir();
  base_ = TemporaryBase();
  error_ = 0;
  std::string name = base_ + "/" + prefix + "-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    error_ = errno;
    why = base_ + ": " + std::strerror(error_);
    return false;
  }
  const std::string made(buffer.data());
  // The lock first, the owner file after it: a folder with an owner file and no lock is one
  // whose program has ended.
  lock_.Lock(made);
  const std::string owner = OwnerText();
  const int fd = ::open((made + "/" + kOwnerFile).c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const bool written =
      fd >= 0 && ::write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
  if (fd >= 0) ::close(fd);
  if (!written || ::chdir(made.c_str()) != 0) {
    error_ = errno;
    why = made + ": " + std::strerror(error_);
    std::error_code ec;
    fs::remove_all(made, ec);
    lock_.Unlock();
    return false;
  }
  path_ = made;
  return true;
}

std::string PrivateFolder::Resolve(const std::string& path) const {
  if (path.empty() || path[0] == '/') return path;
  return JoinPath(startDir_.empty() ? CurrentDir() : startDir_, path);
}

void PrivateFolder::Empty() const {
  if (path_.empty()) return;
  std::error_code ec;
  for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename() != kOwnerFile) fs::remove_all(it->path(), ec);
}

void PrivateFolder::Remove() {
  if (path_.empty()) return;
  // Out of the folder first: a folder in use is removed all the same, but the process should
  // not stay in a folder that no longer exists.
  if (startDir_.empty() || ::chdir(startDir_.c_str()) != 0) {
    if (::chdir("/") != 0) {
      // nowhere else to go; the folder is removed all the same
    }
  }
  std::error_code ec;
  fs::remove_all(path_, ec);
  path_.clear();
  lock_.Unlock();  // only now: another program never finds the folder unlocked while it goes
}

int PrivateFolder::RemoveAbandoned(const std::string& prefix) {
  const std::string base = TemporaryBase();
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  const std::string start = prefix + "-";
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() == start.size() + 6 && name.compare(0, start.size(), start) == 0 &&
        IsMkdtempSuffix(name.substr(start.size())))
      names.push_back(name);
  }
  ::closedir(dir);

  int removed = 0;
  for (const std::string& name : names) {
    const std::string path = base + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;  // a link, or gone meanwhile
    struct stat st {};
    const std::string owner = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()
                                  ? ReadOwnerFile(fd)
                                  : std::string();
    bool abandoned = false;
    if (!owner.empty()) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        abandoned = true;
      else if (errno != EWOULDBLOCK)
        abandoned = !OwnerRuns(owner);  // a file system without locks
    }
    if (abandoned) {
      // Removed while the lock is held here: a program looking at the same time finds it busy.
      std::error_code ec;
      fs::remove_all(path, ec);
      removed += ec ? 0 : 1;
    }
    ::close(fd);
  }
  return removed;
}
