// The private working folder: made fresh under $TMPDIR, entered, emptied, removed with all it
// holds; paths against the folder the process started in; two folders apart.
#include <cstdlib>
#include <filesystem>

#include "platform/PrivateFolder.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class PrivateFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* was = std::getenv("TMPDIR");
    hadTmp_ = was != nullptr;
    savedTmp_ = was ? was : "";
    tmp_ = std::make_unique<TempWorkDir>();
    start_ = std::make_unique<TempWorkDir>();
    setenv("TMPDIR", (tmp_->Path() + "/").c_str(), 1);  // a trailing separator is no matter
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMPDIR", savedTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    start_.reset();
    tmp_.reset();
  }
  static size_t Entries(const std::string& path) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(path)) ++n;
    return n;
  }
  std::unique_ptr<TempWorkDir> tmp_, start_;
  bool hadTmp_ = false;
  std::string savedTmp_;
};

TEST_F(PrivateFolderTest, IsMadeUnderTmpdirEnteredAndRemovedWithAllItHolds) {
  std::string why;
  {
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create("skhemy", why)) << why;
    EXPECT_EQ(fs::path(folder.Path()).parent_path(), fs::path(tmp_->Path()));
    EXPECT_EQ(fs::path(folder.Path()).filename().string().rfind("skhemy-", 0), 0u);
    EXPECT_EQ(fs::status(folder.Path()).permissions() & fs::perms::all, fs::perms::owner_all)
        << "no one else may look in";
    EXPECT_EQ(CurrentDir(), folder.Path());
    EXPECT_EQ(folder.StartDir(), start_->Path());
    fs::create_directories("Arrays/deeper");
    WriteFileBytes("Arrays/deeper/B16.arr", "1\r\n");
    WriteFileBytes("$$HelpSch.txt", "x");
    // Emptying keeps the folder.
    folder.Empty();
    EXPECT_EQ(Entries(folder.Path()), 0u);
    EXPECT_TRUE(fs::is_directory(folder.Path()));
    WriteFileBytes("$$HelpSch.txt", "x");
    folder.Remove();
    EXPECT_FALSE(folder.Exists());
    EXPECT_EQ(CurrentDir(), start_->Path());
    folder.Remove();  // a second time does nothing
  }
  EXPECT_EQ(Entries(tmp_->Path()), 0u);
  EXPECT_EQ(Entries(start_->Path()), 0u);
}

TEST_F(PrivateFolderTest, PathsAreResolvedAgainstTheStartFolder) {
  PrivateFolder folder;
  std::string why;
  ASSERT_TRUE(folder.Create("skhemy", why)) << why;
  EXPECT_EQ(folder.Resolve("task.skh"), start_->Path() + "/task.skh");
  EXPECT_EQ(folder.Resolve("../x/task.skh"), start_->Path() + "/../x/task.skh");
  EXPECT_EQ(folder.Resolve("/abs/task.skh"), "/abs/task.skh");
}

TEST_F(PrivateFolderTest, TwoFoldersAreApartAndTheEndOfOneLeavesTheOther) {
  PrivateFolder first, second;
  std::string why;
  ASSERT_TRUE(first.Create("skhemy", why)) << why;
  WriteFileBytes("$$HelpSch.txt", "first");
  ASSERT_TRUE(second.Create("skhemy", why)) << why;
  EXPECT_NE(first.Path(), second.Path());
  WriteFileBytes("$$HelpSch.txt", "second");
  second.Remove();
  EXPECT_EQ(ReadFileBytes(first.Path() + "/$$HelpSch.txt"), "first");
  first.Remove();
  EXPECT_EQ(Entries(tmp_->Path()), 0u);
}

TEST_F(PrivateFolderTest, AFolderThatCannotBeMadeSaysWhyAndLeavesNothing) {
  setenv("TMPDIR", (tmp_->Path() + "/missing").c_str(), 1);
  PrivateFolder folder;
  std::string why;
  EXPECT_FALSE(folder.Create("skhemy", why));
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
  EXPECT_FALSE(folder.Exists());
  EXPECT_EQ(CurrentDir(), start_->Path());
}

}  // namespace
