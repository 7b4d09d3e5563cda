// Where a control test runs: a program state of its own and a working folder of its own.
//
// The engine keeps its state program-wide and works in the current folder. A control test
// starts from a clean state, shows nothing, writes nothing outside a private folder, and gives
// back to the run it interrupted its front end, its message box and its current folder. These
// two classes are the only places that know how; everything else of the control test goes
// through them.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/PrivateFolder.h"
#include "state/ProgramState.h"

class Frontend;

// A clean program state for the life of the object: a fresh state is swapped in, and at the
// end the interrupted run's state comes back exactly as it was, with its front end and its
// message handler.
class SeparateRunState {
public:
  SeparateRunState();
  ~SeparateRunState();
  SeparateRunState(const SeparateRunState&) = delete;
  SeparateRunState& operator=(const SeparateRunState&) = delete;

private:
  Frontend* frontend_;
  MessageHandler handler_;
  std::unique_ptr<ProgramState> waiting_;  // the interrupted run's state while this one lives
};

// A private working folder for the life of the object (a PrivateFolder "skhemy-control-XXXXXX"
// under $TMPDIR or /tmp, only its owner may enter it): it becomes the current folder, and at
// the end the previous current folder comes back and the folder is removed with all it holds.
class PrivateWorkFolder {
public:
  PrivateWorkFolder() { entered_ = folder_.Create("skhemy-control", why_); }
  PrivateWorkFolder(const PrivateWorkFolder&) = delete;
  PrivateWorkFolder& operator=(const PrivateWorkFolder&) = delete;

  // False when the folder could not be made or entered (nothing is left behind then).
  bool Entered() const { return entered_; }
  const std::string& Path() const { return folder_.Path(); }
  // Why not, naming the temporary folder (Windows-1251): "не удалось создать временную папку
  // в /tmp/x: нет прав доступа".
  std::string Fault() const;

private:
  PrivateFolder folder_;
  std::string why_;
  bool entered_ = false;
};

// A folder "PREFIX-XXXXXX" made with mkdtemp under $TMPDIR (or /tmp, as
// PrivateFolder::TemporaryBase says); empty, with errno in why, when it could not be made.
std::string MakePrivateFolder(const std::string& prefix, int* why = nullptr);
