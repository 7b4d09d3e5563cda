// A demonstration claims the folder it starts in before it writes a working file: the folder
// can be written, no other demonstration works there, and no working file's name is taken by a
// link or by anything but a plain file. What it refuses, it leaves as it was.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "demo/Activation.h"
#include "demo/WorkFolder.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class WorkFolderTest : public CoreTest {
protected:
  WorkFolderTest() {
    Put(fs::path(outside.Path()) / "victim.txt", "precious");
    fs::create_directory(fs::path(outside.Path()) / "tables");
    Put(fs::path(outside.Path()) / "tables" / "B16.arr", "precious table");
  }
  // Claims the folder for an example; the message in UTF-8, "" when claimed.
  std::string Claim(const ExampleData& example) {
    return U8(ClaimWorkFolder(dir.Path(), example, lock));
  }
  std::string Victim() const { return JoinPath(outside.Path(), "victim.txt"); }
  std::string Path(const std::string& name) const { return JoinPath(dir.Path(), name); }
  bool OutsideAsItWas() const {
    return Slurp(Victim()) == "precious" &&
           Slurp(fs::path(outside.Path()) / "tables" / "B16.arr") == "precious table";
  }

  TempWorkDir outside;
  TempWorkDir dir;  // made after `outside`: the current folder
  FolderLock lock;
};

// What may stand at a working file's name before the program starts, and what it says.
struct PlantCase {
  const char* name;
  const char* at;  // relative to the working folder
  enum { FileLink, FolderLink, HardLink, Folder, Pipe, PlainFile } what;
  const ExampleData& (*example)();
  const char* message;  // "%s" stands for the full path of `at`; "" when the claim succeeds
};

void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }

const char* const kLinkMessage =
    "Файл\r%s\rявляется ссылкой !\r\rПрограмма не записывает файлы по ссылкам.\rУдалите ссылку "
    "или запустите программу из другой папки.";
const char* const kStrangeMessage =
    "Файл\r%s\rне является обычным файлом !\r\rУдалите его или запустите программу из другой "
    "папки.";

class Plants : public WorkFolderTest, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(Plants, AreRefusedBeforeAnythingIsWritten) {
  const PlantCase& c = GetParam();
  const fs::path at = Path(c.at);
  fs::create_directories(at.parent_path());
  switch (c.what) {
    case PlantCase::FileLink: fs::create_symlink(Victim(), at); break;
    case PlantCase::FolderLink:
      fs::create_directory_symlink(fs::path(outside.Path()) / "tables", at);
      break;
    case PlantCase::HardLink: fs::create_hard_link(Victim(), at); break;
    case PlantCase::Folder: fs::create_directories(at); break;
    case PlantCase::Pipe: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
    case PlantCase::PlainFile: Put(at, "left from before"); break;
  }
  std::string expected = c.message;
  const size_t mark = expected.find("%s");
  if (mark != std::string::npos) expected.replace(mark, 2, at.string());
  EXPECT_EQ(Claim(c.example()), expected);
  EXPECT_EQ(lock.Held(), expected.empty());
  EXPECT_TRUE(OutsideAsItWas());
}

INSTANTIATE_TEST_SUITE_P(
    WorkFolder, Plants,
    ::testing::Values(
        PlantCase{"ExampleFileLink", "$$HelpEx14.txt", PlantCase::FileLink,
                  Example_demo_while_factorial, kLinkMessage},
        PlantCase{"SchemeFileLink", "$$HelpSch.txt", PlantCase::FileLink,
                  Example_demo_linear_fraction, kLinkMessage},
        PlantCase{"PictureFileLink", "$$BmpTFile.bmp", PlantCase::FileLink,
                  Example_demo_arrays_mean, kLinkMessage},
        PlantCase{"ExampleFileHardLink", "$$HelpEx14.txt", PlantCase::HardLink,
                  Example_demo_while_factorial, kLinkMessage},
        PlantCase{"SchemeFileFolder", "$$HelpSch.txt", PlantCase::Folder,
                  Example_demo_while_factorial, kStrangeMessage},
        PlantCase{"ExampleFilePipe", "$$HelpEx14.txt", PlantCase::Pipe,
                  Example_demo_while_factorial, kStrangeMessage},
        PlantCase{"ArraysLink", "Arrays", PlantCase::FolderLink, Example_demo_arrays_maxmin,
                  "Папка\r%s\rявляется ссылкой !\r\rПрограмма записывает таблицы только в "
                  "настоящую папку.\rУдалите ссылку или запустите программу из другой папки."},
        PlantCase{"ArraysFile", "Arrays", PlantCase::PlainFile, Example_demo_arrays_mean,
                  "Вместо папки\r%s\rнайден файл !\r\rУдалите его или запустите программу из "
                  "другой папки."},
        PlantCase{"TableFileLink", "Arrays/B16.arr", PlantCase::FileLink,
                  Example_demo_arrays_maxmin, kLinkMessage},
        // Leftovers of a program that could not clean up are replaced, as always.
        PlantCase{"PlainLeftovers", "$$HelpSch.txt", PlantCase::PlainFile,
                  Example_demo_while_factorial, ""},
        // Without tables the program never goes into "Arrays".
        PlantCase{"ArraysLinkWithoutTables", "Arrays", PlantCase::FolderLink,
                  Example_demo_linear_fraction, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkFolderTest, ASecondDemonstrationInTheFolderIsRefused) {
  ASSERT_EQ(Claim(Example_demo_arrays_maxmin()), "");
  FolderLock second;
  EXPECT_EQ(U8(ClaimWorkFolder(dir.Path(), Example_demo_arrays_mean(), second)),
            "В этой папке уже идёт демонстрация:\r" + dir.Path() +
                "\r\rДождитесь её окончания или запустите программу из другой папки.");
  EXPECT_FALSE(second.Held());
  lock.Unlock();
  EXPECT_EQ(U8(ClaimWorkFolder(dir.Path(), Example_demo_arrays_mean(), second)), "");
  EXPECT_TRUE(fs::is_empty(dir.Path())) << "claiming writes nothing";
}

TEST_F(WorkFolderTest, AFolderThatCannotBeWrittenIsNamed) {
  EXPECT_EQ(U8(ClaimWorkFolder("/proc", Example_demo_while_factorial(), lock)),
            "Невозможно записать файлы в папку\r/proc !\r\rЗапустите программу из папки, в "
            "которую разрешена запись.");
  EXPECT_FALSE(lock.Held());
}

// Links planted after the start find the writers and the clean-up on guard as well.
TEST_F(WorkFolderTest, LinksPlantedLaterAreNeitherWrittenNorEmptied) {
  ASSERT_EQ(Claim(Example_demo_arrays_maxmin()), "");
  SelectExample(Example_demo_arrays_maxmin());
  SetWorkPaths();
  ASSERT_TRUE(RemoveDir(ArraysDir));
  fs::create_directory_symlink(fs::path(outside.Path()) / "tables", Path("Arrays"));
  fs::create_symlink(Victim(), TaskFile);
  WriteExampleTable();
  WriteExampleFile(TaskFile);
  DeleteWorkFiles();
  EXPECT_TRUE(OutsideAsItWas());
  EXPECT_TRUE(fs::exists(fs::path(outside.Path()) / "tables" / "B16.arr"));
}

}  // namespace
