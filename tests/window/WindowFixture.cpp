/*
 * Supports the window tests: it starts one widget application, records every dialog shown through
 * a modal hook and answers it with OK, and records trace writes, guidance texts and executed
 * blocks in a subclass of the main window, passing each call on to the base. WindowTest gives each
 * test a reset program state, a fresh working folder, a message recorder and an answerer in SetUp,
 * and TearDown closes and destroys the window before the others. The remaining helpers drive the
 * window with simulated clicks and keys and read back its fields, enabled commands, files and
 * variables.
 */
#include "window/WindowFixture.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "scheme/DataBlSch.h"
#include "views/CellGrid.h"
#include "views/InputUnit.h"
#include "views/ViewKit.h"
#include "window/RichTextField.h"

// Returns at once when any core application exists, so each suite's setup may call it. setenv with
// overwrite 0 keeps a platform already set in the environment. argc and argv are static because
// QApplication needs them to stay valid for its lifetime, and the application is never deleted.
void EnsureWidgetApp() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "test_window";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // The windows take the decimal separator from the default locale: the tests choose theirs
  // rather than the machine's.
  QLocale::setDefault(QLocale::c());
}

// ---- modal windows -------------------------------------------------------------------------

namespace {
std::string U8Q(const QString& s) { return s.toStdString(); }

// Size counts the frame and ClientSize does not. The OK button comes from TkDialog::OkButton or
// the QMessageBox Ok button; for other dialogs FocusOnOk and PointerOnOk stay false. Only visible
// labels and grids are read, each grid row by row.
ShownWindow Describe(QDialog& d) {
  ShownWindow w;
  w.Kind = U8Q(d.objectName());
  w.Title = U8Q(d.windowTitle());
  w.Size = d.frameGeometry().size();
  w.ClientSize = d.size();
  w.Frame = d.frameGeometry();
  QAbstractButton* ok = nullptr;
  if (auto* tk = qobject_cast<TkDialog*>(&d)) ok = tk->OkButton();
  if (auto* box = qobject_cast<QMessageBox*>(&d)) {
    ok = box->button(QMessageBox::Ok);
    w.Prompt = U8Q(box->text());
  }
  if (ok) {
    w.FocusOnOk = d.focusWidget() == ok;
    // The button's rectangle in screen coordinates, since QCursor::pos() is global.
    const QRect onScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    w.PointerOnOk = onScreen.contains(QCursor::pos());
  }
  if (auto* in = qobject_cast<TInputForm*>(&d)) {
    w.Prompt = U8Q(in->LabVar1()->text());
    w.Field = U8Q(in->EditVar()->text());
    w.FieldEnabled = in->EditVar()->isEnabled();
    w.FieldReadOnly = in->EditVar()->isReadOnly();
  }
  for (QLabel* l : d.findChildren<QLabel*>())
    if (!l->isHidden()) w.Labels.push_back(U8Q(l->text()));
  for (CellGrid* g : d.findChildren<CellGrid*>()) {
    if (g->isHidden()) continue;
    std::vector<std::vector<std::string>> cells;
    for (int r = 0; r < g->RowCount(); ++r) {
      cells.emplace_back();
      for (int c = 0; c < g->ColCount(); ++c) cells.back().push_back(ToUtf8(g->Cell(r, c)));
    }
    w.Grids.push_back(cells);
  }
  return w;
}
}  // namespace

ModalAnswerer::ModalAnswerer() {
  // The dialog is recorded first, then onShown runs and may close it itself, for example by a key;
  // a dialog no longer visible is not clicked again. Dialogs that are neither TkDialog nor
  // QMessageBox are recorded but left open.
  SetModalHook([this](QDialog& d) {
    shown_.push_back(Describe(d));
    if (onShown) onShown(d);
    if (!d.isVisible()) return;
    if (auto* tk = qobject_cast<TkDialog*>(&d)) tk->OkButton()->click();
    else if (auto* box = qobject_cast<QMessageBox*>(&d)) box->button(QMessageBox::Ok)->click();
  });
}

// Removes the hook, whose lambda captures this, so no later dialog calls into a destroyed
// answerer.
ModalAnswerer::~ModalAnswerer() { SetModalHook(nullptr); }

std::vector<std::string> ModalAnswerer::Kinds() const {
  std::vector<std::string> k;
  for (const auto& w : shown_) k.push_back(w.Kind);
  return k;
}

// ---- the recording window ------------------------------------------------------------------

void RecordingWindow::TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                                 const std::string& text) {
  // Both records get the write before the base runs; ClearTrace empties trace but never allTrace.
  trace.push_back({row, yOffset, colour, underline, ToUtf8(text)});
  allTrace.push_back(trace.back());
  THelpFormBS::TraceWrite(row, yOffset, colour, underline, text);
}

void RecordingWindow::ShowGuidance(const RichText& field) {
  THelpFormBS::ShowGuidance(field);
  // Read back after the base has shown it, so the record holds the field's plain text rather than
  // the rich text passed in.
  guidance.push_back(ToUtf8(FieldPlainText(HelpREdit())));
}

void RecordingWindow::ClearTrace(uint32_t back) {
  trace.clear();
  THelpFormBS::ClearTrace(back);
}

void RecordingWindow::StepStarted(int row, int col) {
  steps.emplace_back(row, col);
  THelpFormBS::StepStarted(row, col);
}

