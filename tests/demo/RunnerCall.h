// skhemy-run called in the test's process: its exit status and what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/Runner.h"

struct RunResult {
  int status = -1;
  std::string out, err;
};

inline RunResult RunIt(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  RunResult r;
  r.status = RunSkhemy(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}
