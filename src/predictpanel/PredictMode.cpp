/*
 * Adds the prediction mode to the studio: a checkable menu action (F9) turns it on, a dock under
 * the window holds the question panel, and an overlay on the scheme view frames a block. The mode
 * takes over "Исполнить следующий блок": NextPressed forecasts the step and lists the questions
 * the task allows, AskCurrent puts them one at a time, and each answer from the panel, a click on
 * the overlay or a key caught by the application-wide filter goes through Answered. After the last
 * answer MakeStep makes the step, scores it, fills the trace column and appends the records to the
 * log. Cancel drops a question whenever the run jumps, restarts or the task changes, and Follow
 * brings the action, dock, overlay and panel in line with the state.
 */
#include "predictpanel/PredictMode.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimeZone>
#include <cmath>

#include "classroom/Classroom.h"
#include "classroom/RunLog.h"
#include "demo/Engine.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioForm.h"
#include "task/Task.h"
#include "views/ViewKit.h"
#include "window/MainClient.h"
#include "window/Zoom.h"

namespace {

// Size of a scheme cell in unzoomed pixels; CellAt divides by it and CellRect multiplies by it, so
// the two stay inverse to each other.
constexpr int kCellW = 180, kCellH = 70;  // a cell of the scheme at 100 %
const char kLogFolderKey[] = "predict/logFolder";

QString U(const std::string& cp1251) { return Q(cp1251); }

// The block kinds a step can land on. AnswerNext refuses any other cell and MoveChoice walks only
// these, so lines and empty cells can never be given as the next block.
bool Executable(uint8_t kind) {
  switch (kind) {
    case bkEnd: case bkInput: case bkOutput: case bkAssign: case bkTableDecl: case bkVarDecl:
    case bkCall: case bkFork: case bkLoopHead: case bkLoopFoot: case bkProcEnd:
      return true;
    default:
      return false;
  }
}

// Words for the trace column; the empty string is reached only for a value outside the three
// enumerators.
const char* KindWord(AskKind k) {
  switch (k) {
    case AskKind::Next: return "переход";
    case AskKind::Condition: return "условие";
    case AskKind::Value: return "значение";
  }
  return "";
}

}  // namespace

