// Table files: the input after its first two bytes is read as the table file of a vector or a
// matrix whose sizes and type the two bytes choose (sizes beyond the records included): the
// first byte has the matrix bit 0x80 and the rows, the second the integer bit 0x80 and the
// columns.
#include "FuzzKit.h"
#include "state/Stores.h"
#include "scheme/TaskSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (QuietMessages(), true);
  (void)quiet;
  if (size < 2) return 0;
  const int rows = (data[0] & 0x7F) % 24;
  const int cols = (data[1] & 0x7F) % 13;
  const uint8_t type = (data[1] & 0x80) ? tyInteger : tyReal;
  const bool matrix = data[0] & 0x80;
  const std::string path = WriteInput("table.arr", data + 2, size - 2);
  bool error = false;
  if (matrix) {
    static MatrElem m;
    m = MatrElem{};
    ReadTableFile(path, "A", m, cols, rows, type, error);
  } else {
    static VectElem v;
    v = VectElem{};
    ReadTableFile(path, "B", v, rows, type, error);
  }
  return 0;
}
