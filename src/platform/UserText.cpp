/*
 * Splits a user's file into lines: ReadUserText gets the bytes through ReadWholeFile and passes
 * them to SplitUserText. SplitUserText drops a byte order mark and decides once whether the text
 * is UTF-8. It then walks the text line by line, checking each byte, the line's length and, for
 * UTF-8, its conversion, before the filter sees the line. Utf8SequenceAt is the one UTF-8 check
 * under both IsUtf8BeyondAscii and Utf8ToCp1251.
 */
#include "platform/UserText.h"

#include <algorithm>
#include <string_view>

#include "platform/Platform.h"

namespace {

// Every byte from 0x20 up passes, those above 0x7F too, so this tells text from binary data and
// leaves the encoding to the UTF-8 checks.
bool IsTextByte(unsigned char c) {
  return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '\v' ||
         c == '\f' || c == 0x1A;
}

// Length of the UTF-8 sequence at s[i] when it is a valid one (shortest form, no surrogates,
// at most U+10FFFF), else 0.
size_t Utf8SequenceAt(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t len;
  char32_t u, min;
  // C0 and C1 could only start overlong forms, so two-byte leads begin at C2, and the min test
  // below catches overlong longer forms. Example: C3 A9 gives u = 0x03, then (0x03 << 6) | 0x29 =
  // 0xE9, at least 0x80, so the length is 2.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2; u = c & 0x1F; min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3; u = c & 0x0F; min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4; u = c & 0x07; min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the bytes counts as invalid.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    u = (u << 6) | (b(i + k) & 0x3F);
  }
  if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool IsUtf8BeyondAscii(const std::string& bytes) {
  bool beyond = false;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = Utf8SequenceAt(bytes, i);
    if (len == 0) return false;
    beyond = beyond || len > 1;
    i += len;
  }
  return beyond;
}

bool Utf8ToCp1251(const std::string& utf8, std::string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = Utf8SequenceAt(utf8, i);
    if (len == 0) return false;
    i += len;
  }
  // Valid UTF-8 gives one byte per character, and W() writes "?" for a character it has no
  // byte for: the "?" must be those that were there.
  out = W(utf8);
  return std::count(out.begin(), out.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

bool SplitUserText(const std::string& source, UserText& text, const LineFilter& filter) {
  text = UserText();
  std::string_view bytes(source);
  const std::string bom = "\xEF\xBB\xBF";
  const bool hasBom = bytes.substr(0, 3) == bom;
  if (hasBom) bytes.remove_prefix(3);
  const std::string body(bytes);
  // Without a byte order mark, a single non-ASCII sequence that is not valid UTF-8 keeps the whole
  // file as Windows-1251.
  text.Utf8 = hasBom || IsUtf8BeyondAscii(body);

  int lineNo = 0;
  size_t i = 0;
  while (i < body.size()) {
    ++lineNo;
    size_t end = i;
    while (end < body.size() && body[end] != '\n' && body[end] != '\r') {
      if (!IsTextByte(static_cast<unsigned char>(body[end]))) {
        text.Fault = TextFault::Binary;
        text.Line = lineNo;
        return false;
      }
      ++end;
    }
    if (end - i > kMaxLineBytes) {
      text.Fault = TextFault::LongLine;
      text.Line = lineNo;
      return false;
    }
    std::string line = body.substr(i, end - i);
    if (text.Utf8) {
      std::string converted;
      if (!Utf8ToCp1251(line, converted)) {
        text.Fault = TextFault::NotCp1251;
        text.Line = lineNo;
        return false;
      }
      line = std::move(converted);
    }
    i = end;
    // "x\r\ny\n" gives "x" and "y": the CR LF is one end, and the final LF leaves no empty last
    // line.
    if (i < body.size()) {
      ++i;  // CR or LF; a CR may have its LF after it
      if (body[end] == '\r' && i < body.size() && body[i] == '\n') ++i;
    }
    // Skipped lines still count in lineNo, so a fault's Line is its line in the file.
    const LineTake take = filter ? filter(line) : LineTake::Take;
    if (take != LineTake::Skip) text.Lines.push_back(std::move(line));
    if (take == LineTake::TakeAndStop) break;
  }
  return true;
}

bool ReadUserText(const std::string& path, UserText& text, const LineFilter& filter) {
  std::string bytes;
  FileFault fault = FileFault::None;
  if (!ReadWholeFile(path, bytes, &fault)) {
    text = UserText();
    text.Fault = TextFault::File;
    text.File = fault;
    return false;
  }
  return SplitUserText(bytes, text, filter);
}
