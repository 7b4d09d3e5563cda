// The fixture class of the grading tests: a teacher's factorial task (a test and three control
// lines) and a folder of learners' files, right and wrong in different ways (data/class/*).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Platform.h"

namespace grade_fixture {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(__FILE__).parent_path() / "data";
inline const fs::path kTeacher = kData / "factorial.skh";
inline const fs::path kClass = kData / "class";

// $TMPDIR pointed at a fresh folder for the life of the object, so that a test sees everything
// the code under test makes there; then $TMPDIR as it was and the folder removed.
class PrivateTmp {
public:
  PrivateTmp() {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
    std::string tmpl = (fs::temp_directory_path() / "skhemy-tmpdir-XXXXXX").string();
    path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    setenv("TMPDIR", path_.c_str(), 1);
  }
  ~PrivateTmp() {
    if (had_)
      setenv("TMPDIR", old_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  bool Empty() const { return fs::is_empty(path_); }

private:
  std::string path_, old_;
  bool had_ = false;
};

// The current folder for the life of the object.
class InFolder {
public:
  explicit InFolder(const fs::path& folder) : previous_(CurrentDir()) {
    SetCurrentDir(folder.string());
  }
  ~InFolder() { SetCurrentDir(previous_); }

private:
  std::string previous_;
};

}  // namespace grade_fixture
