// The files the programs make for the user: refused before any work when they would replace an
// input, go through a link or into anything but a regular file, or meet another output; written
// whole or not at all, the old file left as it was on a full disk.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/OutputFiles.h"
#include "platform/SafeFiles.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Collects the plain names in a folder without descending into it, sorted so that a test can
// compare the whole set with one vector whatever order the iterator yields; "." and ".." never
// appear, because directory_iterator skips them.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFiles, RefusedBeforeAnyWork) {
  TempWorkDir dir;
  WriteFileBytes("input.skh", "task");
  WriteFileBytes("other.txt", "other");
  fs::create_symlink(fs::absolute("other.txt"), "link.html");
  fs::create_symlink("nowhere.txt", "dangling.html");
  fs::create_hard_link("input.skh", "second-name.skh");
  // A FIFO opened for writing can block until a reader comes, so it has to be refused by its type
  // before any open.
  ASSERT_EQ(mkfifo("pipe.csv", 0600), 0);
  fs::create_directory("folder");
  // The missing input has no file to compare with; having it in the list must not turn any of the
  // paths below into a fault.
  const std::vector<std::string> inputs = {"input.skh", "missing-input.txt"};
  const struct {
    const char* path;
    OutputFault fault;
  } cases[] = {
      {"", OutputFault::EmptyPath},
      {"link.html", OutputFault::Link},
      {"dangling.html", OutputFault::Link},
      {"pipe.csv", OutputFault::NotRegular},
      {"folder", OutputFault::NotRegular},
      {"folder/", OutputFault::NotRegular},
      {"folder/..", OutputFault::NotRegular},
      {"/dev/full", OutputFault::NotRegular},
      {"/dev/null", OutputFault::NotRegular},
      {"input.skh", OutputFault::SameAsInput},
      {"./folder/../input.skh", OutputFault::SameAsInput},
      {"second-name.skh", OutputFault::SameAsInput},  // another name of the same file
      {"missing/report.html", OutputFault::NoFolder},
      {"other.txt/report.html", OutputFault::NoFolder},
      {"other.txt", OutputFault::None},
      {"new.html", OutputFault::None},
      {"folder/new.html", OutputFault::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckOutputPath(c.path, inputs).Fault, c.fault) << c.path;
    // WriteOutputFile gets no input list, so SameAsInput cannot be expected from it. The None
    // cases are skipped so that no file is made, and every other refusal must come from the writer
    // as well as from the check.
    if (c.fault != OutputFault::None && c.fault != OutputFault::SameAsInput) {
      EXPECT_EQ(WriteOutputFile(c.path, "written").Fault, c.fault) << c.path;
    }
  }
  // Nothing on disk changed: the link's target keeps its text, the dangling link made no file, and
  // checking made no new.html.
  EXPECT_EQ(ReadFileBytes("other.txt"), "other") << "nothing was written through the link";
  EXPECT_EQ(ReadFileBytes("input.skh"), "task");
  EXPECT_FALSE(fs::exists("nowhere.txt"));
  EXPECT_FALSE(fs::exists("new.html")) << "checking makes no file";
  // Exactly the seven names made above, so no refused write left a temporary file behind.
  EXPECT_EQ(NamesIn("."), (std::vector<std::string>{"dangling.html", "folder", "input.skh",
                                                     "link.html", "other.txt", "pipe.csv",
                                                     "second-name.skh"}));
}

TEST(OutputFiles, TwoOutputsNeverShareAFile) {
  TempWorkDir dir;
  fs::create_directory("sub");
  WriteFileBytes("old.csv", "old");
  fs::create_hard_link("old.csv", "sub/again.csv");
  OutputProblem p;
  // CheckOutputPaths returns the index of the first refused path, or -1 with p left empty. Paths
  // are compared as files: "./sub/../a.html" and a second hard link of old.csv each count as Twice
  // at index 1.
  EXPECT_EQ(CheckOutputPaths({"a.html", "b.csv"}, {}, p), -1);
  EXPECT_FALSE(p);
  EXPECT_EQ(CheckOutputPaths({"a.html", "./sub/../a.html"}, {}, p), 1);
  EXPECT_EQ(p.Fault, OutputFault::Twice);
  EXPECT_EQ(CheckOutputPaths({"old.csv", "sub/again.csv"}, {}, p), 1);
  EXPECT_EQ(p.Fault, OutputFault::Twice);
  // "sub/" at index 1 is refused as NotRegular before the repeated a.html at index 2 can be
  // reported as Twice.
  EXPECT_EQ(CheckOutputPaths({"a.html", "sub/", "a.html"}, {}, p), 1) << "the first refused";
  EXPECT_EQ(p.Fault, OutputFault::NotRegular);
}

