#include "grade/RunState.h"

#include <stdlib.h>

#include <filesystem>

#include "demo/Frontend.h"
#include "scheme/DataBlSch.h"

namespace fs = std::filesystem;

SeparateRunState::SeparateRunState()
    : frontend_(CurrentFrontend()),
      handler_(CurrentMessageHandler()),
      waiting_(std::make_unique<ProgramState>()) {
  SetFrontend(nullptr);  // nothing of the control test reaches the interrupted run's window
  SwapProgramState(*waiting_);
}

SeparateRunState::~SeparateRunState() {
  SwapProgramState(*waiting_);
  SetFrontend(frontend_);
  SetMessageHandler(handler_);
}

std::string MakePrivateFolder(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string tmpl = (base / (prefix + "-XXXXXX")).string();
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}
