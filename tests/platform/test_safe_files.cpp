// Files opened without surprises: writing never through a link or into anything but a plain
// file, reading only regular files of bounded size and bounded lines, real folders, folder
// locks, user texts in either encoding, and the folder that goes with a program ended by a
// signal.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/SafeFiles.h"
#include "platform/Signals.h"
#include "platform/UserText.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so CR LF pairs and any other bytes come back exactly as they lie on disk,
// which lets the tests compare whole contents.
std::string Slurp(const std::string& path) {
  std::string bytes;
  std::ifstream f(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(f), {});
  return bytes;
}

// The temporary stream truncates any existing file, writes the bytes and closes at the end of the
// statement, so a later Slurp or open sees them.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---- writing ---------------------------------------------------------------------------------

struct WriteCase {
  // Shown as the test's name, both by PrintTo and by the name generator of the instantiation
  // below.
  const char* name;
  // Makes whatever should stand at `at`, sometimes leading to `victim`, sometimes unrelated to it.
  void (*plant)(const std::string& at, const std::string& victim);
  // The fault OpenFileForWriting must report for this case.
  FileFault fault;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteRefused : public ::testing::TestWithParam<WriteCase> {};

// Whatever stands at the name, the file it leads to keeps its bytes and nothing is written.
TEST_P(WriteRefused, NothingIsWrittenThroughIt) {
  const WriteCase& c = GetParam();
  TempWorkDir dir;
  const std::string victim = JoinPath(dir.Path(), "victim.txt");
  Put(victim, "precious");
  // The refused name lies in the same folder as the victim, so a link to it is short and a hard
  // link is possible.
  const std::string at = JoinPath(dir.Path(), "$$HelpSch.txt");
  c.plant(at, victim);

  // Starts at None so the check below proves the call itself set the expected fault.
  FileFault fault = FileFault::None;
  std::FILE* f = OpenFileForWriting(at, &fault);
  // Each of the three writing routes is tried in turn, and every one must refuse the same name.
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
  EXPECT_EQ(fault, c.fault);
  TextFile t;
  EXPECT_FALSE(t.OpenWrite(at));
  EXPECT_FALSE(WriteBinaryFile(at, "overwritten"));
  // The victim's bytes are the real test: a hard link shares the victim's data, so any write
  // through `at` would show up here.
  EXPECT_EQ(Slurp(victim), "precious");
}

INSTANTIATE_TEST_SUITE_P(
    SafeFiles, WriteRefused,
    ::testing::Values(
        WriteCase{"SymbolicLink",
                  [](const std::string& at, const std::string& v) { fs::create_symlink(v, at); },
                  FileFault::Link},
        WriteCase{"DanglingLink",
                  [](const std::string& at, const std::string& v) {
                    // The target does not exist, so writing through this link would create
                    // victim.txt.new rather than change anything.
                    fs::create_symlink(v + ".new", at);
                  },
                  FileFault::Link},
        WriteCase{"HardLink",
                  [](const std::string& at, const std::string& v) { fs::create_hard_link(v, at); },
                  FileFault::Link},
        WriteCase{"Folder",
                  [](const std::string& at, const std::string&) { fs::create_directory(at); },
                  FileFault::NotRegular},
        WriteCase{"PipeWithoutReader",
                  [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0600); },
                  FileFault::NotRegular}),
    [](const auto& info) { return std::string(info.param.name); });

// The link's target is relative, so it resolves in the link's own folder; a write through it would
// create made-by-link.txt there.
TEST(SafeFiles, DanglingLinkMakesNoFile) {
  TempWorkDir dir;
  fs::create_symlink("made-by-link.txt", "$$HelpEx14.txt");
  EXPECT_FALSE(WriteBinaryFile("$$HelpEx14.txt", "x"));
  EXPECT_FALSE(fs::exists("made-by-link.txt"));
}

