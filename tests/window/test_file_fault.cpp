// The reason a file was not written, as a learner reads it under "Файл … не записан": Russian,
// naming what stood in the way, never the English text of the file device.
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "window/FileFault.h"

namespace {

namespace fs = std::filesystem;

struct FaultCase {
  const char* name;
  const char* file;  // under the folder of the test, after `prepare`
  void (*prepare)(const fs::path& dir);
  const char* reason;       // "%1": the folder the file would go into
  bool permissions = false;  // stopped by a permission, which does not stop root
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

void Nothing(const fs::path&) {}
void FileInPlaceOfFolder(const fs::path& dir) { std::ofstream(dir / "notes.txt") << "x"; }
void Folder(const fs::path& dir) { fs::create_directory(dir / "plans.csv"); }
void ReadOnlyFolder(const fs::path& dir) {
  fs::create_directory(dir / "shut");
  chmod((dir / "shut").c_str(), 0555);
}
void ReadOnlyFile(const fs::path& dir) {
  std::ofstream(dir / "old.csv") << "x";
  chmod((dir / "old.csv").c_str(), 0444);
}

const FaultCase kCases[] = {
    {"MissingFolder", "no folder/t.csv", Nothing, "папки «%1» нет"},
    {"FileWhereTheFolderShouldBe", "notes.txt/t.csv", FileInPlaceOfFolder, "«%1» — не папка"},
    {"FolderWhereTheFileShouldBe", "plans.csv", Folder, "на этом месте папка, а не файл"},
    {"FolderNotWritable", "shut/t.csv", ReadOnlyFolder, "в папку «%1» нельзя записывать", true},
    {"FileProtected", "old.csv", ReadOnlyFile, "файл защищён от записи", true},
};

class WriteFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WriteFaultTest, SaysWhatStoodInTheWayInRussian) {
  const FaultCase& c = GetParam();
  if (c.permissions && geteuid() == 0) GTEST_SKIP() << "root writes whatever the permissions";
  TempWorkDir dir;
  const fs::path root = dir.Path();
  c.prepare(root);
  const QString path = QString::fromStdString((root / c.file).string());
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) && file.write("1") == 1 && file.commit();
  const QString folder = QString::fromStdString((root / c.file).parent_path().string());
  QString reason = QString::fromUtf8(c.reason);
  if (reason.contains(QStringLiteral("%1"))) reason = reason.arg(folder);
  EXPECT_FALSE(written);
  EXPECT_EQ(WriteFault(file, path).toStdString(), reason.toStdString());
  chmod((root / "shut").c_str(), 0755);  // the folder of the test can be removed
}

INSTANTIATE_TEST_SUITE_P(FileFault, WriteFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
