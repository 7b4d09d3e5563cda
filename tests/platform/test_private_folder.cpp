// The private working folder: made fresh under $TMPDIR, entered, emptied, removed with all it
// holds; paths against the folder the process started in; two folders apart.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // Emptying keeps the folder, and the file that names its owner.
    folder.Empty();
    EXPECT_EQ(Entries(folder.Path()), 1u);
    EXPECT_TRUE(fs::is_regular_file(folder.Path() + "/" + PrivateFolder::kOwnerFile));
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

// A program's folder: made in a process of its own, which then goes on (until killed) or is
// killed outright as at once, leaving its folder behind.
struct FolderOwner {
  pid_t pid = -1;
  std::string folder;
};

FolderOwner StartOwner(const std::string& prefix, bool staysAlive) {
  int p[2];
  if (pipe(p) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    PrivateFolder* folder = new PrivateFolder;  // never removed: the process is killed
    std::string why;
    if (!folder->Create(prefix, why)) _exit(1);
    const std::string path = folder->Path() + "\n";
    if (write(p[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) _exit(1);
    close(p[1]);
    if (staysAlive) {
      for (;;) pause();
    }
    raise(SIGKILL);
  }
  close(p[1]);
  std::string path;
  char c;
  while (read(p[0], &c, 1) == 1 && c != '\n') path += c;
  close(p[0]);
  if (!staysAlive) waitpid(pid, nullptr, 0);
  return {pid, path};
}

void EndOwner(FolderOwner& owner) {
  kill(owner.pid, SIGKILL);
  waitpid(owner.pid, nullptr, 0);
}

// The folder of a program killed outright is removed by a later one; the folders of programs
// that still run stay, and so do folders being made (no owner file yet), other names, links
// and other users' folders.
TEST_F(PrivateFolderTest, FoldersOfProgramsThatNoLongerRunAreRemoved) {
  FolderOwner killed = StartOwner("skhemy", false);
  FolderOwner running = StartOwner("skhemy", true);
  FolderOwner control = StartOwner("skhemy-control", false);
  ASSERT_FALSE(killed.folder.empty());
  ASSERT_FALSE(running.folder.empty());
  ASSERT_FALSE(control.folder.empty());
  WriteFileBytes(killed.folder + "/$$HelpSch.txt", "left");
  fs::create_directories(killed.folder + "/Arrays");
  PrivateFolder mine;
  std::string why;
  ASSERT_TRUE(mine.Create("skhemy", why)) << why;
  const std::string being = tmp_->Path() + "/skhemy-b31ng0";
  fs::create_directory(being);
  // A link named as a folder of ours, to a folder whose program has ended: not followed.
  FolderOwner elsewhere = StartOwner("elsewhere", false);
  const std::string link = tmp_->Path() + "/skhemy-l1nk00";
  fs::create_directory_symlink(elsewhere.folder, link);

  EXPECT_EQ(PrivateFolder::RemoveAbandoned("skhemy"), 1);
  EXPECT_FALSE(fs::exists(killed.folder));
  EXPECT_TRUE(fs::exists(running.folder + "/" + PrivateFolder::kOwnerFile));
  EXPECT_TRUE(fs::exists(mine.Path() + "/" + PrivateFolder::kOwnerFile));
  EXPECT_TRUE(fs::is_directory(being));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(elsewhere.folder + "/" + PrivateFolder::kOwnerFile));
  EXPECT_TRUE(fs::exists(control.folder)) << "another prefix";

  EXPECT_EQ(PrivateFolder::RemoveAbandoned("skhemy-control"), 1);
  EXPECT_FALSE(fs::exists(control.folder));
  EndOwner(running);
  // Another user's folder is never touched (this needs root to make one).
  if (geteuid() == 0) {
    ASSERT_EQ(chown(running.folder.c_str(), 65534, 65534), 0);
    EXPECT_EQ(PrivateFolder::RemoveAbandoned("skhemy"), 0);
    EXPECT_TRUE(fs::exists(running.folder));
    ASSERT_EQ(chown(running.folder.c_str(), geteuid(), getegid()), 0);
  }
  EXPECT_EQ(PrivateFolder::RemoveAbandoned("skhemy"), 1) << "its program has ended now";
  EXPECT_FALSE(fs::exists(running.folder));
  EXPECT_TRUE(fs::exists(mine.Path()));
  fs::remove(link);
  fs::remove_all(elsewhere.folder);
  fs::remove(being);
}

}  // namespace
