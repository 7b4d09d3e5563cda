// The private working folder of one skhemy-run command: made fresh, entered, and removed with
// everything in it at the end, the previous current folder put back.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Platform.h"
#include "platform/Signals.h"

// A fresh folder for the working files, removed at the end.
class TempFolder {
public:
  bool Make() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "skhemy-run-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return false;
    path_ = tmpl;
    SetFolderToRemoveOnSignal(path_);  // a program ended by a signal leaves nothing either
    return true;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    SetFolderToRemoveOnSignal(std::string());
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// The current folder is put back when the run is over.
class FolderGuard {
public:
  FolderGuard() : previous_(CurrentDir()) {}
  ~FolderGuard() { SetCurrentDir(previous_); }

private:
  std::string previous_;
};
