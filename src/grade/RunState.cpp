/*
 * Swaps a fresh program state in for the life of a control test, then swaps the interrupted run's
 * state back and restores its front end and message handler. Also makes temporary folders with
 * mkdtemp.
 */
#include "grade/RunState.h"

#include <stdlib.h>

#include <cerrno>

#include "demo/Frontend.h"
#include "platform/SafeFiles.h"
#include "scheme/DataBlSch.h"

SeparateRunState::SeparateRunState()
    : frontend_(CurrentFrontend()),
      handler_(CurrentMessageHandler()),
      waiting_(std::make_unique<ProgramState>()) {
  SetFrontend(nullptr);  // nothing of the control test reaches the interrupted run's window
  // The front end and handler were captured in the initializers before being cleared here. The
  // destructor's second swap returns the waiting state.
  SwapProgramState(*waiting_);
}

SeparateRunState::~SeparateRunState() {
  SwapProgramState(*waiting_);
  SetFrontend(frontend_);
  SetMessageHandler(handler_);
}

std::string PrivateWorkFolder::Fault() const {
  return W("не удалось создать временную папку в ") + folder_.Base() + ": " +
         W(SystemReasonRu(folder_.Error()));
}

std::string MakePrivateFolder(const std::string& prefix, int* why) {
  std::string tmpl = PrivateFolder::TemporaryBase() + "/" + prefix + "-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so tmpl then holds the made path.
  if (mkdtemp(tmpl.data())) return tmpl;
  if (why) *why = errno;
  return std::string();
}
