// Shared by the studio's tests: a studio window on the offscreen platform with its own private
// folder and settings file, recording what the engine writes into the trace column, the
// guidance texts and the steps; every modal window answered as a learner would (OK, and "Да"
// to a question unless the test says otherwise).
#pragma once

#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "platform/PrivateFolder.h"
#include "studio/StudioForm.h"
#include "window/RichTextField.h"
#include "window/WindowFixture.h"

// What a learner sees of a run: the blocks executed, the trace writes and the guidance texts.
struct SeenRun {
  std::vector<std::string> Steps;   // "row,col"
  std::vector<std::string> Traces;  // "row y colour[ u]: text"
  std::vector<std::string> Guides;  // every non-empty content of the guidance field
  std::vector<std::string> Windows; // each modal window: kind, title, labels and grid cells
  bool operator==(const SeenRun&) const = default;
};

// A main window (the demonstration's or the studio's) that records what a learner sees.
template <class Window>
class Recording : public Window {
public:
  using Window::Window;
  SeenRun seen;
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override {
    seen.Traces.push_back(std::to_string(row) + " " + std::to_string(yOffset) + " " +
                          std::to_string(colour) + (underline ? " u" : "") + ": " +
                          ToUtf8(text));
    Window::TraceWrite(row, yOffset, colour, underline, text);
  }
  void ShowGuidance(const RichText& field) override {
    Window::ShowGuidance(field);
    const std::string text = ToUtf8(FieldPlainText(this->Client()->HelpREdit()));
    if (!text.empty()) seen.Guides.push_back(text);
  }
  void StepStarted(int row, int col) override {
    seen.Steps.push_back(std::to_string(row) + "," + std::to_string(col));
    Window::StepStarted(row, col);
  }
};

// The studio with its file windows answered by the test: each call records what was offered
// and the window's title, and returns `answer`. The learner's name, when asked, is `learner`
// (empty: none, as a teacher answers); `learnerAsked` counts the questions.
class RecordingStudio : public Recording<TStudioForm> {
public:
  using Recording<TStudioForm>::Recording;
  QString answer;
  std::vector<std::string> offered;
  std::vector<std::string> titles;
  QString learner;
  int learnerAsked = 0;

protected:
  bool AskLearner(QString& name) override {
    ++learnerAsked;
    name = learner;
    return true;
  }
  QString AskOpenPath(const QString& title, const QString& folder, const QString&) override {
    titles.push_back(title.toStdString());
    offered.push_back(folder.toStdString());
    return answer;
  }
  QString AskSavePath(const QString& title, const QString& suggested, const QString&) override {
    titles.push_back(title.toStdString());
    offered.push_back(suggested.toStdString());
    return answer;
  }
};

// The topic's part of the studio's caption, as a demonstration of the topic shows it alone: the
// caption before the file and the learner ("  —  ").
inline std::string TopicCaption(const std::string& caption) {
  return caption.substr(0, caption.find("  —  "));
}

// A modal window as one line: kind, title, labels, grid cells.
std::string WindowLine(const ShownWindow& w);

// "name = value" of every variable in memory, the value in thousandths.
std::vector<std::string> FinalValues();

class StudioTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApp(); }
  void SetUp() override;
  void TearDown() override;

  // The studio on a screen of the given size, shown and activated; startFile opened at start.
  RecordingStudio& OpenStudio(const std::string& startFile = std::string(),
                              QSize screen = QSize(1024, 768));
  // Closes the studio window (its private folder goes with it).
  void CloseStudio();
  // " Начать ", then the run as a learner: "Исполнить алгоритм" and "Исполнить следующий блок"
  // until the run ends, or "Исполнить до конца".
  void RunStepping();
  void RunToEnd();
  // The text of the problem field, UTF-8.
  std::string Problem() const;
  // The files and folders under `path`, relative, sorted.
  static std::vector<std::string> FilesUnder(const std::string& path);
  // A file of the start folder, with bytes.
  std::string WriteStartFile(const std::string& name, const std::string& bytes) const;

  std::unique_ptr<TempWorkDir> start;  // the folder the studio is started in
  std::unique_ptr<TempWorkDir> tmp;    // $TMPDIR of the studio while it lives
  std::unique_ptr<MessageRecorder> messages;
  std::unique_ptr<ModalAnswerer> answerer;
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<PrivateFolder> folder;
  std::unique_ptr<RecordingStudio> studio;
  bool answerYes = true;  // the answer to a question
  std::string dataHome;  // $XDG_DATA_HOME of the studio while it lives
  std::string savedTmpDir_;
  bool hadTmpDir_ = false;
  std::string savedDataHome_;
  bool hadDataHome_ = false;
};
