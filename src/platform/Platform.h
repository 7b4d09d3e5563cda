// The services the core asks of the platform: the error message box, Windows-1251 texts,
// text files read and written line by line, files and folders, the text-to-number conversions
// and the decimal separator of the user's locale.
//
// Every text handed to or returned from these calls is a string of Windows-1251 bytes, as the
// files are. Our sources are UTF-8; W() turns such a literal into Windows-1251 once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// ---- Windows-1251 <-> UTF-8 ----------------------------------------------------------------

// UTF-8 -> Windows-1251. A character that has no Windows-1251 byte becomes "?", and so does
// each piece of text that is not well-formed UTF-8 (an overlong form such as "\xC0\xAF", a
// surrogate, a code point above U+10FFFF, a stray continuation byte, a sequence cut short): one
// "?" for each maximal ill-formed piece, as Unicode recommends, so "\xC0\xAF" gives "??" and
// "\xE2\x82" at the end of the text gives "?".
std::string W(const std::string& utf8);
// Windows-1251 -> UTF-8.
std::string ToUtf8(const std::string& cp1251);
// The Windows-1251 byte of a Unicode character, or -1 when the code page has none.
int Cp1251Byte(char32_t u);

// ---- message box ---------------------------------------------------------------------------

// Shows an error message box (error icon, one OK button) with a Windows-1251 text; "\r" in the
// text is a line break. Returns when the user has pressed OK.
void ShowError(const std::string& text);

// The front end (window, runner, tests) decides how a message box is shown. The handler gets
// the Windows-1251 text. Without a handler the text goes to standard error in UTF-8.
using MessageHandler = std::function<void(const std::string& text)>;
void SetMessageHandler(MessageHandler handler);
// The handler set last (empty when none is set), so that a caller can put it back.
MessageHandler CurrentMessageHandler();

// ---- text files ----------------------------------------------------------------------------

enum class FileFault;  // platform/SafeFiles.h

// A text file read or written line by line. Lines are written with CR LF; on reading CR LF,
// a lone LF and a lone CR all end a line. No call throws: failures come back as an I/O result.
// Only regular files are opened (see SafeFiles.h: writing never follows a link); a line longer
// than kMaxLineBytes, or more than kMaxTextFileBytes read in all, ends the reading with a
// message that names the file, and the file then reads as ended.
class TextFile {
public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // False when the file cannot be opened; fault, when given, says why.
  bool OpenRead(const std::string& path, FileFault* fault = nullptr);
  bool OpenWrite(const std::string& path);   // creates or replaces the file
  bool IsOpen() const { return f_ != nullptr; }
  bool Eof();                                // true when nothing more can be read
  bool ReadLine(std::string& line);          // false at end of file (line is then empty)
  bool WriteLine(const std::string& line);   // false when the write failed
  bool Close();                              // false when a pending write failed
  bool Overrun() const { return overrun_; }  // a bound ended the reading

private:
  void Overrun(const std::string& why);
  std::FILE* f_ = nullptr;
  bool writing_ = false;
  bool failed_ = false;
  bool overrun_ = false;
  std::string path_;
  long long read_ = 0;  // bytes read so far
};

// ---- files and folders ---------------------------------------------------------------------

char PathSeparator();                        // '/' here
std::string JoinPath(const std::string& dir, const std::string& name);
std::string CurrentDir();                    // the working folder, without a trailing separator
bool SetCurrentDir(const std::string& path);
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
bool CreateDir(const std::string& path);     // false when it exists or cannot be made
bool RemoveDir(const std::string& path);     // removes an empty folder
bool DeleteFile(const std::string& path);
bool WriteBinaryFile(const std::string& path, const std::string& bytes);
bool ReadBinaryFile(const std::string& path, std::string& bytes);

// ---- text to number ------------------------------------------------------------------------

// Both conversions skip leading blanks and then take the whole rest of the text; "." is the
// decimal point whatever the locale. The result is 0 when the text was a number, otherwise the
// 1-based position of the first character that could not be used (length + 1 when the text
// ended too early, as in "" or "1e").
int ValInt32(const std::string& text, int32_t& value);
int ValReal(const std::string& text, long double& value);

// ---- locale --------------------------------------------------------------------------------

// The decimal separator of the user's locale, used where numbers are shown ("." by default).
// The window programs set it from the locale at start-up; skhemy-run keeps "." unless told.
char DecimalSeparator();
void SetDecimalSeparator(char c);
// The separator for a locale's decimal point as the locale writes it (UTF-8): "," or "."; any
// other text (a character without a Windows-1251 byte, several characters, none) gives ".".
char DecimalSeparatorFor(const std::string& localePoint);

// ---- small text helpers shared by the core -------------------------------------------------

std::string Trim(const std::string& s);        // drops leading and trailing chars <= ' '
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
// 1-based position of the first occurrence of what in s, 0 when absent.
int Pos(const std::string& what, const std::string& s);
// Characters index..index+count-1 of s (1-based), cut to the text.
std::string Copy(const std::string& s, int index, int count);
// Removes characters index..index+count-1 of s (1-based), as far as they exist.
void Delete(std::string& s, int index, int count);
// Decimal text of an integer.
std::string IntToStr(long long v);
// Decimal digits of a real rounded to a whole number (a tie to the even neighbour), exact at
// every magnitude: 1e70 gives all its 71 digits. Never "-0"; "INF", "-INF" and "NAN" for the
// values that are no number, as the general number format writes them.
std::string WholeNumberText(long double v);
// Rounds to the nearest integer, a tie going to the even neighbour.
long double RoundEven(long double v);
