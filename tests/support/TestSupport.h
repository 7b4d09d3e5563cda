// Helpers shared by the tests: a recording message box, a clean program state, a temporary
// working folder, and UTF-8 <-> Windows-1251 shorthands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"

// Records every message box shown while it lives; restores the previous handler after.
class MessageRecorder {
public:
  MessageRecorder();
  ~MessageRecorder();
  const std::vector<std::string>& Messages() const { return messages_; }  // Windows-1251
  std::vector<std::string> MessagesUtf8() const;
  // The only message shown, in UTF-8; fails the test when there is not exactly one.
  std::string Only() const;
  void Clear() { messages_.clear(); }

private:
  std::vector<std::string> messages_;
};

// A fresh empty folder made the current folder for the life of the object, then removed.
class TempWorkDir {
public:
  TempWorkDir();
  ~TempWorkDir();
  const std::string& Path() const { return path_; }

private:
  std::string path_;
  std::string previous_;
};

// The lines of a text file (none when it cannot be opened), and a text file written line by
// line (CR LF), as the program reads and writes them.
std::vector<std::string> FileLines(const std::string& path);
void WriteFileLines(const std::string& path, const std::vector<std::string>& lines);

// Base fixture: every global back to its start state and a recorder for the message boxes.
class CoreTest : public ::testing::Test {
protected:
  void SetUp() override;
  MessageRecorder messages;
};

// A whole file's bytes (empty when it cannot be read), and a file written with exactly bytes.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Shorthands: U("...") UTF-8 literal -> Windows-1251, U8(cp1251) -> UTF-8.
inline std::string U(const std::string& utf8) { return W(utf8); }
inline std::string U8(const std::string& cp1251) { return ToUtf8(cp1251); }
