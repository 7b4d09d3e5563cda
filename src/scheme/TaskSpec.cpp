/*
 * Parses a test line of the form "inputs -> outputs" into the task's input and output stores of
 * scalars, vectors and matrices, and builds the invitation text shown for that test. ParseTestSpec
 * empties the six counts and splits the text at the first "->". ParseList cuts each side at ";"
 * into items, and ParseItem sends each item to the scalar parser or the table parser. The first
 * refused item stops the parse, and its 1-based position in the source can be returned. Table
 * items take a record in their store and fill it through ReadTable, which the public ReadTableFile
 * overloads also use; a table file that ends early goes to the notice set by SetShortTableNotice
 * rather than being a fault.
 */
#include "scheme/TaskSpec.h"

#include <algorithm>

#include "expr/StdFuncs.h"
#include "platform/Platform.h"
#include "platform/SafeFiles.h"
#include "scheme/DataBlSch.h"
#include "scheme/Names.h"
#include "scheme/TextFiles.h"

namespace {

enum class Side { Input, Output };

// The W conversion runs once, on first use, because the text is a function-local static.
const std::string& IntTypeText() {
  static const std::string t = W("(цел)");
  return t;
}
const std::string& RealTypeText() {
  static const std::string t = W("(вещ)");
  return t;
}

// Type code of a written type, 0 when it is neither "(цел)" nor "(вещ)".
uint8_t TypeCode(const std::string& written) {
  // The comparison is exact, so the written type must already be trimmed, and a text such as "(
  // цел )" gives 0.
  if (written == IntTypeText()) return tyInteger;
  if (written == RealTypeText()) return tyReal;
  return 0;
}

// ---- capacity checks -----------------------------------------------------------------------
// The records have fixed room: 50 scalars, 4 vectors and 4 matrices per side, 20 elements in a
// vector, 10 rows and 10 columns in a matrix. A specification asking for more is refused.

void TooManyScalarsMessage() {
  ShowError(W("Ошибка:  слишком много переменных!\r\rЧисло переменных должно быть\rв пределах "
              "от  1  до  ") +
            IntToStr(MaxVars) + ".");
}

void TooManyTablesMessage() {
  ShowError(W("Ошибка:  слишком много таблиц!\r\rЧисло таблиц должно быть\rв пределах от  1  "
              "до  ") +
            IntToStr(MaxVects) + ".");
}

// Shows the message and returns false when a vector of rows elements, or a matrix of rows x
// cols elements, does not fit its record.
bool TableSizeFits(bool matrix, long long rows, long long cols) {
  // Takes long long so that any int32 size, negative ones included, can be shown in the message as
  // written.
  if (!matrix) {
    if (rows >= 1 && rows <= MaxVectLen) return true;
    ShowError(W("Ошибка:   N = ") + IntToStr(rows) + " !" + "\r\r" +
              W("Число элементов вектора должно быть") + "\r" + W("в пределах от  1  до  ") +
              IntToStr(MaxVectLen) + ".");
    return false;
  }
  if (rows < 1 || rows > MaxMatrDim) {
    ShowError(W("Ошибка:   N = ") + IntToStr(rows) + " !" + "\r\r" +
              W("Число строк матрицы должно быть") + "\r" + W("в пределах от  1  до  ") +
              IntToStr(MaxMatrDim) + ".");
    return false;
  }
  if (cols < 1 || cols > MaxMatrDim) {
    ShowError(W("Ошибка:   M = ") + IntToStr(cols) + " !" + "\r\r" +
              W("Число столбцов матрицы должно быть") + "\r" + W("в пределах от  1  до  ") +
              IntToStr(MaxMatrDim) + ".");
    return false;
  }
  return true;
}

// ---- the table file reader -----------------------------------------------------------------

ShortTableNotice& Notice() {
  // Kept as a function-local static so that SetShortTableNotice can replace it before any table is
  // read; an empty notice turns a short table into a silent success.
  static ShortTableNotice notice;
  return notice;
}

// Only the pointer that matches matrix is used; the other one stays null.
struct TableTarget {
  bool matrix = false;
  VectElem* vect = nullptr;
  MatrElem* matr = nullptr;
};

void ReadTable(const std::string& path, const std::string& name, TableTarget target, int cols,
               int rows, uint8_t type, bool& error) {
  // Set to true first, so every early return reports a fault, and cleared only after all rows have
  // been read.
  error = true;
  const bool matrix = target.matrix;
  if (!TableSizeFits(matrix, rows, matrix ? cols : 1)) return;
  // A vector line holds a single value, whatever cols the caller passed.
  if (!matrix) cols = 1;

  TextFile f;
  FileFault fault = FileFault::None;
  if (!f.OpenRead(path, &fault)) {
    // A file that is there but no table file (a pipe, a device, a folder; one too large to
    // read) is not called missing.
    if (fault == FileFault::NotRegular)
      ShowError(W("Файл\r") + path + W(" !\r\rЭто не обычный файл: таблица читается только "
                                       "из обычного файла."));
    else if (fault == FileFault::TooLarge)
      ShowError(W("Файл\r") + path + W(" !\r\rФайл больше ") +
                IntToStr(kMaxTextFileBytes / (1024 * 1024)) + W(" Мбайт: таблица не читается."));
    else
      ShowError(W("Невозможно найти файл\r") + path + " !" + "\r" + "\r" +
                W("Убедитесь в правильности пути и имени файла."));
    return;
  }
  if (f.Eof()) {
    ShowError(W("Пустой файл!\r") + path);
    return;
  }

  // Everything before the first line that begins with "@" is skipped.
  std::string line;
  bool marker = false;
  while (!f.Eof()) {
    line.clear();
    ReadDataLine(f, line);
    if (!line.empty() && line[0] == '@') {
      marker = true;
      break;
    }
  }
  // A marker line with nothing after it counts the same as a missing marker.
  if (!marker || f.Eof()) {
    ShowError(W("Ошибка ввода данных!\r\rОтсутствуют значения таблицы."));
    return;
  }

  int i = 0;  // rows read
  // Stops at rows lines; any further lines in the file are never read.
  while (!f.Eof() && i < rows) {
    line.clear();
    ReadDataLine(f, line);
    // A blank line or a second "@" ends the values early, and that is refused. The end of the file
    // is handled differently, below.
    if (line.empty() || line == "@") {
      ShowError(W("Ошибка ввода данных!\r\r") +
                (matrix ? W("Недостаточно строк матрицы в файле.")
                        : W("Недостаточно элементов вектора в файле.")) +
                "\r" +
                (matrix ? W("Последняя введенная строка матрицы: ")
                        : W("Последний введенный элемент вектора: ")) +
                "i = " + IntToStr(i) + ".");
      return;
    }
    // i is counted before the values are read, so the messages name the 1-based row being read.
    ++i;
    for (int k = 1; k <= cols; ++k) {
      long double value = 0;
      bool bad = false;
      // Takes the leading number off line; the rest of line is then checked for the next value.
      ScanNumber(line, value, bad);
      if (bad) {
        ShowError(W("Ошибка в записи элемента ") + name + "[" + IntToStr(i) +
                  (matrix ? "," + IntToStr(k) : std::string()) + "] !");
        return;
      }
      // Integer tables keep a rounded value, so 3.6 is stored as 4.
      if (type == tyInteger) value = RoundEven(value);
      if (matrix)
        target.matr->Elems[i][k] = value;
      else
        target.vect->Elems[i] = value;
      line = Trim(line);
      // At most one comma may separate two values. Values beyond cols on a line are ignored,
      // because the next pass of the row loop reads a new line.
      if (!line.empty() && line[0] == ',') line.erase(0, 1);
      if (line.empty() && k < cols) {
        ShowError(W("Ошибка ввода данных!\r\rНедостаточно столбцов матрицы в файле.\rПоследний "
                    "введенный элемент строки: k = ") +
                  IntToStr(k) + ".");
        return;
      }
    }
  }
  // The file ended before rows lines were read. Example: rows = 5 and three lines after "@" give
  // the notice (path, name, 3, 5, matrix), the first three elements filled, and no error.
  if (i < rows && Notice()) Notice()(path, name, i, rows, matrix);
  error = false;
}

// ---- items and lists -----------------------------------------------------------------------

void ParseScalarItem(const std::string& left, const std::string& right, Side side,
                     bool& error) {
  error = true;
  // The item has the form "name(type)" on the left and a number on the right, e.g. "n(цел)=3.6"
  // gives n = 4.
  int p = Pos("(", left);
  if (p == 0) {
    ShowError(W("Ошибка!\r\rНе задан тип переменной."));
    return;
  }
  std::string name = Copy(left, 1, p - 1);
  bool bad = false;
  CheckName(name, nkVariable, bad);
  if (bad) return;
  // The type part runs from "(" to the end of left, so any text after ")" makes the type unknown.
  uint8_t type = TypeCode(Trim(left.substr(static_cast<size_t>(p - 1))));
  if (type == 0) {
    ShowError(W("Ошибка в записи типа переменной ") + name + " !");
    return;
  }
  long double value = 0;
  // A right side that is not a number refuses the item, and this function shows no message for it.
  if (ValReal(right, value) != 0) return;

  VarElem* vars = side == Side::Input ? TaskInVars : TaskOutVars;
  int32_t& count = side == Side::Input ? NTaskInVars : NTaskOutVars;
  // A name already used on the same side refuses the item; this function shows no message for it.
  if (FindVar(vars, count, name, false) != 0) return;
  if (count >= MaxVars) {
    TooManyScalarsMessage();
    return;
  }
  ++count;
  vars[count].Name = name;
  vars[count].VarType = type;
  vars[count].Value = type == tyInteger ? RoundEven(value) : value;
  error = false;
}

void ParseTableItem(const std::string& left, const std::string& right, Side side,
                    bool& error) {
  error = true;
  // Example: for "B(вещ)[3,4]" the name is "B", fromOpen is "(вещ)[3,4]", close = 5, rest is
  // "[3,4]", dims is "3,4", so n = 3 rows and m = 4 columns. "[16]" gives a vector of 16.
  int open = Pos("(", left);
  if (open == 0) {
    ShowError(W("Ошибка!\r\rНе задан тип таблицы."));
    return;
  }
  std::string name = Copy(left, 1, open - 1);
  bool bad = false;
  CheckName(name, nkTable, bad);
  if (bad) return;
  std::string fromOpen = left.substr(static_cast<size_t>(open - 1));
  int close = Pos(")", fromOpen);
  if (close == 0) {
    ShowError(W("Ошибка!\r\rНе задан тип таблицы."));
    return;
  }
  uint8_t type = TypeCode(Trim(Copy(fromOpen, 1, close)));
  if (type == 0) {
    ShowError(W("Ошибка в записи типа таблицы!"));
    return;
  }
  std::string rest = fromOpen.substr(static_cast<size_t>(close));
  int lb = Pos("[", rest);
  int rb = Pos("]", rest);
  if (lb == 0 || rb == 0) {
    ShowError(W("Ощибка в записи размерностей таблицы!"));
    return;
  }
  std::string dims = Copy(rest, lb + 1, rb - lb - 1);
  int comma = Pos(",", dims);
  // A comma in the brackets makes a matrix; without one, m stays 1 for the vector check.
  const bool matrix = comma != 0;
  int32_t n = 0, m = 1;
  if (ValInt32(matrix ? Copy(dims, 1, comma - 1) : dims, n) != 0) return;
  if (matrix && ValInt32(dims.substr(static_cast<size_t>(comma)), m) != 0) return;
  if (!TableSizeFits(matrix, n, m)) return;

  // The table is a file of the tables folder, named without a folder of its own: a test
  // line never reaches a file elsewhere, nor learns whether one exists.
  const std::string file = right;
  // The right side of a table item is the file name only, to be joined to ArraysDir.
  if (!IsPlainTableFileName(file)) {
    ShowError(W("Ошибка в имени файла таблицы ") + file +
              W(" !\r\rУкажите только имя файла, без папки."));
    return;
  }
  const std::string path = ArraysDir + file;
  if (!matrix) {
    VectElem* vects = side == Side::Input ? TaskInVects : TaskOutVects;
    std::string* files = side == Side::Input ? TaskInVectFiles : TaskOutVectFiles;
    int32_t& count = side == Side::Input ? NTaskInVects : NTaskOutVects;
    if (FindVect(vects, count, name, false) != 0) return;
    if (count >= MaxVects) {
      TooManyTablesMessage();
      return;
    }
    // The count is raised before the file is read.
    ++count;
    VectElem& v = vects[count];
    // The record is reset so that no element from an earlier test remains.
    v = VectElem{};
    v.Name = name;
    v.ElemType = type;
    v.Len = n;
    files[count] = file;
    ReadTable(path, name, TableTarget{false, &v, nullptr}, 1, n, type, error);
  } else {
    MatrElem* matrs = side == Side::Input ? TaskInMatrs : TaskOutMatrs;
    std::string* files = side == Side::Input ? TaskInMatrFiles : TaskOutMatrFiles;
    int32_t& count = side == Side::Input ? NTaskInMatrs : NTaskOutMatrs;
    if (FindMatr(matrs, count, name, false) != 0) return;
    if (count >= MaxMatrs) {
      TooManyTablesMessage();
      return;
    }
    ++count;
    MatrElem& a = matrs[count];
    a = MatrElem{};
    a.Name = name;
    a.ElemType = type;
    // The narrowing keeps the value, because TableSizeFits has already limited n and m to
    // MaxMatrDim.
    a.Rows = static_cast<uint8_t>(n);
    a.Cols = static_cast<uint8_t>(m);
    files[count] = file;
    // ReadTable takes cols before rows, so m comes first here.
    ReadTable(path, name, TableTarget{true, nullptr, &a}, m, n, type, error);
  }
}

void ParseItem(const std::string& item, Side side, bool& error) {
  error = true;
  int eq = Pos("=", item);
  // Refuses an item with no "=" and an item whose "=" is the first character.
  if (eq < 2) return;
  std::string left = Trim(Copy(item, 1, eq - 1));
  if (left.empty()) return;
  std::string right = Trim(item.substr(static_cast<size_t>(eq)));
  // A leading "$" marks a table item; it is removed before the name is checked.
  if (left[0] == '$')
    ParseTableItem(left.substr(1), right, side, error);
  else
    ParseScalarItem(left, right, side, error);
}

// The blanks (and control characters) a text starts with, as Trim passes them over.
size_t LeadingBlanks(const std::string& text) {
  // Used to map positions in trimmed texts back to offsets in the untrimmed source.
  size_t n = 0;
  while (n < text.size() && static_cast<unsigned char>(text[n]) <= ' ') ++n;
  return n;
}

// at: the 0-based offset in list of the item refused.
void ParseList(const std::string& list, Side side, bool& error, size_t& at) {
  error = true;
  at = 0;
  if (list.empty()) return;
  std::string text = list;
  size_t base = 0;  // where text starts in list
  int p;
  // An empty item between two ";" is refused, because ParseItem finds no "=" in it. A final ";"
  // leaves an empty tail, and that tail is accepted.
  while ((p = Pos(";", text)) != 0) {
    const std::string item = Copy(text, 1, p - 1);
    ParseItem(item, side, error);
    if (error) {
      // Example: in "a(цел)=1;  z=2" the first item ends at p = 9, so base = 9. The tail "  z=2"
      // fails with at = 9 + 2 = 11, the offset of "z".
      at = base + std::min(LeadingBlanks(item), item.size());
      return;
    }
    text.erase(0, static_cast<size_t>(p));
    base += static_cast<size_t>(p);
  }
  at = base + LeadingBlanks(text);
  text = Trim(text);
  if (text.empty()) {
    error = false;
    return;
  }
  ParseItem(text, side, error);
}

void BuildInvitation() {
  std::string s = W("Протестируйте схему с данными: ");
  for (int i = 1; i <= NTaskInVars; ++i)
    s += TaskInVars[i].Name + " = " + FormatGeneral(TaskInVars[i].Value, 8) + ";  ";
  for (int i = 1; i <= NTaskInVects; ++i)
    s += TaskInVects[i].Name + W(" (из файла ") + TaskInVectFiles[i] + ");  ";
  for (int i = 1; i <= NTaskInMatrs; ++i)
    s += TaskInMatrs[i].Name + W(" (из файла ") + TaskInMatrFiles[i] + ");  ";
  // A parsed input list is never empty, so there is always a last ";  " to drop.
  if (NTaskInVars + NTaskInVects + NTaskInMatrs > 0) s.erase(s.size() - 3);
  TestInvitation = s + " .";
}

}  // namespace

