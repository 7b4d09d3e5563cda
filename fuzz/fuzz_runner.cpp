// The whole runner on an example file: the first line of the input is the test specification
// (UTF-8, as on the command line), the rest the example file. The runner runs it as a learner
// would, to at most 300 steps; a first byte "!" asks for a run to the end. The table files of
// WriteTableFiles are in "Arrays" beside the example file.
#include <sstream>

#include "FuzzKit.h"
#include "core/Runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (QuietMessages(), WriteTableFiles(), true);
  (void)ready;
  size_t nl = 0;
  while (nl < size && data[nl] != '\n') ++nl;
  const std::string spec = AsText(data, nl);
  const size_t rest = nl < size ? nl + 1 : size;
  const std::string path = WriteInput("example.txt", data + rest, size - rest);
  std::vector<std::string> args = {"--max-steps", "300", "--spec", spec, path};
  if (!spec.empty() && spec[0] == '!') args.insert(args.begin(), "--to-end");
  std::ostringstream out, err;
  RunSkhemy(args, out, err);
  return 0;
}
