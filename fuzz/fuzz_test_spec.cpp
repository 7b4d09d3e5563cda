// Test specifications: the input is parsed into the task stores; its table items may name the
// table files of WriteTableFiles.
#include "FuzzKit.h"
#include "scheme/DataBlSch.h"
#include "scheme/TaskSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (QuietMessages(), WriteTableFiles(), true);
  (void)ready;
  ResetAllData();
  ArraysDir = FuzzFolder() + "Arrays/";
  bool error = false;
  ParseTestSpec(AsText(data, size), error);
  return 0;
}
