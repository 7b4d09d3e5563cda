// Shared by the window tests: a widget application on the offscreen platform, a record of every
// modal window shown (each answered with OK, as a learner would), and a main window that also
// records what the engine writes into the trace column.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "window/HelpForm.h"

class QToolButton;

// Creates the QApplication once (offscreen unless QT_QPA_PLATFORM says otherwise).
void EnsureWidgetApp();

// One modal window as it was shown; texts in UTF-8.
struct ShownWindow {
  std::string Kind;    // the window class: "TInputForm", "TOutVarForm", ..., "ErrorBox"
  std::string Title;
  QSize Size;          // outer size, frame and title bar included
  QSize ClientSize;
  QRect Frame;         // on the screen
  bool FocusOnOk = false;
  bool PointerOnOk = false;
  std::string Prompt, Field;  // value entry
  bool FieldEnabled = false, FieldReadOnly = false;
  std::vector<std::string> Labels;                     // labels shown, in creation order
  std::vector<std::vector<std::vector<std::string>>> Grids;  // visible grids: [grid][row][col]
};

// While it lives, every modal window is recorded and answered with OK; `onShown`, when set, is
// called first.
class ModalAnswerer {
public:
  ModalAnswerer();
  ~ModalAnswerer();
  const std::vector<ShownWindow>& Shown() const { return shown_; }
  std::vector<std::string> Kinds() const;
  void Clear() { shown_.clear(); }
  std::function<void(QDialog&)> onShown;

private:
  std::vector<ShownWindow> shown_;
};

// One write into the trace column.
struct TraceLine {
  int Row, Y;
  uint32_t Colour;
  bool Underline;
  std::string Text;  // UTF-8
};

// The main window, recording the trace writes, the guidance texts shown and the steps.
class RecordingWindow : public THelpFormBS {
public:
  using THelpFormBS::THelpFormBS;
  std::vector<TraceLine> trace;       // the writes since the trace was last cleared
  std::vector<TraceLine> allTrace;    // every write since the window was made
  std::vector<std::string> guidance;  // every content of the guidance field, UTF-8
  std::vector<std::pair<int, int>> steps;  // the blocks executed, (row, column)
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override;
  void ShowGuidance(const RichText& field) override;
  void ClearTrace(uint32_t back) override;
  void StepStarted(int row, int col) override;
};

// Base of the window tests: a clean program state, a fresh working folder, the message recorder
// and the answerer of modal windows.
class WindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApp(); }
  void SetUp() override;
  void TearDown() override;

  // A window of the example on a screen of the given size, shown and activated.
  RecordingWindow& Open(const std::string& program, QSize screen = QSize(1024, 768));
  RecordingWindow& Open(const ExampleData& example, QSize screen = QSize(1024, 768));
  // Clicks as the learner: a tool button, a menu bar item.
  void ClickTool(Ctl control);
  void ClickMenu(Ctl control);
  // A key pressed as on the keyboard: to the widget that has the focus in the active window.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
  QToolButton* ToolButton(Ctl control) const;
  // The texts of the guidance and problem fields (UTF-8).
  std::string Guidance() const;
  std::string Problem() const;
  // The names of the enabled controls among the run commands and menu items.
  std::vector<std::string> EnabledCommands() const;
  // Steps with "Исполнить следующий блок" until the run ends (at most `limit` steps); returns
  // the number of clicks.
  int StepToEnd(int limit = 400);
  // The files and folders of the working folder, sorted, relative.
  std::vector<std::string> WorkFiles() const;

  std::unique_ptr<TempWorkDir> dir;
  std::unique_ptr<MessageRecorder> messages;
  std::unique_ptr<ModalAnswerer> answerer;
  std::unique_ptr<RecordingWindow> window;
};

// An example of a test's own; the texts and the lines of its example file are UTF-8.
ExampleData TestExample(const std::string& program, int topic, int schemeOffset,
                        const std::string& problem, const std::string& testSpec,
                        std::initializer_list<const char*> lines);

// The guidance at the end of a run and after "Прервать исполнение" (UTF-8).
inline const std::string kFinished =
    "Демонстрация завершена.  Если хотите посмотреть ещё раз, щёлкните по кнопке \"Исполнить "
    "алгоритм\", иначе щёлкните пункт меню \"Выход\".";
inline const std::string kAborted =
    "Исполнение алгоритма прервано.  Если хотите посмотреть снова, щёлкните по кнопке "
    "\"Исполнить алгоритм\", иначе щёлкните пункт меню \"Выход\".";

// A key as the keyboard gives it: to the window the platform holds active, which the test does
// not choose (without a window manager only the program makes its window active). False when no
// window has the keyboard.
bool TypedKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// The share of the pixels of two pictures of one size whose colours differ by more than `by` in
// a channel.
double ShareDiffering(const QImage& a, const QImage& b, int by);

// The value of a variable of the current store set by name; NaN when absent.
long double VarValue(const std::string& name);