TEST(OutputFiles, WrittenWholeWithTheOldFilesPermissions) {
  TempWorkDir dir;
  // A fixed mask of 022 makes the expected mode of a new file 0644; the old mask is put back at
  // the end.
  const mode_t mask = umask(022);
  EXPECT_FALSE(WriteOutputFile("new.txt", "fresh"));
  EXPECT_EQ(ReadFileBytes("new.txt"), "fresh");
  struct stat st {};
  ASSERT_EQ(stat("new.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  // The old text is longer than the new one, so a rewrite in place that did not truncate would
  // leave a tail. The hard link shows the name gets a new file: other-name.txt keeps the old
  // bytes, while kept.txt still ends with the old mode 0640.
  WriteFileBytes("kept.txt", "old text, longer than the new one");
  ASSERT_EQ(chmod("kept.txt", 0640), 0);
  fs::create_hard_link("kept.txt", "other-name.txt");
  EXPECT_FALSE(WriteOutputFile("kept.txt", "new"));
  EXPECT_EQ(ReadFileBytes("kept.txt"), "new");
  ASSERT_EQ(stat("kept.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFileBytes("other-name.txt"), "old text, longer than the new one")
      << "the file's other name keeps the old text: the new file took the name's place";
  EXPECT_EQ(NamesIn("."), (std::vector<std::string>{"kept.txt", "new.txt", "other-name.txt"}));
  umask(mask);
}

// On a full disk the new file cannot be written whole: the old one stays as it was and the
// new one's beginnings go. A file system of 64 KiB of its own (as root; skipped otherwise).
TEST(OutputFiles, AFullDiskLeavesTheOldFileWhole) {
  TempWorkDir dir;
  fs::create_directory("small");
  // Mounting needs root. 16 KiB fits in the 64 KiB file system but 128 KiB cannot, so the write
  // stops partway with ENOSPC.
  if (mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (not root?): " << strerror(errno);
  const std::string old(16 * 1024, 'o');
  WriteFileBytes("small/report.html", old);
  const OutputProblem p = WriteOutputFile("small/report.html", std::string(128 * 1024, 'n'));
  EXPECT_EQ(p.Fault, OutputFault::WriteFailed);
  EXPECT_EQ(p.Err, ENOSPC);
  // Read before umount, because afterwards "small" shows the empty folder underneath the mount.
  const bool whole = ReadFileBytes("small/report.html") == old;
  const std::vector<std::string> names = NamesIn("small");
  umount("small");
  EXPECT_TRUE(whole) << "the old file is whole";
  EXPECT_EQ(names, std::vector<std::string>{"report.html"}) << "nothing of the new one is left";
  EXPECT_EQ(OutputProblemText(p, "small/report.html"),
            "small/report.html: cannot be written: No space left on device");
  EXPECT_EQ(OutputReasonRu(p), "на диске нет места");
}

// OutputProblemText joins the path, an English reason and, where Err is set, the system's message.
// OutputReasonRu gives the Russian reason, with the Russian error text after a colon.
// SystemReasonRu falls back to a numbered text for codes it does not know, as 12345 shows.
TEST(OutputFiles, Texts) {
  EXPECT_EQ(OutputProblemText({OutputFault::Link, 0}, "r.html"),
            "r.html: a symbolic link; nothing is written through a link");
  EXPECT_EQ(OutputProblemText({OutputFault::EmptyPath, 0}, ""), "an empty file name");
  EXPECT_EQ(OutputProblemText({OutputFault::Unwritable, EACCES}, "r.csv"),
            "r.csv: no file can be made in its folder: Permission denied");
  EXPECT_EQ(OutputReasonRu({OutputFault::SameAsInput, 0}),
            "это один из читаемых файлов, он не заменяется");
  EXPECT_EQ(OutputReasonRu({OutputFault::Unwritable, EROFS}),
            "в его папке нельзя создать файл: диск доступен только для чтения");
  EXPECT_EQ(SystemReasonRu(EACCES), "нет прав доступа");
  EXPECT_EQ(SystemReasonRu(12345), "системная ошибка 12345");
}

// A file handed in is opened once, never through a link; what is put at its name afterwards
// changes nothing of what is read.
TEST(HandedInFiles, OpenedOnceNeverThroughALink) {
  TempWorkDir dir;
  WriteFileBytes("work.txt", "the learner's work");
  WriteFileBytes("secret.txt", "not the learner's");
  fs::create_symlink(fs::absolute("secret.txt"), "link.txt");
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
  FileFault fault = FileFault::None;
  // Each refusal returns -1 and sets the fault. AT_FDCWD opens against the current folder, and a
  // descriptor of "." does the same below.
  EXPECT_EQ(OpenHandedInFile(AT_FDCWD, "link.txt", &fault), -1);
  EXPECT_EQ(fault, FileFault::Link);
  EXPECT_EQ(OpenHandedInFile(AT_FDCWD, "pipe.txt", &fault), -1) << "and no wait for a writer";
  EXPECT_EQ(fault, FileFault::NotRegular);
  EXPECT_EQ(OpenHandedInFile(AT_FDCWD, "missing.txt", &fault), -1);
  EXPECT_EQ(fault, FileFault::Missing);
  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  const int fd = OpenHandedInFile(folder, "work.txt", &fault);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fault, FileFault::None);
  // The file swapped for a link once opened: the descriptor still reads the file.
  fs::remove("work.txt");
  fs::create_symlink(fs::absolute("secret.txt"), "work.txt");
  std::string bytes;
  EXPECT_TRUE(ReadWholeDescriptor(fd, bytes, &fault));
  EXPECT_EQ(bytes, "the learner's work");
  EXPECT_TRUE(ReadWholeDescriptor(fd, bytes, &fault)) << "read again from its start";
  EXPECT_EQ(bytes, "the learner's work");
  close(fd);
  // Opening by name again meets the link that now holds the name, and is refused.
  EXPECT_EQ(OpenHandedInFile(folder, "work.txt", &fault), -1);
  EXPECT_EQ(fault, FileFault::Link);
  close(folder);
}

}  // namespace
