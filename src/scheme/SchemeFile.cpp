#include "scheme/SchemeFile.h"

#include <algorithm>
#include <cstdint>

#include "platform/Platform.h"
#include "scheme/TextFiles.h"

namespace {

const std::string kBackslash = "\\";
const std::string kCellEnd = "\\\\";

void ShowFileNotFound(const std::string& path) {
  ShowError(W("Невозможно найти файл\r") + path + " !" + "\r\r" +
            W("Убедитесь в правильности пути и имени файла."));
}

std::string CellName(int r, int c) {
  return "Blocks[" + IntToStr(r) + "," + IntToStr(c) + "] !";
}

// Converts one numeric field of a cell record into a byte. False, with out untouched, when the
// field is not a number (leading blanks are allowed, nothing else) or its value rounded to an
// integer lies outside 0..255.
// A kind or an arrow code takes any byte: a code the program does not know is kept and read as
// a blank cell or no exit.
template <typename Byte>
bool FieldToByte(const std::string& field, Byte& out) {
  long double v = 0;
  if (ValReal(field, v) != 0) return false;
  v = RoundEven(v);
  if (!(v >= 0 && v <= 255)) return false;
  out = static_cast<Byte>(v);
  return true;
}

// Reads cell (r, c) from its record text s. Each field goes into the cell as soon as it has
// been converted; a bad field is shown and gives false.
bool ReadCell(std::string s, int r, int c) {
  BlockElem& cell = Blocks[r][c];

  int p = Pos(kBackslash, s);
  if (!FieldToByte(Copy(s, 1, p - 1), cell.BlKind)) {
    ShowError(W("Ошибка в записи типа блока ") + CellName(r, c));
    return false;
  }
  Delete(s, 1, p);

  p = Pos(kBackslash, s);
  cell.BlText = p > 1 ? Trim(Copy(s, 1, p - 1)) : std::string();
  Delete(s, 1, p);

  p = Pos(kBackslash, s);
  if (!FieldToByte(p > 1 ? Copy(s, 1, p - 1) : std::string("0"), cell.BlArrow)) {
    ShowError(W("Ошибка в записи стрелки блока ") + CellName(r, c));
    return false;
  }
  Delete(s, 1, p);

  std::string level = Trim(s);
  if (!FieldToByte(level.empty() ? std::string("0") : level, cell.BlLevel)) {
    ShowError(W("Ошибка в записи уровня блока ") + CellName(r, c));
    return false;
  }
  return true;
}

// Counts one more cell of row r; a row has room for MaxBlCols cells.
bool NextCell(int r, int& c) {
  ++c;
  if (c <= MaxBlCols) return true;
  ShowError(W("Число блоков в ряду ") + IntToStr(r) + W(" больше 10!\r\rЧтение схемы прервано."));
  return false;
}

// Reads the cells of row r from its row line. False when a fault ended the reading.
bool ReadRow(std::string line, int r) {
  int c = 0;
  int p;
  while ((p = Pos(kCellEnd, line)) > 0) {
    if (!NextCell(r, c)) return false;
    if (!ReadCell(Copy(line, 1, p - 1), r, c)) return false;
    Delete(line, 1, p + 1);
  }
  if (!line.empty()) {
    if (!NextCell(r, c)) return false;
    if (!ReadCell(line, r, c)) return false;
  }
  return true;
}

}  // namespace

bool ReadScheme(const std::string& path) {
  TextFile f;
  if (!f.OpenRead(path)) {
    ShowFileNotFound(path);
    return false;
  }
  if (f.Eof()) {
    ShowError(W("Пустой файл!\r") + path);
    return false;
  }

  int32_t n = 0;
  bool err = false;
  ReadIntParam(f, n, err);
  if (err) {
    ShowError(W("Ошибка в записи числа\rрядов блоков!"));
    return false;
  }
  if (n < 1 || n > MaxBlRows) {
    ShowError(W("Ошибка:   N = ") + IntToStr(n) + " !" + "\r\r" + W("Число рядов блоков") + "\r" +
              W("должно принадлежать интервалу [1,") + "50" + ").");
    return false;
  }
  LastBlRow = n;

  int32_t m = 0;
  ReadIntParam(f, m, err);
  if (err) {
    ShowError(W("Ошибка в записи числа\rстолбцов блоков!"));
    return false;
  }
  if (m < 1 || m > MaxBlCols) {
    ShowError(W("Ошибка:   M = ") + IntToStr(m) + " !" + "\r\r" + W("Число столбцов блоков") +
              "\r" + W("должно принадлежать интервалу [1,") + "10" + ").");
    return false;
  }
  LastBlCol = m;

  int r = 0;
  std::string line;
  for (;;) {
    if (f.Eof()) {
      if (r != LastBlRow) {
        ShowError(W("Число строк блоков не равно\rвведенному значению LastBlRow:\r\rLastBlRow = ") +
                  IntToStr(LastBlRow) + "\r" + "N = " + IntToStr(r));
        return false;
      }
      return true;
    }
    ReadDataLine(f, line);
    if (f.Eof() && line.empty()) return true;  // only blank lines were left
    ++r;
    if (r > MaxBlRows) {
      ShowError(W("Число строк блоков больше 50!\r\rЧтение схемы прервано."));
      return false;
    }
    if (!ReadRow(line, r)) return false;
  }
}

