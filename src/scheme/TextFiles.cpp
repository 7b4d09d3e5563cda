/*
 * Implements the readers declared in TextFiles.h, which build on one another: ReadParamLine loops
 * over ReadDataLine until it reaches a "#" line, and ReadIntParam chains ReadParamLine, ScanNumber
 * and a range check. A caller therefore reads a file's parameters in order, one call per
 * parameter, each call consuming lines up to and including that parameter's line.
 */
#include "scheme/TextFiles.h"

#include <cstdint>

void ReadDataLine(TextFile& f, std::string& line) {
  if (f.Eof()) return;
  std::string raw;
  do {
    f.ReadLine(raw);
    line = Trim(raw);
  } while (line.empty() && !f.Eof());
}

namespace {

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

}  // namespace

void ScanNumber(std::string& text, long double& value, bool& err) {
  size_t i = 0;
  while (i < text.size() && (text[i] == 8 || text[i] == 9 || text[i] == ' ')) ++i;
  text.erase(0, i);
  size_t n = 0;
  while (n < text.size() && IsNumberChar(text[n])) ++n;
  // err is raised before any exit, so each early return reports a failure and leaves value
  // untouched.
  err = true;
  if (n == 0) return;
  long double v = 0;
  // A nonzero result from ValReal means the run is not a number: value and text stay as they were.
  // For "12.5, 3" the run is "12.5", and ", 3" is left in the text.
  if (ValReal(text.substr(0, n), v) != 0) return;
  value = v;
  text.erase(0, n);
  err = false;
}

void ReadParamLine(TextFile& f, std::string& name, std::string& value, bool& found) {
  found = false;
  std::string line;
  do {
    if (f.Eof()) return;
    line.clear();
    ReadDataLine(f, line);
  } while (line.empty() || line[0] != '#');
  line.erase(0, 1);
  // Pos counts from 1 and the code takes 0 as "no '='"; the name and value are cut with that
  // 1-based position.
  int p = Pos("=", line);
  if (p == 0) {
    ShowError(W("Ошибка в записи параметра\r#") + line + "\r" + "\r" +
              W("Отсутствует знак = между именем") + "\r" + W("параметра и его значением."));
    return;
  }
  // For "#N=10" the line is "N=10" and p is 2, so name is Copy(line, 1, 1) = "N" and value is the
  // text from index 2, "10".
  name = Copy(line, 1, p - 1);
  value = Trim(line.substr(static_cast<size_t>(p)));
  if (value.empty()) {
    ShowError(W("Отсутствует значение параметра ") + name);
    return;
  }
  found = true;
}

void ReadIntParam(TextFile& f, int32_t& value, bool& err) {
  err = true;
  std::string name, text;
  bool found = false;
  ReadParamLine(f, name, text, found);
  if (!found) {
    ShowError(W("Ошибка ввода данных!\r\rНеполный список параметров в файле."));
    return;
  }
  long double v = 0;
  bool bad = false;
  ScanNumber(text, v, bad);
  if (!bad) {
    v = RoundEven(v);
    // A value that does not fit a 32-bit integer is refused like any other bad number.
    bad = !(v >= INT32_MIN && v <= INT32_MAX);
  }
  if (bad) {
    ShowError(W("Ошибка при вводе параметра ") + name + "!");
    return;
  }
  // The range check above keeps this cast within int32_t.
  value = static_cast<int32_t>(v);
  err = false;
}

bool MakeFolder(const std::string& path) { return CreateDir(path); }
