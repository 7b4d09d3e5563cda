/*
 * Turns an engine message raised during a step into a run fault. The message shows a box that can
 * abort the run, and the block stays framed in red. The block's trace write on its row is held
 * back, and when the step ends a red "name: what went wrong" line is written in its place.
 * ClassroomFront reports each step start and trace write and asks whether a run to the end must
 * stop. StepDone then writes the line and returns such a run to stepping, or aborts it, or shows
 * guidance. The previous message handler is kept and put back on destruction.
 */
#include "classroom/RunFaults.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "classroom/ClassroomFront.h"
#include "demo/CommandStates.h"
#include "scheme/DataBlSch.h"
#include "studio/Spelling.h"
#include "studio/StudioForm.h"
#include "views/ViewKit.h"

namespace {

constexpr int kCellW = 180, kCellH = 70;  // a cell of the grid, in the picture's pixels

// A line counts as a heading only when it begins with the word and also contains '!', so a line
// that merely starts with the word is still taken as the description.
bool IsHeading(const std::string& line) {
  // "Ошибка !", "Ошибка времени исполнения !": the box's heading, not what went wrong.
  const std::string error = W("Ошибка");
  return line.rfind(error, 0) == 0 && line.find('!') != std::string::npos;
}

std::string Trimmed(const std::string& s) {
  // Only spaces are trimmed: "  x = 1 " gives "x = 1", and a line of blanks gives an empty string.
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The first letter of a Windows-1251 text made small (Cyrillic and Latin).
std::string SmallFirst(std::string s) {
  if (s.empty()) return s;
  // Only the first byte changes; a first byte outside the listed ranges is left as it is.
  unsigned char& c = reinterpret_cast<unsigned char&>(s[0]);
  if (c >= 0xC0 && c <= 0xDF) c = static_cast<unsigned char>(c + 0x20);
  else if (c == 0xA8) c = 0xB8;  // Ё
  else if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 0x20);
  return s;
}

TextRun GuideRun(const std::string& text, uint32_t colour) {
  TextRun run;
  run.Text = text;
  run.Font = "Times New Roman";
  run.Bold = true;
  run.Size = 9;
  run.Charset = 1;
  run.Color = colour;
  return run;
}

}  // namespace

// The red frame over the block the run waits at; the mouse goes through it to the view.
class FaultFrame : public QWidget {
public:
  FaultFrame(QWidget* box, TMainClient& client, const RunFaults& faults)
      : QWidget(box), client_(client), faults_(faults) {
    setObjectName(QStringLiteral("FaultFrame"));
    // The frame is a child of the paint box and lets clicks through, so the scheme view below
    // still gets the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(box->rect());
    box->installEventFilter(this);
    show();
  }

  // The frame's rectangle in the paint box; empty when no block is framed.
  QRect FrameRect() const {
    int row = 0, col = 0;
    if (!faults_.FaultyBlock(row, col)) return QRect();
    const double zoom = client_.Zoom();
    const auto pixel = [&](int x, int y) {
      return QPoint(client_.ShownSchemeX() + static_cast<int>(std::lround(x * zoom)),
                    static_cast<int>(std::lround(y * zoom)));
    };
    // Scheme coordinates are scaled by the zoom and shifted by the scheme's shown x. For example,
    // at row 2, column 3, unscrolled, x is 361 and y is 71, so the frame runs from (375, 67) to
    // (527, 125) before zooming.
    const int x = (col - 1) * kCellW - HorzPos + 1, y = (row - 1) * kCellH - VertPos + 1;
    // Around the block's figure (140 x 50 at the top of its cell, centred), a few pixels out.
    return QRect(pixel(x + kCellW / 2 - 76, y - 4), pixel(x + kCellW / 2 + 76, y + 54));
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the paint box handle its own resize as well.
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    const QRect r = FrameRect();
    // The rectangle is empty once the fault is cleared or the run moves on, so the update after
    // that erases the frame.
    if (r.isEmpty()) return;
    QPainter p(this);
    p.setPen(QPen(QColor(220, 0, 0), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }

private:
  TMainClient& client_;
  const RunFaults& faults_;
};

RunFaults::RunFaults(TStudioForm& studio, ClassroomFront& front)
    : QObject(&studio), studio_(studio), front_(front), previous_(CurrentMessageHandler()) {
  setObjectName(QStringLiteral("RunFaults"));
  frame_ = new FaultFrame(studio_.MainClient()->PaintBoxL(), *studio_.MainClient(), *this);
  SetMessageHandler([this](const std::string& text) { Message(text); });
}

RunFaults::~RunFaults() { SetMessageHandler(previous_); }

RunFaults::Answer RunFaults::StudioFaultBox(const std::string& text, QWidget* owner) {
  QString shown = Q(text);
  // "\r\n" is replaced before a lone '\r'; in the other order each pair would become two line
  // breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar(u'\r'), QChar(u'\n'));
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), shown, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("RunFaultBox"));
  box.setTextFormat(Qt::PlainText);
  QPushButton* abort = box.addButton(QStringLiteral("Прервать исполнение"), QMessageBox::RejectRole);
  abort->setObjectName(QStringLiteral("AbortRunBtn"));
  box.setDefaultButton(QMessageBox::Ok);
  // Escape and the default button both mean Ok, so only a click on the added button aborts.
  box.setEscapeButton(QMessageBox::Ok);
  KeepFromMinimising(box);
  // A test answers the box from the modal hook, as it answers every window of ours.
  QTimer::singleShot(0, &box, [&box] {
    if (CurrentModalHook() && box.isVisible()) CurrentModalHook()(box);
  });
  const KeyboardReturn back(owner);
  box.exec();
  return box.clickedButton() == abort ? Answer::Abort : Answer::Ok;
}