std::vector<std::string> SchemeFileLines(const BlockGrid& grid, int N, int M) {
  N = std::clamp(N, 0, MaxBlRows);
  M = std::clamp(M, 0, MaxBlCols);
  std::vector<std::string> lines;
  lines.push_back("#LastBlRow = " + IntToStr(N));
  lines.push_back("#LastBlCol = " + IntToStr(M));
  for (int r = 1; r <= N; ++r) {
    std::string line;
    for (int c = 1; c <= M; ++c) {
      const BlockElem& cell = grid[r][c];
      line += IntToStr(cell.BlKind) + "\\ " + cell.BlText + "\\ " + IntToStr(cell.BlArrow) +
              "\\ " + IntToStr(cell.BlLevel) + "\\\\  ";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool WriteScheme(const std::string& path, const BlockGrid& grid, int N, int M) {
  TextFile f;
  if (!f.OpenWrite(path)) return false;
  for (const std::string& line : SchemeFileLines(grid, N, M)) f.WriteLine(line);
  return f.Close();
}

namespace {

// How one section copy ended.
struct SectionEnd {
  bool more = false;         // it ended at a "#" line, which starts the next section
  std::string firstRow;      // its first row line, empty when it had none
  bool writeFailed = false;  // the target could not be written
};

// Copies one section of src (its two "#" lines and its row lines, trimmed) to target. pending
// holds the first "#" line when the previous copy has read it already, and receives the "#"
// line that starts the next section.
SectionEnd CopySection(TextFile& src, const std::string& target, std::string& pending) {
  SectionEnd end;
  TextFile out;
  bool opened = out.OpenWrite(target);
  auto finish = [&]() {
    end.writeFailed = !out.Close() || !opened;
    return end;
  };

  std::string line;
  if (!pending.empty()) {
    line = pending;
    pending.clear();
  } else {
    ReadDataLine(src, line);
    if (line.empty() || line[0] != '#') return finish();
  }
  out.WriteLine(line);

  line.clear();
  ReadDataLine(src, line);
  if (line.empty() || line[0] != '#') {
    ShowError(W("Ошибка в записи файла заданий\rОтсутствует число столбцов правильной \rсхемы "
                "алгоритма."));
    return finish();
  }
  out.WriteLine(line);

  while (!src.Eof()) {
    line.clear();
    ReadDataLine(src, line);
    if (line.empty() || line[0] == '!' || line[0] == '%') break;
    if (line[0] == '#') {
      pending = line;
      end.more = true;
      break;
    }
    if (end.firstRow.empty()) end.firstRow = line;
    out.WriteLine(line);
  }
  return finish();
}

}  // namespace

bool SplitExampleFile(const std::string& path) {
  TextFile src;
  if (!src.OpenRead(path)) {
    ShowFileNotFound(path);
    return true;
  }
  if (src.Eof()) return false;

  NProc = 0;
  std::string pending;
  SectionEnd end = CopySection(src, SchemeFile, pending);
  if (end.writeFailed) return true;

  while (end.more) {
    if (NProc >= MaxProc) {
      ShowError(W("В файле заданий больше 4 процедур!\r\rЛишние процедуры не записаны."));
      break;
    }
    int k = NProc + 1;
    NProc = k;
    ProcEntry& sec = ProcSections[k];
    sec.Name = "ProcHlp" + IntToStr(k);
    sec.FilePath = "$ProcHlp" + IntToStr(k) + ".prc";
    sec.Header.clear();
    end = CopySection(src, sec.FilePath, pending);
    if (end.writeFailed) return true;

    // The header is the text of the procedure's begin block, cell (1, 1).
    std::string row = end.firstRow;
    int p = Pos(kBackslash, row);
    if (p == 0) break;
    Delete(row, 1, p);
    p = Pos(kBackslash, row);
    if (p <= 1) break;
    sec.Header = Trim(Copy(row, 1, p - 1));
  }
  return false;
}