void ParseTestSpec(const std::string& source, bool& error, int* faultAt) {
  error = true;
  // faultAt stays 0 when no item was refused, or when there is no arrow at all.
  if (faultAt) *faultAt = 0;
  NTaskInVars = NTaskOutVars = 0;
  NTaskInVects = NTaskOutVects = 0;
  NTaskInMatrs = NTaskOutMatrs = 0;
  // The invitation always describes the test last parsed.
  TestInvitation.clear();

  std::string text = Trim(source);
  int arrow = Pos("->", text);
  if (text.empty() || arrow == 0) return;

  // Where each list starts in source, for faultAt.
  const size_t textAt = LeadingBlanks(source);
  // The 0-based offset of the "-" in source; arrowAt + 1 is its 1-based position.
  const size_t arrowAt = textAt + static_cast<size_t>(arrow) - 1;
  const std::string beforeArrow = Copy(text, 1, arrow - 1);
  const std::string afterArrow = text.substr(static_cast<size_t>(arrow + 1));
  const auto refused = [&](size_t listAt, const std::string& list, size_t at) {
    // An empty list has no item to point at, so the position of the arrow is reported instead.
    if (faultAt)
      *faultAt = static_cast<int>(Trim(list).empty() ? arrowAt + 1 : listAt + at + 1);
  };

  std::string inList = Trim(beforeArrow);
  bool bad = false;
  size_t at = 0;
  ParseList(inList, Side::Input, bad, at);
  if (bad) {
    refused(textAt + LeadingBlanks(beforeArrow), inList, at);
    ShowError(W("Ошибка в файле заданий.\r\rВходные данные\r") + inList);
    return;
  }
  std::string outList = Trim(afterArrow);
  ParseList(outList, Side::Output, bad, at);
  if (bad) {
    // The output list starts after the two characters of "->" and after the blanks that follow
    // them.
    refused(arrowAt + 2 + LeadingBlanks(afterArrow), outList, at);
    ShowError(W("Ошибка в файле заданий.\r\rВыходные данные\r") + outList);
    return;
  }
  // Called only when both lists were accepted, so a refused test leaves the invitation empty.
  BuildInvitation();
  error = false;
}

void SetShortTableNotice(ShortTableNotice notice) { Notice() = std::move(notice); }

bool IsPlainTableFileName(const std::string& name) {
  // Refuses any "/" or "\" anywhere in the name, as well as "." and "..".
  return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

void ReadTableFile(const std::string& path, const std::string& name, VectElem& target, int rows,
                   uint8_t type, bool& error) {
  // A vector is read as a table of one column.
  ReadTable(path, name, TableTarget{false, &target, nullptr}, 1, rows, type, error);
}

void ReadTableFile(const std::string& path, const std::string& name, MatrElem& target, int cols,
                   int rows, uint8_t type, bool& error) {
  ReadTable(path, name, TableTarget{true, nullptr, &target}, cols, rows, type, error);
}
