/*
 * Sets up and tears down the studio tests and provides their small helpers. SetUp clears the
 * program's data, installs a message recorder and a modal answerer, and points the current
 * directory, TMPDIR and XDG_DATA_HOME at fresh folders. It also opens a settings file named by
 * process and counter. TearDown undoes this roughly in reverse: it closes the studio before the
 * folder and settings it was built on go, and restores each environment variable or unsets it if
 * it was absent. OpenStudio needs the folder and settings made by SetUp. The run helpers trigger
 * the studio's actions and read the global Running flag.
 */
#include "studio/StudioFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "state/ProgramState.h"
#include "window/RichTextField.h"

namespace fs = std::filesystem;

// Kind, title and labels are joined by " | ", and then every grid cell is appended in brackets,
// row by row; kind "K", title "T", label "L" and one cell "c" give "K | T | L [c]".
std::string WindowLine(const ShownWindow& w) {
  std::string line = w.Kind + " | " + w.Title;
  for (const std::string& l : w.Labels) line += " | " + l;
  for (const auto& grid : w.Grids)
    for (const auto& row : grid)
      for (const std::string& cell : row) line += " [" + cell + "]";
  return line;
}

std::vector<std::string> FinalValues() {
  std::vector<std::string> values;
  for (int k = 1; k <= NVar; ++k)
    values.push_back(ToUtf8(VarList[k].Name) + " = " + WholeNumberText(VarList[k].Value * 1000));
  return values;
}

void StudioTest::SetUp() {
  ResetAllData();
  messages = std::make_unique<MessageRecorder>();
  answerer = std::make_unique<ModalAnswerer>();
  // Only a message box that has a Yes button is answered here, by clicking Yes or No; answerYes is
  // read when the box appears, so a test may change it after SetUp.
  answerer->onShown = [this](QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d); box && box->button(QMessageBox::Yes))
      box->button(answerYes ? QMessageBox::Yes : QMessageBox::No)->click();
  };
  start = std::make_unique<TempWorkDir>();
  tmp = std::make_unique<TempWorkDir>();
  SetCurrentDir(start->Path());
  // The old value and whether it existed are kept so that TearDown can put it back, or unset the
  // variable if it was not set.
  const char* was = std::getenv("TMPDIR");
  hadTmpDir_ = was != nullptr;
  savedTmpDir_ = was ? was : "";
  setenv("TMPDIR", tmp->Path().c_str(), 1);
  // The studio's backups go to a data folder of the test's own, never the user's.
  const char* data = std::getenv("XDG_DATA_HOME");
  hadDataHome_ = data != nullptr;
  savedDataHome_ = data ? data : "";
  // The data folder is made beside the original TMPDIR (or /tmp), not inside the test's tmp
  // folder; if mkdtemp fails, dataHome stays empty, XDG_DATA_HOME is set to an empty string and
  // TearDown removes nothing.
  std::string dataTemplate =
      (savedTmpDir_.empty() ? std::string("/tmp") : savedTmpDir_) + "/skhemy-data-XXXXXX";
  dataHome = mkdtemp(dataTemplate.data()) ? dataTemplate : std::string();
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  // The settings live beside the test's folders, not in them.
  static int count = 0;
  const std::string iniPath = (savedTmpDir_.empty() ? std::string("/tmp") : savedTmpDir_) +
                              "/skhemy-test-settings-" + std::to_string(::getpid()) + "-" +
                              std::to_string(++count) + ".ini";
  settings = std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat);
  folder = std::make_unique<PrivateFolder>();
}

void StudioTest::TearDown() {
  // The studio holds the folder and settings, so it is closed and destroyed before they are reset.
  CloseStudio();
  folder.reset();
  if (settings) {
    const std::string f = settings->fileName().toStdString();
    // The QSettings object is destroyed before its file is removed, so nothing is written back
    // after the removal.
    settings.reset();
    std::error_code ec;
    fs::remove(f, ec);
  }
  if (hadTmpDir_)
    setenv("TMPDIR", savedTmpDir_.c_str(), 1);
  else
    unsetenv("TMPDIR");
  if (hadDataHome_)
    setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (!dataHome.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataHome, ec);
  }
  tmp.reset();
  start.reset();
  answerer.reset();
  messages.reset();
}

RecordingStudio& StudioTest::OpenStudio(const std::string& startFile, QSize screen) {
  std::string why;
  EXPECT_TRUE(folder->Create("skhemy", why)) << why;
  studio = std::make_unique<RecordingStudio>(*folder, *settings, screen);
  if (!startFile.empty()) studio->SetStartFile(QString::fromStdString(startFile));
  studio->show();
  // At most 100 passes of the event loop are made while waiting for activation and display; only
  // activation is then checked.
  for (int i = 0; i < 100 && !(studio->Activated() && studio->OnScreen()); ++i)
    QCoreApplication::processEvents();
  EXPECT_TRUE(studio->Activated());
  return *studio;
}

void StudioTest::CloseStudio() {
  if (studio && !studio->Closed()) studio->close();
  studio.reset();
}

void StudioTest::RunStepping() {
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  // NextBlBtn is pressed at most 400 times, stopping as soon as Running turns false.
  for (int n = 0; Running && n < 400; ++n) studio->Action(Ctl::NextBlBtn)->trigger();
  EXPECT_FALSE(Running) << "the run did not end";
}

void StudioTest::RunToEnd() {
  studio->Action(Ctl::StartOpt)->trigger();
  studio->Action(Ctl::RunBtn)->trigger();
  studio->Action(Ctl::ToEndBtn)->trigger();
  EXPECT_FALSE(Running) << "the run did not end";
}

std::string StudioTest::Problem() const {
  return ToUtf8(FieldPlainText(studio->MainClient()->ProblREdit()));
}

std::vector<std::string> StudioTest::FilesUnder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code form stops at the first error without throwing, so a missing path yields an
  // empty list.
  for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(fs::relative(it->path(), path).string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string StudioTest::WriteStartFile(const std::string& name, const std::string& bytes) const {
  const std::string path = start->Path() + "/" + name;
  WriteFileBytes(path, bytes);
  return path;
}
