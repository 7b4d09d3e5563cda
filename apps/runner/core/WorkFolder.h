// The private working folder of one skhemy-run command: made fresh, entered, and removed with
// everything in it at the end, the previous current folder put back.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Platform.h"
#include "platform/PrivateFolder.h"
#include "platform/Signals.h"

// A fresh folder for the working files, removed at the end.
class TempFolder {
public:
  bool Make() {
    std::string tmpl = PrivateFolder::TemporaryBase() + "/skhemy-run-XXXXXX";
    if (!mkdtemp(tmpl.data())) {
      fault_ = "cannot make a temporary working folder in " + PrivateFolder::TemporaryBase() +
               ": " + std::strerror(errno);
      return false;
    }
    path_ = tmpl;
    SetFolderToRemoveOnSignal(path_);  // a program ended by a signal leaves nothing either
    return true;
  }
  // Why Make failed, naming the temporary folder.
  const std::string& Fault() const { return fault_; }
  ~TempFolder() {
    if (path_.empty()) return;
    SetFolderToRemoveOnSignal(std::string());
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
  std::string fault_;
};

// The current folder is put back when the run is over.
class FolderGuard {
public:
  FolderGuard() : previous_(CurrentDir()) {}
  ~FolderGuard() { SetCurrentDir(previous_); }

private:
  std::string previous_;
};
