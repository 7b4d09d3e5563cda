/*
 * Implements the platform services on POSIX. UTF-8 and Windows-1251 are converted through a table
 * for the bytes 0x80..0xBF and an offset for the rest. ShowError goes through a replaceable
 * handler. TextFile reads and writes over a stdio FILE with bounds on line and file length, and
 * thin wrappers sit over POSIX file and folder calls. The file also holds locale-independent
 * number parsing, the decimal separator setting and 1-based string helpers. TextFile reports a
 * passed bound through W and ShowError, so the message reaches whatever handler is set.
 */
#include "platform/Platform.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SafeFiles.h"

namespace fs = std::filesystem;

// ---- Windows-1251 --------------------------------------------------------------------------

namespace {

// Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unused.
const char32_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Bytes below 0x80 are ASCII and 0xC0..0xFF map by offset, so only 64 bytes need the table.
char32_t ByteToUnicode(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

// The inverse of ByteToUnicode: U+042F gives 0xC0 + 0x1F = 0xDF. Other characters are searched for
// in the table, and U+FFFD is skipped so that the unused slot never matches a replacement
// character.
int UnicodeToByte(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  if (u >= 0x0410 && u <= 0x044F) return 0xC0 + static_cast<int>(u - 0x0410);
  for (int i = 0; i < 64; ++i) {
    if (kHigh[i] == u && u != 0xFFFD) return 0x80 + i;
  }
  return -1;
}

// Three bytes at most suffice because every code point ByteToUnicode returns is below U+10000.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence that starts with byte c (0 for a byte that starts
// none), and the range the second byte must lie in: tighter than 80..BF after E0, ED, F0 and F4,
// so that overlong forms, surrogates and code points above U+10FFFF are refused.
size_t SequenceLength(unsigned char c, unsigned char& lo, unsigned char& hi) {
  // Reset at every call, so a lead byte of length 1 or 2 keeps the ordinary continuation range.
  lo = 0x80;
  hi = 0xBF;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) {
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    return 4;
  }
  return 0;  // a continuation byte, C0, C1 (overlong only) or F5..FF
}

}  // namespace

