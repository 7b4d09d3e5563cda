// Example files: the input is cut into the main scheme file and the procedure files, each of
// which is then read as a scheme, as the activation of an example does.
#include "FuzzKit.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (QuietMessages(), true);
  (void)quiet;
  const std::string path = WriteInput("example.txt", data, size);
  ResetAllData();
  SchemeFile = FuzzFolder() + "$$HelpSch.txt";
  if (SplitExampleFile(path)) return 0;
  ResetScheme();
  ReadScheme(SchemeFile);
  for (int k = 1; k <= NProc && k <= MaxProc; ++k) {
    ResetScheme();
    ReadScheme(ProcSections[k].FilePath);
  }
  return 0;
}
