#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/Platform.h"

namespace fs = std::filesystem;

bool PrivateFolder::Create(const std::string& prefix, std::string& why) {
  if (Exists()) return true;
  startDir_ = CurrentDir();
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string name = base + "/" + prefix + "-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    why = base + ": " + std::strerror(errno);
    return false;
  }
  const std::string made(buffer.data());
  if (::chdir(made.c_str()) != 0) {
    why = made + ": " + std::strerror(errno);
    ::rmdir(made.c_str());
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
    fs::remove_all(it->path(), ec);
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
}