std::string W(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned char lo = 0, hi = 0;
    const size_t len = SequenceLength(c, lo, hi);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    // A lead byte of length len has len one bits and a zero before its payload, so 0x7F >> len
    // keeps the payload. For D0 AF (len 2), u starts as 0xD0 & 0x1F = 0x10 and becomes 0x10 << 6 |
    // 0x2F = 0x42F.
    char32_t u = len == 1 ? c : c & (0x7F >> len);
    size_t k = 1;
    for (; k < len && i + k < utf8.size(); ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      // A byte outside the range ends the piece without being consumed and is read again as the
      // start of the next one. For ED A0 80, A0 exceeds 9F, so ED alone gives one "?" and A0 and
      // 80 give one each.
      if (cc < lo || cc > hi) break;
      u = (u << 6) | (cc & 0x3F);
      // The tighter range applies only to the second byte; later bytes take the full 80..BF.
      lo = 0x80;
      hi = 0xBF;
    }
    // i moves past the bytes taken, whether or not the sequence was complete.
    i += k;
    if (k < len) {
      out += '?';  // the well-formed start of a sequence cut short
      continue;
    }
    const int b = UnicodeToByte(u);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

int Cp1251Byte(char32_t u) { return UnicodeToByte(u); }

std::string ToUtf8(const std::string& cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  // Every byte maps to some code point, so this conversion never fails.
  for (unsigned char b : cp1251) AppendUtf8(out, ByteToUnicode(b));
  return out;
}

// ---- message box ---------------------------------------------------------------------------

namespace {
// A function-local static, built on first use.
MessageHandler& Handler() {
  static MessageHandler h;
  return h;
}
}  // namespace

void SetMessageHandler(MessageHandler handler) { Handler() = std::move(handler); }
// Returns a copy, so the caller can put it back later with SetMessageHandler.
MessageHandler CurrentMessageHandler() { return Handler(); }

void ShowError(const std::string& text) {
  if (Handler()) {
    Handler()(text);
    return;
  }
  // Without a handler, the CRs that mark line breaks become LFs and the text is turned into UTF-8
  // for the terminal.
  std::string shown = text;
  for (char& c : shown) {
    if (c == '\r') c = '\n';
  }
  std::cerr << ToUtf8(shown) << std::endl;
}

// ---- text files ----------------------------------------------------------------------------

TextFile::~TextFile() { Close(); }

bool TextFile::OpenRead(const std::string& path, FileFault* fault) {
  // Any open file is closed first and all reading state is reset, so one object can read several
  // files in turn.
  Close();
  f_ = OpenFileForReading(path, fault);
  writing_ = false;
  failed_ = false;
  overrun_ = false;
  path_ = path;
  read_ = 0;
  return f_ != nullptr;
}

bool TextFile::OpenWrite(const std::string& path) {
  Close();
  f_ = OpenFileForWriting(path);
  writing_ = true;
  failed_ = false;
  overrun_ = false;
  path_ = path;
  return f_ != nullptr;
}

bool TextFile::Eof() {
  // A file opened for writing, or one cut short by a bound, reads as ended.
  if (!f_ || writing_ || overrun_) return true;
  // Peeks one character and pushes it back, so the next ReadLine still sees it.
  int c = std::fgetc(f_);
  if (c == EOF) return true;
  std::ungetc(c, f_);
  return false;
}

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  if (!f_ || writing_ || overrun_) return false;
  int c = std::fgetc(f_);
  if (c == EOF) return false;
  while (c != EOF && c != '\n' && c != '\r') {
    // The check comes before appending, so a line of exactly kMaxLineBytes bytes is accepted and
    // the error arises only when one more byte arrives.
    if (line.size() >= kMaxLineBytes) {
      Overrun(W("Строка длиннее ") + IntToStr(kMaxLineBytes) + W(" символов в файле\r"));
      line.clear();
      return false;
    }
    line += static_cast<char>(c);
    c = std::fgetc(f_);
  }
  // One byte is counted for the line's ending whether or not one was read; the LF of a CR LF adds
  // one more below.
  read_ += static_cast<long long>(line.size()) + 1;
  if (c == '\r') {
    int n = std::fgetc(f_);
    // A CR followed by anything but LF is a line end on its own, and the peeked character is put
    // back.
    if (n != '\n' && n != EOF) std::ungetc(n, f_);
    if (n == '\n') ++read_;
  }
  // A file may say it is small and still go on (files of /proc): the bound holds while reading.
  if (read_ > kMaxTextFileBytes) {
    Overrun(W("Больше ") + IntToStr(kMaxTextFileBytes / (1024 * 1024)) + W(" Мбайт в файле\r"));
    line.clear();
    return false;
  }
  return true;
}

void TextFile::Overrun(const std::string& why) {
  overrun_ = true;
  // The reason, the path, a blank line, then the notice; the CRs are line breaks for ShowError.
  ShowError(why + path_ + " !" + "\r\r" + W("Чтение файла прервано."));
}

bool TextFile::WriteLine(const std::string& line) {
  if (!f_ || !writing_) return false;
  // CR LF follows every line; a failure is remembered in failed_ so that Close reports it too.
  if (std::fwrite(line.data(), 1, line.size(), f_) != line.size() || std::fputs("\r\n", f_) < 0) {
    failed_ = true;
    return false;
  }
  return true;
}

bool TextFile::Close() {
  if (!f_) return true;
  // fclose runs even after a failed write, and a failure of its own, such as buffered data that
  // cannot be flushed, also makes the result false.
  bool ok = std::fclose(f_) == 0 && !failed_;
  f_ = nullptr;
  return ok;
}

// ---- files and folders ---------------------------------------------------------------------

char PathSeparator() { return static_cast<char>(fs::path::preferred_separator); }

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == PathSeparator()) return dir + name;
  return dir + PathSeparator() + name;
}

std::string CurrentDir() {
  std::error_code ec;
  std::string d = fs::current_path(ec).string();
  while (d.size() > 1 && d.back() == PathSeparator()) d.pop_back();
  return d;
}