std::string RunFaults::FaultWhat(const std::string& message) {
  std::string what;
  size_t start = 0;
  // The message is split at '\r', and the first non-blank line that is not a heading is taken. For
  // example, a heading line followed by "Division by zero." gives "division by zero".
  while (start <= message.size()) {
    size_t end = message.find('\r', start);
    if (end == std::string::npos) end = message.size();
    const std::string line = Trimmed(message.substr(start, end - start));
    if (!line.empty() && !IsHeading(line)) {
      what = line;
      break;
    }
    start = end + 1;
  }
  while (!what.empty() && (what.back() == '.' || what.back() == ' ')) what.pop_back();
  return SmallFirst(what);
}

std::string RunFaults::TraceText(const std::string& heldTrace, const std::string& message) {
  const size_t eq = heldTrace.find(" = ");
  const std::string name =
      eq == std::string::npos ? std::string() : Trimmed(heldTrace.substr(0, eq));
  // A held trace "x = 5" gives the name "x"; with no held text, or no " = " in it, the generic
  // word is used instead.
  return (name.empty() ? W("ошибка") : name) + ": " + FaultWhat(message);
}

// ---- the steps -----------------------------------------------------------------------------

void RunFaults::StepStarted(int row, int col) {
  (void)row;
  (void)col;
  // Whether a frame was shown is read before the flags are reset, so the old frame can be
  // repainted away.
  const bool framed = faulted_;
  inStep_ = true;
  faulted_ = written_ = abort_ = stoppedToEnd_ = false;
  heldY_ = -1;
  heldText_.clear();
  text_.clear();
  count_ = 0;
  if (framed) frame_->update();
}

void RunFaults::Message(const std::string& text) {
  // A refusal of the value typed into the entry is the learner's, not the run's.
  if (!inStep_ || !Running || front_.InValueEntry()) {
    if (previous_)
      previous_(text);
    else
      std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
    return;
  }
  // Every message of the step is counted, including those after the first.
  ++count_;
  if (faulted_) return;  // one box a step: a fault repeated inside it says nothing new
  faulted_ = true;
  // The block the engine is executing now is the faulty block.
  row_ = CurRow;
  col_ = CurCol;
  text_ = text;
  Answer answer = Answer::Ok;
  // The box callback's answer decides whether the run aborts; without a callback the answer stays
  // Ok.
  if (box_)
    answer = box_(text);
  else if (previous_)
    previous_(text);
  else
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  abort_ = answer == Answer::Abort;
  frame_->update();
  emit faultShown();
}

bool RunFaults::HoldTrace(int row, int yOffset, const std::string& text) {
  // Only writes to the faulty block's row after the fault are held. The first write's offset and
  // text are kept, and later writes are swallowed.
  if (!inStep_ || !faulted_ || row != row_) return false;
  if (heldY_ < 0) {
    heldY_ = yOffset;
    heldText_ = text;
  }
  return true;
}

bool RunFaults::StopRunToEnd() const { return inStep_ && faulted_ && ToEndMode && Running; }

void RunFaults::StepDone() {
  if (!inStep_) return;
  inStep_ = false;
  if (!faulted_) return;
  // The red line is written at most once per step: at the held write's offset, or at 17 when
  // nothing was held.
  if (!written_ && Running) {
    written_ = true;
    front_.TraceWrite(row_, heldY_ >= 0 ? heldY_ : 17, clRed, false,
                      CorrectSpelling(TraceText(heldText_, text_)));
  }
  // ClassroomFront set Aborted to stop the run to the end, so clearing it together with ToEndMode
  // lets the run continue step by step instead of ending.
  if (Running && ToEndMode && Aborted) {
    // The run to the end was stopped at the fault (ClassroomFront): it goes on step by step.
    stoppedToEnd_ = true;
    Aborted = false;
    ToEndMode = false;
    RunOptActiv();
  }
  // Triggering the studio's abort command ends the run, so no guidance is shown.
  if (abort_ && Running) {
    abort_ = false;
    studio_.Action(Ctl::AbortBtn)->trigger();
    return;
  }
  if (Running) ShowGuidanceAfterFault();
  frame_->update();
}

void RunFaults::ShowGuidanceAfterFault() {
  RichText field;
  Paragraph what;
  what.Runs.push_back(GuideRun(W("Ошибка в блоке: ") + FaultWhat(text_) + ".", clRed));
  what.FirstIndent = 10;
  what.Offset = -10;
  field.Paragraphs.push_back(what);
  Paragraph next = what;
  // The second paragraph copies the first one's indents and replaces only its text.
  next.Runs = {GuideRun(W("Исполнение остановлено на этом блоке. Можно исполнять схему дальше "
                          "по шагам («Исполнить следующий блок») или прервать исполнение "
                          "(«Прервать исполнение»)."),
                        clMaroon)};
  field.Paragraphs.push_back(next);
  front_.ShowGuidance(field);
}

bool RunFaults::FaultyBlock(int& row, int& col) const {
  // A block is reported only while the run still stands at the block where the fault occurred.
  if (!faulted_ || !Running || CurRow != row_ || CurCol != col_) return false;
  row = row_;
  col = col_;
  return true;
}
