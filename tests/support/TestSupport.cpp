/*
 * Gives the test helpers their behaviour: a message recorder routes every shown message box
 * through one file-scope pointer to the newest recorder, a working folder made by mkdtemp stays
 * current until destruction, lines go through the program's TextFile and raw bytes through binary
 * streams, and the base fixture resets all globals before each test.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scheme/DataBlSch.h"

namespace {
MessageRecorder* g_recorder = nullptr;
}

MessageRecorder::MessageRecorder() {
  g_recorder = this;
  // The handler captures nothing and reads the pointer, so a newer recorder takes over the same
  // handler, and messages shown once no recorder lives are dropped.
  SetMessageHandler([](const std::string& text) {
    if (g_recorder) g_recorder->messages_.push_back(text);
  });
}

MessageRecorder::~MessageRecorder() {
  // A recorder made to replace this one keeps recording.
  if (g_recorder != this) return;
  g_recorder = nullptr;
  SetMessageHandler(nullptr);
}

std::vector<std::string> MessageRecorder::MessagesUtf8() const {
  std::vector<std::string> out;
  for (const auto& m : messages_) out.push_back(ToUtf8(m));
  return out;
}

std::string MessageRecorder::Only() const {
  EXPECT_EQ(messages_.size(), 1u) << "expected exactly one message box";
  return messages_.empty() ? std::string() : ToUtf8(messages_.front());
}

TempWorkDir::TempWorkDir() {
  previous_ = CurrentDir();
  std::string tmpl = (std::filesystem::temp_directory_path() / "skhemy-test-XXXXXX").string();
  char* made = ::mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
  SetCurrentDir(path_);
}

TempWorkDir::~TempWorkDir() {
  SetCurrentDir(previous_);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor; the
  // previous folder was made current first.
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  TextFile f;
  if (!f.OpenRead(path)) return lines;
  std::string line;
  while (f.ReadLine(line)) lines.push_back(line);
  return lines;
}

void WriteFileLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFile f;
  ASSERT_TRUE(f.OpenWrite(path)) << path;
  for (const std::string& l : lines) f.WriteLine(l);
  ASSERT_TRUE(f.Close()) << path;
}

void CoreTest::SetUp() { ResetAllData(); }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
