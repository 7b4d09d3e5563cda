// A private working folder: a new folder of the process's own under the system's temporary
// folder ($TMPDIR, else /tmp), made with mkdtemp so that no other process shares it. The
// process works in it (it becomes the current folder), and it is removed with everything in it
// at the end. Paths the user gives are resolved against the folder the process was started in.
#pragma once

#include <string>

class PrivateFolder {
public:
  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() { Remove(); }

  // Makes "<prefix>-XXXXXX" and changes into it. False, with the system's reason in `why`,
  // when the folder cannot be made or entered (nothing is left behind then).
  bool Create(const std::string& prefix, std::string& why);
  bool Exists() const { return !path_.empty(); }
  // The folder, without a trailing separator; "" before Create and after Remove.
  const std::string& Path() const { return path_; }
  // The folder the process was in when the folder was made.
  const std::string& StartDir() const { return startDir_; }
  // A path as the user gave it: an absolute one as it is, a relative one against StartDir().
  std::string Resolve(const std::string& path) const;
  // Removes everything inside the folder; the folder stays.
  void Empty() const;
  // Back to the start folder (or "/" when that is gone) and the folder removed with everything
  // in it. Does nothing the second time.
  void Remove();

private:
  std::string path_;
  std::string startDir_;
};