TEST(SafeFiles, APlainFileIsReplacedAndANewOneMade) {
  TempWorkDir dir;
  // The old content is 25 bytes and the new one 3; without truncation the file would read "new"
  // followed by the old tail.
  Put("a.txt", "a much longer old content");
  ASSERT_TRUE(WriteBinaryFile("a.txt", "new"));
  EXPECT_EQ(Slurp("a.txt"), "new");
  ASSERT_TRUE(WriteBinaryFile("b.txt", "made"));
  EXPECT_EQ(Slurp("b.txt"), "made");
  // A newly made file must at least be writable by its owner.
  EXPECT_EQ(fs::status("b.txt").permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST(SafeFiles, DevicesAreNotWritten) {
  FileFault fault = FileFault::None;
  // A character device is refused before anything is opened for writing, with NotRegular rather
  // than Link or Other.
  EXPECT_EQ(OpenFileForWriting("/dev/null", &fault), nullptr);
  EXPECT_EQ(fault, FileFault::NotRegular);
}

// ---- reading ---------------------------------------------------------------------------------

TEST(SafeFiles, ReadingTakesRegularFilesOnlyAndNeverWaits) {
  TempWorkDir dir;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);  // nobody writes into it: opening must not wait
  Put("real.txt", "ok\r\n");
  fs::create_symlink("real.txt", "link.txt");
  ASSERT_TRUE(fs::create_directory("folder"));
  struct Case {
    const char* path;
    FileFault fault;
  } cases[] = {{"pipe", FileFault::NotRegular},   {"/dev/zero", FileFault::NotRegular},
               {"folder", FileFault::NotRegular}, {"missing.txt", FileFault::Missing},
               {"real.txt", FileFault::None},     {"link.txt", FileFault::None}};
  for (const auto& c : cases) {
    // Starts at Other so that even the successful cases prove the call resets the fault to None.
    FileFault fault = FileFault::Other;
    std::FILE* f = OpenFileForReading(c.path, &fault);
    // A stream is returned exactly when no fault is expected; a link to a regular file is accepted
    // for reading, unlike for writing.
    EXPECT_EQ(f != nullptr, c.fault == FileFault::None) << c.path;
    EXPECT_EQ(fault, c.fault) << c.path;
    if (f) std::fclose(f);
    TextFile t;
    // TextFile::OpenRead must agree with OpenFileForReading on every path.
    EXPECT_EQ(t.OpenRead(c.path), c.fault == FileFault::None) << c.path;
  }
}

TEST(SafeFiles, FilesBeyondTheBoundAreNotRead) {
  TempWorkDir dir;
  // Sparse files: the size is what counts.
  std::ofstream("at.txt").close();
  // resize_file extends the file without writing data, so the size reaches the bound at once; the
  // content reads back as zero bytes.
  fs::resize_file("at.txt", kMaxTextFileBytes);
  std::ofstream("over.txt").close();
  // One byte past the bound is enough for refusal with TooLarge.
  fs::resize_file("over.txt", kMaxTextFileBytes + 1);
  std::string bytes;
  FileFault fault = FileFault::None;
  EXPECT_TRUE(ReadWholeFile("at.txt", bytes, &fault));
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kMaxTextFileBytes));
  EXPECT_FALSE(ReadWholeFile("over.txt", bytes, &fault));
  EXPECT_EQ(fault, FileFault::TooLarge);
  // The buffer still held the bound's worth of bytes from the first read; a refused read leaves it
  // empty.
  EXPECT_TRUE(bytes.empty());
  TextFile t;
  EXPECT_FALSE(t.OpenRead("over.txt"));
}

