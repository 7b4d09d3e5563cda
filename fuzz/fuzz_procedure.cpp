// Procedure headers and calls: the first line of the input is the header of a procedure, whose
// formal parameters are then placed; the second is the text of a call block, analysed against
// a caller that has declared a few variables and tables, and split as a call text.
#include "FuzzKit.h"
#include "platform/Platform.h"
#include "proc/ProcCall.h"
#include "proc/ProcHeader.h"
#include "scheme/DataBlSch.h"
#include "stmt/Statements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (QuietMessages(), true);
  (void)quiet;
  const std::vector<std::string> lines = AsLines(data, size);
  ResetAllData();
  bool error = false;
  ParseProcHeader(lines[0], error);
  if (!error) PlaceFormals(error);

  if (lines.size() < 2) return 0;
  ResetAllData();
  VarDeclBlock(W("Цел n, k, Max;  Вещ x, y"), error);
  TableDeclBlock(W("Цел B[1..16];  Вещ A[1..3,1..4]"), error);
  ProcList[1].Name = "MaxMin";
  ProcList[1].Header = W("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)");
  NProc = 1;
  error = false;
  CallBlock(lines[1], error);
  std::string name, inInt, inReal, outInt, outReal;
  SplitCallText(lines[1], name, inInt, inReal, outInt, outReal);
  return 0;
}
