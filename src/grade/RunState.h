// Where a control test runs: a program state of its own and a working folder of its own.
//
// The engine keeps its state program-wide and works in the current folder. A control test
// starts from a clean state, shows nothing, writes nothing outside a private folder, and gives
// back to the run it interrupted its front end, its message box and its current folder. These
// two classes are the only places that know how; everything else of the control test goes
// through them.
#pragma once

#include <string>

#include "platform/Platform.h"

class Frontend;
struct ExampleData;

// A clean program state for the life of the object. The front end, the message handler and
// the example of the interrupted run are put aside and come back at the end.
//
// The engine's stores are still separate globals, so they cannot be put aside yet: they are
// reset at the start, and after the object they hold what the control test left, not what the
// interrupted run had. Once the stores are one state object, the constructor swaps a fresh one
// in and the destructor swaps the old one back.
class SeparateRunState {
public:
  SeparateRunState();
  ~SeparateRunState();
  SeparateRunState(const SeparateRunState&) = delete;
  SeparateRunState& operator=(const SeparateRunState&) = delete;

private:
  Frontend* frontend_;
  MessageHandler handler_;
  const ExampleData* example_;
};

// A private working folder for the life of the object: made under $TMPDIR (or /tmp) with
// mkdtemp, only its owner may enter it, and it becomes the current folder. At the end the
// previous current folder comes back and the folder is removed with all it holds.
class PrivateWorkFolder {
public:
  PrivateWorkFolder();
  ~PrivateWorkFolder();
  PrivateWorkFolder(const PrivateWorkFolder&) = delete;
  PrivateWorkFolder& operator=(const PrivateWorkFolder&) = delete;

  // False when the folder could not be made or entered (nothing is left behind then).
  bool Entered() const { return entered_; }
  const std::string& Path() const { return path_; }

private:
  std::string path_, previous_;
  bool entered_ = false;
};

// A folder "PREFIX-XXXXXX" made with mkdtemp under $TMPDIR (or /tmp); empty when it could not
// be made.
std::string MakePrivateFolder(const std::string& prefix);