// A line of the bound is read; one character more ends the reading with a message.
TEST(SafeFiles, TextLinesAreBounded) {
  TempWorkDir dir;
  // Exactly kMaxLineBytes long, the largest line accepted; long.txt holds the same line plus one
  // 'y'.
  const std::string longest(kMaxLineBytes, 'x');
  Put("fits.txt", "first\r\n" + longest + "\r\nlast\r\n");
  Put("long.txt", "first\r\n" + longest + "y\r\nlast\r\n");
  // Catches the messages that TextFile would otherwise show, so the test can check there are none,
  // or exactly one.
  MessageRecorder messages;
  TextFile f;
  std::string line;
  ASSERT_TRUE(f.OpenRead("fits.txt"));
  ASSERT_TRUE(f.ReadLine(line));
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, longest);
  ASSERT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, "last");
  EXPECT_TRUE(messages.Messages().empty());

  // The same TextFile object is opened again, now on the file with the overlong line.
  ASSERT_TRUE(f.OpenRead("long.txt"));
  ASSERT_TRUE(f.ReadLine(line));
  // The second line is too long: the read fails, leaves the line empty and marks the file as
  // overrun and ended, so "last" is never returned.
  EXPECT_FALSE(f.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(f.Overrun());
  EXPECT_TRUE(f.Eof()) << "the file reads as ended";
  EXPECT_FALSE(f.ReadLine(line));
  EXPECT_EQ(messages.Only(),
            "Строка длиннее 65536 символов в файле\rlong.txt !\r\rЧтение файла прервано.");
}

// A file that grows after it was opened (as files of /proc say they are empty and then go on) is
// read no further than the bound either.
TEST(SafeFiles, AFileThatGrowsWhileReadIsStillBounded) {
  TempWorkDir dir;
  std::string lines;
  // Each line takes 2 bytes, so kMaxTextFileBytes / 2 lines fill the file exactly to the bound.
  for (long long i = 0; i < kMaxTextFileBytes / 2; ++i) lines += "x\n";
  Put("growing.txt", lines);
  MessageRecorder messages;
  TextFile f;
  ASSERT_TRUE(f.OpenRead("growing.txt"));
  // Appended after opening, these five bytes take the file past the bound, and only the size seen
  // while reading can catch them.
  std::ofstream("growing.txt", std::ios::app) << "more\n";
  std::string line;
  long long read = 0;
  while (f.ReadLine(line)) ++read;
  // All the original lines are read and the appended one is not.
  EXPECT_EQ(read, kMaxTextFileBytes / 2);
  EXPECT_TRUE(f.Overrun());
  EXPECT_EQ(messages.Only(),
            "Больше 4 Мбайт в файле\rgrowing.txt !\r\rЧтение файла прервано.");
}

// ---- paths and folders -----------------------------------------------------------------------

TEST(SafeFiles, KindOfPathDoesNotFollowLinks) {
  TempWorkDir dir;
  Put("file", "x");
  ASSERT_TRUE(fs::create_directory("folder"));
  fs::create_directory_symlink("folder", "folder-link");
  fs::create_symlink("file", "file-link");
  fs::create_hard_link("file", "file-second-name");
  // A pipe is neither file, folder nor link, so it must come out as Other.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // "file" has a second name: it counts as a link until that name goes.
  struct Case {
    const char* path;
    PathKind kind;
  } cases[] = {{"missing", PathKind::Missing}, {"folder", PathKind::Folder},
               {"folder-link", PathKind::Link}, {"file", PathKind::Link},
               {"file-link", PathKind::Link},   {"pipe", PathKind::Other}};
  for (const auto& c : cases) {
    EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
    EXPECT_EQ(IsRealFolder(c.path), c.kind == PathKind::Folder) << c.path;
  }
  // A trailing separator would follow the link.
  EXPECT_TRUE(IsRealFolder("folder/"));
  // With the trailing separator, following the link would find a folder, yet the answer must stay
  // false.
  EXPECT_FALSE(IsRealFolder("folder-link/"));
  fs::remove("file-second-name");
  // With its second name removed the link count is back to one, and the plain file counts as File.
  EXPECT_EQ(KindOfPath("file"), PathKind::File);
}

TEST(SafeFiles, WritableFoldersAreFoundByTryingAndLeaveNothing) {
  TempWorkDir dir;
  EXPECT_TRUE(FolderIsWritable(dir.Path()));
  // The probe that finds the folder writable must leave no file behind.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  int why = 0;
  // why receives a nonzero code whenever the answer is false.
  EXPECT_FALSE(FolderIsWritable("/proc", &why));  // not even for root
  EXPECT_NE(why, 0);
  EXPECT_FALSE(FolderIsWritable(JoinPath(dir.Path(), "missing")));
  // Root ignores permission bits, so the read-only folder is tried only by other users.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_FALSE(FolderIsWritable(dir.Path()));
    ::chmod(dir.Path().c_str(), 0755);
  }
}