ExampleData TestExample(const std::string& program, int topic, int schemeOffset,
                        const std::string& problem, const std::string& testSpec,
                        std::initializer_list<const char*> lines) {
  ExampleData x;
  x.ProgramName = program;
  x.Topic = topic;
  x.SchemeOffset = schemeOffset;
  x.Problem = W(problem);
  x.TestSpec = W(testSpec);
  for (const char* line : lines) x.SchemeLines.push_back(W(line));
  return x;
}

// ---- the fixture ---------------------------------------------------------------------------

void WindowTest::SetUp() {
  // Clears the program's global state left by an earlier test before the new objects are made.
  ResetAllData();
  dir = std::make_unique<TempWorkDir>();
  messages = std::make_unique<MessageRecorder>();
  answerer = std::make_unique<ModalAnswerer>();
}

void WindowTest::TearDown() {
  if (window && !window->Closed()) window->close();
  window.reset();
  answerer.reset();
  messages.reset();
  dir.reset();
}

RecordingWindow& WindowTest::Open(const std::string& program, QSize screen) {
  const ExampleData* example = FindExample(program);
  EXPECT_NE(example, nullptr) << program;
  return Open(*example, screen);
}

RecordingWindow& WindowTest::Open(const ExampleData& example, QSize screen) {
  window = std::make_unique<RecordingWindow>(example, screen);
  window->show();
  // Processes events at most 100 times until the window is both activated and on screen; the
  // expectations report a failure, but the window is returned either way.
  for (int i = 0; i < 100 && !(window->Activated() && window->OnScreen()); ++i)
    QCoreApplication::processEvents();
  EXPECT_TRUE(window->Activated());
  EXPECT_TRUE(window->OnScreen());
  return *window;
}

QToolButton* WindowTest::ToolButton(Ctl control) const {
  QAction* a = window->Action(control);
  // The action may sit on any of the three toolbars; the first one holding a QToolButton for it
  // wins, nullptr when none does.
  for (QToolBar* bar : {window->ExecToolBarH(), window->OptToolBarH(), window->DrawToolBarH()})
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) return b;
  return nullptr;
}

void WindowTest::ClickTool(Ctl control) {
  QToolButton* b = ToolButton(control);
  ASSERT_NE(b, nullptr) << CtlName(control);
  QTest::mouseClick(b, Qt::LeftButton);
}

void WindowTest::ClickMenu(Ctl control) {
  QMenuBar* bar = window->menuBar();
  const QRect place = bar->actionGeometry(window->Action(control));
  // An empty rectangle means the action has no place in the menu bar; the assertion ends the
  // helper before clicking.
  ASSERT_FALSE(place.isEmpty()) << CtlName(control);
  QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
}

void WindowTest::Press(int key, Qt::KeyboardModifiers mods) {
  // The window is made active first so that focusWidget names the widget that would get the key;
  // without one the window itself takes it.
  window->activateWindow();
  QApplication::setActiveWindow(window.get());
  QWidget* target = window->focusWidget() ? window->focusWidget() : window.get();
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

bool TypedKey(Qt::Key key, Qt::KeyboardModifiers mods) {
  // Unlike Press, goes to whatever window the platform holds focused.
  QWindow* active = QGuiApplication::focusWindow();
  if (!active) return false;
  QTest::keyClick(active, key, mods);
  return true;
}

double ShareDiffering(const QImage& a, const QImage& b, int by) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long differing = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      // A pixel counts when its largest channel difference exceeds by: (10,20,30) against
      // (10,25,30) counts with by 4 but not with by 5. Both images are converted to RGB32 first,
      // and the share is taken over a's pixel count.
      if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q))}) > by)
        ++differing;
    }
  return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

std::string WindowTest::Guidance() const { return ToUtf8(FieldPlainText(window->HelpREdit())); }
std::string WindowTest::Problem() const { return ToUtf8(FieldPlainText(window->ProblREdit())); }

std::vector<std::string> WindowTest::EnabledCommands() const {
  std::vector<std::string> names;
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn, Ctl::ReadyBtn,
                Ctl::StartOpt, Ctl::DesignOpt, Ctl::DebugOpt, Ctl::ProcOpt, Ctl::HelpOptH,
                Ctl::ReturnOpt})
    if (window->IsEnabled(c)) names.push_back(CtlName(c));
  return names;
}

int WindowTest::StepToEnd(int limit) {
  int clicks = 0;
  // Stops when the run ends, which clears Running, or after limit clicks.
  while (Running && clicks < limit) {
    ClickTool(Ctl::NextBlBtn);
    ++clicks;
  }
  return clicks;
}

std::vector<std::string> WindowTest::WorkFiles() const {
  std::vector<std::string> names;
  namespace fs = std::filesystem;
  for (const auto& e : fs::recursive_directory_iterator(dir->Path()))
    names.push_back(fs::relative(e.path(), dir->Path()).string());
  // Sorted, so the result does not depend on the directory iteration order.
  std::sort(names.begin(), names.end());
  return names;
}

long double VarValue(const std::string& name) {
  // Variables are numbered 1 to NVar; the first name that matches wins.
  for (int k = 1; k <= NVar; ++k)
    if (VarList[k].Name == name) return VarList[k].Value;
  return std::nanl("");
}