// Over the scheme view during a question: the block asked about, or the block chosen for a
// next-block question, in a frame; a click answers which block runs next.
class NextBlockOverlay : public QWidget {
public:
  NextBlockOverlay(QWidget* box, TMainClient& client, PredictMode& mode)
      : QWidget(box), client_(client), mode_(mode) {
    setObjectName(QStringLiteral("PredictOverlay"));
    setGeometry(box->rect());
    box->installEventFilter(this);
    hide();
  }
  // The cell under a point of the view.
  std::pair<int, int> CellAt(QPoint p) const {
    // Example: zoom 1.5, scheme shown from x 20, HorzPos and VertPos 1, point (290, 100): x =
    // floor(270 / 1.5) = 180 and y = floor(66.7) = 66, giving row 66 / 70 + 1 = 1 and column 180 /
    // 180 + 1 = 2. std::floor rather than truncation puts a point just left of or above the scheme
    // below zero, so it becomes {0, 0}, which AnswerNext refuses, instead of landing in cell 1.
    const double zoom = client_.Zoom();
    const int x = static_cast<int>(std::floor((p.x() - client_.ShownSchemeX()) / zoom));
    const int y = static_cast<int>(std::floor(p.y() / zoom));
    if (x + HorzPos - 1 < 0 || y + VertPos - 1 < 0) return {0, 0};
    return {(y + VertPos - 1) / kCellH + 1, (x + HorzPos - 1) / kCellW + 1};
  }
  // The screen rectangle of a cell. Each corner is rounded on its own, so neighbouring cells share
  // an edge without gaps; subtracting (1, 1) keeps the inclusive bottom-right corner of QRect off
  // the next cell.
  QRect CellRect(int row, int col) const {
    const double zoom = client_.Zoom();
    const int x = (col - 1) * kCellW - HorzPos + 1, y = (row - 1) * kCellH - VertPos + 1;
    auto at = [&](int px, int py) {
      return QPoint(client_.ShownSchemeX() + static_cast<int>(std::lround(px * zoom)),
                    static_cast<int>(std::lround(py * zoom)));
    };
    return QRect(at(x, y), at(x + kCellW, y + kCellH) - QPoint(1, 1));
  }

protected:
  // Keeps the overlay covering the view when the view is resized; returning false lets the view
  // handle the event as well.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  // Draws only while a question stands. For a next-block question the frame is blue around the
  // cell the keys have chosen; for any other question it is orange around the forecast's block. A
  // row or column below 1 means no cell, and nothing is drawn.
  void paintEvent(QPaintEvent*) override {
    if (!mode_.Asking()) return;
    QPainter p(this);
    const bool next = mode_.Question() == AskKind::Next;
    const auto [row, col] = next ? mode_.Chosen() : std::pair{mode_.Forecast().Row, mode_.Forecast().Col};
    if (row < 1 || col < 1) return;
    p.setPen(QPen(next ? QColor(0, 0, 200) : QColor(200, 100, 0), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(CellRect(row, col).adjusted(3, 3, -4, -4));
  }
  // Only a left click during a next-block question counts, and it answers at once; AnswerNext
  // shows the hint and keeps the question when the cell holds no block.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || mode_.Question() != AskKind::Next) return;
    const auto [row, col] = CellAt(e->position().toPoint());
    mode_.AnswerNext(row, col);
  }

private:
  TMainClient& client_;
  PredictMode& mode_;
};

PredictMode::PredictMode(TStudioForm& studio, Classroom& classroom, QSettings& settings)
    : QObject(&studio), studio_(studio), classroom_(classroom), settings_(settings) {
  setObjectName(QStringLiteral("PredictMode"));
  QMenu* menu = classroom_.Menu();
  menu->addSeparator();
  action_ = menu->addAction(QStringLiteral("Предсказание"));
  action_->setObjectName(QStringLiteral("PredictOpt"));
  action_->setCheckable(true);
  action_->setShortcut(QKeySequence(Qt::Key_F9));
  connect(action_, &QAction::toggled, this, [this](bool on) { SetOn(on); });

  panel_ = new PredictPanel;
  dock_ = new QDockWidget(QStringLiteral("Предсказание"), &studio_);
  dock_->setObjectName(QStringLiteral("PredictDock"));
  // Without features the dock cannot be closed, moved or floated, so only Follow decides whether
  // it is shown.
  dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock_->setWidget(panel_);
  studio_.addDockWidget(Qt::BottomDockWidgetArea, dock_);
  dock_->hide();
  connect(panel_, &PredictPanel::conditionAnswered, this, [this](bool yes) { AnswerCondition(yes); });
  connect(panel_, &PredictPanel::choiceAnswered, this, [this](int k) { AnswerChoice(k); });
  connect(panel_, &PredictPanel::valueTyped, this, [this](const QString& t) { AnswerTyped(t); });
  // The panel's font follows the window zoom only when the studio has a WindowZoom.
  if (auto* zoom = studio_.findChild<WindowZoom*>()) {
    panel_->SetZoom(zoom->Percent() / 100.0);
    connect(zoom, &WindowZoom::zoomChanged, this,
            [this](int percent) { panel_->SetZoom(percent / 100.0); });
  }
  // The overlay is a child of the scheme's paint box, so CellAt and CellRect work in that box's
  // coordinates.
  overlay_ = new NextBlockOverlay(studio_.MainClient()->PaintBoxL(), *studio_.MainClient(), *this);

  // "Исполнить следующий блок": the engine's step and the run log's end of it are made here, so
  // that the questions come before the step.
  QAction* next = studio_.Action(Ctl::NextBlBtn);
  // Unhooks the window's and the classroom's own handlers from the button, so a press reaches only
  // NextPressed, which decides whether questions come before PlainStep.
  disconnect(next, &QAction::triggered, studio_.MainClient(), nullptr);
  disconnect(next, &QAction::triggered, &classroom_, nullptr);
  connect(next, &QAction::triggered, this, [this] { NextPressed(); });

  // A new run resets the score, memory and records in RunStarted.
  connect(studio_.Action(Ctl::RunBtn), &QAction::triggered, this, [this] { RunStarted(); });
  for (Ctl c : {Ctl::StartOpt, Ctl::DesignOpt})
    if (QAction* a = studio_.Action(c)) connect(a, &QAction::triggered, this, [this] { Cancel(); });
  // The run goes on or ends without questions: the score says how far it went.
  for (Ctl c : {Ctl::ToEndBtn, Ctl::AbortBtn})
    if (QAction* a = studio_.Action(c))
      connect(a, &QAction::triggered, this, [this] {
        // The score is shown only when something was asked before the jump to the end or the
        // abort.
        Cancel();
        if (Asks() && score_.Asked() > 0) ShowScore();
      });
  // Going back a step or choosing a step in the table moves the run away from the step asked
  // about, so the question is dropped unanswered.
  connect(classroom_.StepBackAction(), &QAction::triggered, this, [this] { Cancel(); });
  connect(classroom_.TableWindow(), &TraceTableWindow::stepChosen, this, [this] { Cancel(); });
  // Automatic stepping would answer for the learner: it stops at once while the mode asks.
  auto noAuto = [this] {
    if (Asks() && classroom_.Playing()) classroom_.StopAuto();
  };
  connect(classroom_.AutoAction(), &QAction::triggered, this, noAuto);
  connect(classroom_.TableWindow(), &TraceTableWindow::playToggled, this, noAuto);
  // A new task may change which kinds are asked or turn the mode off, so everything of the last
  // run is cleared and Follow re-reads the task.
  connect(&studio_, &TStudioForm::taskInstalled, this, [this] {
    Cancel();
    score_.Clear();
    memory_.Clear();
    records_.clear();
    panel_->ShowFeedback(QString(), true);
    panel_->ShowScore(QString());
    Follow();
  });
  // Installed on the whole application, so the answer keys are seen whichever widget of the window
  // has focus; the destructor removes it.
  qApp->installEventFilter(this);
  Follow();
}

PredictMode::~PredictMode() { qApp->removeEventFilter(this); }

// Index 0 is the next-block question, 1 the condition, 2 the value. Without a task all three are
// asked. When ReadPredictKey fails, anything it may have written is reset, so an unreadable key
// asks everything rather than turning the mode off.
std::array<bool, 3> PredictMode::TaskKinds(bool* off) const {
  bool taskOff = false;
  std::array<bool, 3> kinds{true, true, true};
  if (studio_.HasTask() && !ReadPredictKey(studio_.CurrentTask().Predict, taskOff, kinds)) {
    taskOff = false;
    kinds = {true, true, true};
  }
  if (off) *off = taskOff;
  return kinds;
}

// Both switches must agree: the learner's (on_) and the task's.
bool PredictMode::Asks() const {
  bool off = false;
  TaskKinds(&off);
  return on_ && !off;
}

// The early return also stops the recursion from setChecked, which emits toggled and calls SetOn
// again. Turning the mode on stops automatic stepping that is already playing.
void PredictMode::SetOn(bool on) {
  if (on_ == on) return;
  on_ = on;
  if (action_->isChecked() != on) action_->setChecked(on);
  if (!on) Cancel();
  if (Asks() && classroom_.Playing()) classroom_.StopAuto();
  Follow();
}

void PredictMode::Follow() {
  bool off = false;
  TaskKinds(&off);
  // A task that turns the mode off also greys out the menu action.
  action_->setEnabled(!off);
  const bool show = Asks();
  if (show != dockShown_) {
    // The window grows by the panel, so that the scheme, the trace and the guidance keep their
    // room; a maximised or full-screen window lays itself out again instead.
    dockShown_ = show;
    const int height = dock_->sizeHint().height();
    dock_->setVisible(show);
    if (!studio_.isMaximized() && !studio_.isFullScreen()) {
      QSize size = studio_.size();
      size.rheight() += show ? height : -height;
      // Example: a window 700 high gaining a 120-high panel on a screen with 780 free becomes 780,
      // not 820.
      if (const QScreen* screen = studio_.screen())
        size.setHeight(std::min(size.height(), screen->availableGeometry().height()));
      studio_.resize(size);
    }
    if (auto* zoom = studio_.findChild<WindowZoom*>()) zoom->Resized();
  }
  overlay_->setVisible(asking_);
  overlay_->raise();
  overlay_->update();
  // With no question pending, the panel shows its prompt only while a run is going.
  if (!asking_) panel_->ShowNoQuestion(Running);
}

// Empty when no question stands, or once every question of the step has been answered.
std::optional<AskKind> PredictMode::Question() const {
  if (!asking_ || current_ >= questions_.size()) return std::nullopt;
  return questions_[current_];
}

// Examples: with no folder set and task file "C:/t/fact.task", the log is
// "C:/t/fact.predictions.jsonl"; with folder "D:/logs" it is "D:/logs/fact.predictions.jsonl";
// with no file it is "D:/logs/predictions.jsonl", or empty, meaning nothing is logged, when no
// folder is set either. completeBaseName strips only the last suffix.
QString PredictMode::LogPath() const {
  const QString folder = settings_.value(QLatin1String(kLogFolderKey)).toString();
  const QString file = studio_.CurrentFile();
  const QString base = file.isEmpty() ? QStringLiteral("predictions") : QFileInfo(file).completeBaseName();
  if (!folder.isEmpty()) return QDir(folder).filePath(base + QStringLiteral(".predictions.jsonl"));
  if (file.isEmpty()) return QString();
  return QFileInfo(file).dir().filePath(base + QStringLiteral(".predictions.jsonl"));
}

// ---- the step ------------------------------------------------------------------------------

void PredictMode::PlainStep() {
  // The engine's step first, then the end of the step in the run log, then the notice to whatever
  // shows the steps.
  NextBlockCommand();
  classroom_.Front().EndStep();
  emit classroom_.Front().stepsChanged();
}

void PredictMode::RunStarted() {
  // Only while a run is going; the new run id is the UTC start time in ISO form, shared by every
  // record of the run.
  if (!Running) return;
  Cancel();
  score_.Clear();
  memory_.Clear();
  records_.clear();
  runId_ = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  panel_->ShowFeedback(QString(), true);
  panel_->ShowScore(Asks() ? U(score_.Text()) : QString());
  Follow();
}

void PredictMode::NextPressed() {
  if (asking_) return;  // the question stands until it is answered
  // The ordinary step when the mode does not ask, no run is going, the run goes to its end, or
  // automatic stepping plays.
  if (!Asks() || !Running || ToEndMode || classroom_.Playing()) {
    PlainStep();
    return;
  }
  bool off = false;
  const std::array<bool, 3> kinds = TaskKinds(&off);
  // The step about to be made gets the next number of the run log. memory_ is told to forget from
  // that number before ForecastStep reads it.
  step_ = classroom_.Log().Current() + 1;
  memory_.ForgetFrom(step_);
  forecast_ = ForecastStep(memory_, step_);
  questions_.clear();
  // Questions come in the fixed order next block, condition, value, each only when the forecast
  // calls for it and the task allows it.
  if (forecast_.AskNext && kinds[0]) questions_.push_back(AskKind::Next);
  if (forecast_.AskCondition && kinds[1]) questions_.push_back(AskKind::Condition);
  if (forecast_.AskValue && kinds[2]) questions_.push_back(AskKind::Value);
  // A step that does not move, or has nothing to ask, is made at once, and the score is shown.
  if (!forecast_.Moves || questions_.empty()) {
    PlainStep();
    ShowScore();
    Follow();
    return;
  }
  asking_ = true;
  current_ = 0;
  given_.clear();
  AskCurrent();
}

void PredictMode::AskCurrent() {
  const AskKind kind = questions_[current_];
  // Restarted for each question, so every record's Ms is the time for that question alone.
  clock_.start();
  switch (kind) {
    case AskKind::Next:
      // Arrow keys start from the block the run stands at.
      chosen_ = {CurRow, CurCol};
      panel_->AskNext(QStringLiteral("Какой блок будет исполнен следующим?"));
      break;
    case AskKind::Condition:
      panel_->AskCondition(QStringLiteral("Условие  %1 — да или нет?").arg(U(forecast_.CondText)));
      break;
    case AskKind::Value: {
      // The seed depends only on the block and the step number: block at row 3, column 2 on step 7
      // gives 3*131 + 2*17 + 7 = 434.
      four_ = FourAnswers(forecast_.Value, forecast_.Variants,
                          static_cast<uint32_t>(forecast_.Row * 131 + forecast_.Col * 17 + step_));
      QStringList texts;
      for (const ValueChoice& c : four_) texts << U(ValueText(c.Value));
      // At a loop head the value asked about is the loop's parameter.
      const bool param = forecast_.Kind == bkLoopHead;
      panel_->AskValue(QStringLiteral("Какое значение получит %1%2?")
                           .arg(param ? QStringLiteral("параметр цикла ") : QString())
                           .arg(U(forecast_.Name)),
                       texts);
      break;
    }
  }
  overlay_->setVisible(true);
  overlay_->raise();
  overlay_->update();
}

bool PredictMode::AnswerNext(int row, int col) {
  if (Question() != AskKind::Next) return false;
  // The bounds are checked before Blocks is indexed; a cell outside the scheme or without an
  // executable block leaves the question open with a hint.
  if (row < 1 || row > LastBlRow || col < 1 || col > LastBlCol ||
      !Executable(Blocks[row][col].BlKind)) {
    panel_->ShowHint(QStringLiteral("Щёлкните блок схемы: линии и пустые места не исполняются."));
    return false;
  }
  Answered(AskKind::Next, JudgeNext(forecast_, row, col), BlockCaption(row, col));
  return true;
}

bool PredictMode::AnswerCondition(bool yes) {
  if (Question() != AskKind::Condition) return false;
  Answered(AskKind::Condition, JudgeCondition(forecast_, yes), yes ? W("да") : W("нет"));
  return true;
}

bool PredictMode::AnswerChoice(int index) {
  // An index outside the offered values is ignored and the question stays.
  if (Question() != AskKind::Value || index < 0 || index >= static_cast<int>(four_.size()))
    return false;
  const long double v = four_[static_cast<size_t>(index)].Value;
  Answered(AskKind::Value, JudgeValue(forecast_, v), ValueText(v));
  return true;
}

bool PredictMode::AnswerTyped(const QString& text) {
  if (Question() != AskKind::Value) return false;
  const std::optional<long double> v = ReadAnswer(FromQ(text));
  // Text ReadAnswer cannot read leaves the question open with a hint, and no answer is recorded.
  if (!v) {
    panel_->ShowHint(QStringLiteral("Введите число, например  24  или  3,5."));
    return false;
  }
  Answered(AskKind::Value, JudgeValue(forecast_, *v), ValueText(*v));
  return true;
}

void PredictMode::Answered(AskKind kind, const Verdict& v, const std::string& answer) {
  // Answers are only collected here; nothing is scored or logged until the last one, in MakeStep.
  given_.push_back({kind, v, answer, clock_.elapsed()});
  if (++current_ < questions_.size()) {
    AskCurrent();
    return;
  }
  MakeStep();
}

void PredictMode::MakeStep() {
  // The question is closed before the step, so the overlay and Follow no longer treat the run as
  // asking.
  asking_ = false;
  overlay_->hide();
  const int before = classroom_.Log().Current();
  PlainStep();
  // The trace column is written only when the run log grew by exactly one step, so it cannot land
  // on a step other than the one asked about.
  const bool logged = classroom_.Log().Current() == before + 1;
  const std::string nextBlock = BlockCaption(forecast_.Row, forecast_.Col);
  // Only a forecast value is remembered for later forecasts.
  if (forecast_.AskValue) memory_.Remember(forecast_.Proc, forecast_.Row, forecast_.Col, step_, forecast_.Value);

  QStringList lines;
  bool allRight = true;
  std::string column;
  std::vector<PredictionRecord> records;
  for (const Given& g : given_) {
    // Add tells whether this is the first answer to this step's question of this kind; only first
    // answers count in the score.
    const bool first = score_.Add(step_, g.Kind, g.V.Correct);
    allRight = allRight && g.V.Correct;
    lines << U(FeedbackLine(forecast_, g.Kind, g.V, nextBlock));
    const std::string right = RightAnswerText(forecast_, g.Kind, nextBlock);
    // Column example for a step with a condition and a value question: "условие: да, верно;
    // значение: 2, неверно"; a next-block answer gives only "переход: верно" or "переход:
    // неверно".
    if (!column.empty()) column += "; ";
    column += W(KindWord(g.Kind)) + ": " + (g.Kind == AskKind::Next ? std::string() : g.Answer + ", ") +
              (g.V.Correct ? W("верно") : W("неверно"));
    PredictionRecord r;
    // The task is named by its identity, or by its title when it has none.
    r.Task = ToUtf8(studio_.CurrentTask().Identity.empty() ? studio_.CurrentTask().Title
                                                            : studio_.CurrentTask().Identity);
    r.Learner = studio_.Learner().toStdString();
    r.Run = runId_;
    r.Step = step_;
    r.Proc = forecast_.Proc;
    r.Row = forecast_.Row;
    r.Col = forecast_.Col;
    r.Block = ToUtf8(nextBlock);
    r.Kind = g.Kind;
    r.Answer = ToUtf8(g.Answer);
    r.Right = ToUtf8(right);
    r.Correct = g.V.Correct;
    r.First = first;
    r.Why = g.V.Why;
    r.Ms = g.Ms;
    records.push_back(r);
  }
  if (logged) {
    if (StepRecord* s = classroom_.Log().StepAt(step_)) s->Prediction = column;
    emit classroom_.Front().stepsChanged();
  }
  // The records are kept for the run and appended to the log file in one go.
  records_.insert(records_.end(), records.begin(), records.end());
  WriteLog(records);
  panel_->ShowFeedback(lines.join(QLatin1Char(' ')), allRight);
  ShowScore();
  Follow();
}

void PredictMode::ShowScore() {
  panel_->ShowScore(U(score_.Text()) + (Running ? QString() : QStringLiteral(".  Исполнение закончено.")));
}

void PredictMode::Cancel() {
  // Drops the question without a step; answers already given to it are neither scored nor logged.
  asking_ = false;
  questions_.clear();
  given_.clear();
  Follow();
}

void PredictMode::WriteLog(const std::vector<PredictionRecord>& lines) {
  const QString path = LogPath();
  // Nothing to write when there is no log path or no records.
  if (path.isEmpty() || lines.empty()) return;
  const std::string file = path.toLocal8Bit().toStdString();
  std::string bytes;
  // The whole file is read and written back with the new lines after it.
  ReadBinaryFile(file, bytes);  // none yet: the log starts
  // A last line without a line break gets one, so the first new record does not join it.
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  for (const PredictionRecord& r : lines) bytes += PredictionLine(r) + "\n";
  const OutputProblem problem = WriteOutputFile(file, bytes);
  // A failed write is only shown as a hint; the records stay in records_.
  if (problem)
    panel_->ShowHint(QStringLiteral("Ответы не записаны в журнал %1: %2")
                         .arg(path, QString::fromStdString(OutputReasonRu(problem))));
}

// ---- the keys ------------------------------------------------------------------------------

void PredictMode::MoveChoice(int delta) {
  // Executable cells in row order, then column order: the order the arrow keys step through.
  std::vector<std::pair<int, int>> cells;
  for (int r = 1; r <= LastBlRow; ++r)
    for (int c = 1; c <= LastBlCol; ++c)
      if (Executable(Blocks[r][c].BlKind)) cells.emplace_back(r, c);
  if (cells.empty()) return;
  auto it = std::find(cells.begin(), cells.end(), chosen_);
  // A chosen cell that is no longer executable restarts from the first cell. The ends do not wrap:
  // with 5 cells, index 4 plus 1 stays 4.
  long k = it == cells.end() ? 0 : it - cells.begin();
  k = std::clamp<long>(k + delta, 0, static_cast<long>(cells.size()) - 1);
  chosen_ = cells[static_cast<size_t>(k)];
  overlay_->update();
}

bool PredictMode::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses and shortcut overrides, and only while a question stands.
  if (!asking_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
    return QObject::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys in other windows, or while a modal dialog is open, pass through.
  if (!widget || widget->window() != &studio_ || QApplication::activeModalWidget())
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const AskKind kind = *Question();
  const QString text = key->text().toLower();
  // While the learner types in the value field, digits go into the field and do not pick a choice.
  const bool typing = watched == panel_->ValueField();
  bool ours = false;
  // A next-block question takes the arrows and Enter; a condition takes д, y, н and n in either
  // case, as the text is lowered; a value question takes 1 to 4.
  if (kind == AskKind::Next)
    ours = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left ||
           key->key() == Qt::Key_Right || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  else if (kind == AskKind::Condition)
    ours = text == QStringLiteral("д") || text == QStringLiteral("y") ||
           text == QStringLiteral("н") || text == QStringLiteral("n");
  else
    ours = !typing && text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('4');
  if (!ours) return QObject::eventFilter(watched, event);
  event->accept();
  if (event->type() == QEvent::ShortcutOverride) return true;  // the key comes as a key press
  if (kind == AskKind::Next) {
    switch (key->key()) {
      case Qt::Key_Up: case Qt::Key_Left: MoveChoice(-1); break;
      case Qt::Key_Down: case Qt::Key_Right: MoveChoice(1); break;
      // Return or Enter answers with the cell the arrows have chosen.
      default: AnswerNext(chosen_.first, chosen_.second); break;
    }
  } else if (kind == AskKind::Condition) {
    AnswerCondition(text == QStringLiteral("д") || text == QStringLiteral("y"));
  } else {
    // Keys 1 to 4 become indexes 0 to 3 of the offered values.
    AnswerChoice(text[0].unicode() - '1');
  }
  return true;
}
