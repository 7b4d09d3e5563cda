// Scheme files: the input is read as a scheme file into the block grid.
#include "FuzzKit.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (QuietMessages(), true);
  (void)quiet;
  const std::string path = WriteInput("scheme.txt", data, size);
  ResetScheme();
  ReadScheme(path);
  return 0;
}