TEST(SafeFiles, AFolderLockIsHeldOnceUntilReleased) {
  TempWorkDir dir;
  FolderLock first, second;
  // The second FolderLock is a separate object in the same process, and it still finds the folder
  // Busy.
  EXPECT_EQ(first.Lock(dir.Path()), FolderLock::Result::Locked);
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(second.Lock(dir.Path()), FolderLock::Result::Busy);
  EXPECT_FALSE(second.Held());
  // After Unlock the folder can be taken by the other object at once.
  first.Unlock();
  EXPECT_EQ(second.Lock(dir.Path()), FolderLock::Result::Locked);
  // A folder that does not exist gives Failed, not Busy.
  EXPECT_EQ(first.Lock(JoinPath(dir.Path(), "missing")), FolderLock::Result::Failed);
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "the lock makes no file";
}

// ---- user texts --------------------------------------------------------------------------------

TEST(UserTexts, EncodingLinesAndFaults) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    bool utf8;
    // Expected lines are written in UTF-8; each read line passes through ToUtf8 before comparison,
    // whatever encoding it came in.
    std::vector<std::string> lines;  // UTF-8 for reading
    TextFault fault;
    // One-based number of the line holding the fault, and 0 when there is none.
    int line;
  } cases[] = {
      {"Windows1251", W("Цел  x;\r\nВещ  y\r\n"), true, false, {"Цел  x;", "Вещ  y"},
       TextFault::None, 0},
      {"Utf8", "Цел  x;\nВещ  y", true, true, {"Цел  x;", "Вещ  y"}, TextFault::None, 0},
      {"Utf8WithMark", "\xEF\xBB\xBFx\r\ny\r\n", true, true, {"x", "y"}, TextFault::None, 0},
      {"Ascii", "a\rb\n\nc", true, false, {"a", "b", "", "c"}, TextFault::None, 0},
      {"Utf8BeyondWindows1251", "Цел\nx := 1 日\n", false, true, {}, TextFault::NotCp1251, 2},
      {"Nul", std::string("ab\r\nc\0d", 7), false, false, {}, TextFault::Binary, 2},
      {"Escape", "\x1b[0m", false, false, {}, TextFault::Binary, 1},
      {"TabsAndEndMark", "a\tb\x1A", true, false, {"a\tb\x1A"}, TextFault::None, 0},
      {"LongLine", "a\n" + std::string(kMaxLineBytes + 1, 'x'), false, false, {},
       TextFault::LongLine, 2},
  };
  for (const auto& c : cases) {
    UserText t;
    // A lone CR also ends a line, so "a\rb\n\nc" gives four lines, one of them empty; tab and \x1A
    // are accepted, while NUL and ESC make the text Binary.
    EXPECT_EQ(SplitUserText(c.bytes, t), c.ok) << c.name;
    EXPECT_EQ(t.Fault, c.fault) << c.name;
    EXPECT_EQ(t.Line, c.line) << c.name;
    EXPECT_EQ(t.Utf8, c.utf8) << c.name;
    // Lines are compared only for accepted texts.
    if (!c.ok) continue;
    std::vector<std::string> got;
    for (const auto& l : t.Lines) got.push_back(ToUtf8(l));
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

TEST(UserTexts, TheFilterLeavesOutAndStops) {
  UserText t;
  // Empty lines are skipped and "!" is taken and ends the split, so "never" is not among the
  // lines.
  ASSERT_TRUE(SplitUserText("a\n\nb\n!\nnever\n", t, [](const std::string& l) {
    if (l.empty()) return LineTake::Skip;
    return l == "!" ? LineTake::TakeAndStop : LineTake::Take;
  }));
  EXPECT_EQ(t.Lines, (std::vector<std::string>{"a", "b", "!"}));
}

TEST(UserTexts, FilesAreReadThroughTheSafeReader) {
  UserText t;
  // /dev/zero has no end and is not regular; the fault is reported as a File fault, with the
  // reader's own fault kept in t.File.
  EXPECT_FALSE(ReadUserText("/dev/zero", t));
  EXPECT_EQ(t.Fault, TextFault::File);
  EXPECT_EQ(t.File, FileFault::NotRegular);
}

// ---- a folder that goes with the program ----------------------------------------------------

TEST(EndingSignals, RemoveTreeTakesEverythingAndFollowsNoLink) {
  TempWorkDir outside;
  // keep.txt is put under a relative name before the second TempWorkDir exists, and read back
  // below under outside's path.
  Put("keep.txt", "precious");
  TempWorkDir dir;
  const fs::path root = fs::path(dir.Path()) / "work";
  fs::create_directories(root / "Arrays" / "deeper");
  Put((root / "$$HelpSch.txt").string(), "x");
  Put((root / "Arrays" / "B16.arr").string(), "x");
  Put((root / "Arrays" / "deeper" / "more").string(), "x");
  // Both links point out of the tree; removing the tree must remove the links themselves and leave
  // their targets.
  fs::create_directory_symlink(outside.Path(), root / "Arrays" / "link-out");
  fs::create_symlink(JoinPath(outside.Path(), "keep.txt"), root / "file-link");
  // 300 empty files give the root folder many entries to remove in one go.
  for (int i = 0; i < 300; ++i) Put((root / ("n" + std::to_string(i))).string(), "");
  EXPECT_TRUE(RemoveTreeSignalSafe(root.c_str()));
  EXPECT_FALSE(fs::exists(root));
  EXPECT_EQ(Slurp(JoinPath(outside.Path(), "keep.txt")), "precious");
  // A second call finds no tree and returns false.
  EXPECT_FALSE(RemoveTreeSignalSafe(root.c_str()));
}

// A child that installs the handler, names its folder and gets an ending signal: the folder goes
// and the child ends by that same signal, as it would have without the handler.
TEST(EndingSignals, TheFolderGoesAndTheSignalStillEndsTheProgram) {
  EXPECT_EQ(EndingSignals(), (std::vector<int>{SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,
                                               SIGALRM, SIGPIPE}));
  // Each signal is tried in a child of its own, so the signal ends the child and not the test.
  for (int sig : EndingSignals()) {
    TempWorkDir dir;
    const std::string folder = JoinPath(dir.Path(), "skhemy-run-test");
    ASSERT_TRUE(CreateDir(folder));
    Put(JoinPath(folder, "$$HelpSch.txt"), "x");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Only the child installs the handler and names the folder.
    if (child == 0) {
      RemoveFolderOnEndingSignals();
      SetFolderToRemoveOnSignal(folder);
      ::raise(sig);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Ending by the same signal, and not by the _exit(0) that follows, shows the handler passed
    // the signal on after removing the folder.
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(fs::exists(folder)) << "signal " << sig;
  }
}

// Started with SIGHUP ignored (nohup), the program keeps it ignored; started as a script's
// background job, with SIGINT ignored, it is still ended by a SIGINT sent to it.
TEST(EndingSignals, OnlyAHangUpIgnoredFromTheStartStaysIgnored) {
  TempWorkDir dir;
  const std::string folder = JoinPath(dir.Path(), "work");
  ASSERT_TRUE(CreateDir(folder));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Ignoring both signals before installation is what nohup and a script's background job leave
  // behind.
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    RemoveFolderOnEndingSignals();
    SetFolderToRemoveOnSignal(folder);
    ::raise(SIGHUP);
    // Exit code 9 reports that the hang-up removed the folder, stopped being ignored, or that
    // SIGINT was still ignored; the assertion below prints it.
    if (!DirExists(folder) || !SignalIgnored(SIGHUP) || SignalIgnored(SIGINT)) ::_exit(9);
    ::raise(SIGINT);
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only death by SIGINT shows that the earlier SIGHUP was ignored while SIGINT was handled.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
