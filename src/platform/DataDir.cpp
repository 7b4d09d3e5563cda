#include "platform/DataDir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ExistingDir(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) ? dir.lexically_normal().string() : std::string();
}

}  // namespace

std::string ExecutablePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string DataDirOf(const std::string& executablePath) {
  // Only a full path says where the program is; a bare name would search the current folder.
  if (!fs::path(executablePath).is_absolute()) return std::string();
  // PREFIX/bin/program -> PREFIX/share/skhemy. A program replaced while it runs reads as
  // "PREFIX/bin/program (deleted)"; only its folder counts here.
  const fs::path prefix = fs::path(executablePath).parent_path().parent_path();
  return ExistingDir(prefix / "share" / "skhemy");
}

std::string DataDir() { return DataDirOf(ExecutablePath()); }

std::string ExamplesDir() {
  const std::string data = DataDir();
  return data.empty() ? std::string() : ExistingDir(fs::path(data) / "examples");
}
