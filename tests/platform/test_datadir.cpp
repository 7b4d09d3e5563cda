#include <filesystem>

#include "support/TestSupport.h"

#include "platform/DataDir.h"

namespace fs = std::filesystem;

TEST(DataDir, IsShareSkhemyBesideTheBinFolderOfTheProgram) {
  TempWorkDir dir;
  const fs::path root = fs::path(dir.Path());
  // Installed trees in any prefix, also one with blanks and Cyrillic letters in its name.
  for (const char* prefix : {"usr", "opt/Схемы 1.0"}) {
    fs::create_directories(root / prefix / "bin");
    fs::create_directories(root / prefix / "share/skhemy/examples");
  }
  fs::create_directories(root / "bare/bin");                 // no share folder at all
  fs::create_directories(root / "flat/share");               // share/skhemy is a file
  WriteBinaryFile((root / "flat/share/skhemy").string(), "");

  struct Case { std::string exe; std::string data; };
  const Case cases[] = {
      {(root / "usr/bin/skhemy").string(), (root / "usr/share/skhemy").string()},
      {(root / "opt/Схемы 1.0/bin/skhemy").string(), (root / "opt/Схемы 1.0/share/skhemy").string()},
      // a program replaced on disk while it runs
      {(root / "usr/bin/skhemy (deleted)").string(), (root / "usr/share/skhemy").string()},
      {(root / "usr/bin//skhemy").string(), (root / "usr/share/skhemy").string()},
      {(root / "bare/bin/skhemy").string(), ""},
      {(root / "flat/bin/skhemy").string(), ""},
      {"usr/bin/skhemy", ""},   // relative: never looked up in the current folder
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DataDirOf(c.exe), c.data) << c.exe;
}

// The build tree has the installed layout, so a program run from it finds the build's own
// share/skhemy, with the course examples in it.
TEST(DataDir, TheRunningProgramFindsTheFolderOfItsBuildTree) {
  const fs::path exe = ExecutablePath();
  ASSERT_TRUE(exe.is_absolute()) << exe;
  EXPECT_EQ(exe.filename(), "test_platform");
  const fs::path build = exe.parent_path().parent_path();
  EXPECT_EQ(DataDir(), (build / "share/skhemy").string());
  EXPECT_EQ(ExamplesDir(), (build / "share/skhemy/examples").string());
}