bool SetCurrentDir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool FileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file counts as a file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool RemoveDir(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

// Only what FileExists accepts is removed; for a link to a regular file, unlink removes the link
// itself.
bool DeleteFile(const std::string& path) { return FileExists(path) && ::unlink(path.c_str()) == 0; }

bool WriteBinaryFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = OpenFileForWriting(path);
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool ReadBinaryFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // Read in 64 KiB pieces until fread returns 0; ferror then tells an error apart from the end.
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// ---- text to number ------------------------------------------------------------------------

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are skipped; trailing blanks are not, and they make a conversion fail.
size_t SkipBlanks(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  return i;
}

locale_t CLocale() {
  // Created once and never freed; the "C" locale gives strtold_l "." as the decimal point.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

int ValInt32(const std::string& text, int32_t& value) {
  value = 0;
  size_t i = SkipBlanks(text);
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  // Nothing after the blanks and sign: "" gives 1 and "-" gives 2, the length + 1.
  if (i >= text.size()) return static_cast<int>(text.size()) + 1;
  long long acc = 0;
  size_t start = i;
  for (; i < text.size(); ++i) {
    // "  12x" gives 5, the position of x.
    if (!IsDigit(text[i])) return static_cast<int>(i) + 1;
    acc = acc * 10 + (text[i] - '0');
    // Checked after each digit, so acc never grows past ten times the bound. A negative value may
    // reach 2147483648, which allows INT32_MIN, while "2147483648" gives 10, the position of its
    // last digit.
    if ((!neg && acc > INT32_MAX) || (neg && acc > 2147483648LL)) return static_cast<int>(i) + 1;
  }
  if (i == start) return static_cast<int>(i) + 1;
  // Negating 2147483648 in long long and narrowing gives INT32_MIN.
  value = static_cast<int32_t>(neg ? -acc : acc);
  return 0;
}

int ValReal(const std::string& text, long double& value) {
  value = 0;
  const int end = static_cast<int>(text.size()) + 1;
  size_t i = SkipBlanks(text);
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mant = 0;
  // The grammar is checked here before strtold_l sees the text, so only digits, one point and an
  // exponent pass; "inf" or "0x1" stop at their first letter.
  while (i < text.size() && IsDigit(text[i])) { ++i; ++mant; }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++mant; }
  }
  // At least one digit is needed before or after the point: "." gives 2, while ".5" passes.
  if (mant == 0) return i < text.size() ? static_cast<int>(i) + 1 : end;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exp = 0;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++exp; }
    // "1e" ends before any exponent digit and gives 3, the length + 1; "1ex" gives 3 as the
    // position of x.
    if (exp == 0) return i < text.size() ? static_cast<int>(i) + 1 : end;
  }
  // Anything left after the number, even a blank, is refused at its position: "1.5x" gives 4.
  if (i < text.size()) return static_cast<int>(i) + 1;
  std::string num = text.substr(start);
  errno = 0;
  long double v = strtold_l(num.c_str(), nullptr, CLocale());
  // A value too large for long double becomes infinity and is refused with length + 1.
  if (std::isinf(v) || std::isnan(v)) return end;
  value = v;
  return 0;
}

// ---- locale --------------------------------------------------------------------------------

namespace {
char g_decimal = '.';
}

char DecimalSeparator() { return g_decimal; }
void SetDecimalSeparator(char c) { g_decimal = c; }

// Only the exact text "," gives a comma.
char DecimalSeparatorFor(const std::string& localePoint) { return localePoint == "," ? ',' : '.'; }

// ---- text helpers --------------------------------------------------------------------------

std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return s.substr(0, n);
}

std::string Trim(const std::string& s) { return TrimRight(TrimLeft(s)); }

int Pos(const std::string& what, const std::string& s) {
  // An empty pattern is reported as absent, not as found at position 1.
  if (what.empty()) return 0;
  size_t p = s.find(what);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(const std::string& s, int index, int count) {
  // An index below 1 is moved to 1, so Copy("abcdef", 0, 3) gives "abc"; substr cuts a count that
  // runs past the end.
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<int>(s.size())) return std::string();
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Delete(std::string& s, int index, int count) {
  // Unlike Copy, an index below 1 removes nothing.
  if (index < 1 || count <= 0 || index > static_cast<int>(s.size())) return;
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

std::string IntToStr(long long v) { return std::to_string(v); }

std::string WholeNumberText(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // Rounded first, so that the fixed format with no fraction digits writes the rounded value. A
  // negative value that rounds to zero, such as -0.3, gives "0" because -0 == 0.
  v = RoundEven(v);
  if (v == 0) return "0";
  // The largest long double has 4933 digits.
  std::string text(std::numeric_limits<long double>::max_exponent10 + 3, '\0');
  const auto r = std::to_chars(text.data(), text.data() + text.size(), v,
                               std::chars_format::fixed, 0);
  // If to_chars fails, the result is empty.
  text.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - text.data()) : 0);
  return text;
}

// nearbyintl rounds in the current rounding mode, which is to nearest with ties to even unless
// changed, and raises no inexact exception.
long double RoundEven(long double v) { return std::nearbyintl(v); }
