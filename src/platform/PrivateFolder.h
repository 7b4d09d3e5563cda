// A private working folder: a new folder of the process's own under the system's temporary
// folder ($TMPDIR, else /tmp), made with mkdtemp so that no other process shares it. The
// process works in it (it becomes the current folder), and it is removed with everything in it
// at the end. Paths the user gives are resolved against the folder the process was started in.
//
// A program killed outright (SIGKILL, a power cut of its session) cannot remove its folder.
// So the folder is locked for the life of its program (FolderLock: the lock goes with the
// process, however it ends) and holds a file naming its process, and a later program removes
// the folders whose program no longer runs (RemoveAbandoned).
#pragma once

#include <string>

#include "platform/SafeFiles.h"

class PrivateFolder {
public:
  // The file inside the folder that names the process owning it.
  static constexpr const char* kOwnerFile = ".skhemy-owner";

  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() { Remove(); }

  // Makes "<prefix>-XXXXXX", locks it, writes its owner file and changes into it. False, with
  // the system's reason in `why` (the folder named), when the folder cannot be made or
  // entered (nothing is left behind then); Base() and Error() then tell where and why.
  bool Create(const std::string& prefix, std::string& why);
  bool Exists() const { return !path_.empty(); }
  // The folder, without a trailing separator; "" before Create and after Remove.
  const std::string& Path() const { return path_; }
  // The temporary folder the private one is made in, and errno of the last Create that failed.
  const std::string& Base() const { return base_; }
  int Error() const { return error_; }
  // The folder the process was in when the folder was made.
  const std::string& StartDir() const { return startDir_; }
  // A path as the user gave it: an absolute one as it is, a relative one against StartDir().
  std::string Resolve(const std::string& path) const;
  // Removes everything inside the folder but its owner file; the folder stays.
  void Empty() const;
  // Back to the start folder (or "/" when that is gone) and the folder removed with everything
  // in it, its lock released only then. Does nothing the second time.
  void Remove();

  // The temporary folder private folders are made in: $TMPDIR when it is an absolute path,
  // else /tmp; without a trailing separator.
  static std::string TemporaryBase();
  // Removes the folders "<prefix>-XXXXXX" of the temporary folder that belong to this user and
  // whose program no longer runs: no one holds their lock (or, where the file system has no
  // locks, the process their owner file names is gone or is another program). A folder without
  // an owner file (being made, or not made by us), another user's folder and a symbolic link
  // are left alone, and so is every folder whose program still runs. Returns how many went.
  static int RemoveAbandoned(const std::string& prefix);

private:
  std::string path_;
  std::string base_;
  std::string startDir_;
  int error_ = 0;
  FolderLock lock_;
};
