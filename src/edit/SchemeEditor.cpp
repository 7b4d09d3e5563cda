/*
 * Edits a task's schemes in place over the run's scheme view. SchemeEditor holds the task being
 * edited as an EditedTask: the main scheme first, then each procedure, and the index of the one
 * shown. Every change builds a new snapshot and pushes it onto a QUndoStack as a SchemeChange or
 * TaskChange; their redo and undo go through Apply, which writes the lines back into the task and
 * redraws. EditOverlay, laid over the paint box, paints the selection and the insertion points and
 * turns mouse events into Click, Hover, StartDrag and Drop. Inserting, pasting and dragging share
 * one state, inserting_, which holds a block kind, kPasting or kDragging.
 */
#include "edit/SchemeEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

#include "demo/CommandStates.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "demo/ProcVisits.h"
#include "edit/BlockClipboard.h"
#include "edit/SchemeCheck.h"
#include "draw/Canvas.h"
#include "draw/Marks.h"
#include "edit/TextCheck.h"
#include "grade/RunState.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "proc/ProcHeader.h"
#include "task/TaskImport.h"
#include "task/TopicRules.h"
#include "structure/Edit.h"
#include "views/ViewKit.h"

namespace {

// One grid cell in scheme pixels before zoom; rows and columns count from 1, so column 3 starts at
// x = 360 and row 2 at y = 70.
constexpr int kCellW = 180, kCellH = 70;
// Rings of an insertion point: 5 pixels, 7 when hovered; a pointer farther than kReach (10) from
// every point hits none.
constexpr int kPointRadius = 5, kHotRadius = 7, kReach = 10;

// The block a button inserts; 0 for the begin buttons.
int KindOfButton(Ctl c) {
  // Zero tells PressBlockButton that the button inserts nothing, so it returns at once.
  switch (c) {
    case Ctl::VarDeclBl: return bkVarDecl;
    case Ctl::DimArBl: return bkTableDecl;
    case Ctl::InputBl: return bkInput;
    case Ctl::OutputBl: return bkOutput;
    case Ctl::AssignBl: return bkAssign;
    case Ctl::ForkBl: return bkFork;
    case Ctl::WhileBl: return bkLoopHead;
    case Ctl::ProcBl: return bkCall;
    default: return 0;
  }
}

// BuildActions gives the Ctrl+digit shortcuts in this order, one digit to each button the window
// has.
constexpr Ctl kInsertButtons[] = {Ctl::VarDeclBl, Ctl::DimArBl, Ctl::InputBl, Ctl::OutputBl,
                                  Ctl::AssignBl,  Ctl::ForkBl,  Ctl::WhileBl, Ctl::ProcBl};

// The width in columns of a block as laid out.
int BlockCols(const StructBlock* b) {
  // A null block counts as one column, so BlockRect still gives a one-cell rectangle.
  if (!b) return 1;
  // The block is laid out alone as the only block of a scheme, and that scheme's width in columns
  // is its width.
  Structure one;
  one.Main.push_back(*b);
  return MeasureLayout(one).Cols;
}

void CollectLoopNames(const BlockSeq& seq, std::vector<std::string>& names) {
  for (const StructBlock& b : seq) {
    // Names are gathered at every depth: both arms of a branch and a loop's body.
    if (b.Shape == BlockShape::Loop) names.push_back(b.Loop.Name);
    for (const BlockSeq* inner : {&b.Yes, &b.No, &b.Body}) CollectLoopNames(*inner, names);
  }
}

// The loops of a pasted block renamed where their names are taken in the scheme ("C1", "C2" ...
// as a new loop is named), so that the loops of a scheme keep names of their own.
void RenameTakenLoops(StructBlock& b, std::vector<std::string>& names) {
  if (b.Shape == BlockShape::Loop) {
    // A taken name gives way to the lowest free "C<n>": with C1 and C2 taken, a pasted loop named
    // C1 becomes C3.
    if (std::find(names.begin(), names.end(), b.Loop.Name) != names.end())
      for (int n = 1;; ++n) {
        const std::string name = "C" + IntToStr(n);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
          b.Loop.Name = name;
          break;
        }
      }
    // The name is recorded either way, so a second loop inside the same pasted block cannot take
    // it again.
    names.push_back(b.Loop.Name);
  }
  for (BlockSeq* inner : {&b.Yes, &b.No, &b.Body})
    for (StructBlock& i : *inner) RenameTakenLoops(i, names);
}

// The caption of a block's dialog ("Цикл", "Ветвление", "Присваивание", ...).
QString ShapeTitle(const StructBlock& b) {
  // Loops and branches are mapped to the kind their dialog opens for; a simple block already
  // carries its kind.
  return BlockDialogTitle(b.Shape == BlockShape::Loop     ? static_cast<int>(bkLoopHead)
                          : b.Shape == BlockShape::Branch ? static_cast<int>(bkFork)
                                                          : b.Kind);
}

// The first block of `b` (itself or within it) that the topic does not let a scheme hold, as
// its dialog names it; empty when the topic allows them all.
QString BlockTopicLacks(const StructBlock& b, int topic) {
  // A loop is judged by its loop kind, a branch as a fork block, and any other block by its own
  // kind.
  if (b.Shape == BlockShape::Loop ? !TopicAllowsLoop(topic, b.Loop.Kind)
      : b.Shape == BlockShape::Branch ? !TopicAllowsBlock(topic, bkFork)
                                      : !TopicAllowsBlock(topic, b.Kind))
    return ShapeTitle(b);
  // The search goes depth first through the yes arm, the no arm and then the body, so the first
  // block the topic lacks is the one named.
  for (const BlockSeq* inner : {&b.Yes, &b.No, &b.Body})
    for (const StructBlock& i : *inner)
      if (QString lacks = BlockTopicLacks(i, topic); !lacks.isEmpty()) return lacks;
  return {};
}

Ctl ProcItem(int k) {
  // Callers index this from 1 to MaxProc; the entry at 0 only pads the array so that k indexes it
  // directly.
  static const Ctl items[] = {Ctl::Procedure1, Ctl::Procedure1, Ctl::Procedure2, Ctl::Procedure3,
                              Ctl::Procedure4};
  return items[k];
}

// A grid laid out from a structure, as the editor keeps it.
EditedScheme LaidOut(const Structure& s) {
  EditedScheme e;
  e.Scheme = s;
  const LayoutResult lay = LayOut(s);
  // The grid is held through shared_ptr, so the snapshots copied into the undo history share it
  // rather than copy it.
  e.Grid = std::make_shared<const SchemeGrid>(lay.Grid);
  e.Lines = SchemeFileLines(lay.Grid.Cells, lay.Grid.Rows, lay.Grid.Cols);
  return e;
}

// A grid as it stands, read as a structure (strictly, else as its flow goes).
EditedScheme ReadEdited(const SchemeGrid& grid, const std::vector<std::string>& lines,
                        SchemeRole role) {
  EditedScheme e;
  e.Grid = std::make_shared<const SchemeGrid>(grid);
  e.Lines = lines;
  const ReadResult strict = ReadStructure(grid, role);
  // The loose reading is tried only when the strict one fails; Why holds the message of the
  // reading that was kept, and Scheme stays default when neither reads.
  const ReadResult r = strict.Ok ? strict : ReadStructureLoosely(grid, role);
  e.Readable = r.Ok;
  e.Why = r.Message;
  if (r.Ok) e.Scheme = r.Scheme;
  return e;
}

// The grid of scheme lines, read as the run reads a scheme file (in a state of its own, its
// messages not shown; the file lives in the current folder for the moment of reading).
SchemeGrid GridOfLines(const std::vector<std::string>& lines) {
  SeparateRunState scratch;
  SetMessageHandler([](const std::string&) {});
  const std::string path = "$EditSch.tmp";
  TextFile f;
  // If the file cannot be written, an empty grid comes back and nothing is read.
  if (!f.OpenWrite(path)) return SchemeGrid{};
  for (const std::string& l : lines) f.WriteLine(l);
  f.Close();
  // The order matters: reset, read, remove the file, then build the grid from the blocks the
  // reading left.
  ResetScheme();
  ReadScheme(path);
  DeleteFile(path);
  return GridFromBlocks();
}

RichText Guidance(const char* utf8) {
  TextRun run;
  run.Text = W(utf8);
  run.Size = 10;
  // The guidance line: size 10, in navy (0x000080).
  run.Color = 0x000080;
  Paragraph p;
  p.Runs.push_back(run);
  RichText t;
  t.Paragraphs.push_back(p);
  return t;
}

// One edit of the scheme: the scheme before and after, and the block selected then.
class SchemeChange : public QUndoCommand {
public:
  // Each side holds the whole task, so undo and redo put a snapshot back without working out what
  // differs; QUndoStack::push calls redo at once, so pushing a change is what applies it.
  SchemeChange(SchemeEditor& editor, const QString& name, EditedTask before,
               EditedTask after, std::optional<Place> selectBefore,
               std::optional<Place> selectAfter)
      : QUndoCommand(name), editor_(editor), before_(std::move(before)),
        after_(std::move(after)), selectBefore_(std::move(selectBefore)),
        selectAfter_(std::move(selectAfter)) {}
  void undo() override { editor_.Apply(before_, selectBefore_); }
  void redo() override { editor_.Apply(after_, selectAfter_); }

private:
  SchemeEditor& editor_;
  EditedTask before_, after_;
  std::optional<Place> selectBefore_, selectAfter_;
};

// A change of the task's own properties: what puts each side in place.
class TaskChange : public QUndoCommand {
public:
  // The caller supplies both sides as functions; the stack calls redo on push, so the change must
  // not be made before it is pushed.
  TaskChange(const QString& name, std::function<void()> undo, std::function<void()> redo)
      : QUndoCommand(name), undo_(std::move(undo)), redo_(std::move(redo)) {}
  void undo() override { undo_(); }
  void redo() override { redo_(); }

private:
  std::function<void()> undo_, redo_;
};

}  // namespace

// The insertion points and the selection frame over the scheme's paint box; it takes the
// mouse while the scheme is edited.
class EditOverlay : public QWidget {
public:
  // Mouse tracking lets Hover follow the pointer without a button held; the overlay stays hidden
  // until editing starts.
  EditOverlay(QWidget* box, SchemeEditor& editor) : QWidget(box), editor_(editor) {
    setObjectName(QStringLiteral("EditOverlay"));
    setMouseTracking(true);
    setGeometry(box->rect());
    box->installEventFilter(this);
    hide();
  }

protected:
  // The overlay covers the paint box whatever size the window gives it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkStyle& style = MarkStyleFor(editor_.HighContrast());
    const double zoom = editor_.Zoom();
    if (const auto& sel = editor_.Selected()) {
      for (const BlockMark& m : editor_.Layout().BlockMarks)
        if (m.At == *sel) {
          // Around the shapes (x 20..160, y 0..50 of a cell), as the run's frame goes.
          const QRectF cells = editor_.BlockRect(m);
          // At zoom 1 a cell at (0,0,180,70) gives a frame from x 15 to 165 and y -4 to 55, around
          // shapes drawn at x 20..160 and y 0..50.
          PaintBlockMark(p, cells.adjusted(15 * zoom, -4 * zoom, -15 * zoom, -15 * zoom), zoom,
                         BlockMarkKind::Selected, style);
        }
    }
    // Points show only in the insertion state, which also covers pasting and dragging.
    if (!editor_.Inserting()) return;
    const auto& points = editor_.Layout().Points;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      const QPoint c = editor_.PointPixel(points[static_cast<size_t>(i)]);
      const bool hot = i == editor_.Hovered();
      p.setPen(QPen(ToQColor(hot ? style.HotRing : style.PointRing), 2));
      p.setBrush(ToQColor(hot ? style.HotFill : style.PointFill));
      // The hovered point is drawn with a larger ring (7 against 5) and in the hot colours.
      const int r = hot ? kHotRadius : kPointRadius;
      p.drawEllipse(c, r, r);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // Click runs first, so the selection already reflects this press when deciding whether a drag
    // may follow.
    editor_.Click(e->position().toPoint(), false);
    // A press on a block may start dragging it.
    pressed_ = editor_.Selected() && !editor_.Inserting();
    pressAt_ = e->position().toPoint();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = false;
    // A press that never turned into a drag ends here with nothing more to do.
    if (editor_.Dragging()) editor_.Drop(e->position().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) editor_.Click(e->position().toPoint(), true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // A drag starts once the button has been held and the pointer has moved the platform's
    // start-drag distance (Manhattan length) from the press.
    if (pressed_ && (e->buttons() & Qt::LeftButton) && !editor_.Dragging() &&
        (e->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
      editor_.StartDrag();
    // Hover ignores moves unless a point is awaited; during a drag it marks the point the block
    // would be dropped on.
    editor_.Hover(e->position().toPoint());
  }

private:
  SchemeEditor& editor_;
  bool pressed_ = false;
  QPoint pressAt_;
};

// ---- creation ------------------------------------------------------------------------------

SchemeEditor::SchemeEditor(QMainWindow& window, TMainClient& client, WindowCommands& commands,
                           Hooks hooks)
    : QObject(&window), window_(window), client_(client), commands_(commands),
      hooks_(std::move(hooks)) {
  // The overlay is a child of the paint box, so it lives, moves and hides with it.
  overlay_ = new EditOverlay(client_.PaintBoxL(), *this);
  BuildActions();
}

SchemeEditor::~SchemeEditor() {
  // The window's parts may be gone already: nothing is updated any more. The history's changes
  // refer to this editor: they go first, without being undone.
  history_.disconnect(this);
  history_.clear();
}

void SchemeEditor::BuildActions() {
  menu_ = new QMenu(QStringLiteral(" Правка "), &window_);
  menu_->setObjectName(QStringLiteral("EditMenu"));
  menu_->menuAction()->setObjectName(QStringLiteral("EditMenu"));
  undo_ = menu_->addAction(QStringLiteral("Отменить"));
  undo_->setObjectName(QStringLiteral("UndoEdit"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_ = menu_->addAction(QStringLiteral("Вернуть"));
  redo_->setObjectName(QStringLiteral("RedoEdit"));
  redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  connect(undo_, &QAction::triggered, this, [this] {
    // The shortcut may fire outside editing; the history is touched only while editing.
    if (editing_ && history_.canUndo()) history_.undo();
  });
  connect(redo_, &QAction::triggered, this, [this] {
    if (editing_ && history_.canRedo()) history_.redo();
  });
  // The menu texts and states follow every push, undo and redo.
  connect(&history_, &QUndoStack::indexChanged, this, [this] { UpdateButtons(); });
  menu_->addSeparator();
  auto item = [this](const QString& text, const char* name, QKeySequence seq,
                     std::function<void()> f) {
    QAction* a = menu_->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(seq);
    connect(a, &QAction::triggered, this, std::move(f));
    // UpdateButtons enables these by index: cut, copy, paste, move up, move down.
    clipActions_.push_back(a);
  };
  item(QStringLiteral("Вырезать"), "CutBlock", QKeySequence(Qt::CTRL | Qt::Key_X),
       [this] { CutSelected(); });
  item(QStringLiteral("Копировать"), "CopyBlock", QKeySequence(Qt::CTRL | Qt::Key_C),
       [this] { CopySelected(); });
  item(QStringLiteral("Вставить"), "PasteBlock", QKeySequence(Qt::CTRL | Qt::Key_V),
       [this] { StartPaste(); });
  item(QStringLiteral("Переместить вверх"), "MoveBlockUp", QKeySequence(Qt::ALT | Qt::Key_Up),
       [this] { MoveSelected(-1); });
  item(QStringLiteral("Переместить вниз"), "MoveBlockDown",
       QKeySequence(Qt::ALT | Qt::Key_Down), [this] { MoveSelected(+1); });
  menu_->addSeparator();
  keepDownSetting_ = menu_->addAction(QStringLiteral("Кнопка блока остаётся нажатой"));
  keepDownSetting_->setObjectName(QStringLiteral("KeepButtonDown"));
  keepDownSetting_->setCheckable(true);
  // Paste follows the clipboard, including changes made by other programs.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateButtons(); });
  // " Правка " stands before " Начать ".
  QMenuBar* bar = window_.menuBar();
  bar->insertMenu(commands_.Action(Ctl::StartOpt), menu_);

  auto key = [this](QKeySequence seq, const char* name, std::function<void()> f) {
    auto* a = new QAction(&window_);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(seq);
    // Window-wide shortcuts, disabled until editing starts, so that Enter, the arrows and Delete
    // keep their usual meaning elsewhere.
    a->setShortcutContext(Qt::WindowShortcut);
    a->setEnabled(false);
    window_.addAction(a);
    connect(a, &QAction::triggered, this, std::move(f));
    keys_.push_back(a);
  };
  key(QKeySequence(Qt::Key_Return), "EditKeyEnter", [this] { EnterKey(); });
  key(QKeySequence(Qt::Key_Enter), "EditKeyEnterPad", [this] { EnterKey(); });
  // The keyboard walks the scheme along its flow: the blocks, or the insertion points while a
  // block button is down. Left and Right are the presenter's keys and stay theirs.
  key(QKeySequence(Qt::Key_Tab), "EditKeyTab", [this] { MoveFocus(1); });
  key(QKeySequence(Qt::Key_Down), "EditKeyDown", [this] { MoveFocus(1); });
  // Shift+Tab may be reported as Backtab with or without Shift, so both forms are bound.
  key(QKeySequence(Qt::Key_Backtab), "EditKeyBacktab", [this] { MoveFocus(-1); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_Backtab), "EditKeyShiftTab", [this] { MoveFocus(-1); });
  key(QKeySequence(Qt::Key_Up), "EditKeyUp", [this] { MoveFocus(-1); });
  key(QKeySequence(Qt::Key_Delete), "EditKeyDelete", [this] { DeleteSelected(); });
  key(QKeySequence(Qt::Key_Escape), "EditKeyEscape", [this] {
    // The first Esc leaves the insertion state; the next one clears the selection.
    if (inserting_)
      CancelInsert();
    else
      Select(std::nullopt);
  });

  // Entering goes through EnterEditing's checks; leaving only matters while editing.
  connect(commands_.Action(Ctl::DesignOpt), &QAction::triggered, this, [this] { EnterEditing(); });
  connect(commands_.Action(Ctl::DebugOpt), &QAction::triggered, this, [this] {
    if (editing_) LeaveEditing();
  });
  connect(commands_.Action(Ctl::EditBtn), &QAction::triggered, this, [this] { EditSelected(); });
  connect(commands_.Action(Ctl::DeleteBtn), &QAction::triggered, this,
          [this] { DeleteSelected(); });
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c))
      connect(a, &QAction::triggered, this, [this, c] { PressBlockButton(c); });
  // " Разработка " and " Отладка " by key, and each block button (its tip names the key).
  commands_.Action(Ctl::DesignOpt)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  commands_.Action(Ctl::DebugOpt)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  int number = 0;
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + number++)));
  ShowKeysInTips();
  connect(commands_.Action(Ctl::NewProc), &QAction::triggered, this, [this] { NewProcedure(); });
  connect(commands_.Action(Ctl::FileProc), &QAction::triggered, this, [this] {
    // The hook asks for a file; an empty answer is refused by ProceduresFromFile.
    if (editing_ && hooks_.AskProcedureFile) ProceduresFromFile(hooks_.AskProcedureFile());
  });
  connect(commands_.Action(Ctl::SaveProc), &QAction::triggered, this, [this] {
    if (editing_ && now_.Current > 0 && hooks_.AskProcedureSavePath)
      SaveProcedure(hooks_.AskProcedureSavePath(
          Q(SplitHeaderText(Shown().Scheme.Header).Name) + QStringLiteral(".txt")));
  });
  connect(commands_.Action(Ctl::DeleteProc), &QAction::triggered, this,
          [this] { DeleteProcedure(); });
  for (QScrollBar* bar : {static_cast<QScrollBar*>(client_.VertScrollBar()),
                          static_cast<QScrollBar*>(client_.HorizScrollBar())})
    connect(bar, &QScrollBar::valueChanged, overlay_, [this] { overlay_->update(); });
  // The check is made after the menu's items, so its separator and its item come at the end of "
  // Правка ".
  check_ = new SchemeCheck(*this, client_, menu_);
  UpdateButtons();
}

// ---- the task ------------------------------------------------------------------------------

void SchemeEditor::TaskInstalled() {
  const Task& task = hooks_.CurrentTask();
  installedProcs_.clear();
  // The lines as installed are kept for ProceduresChanged, which compares them on leaving the
  // editor.
  for (const TaskProcedure& p : task.Procedures) installedProcs_.push_back(p.Lines);
  installed_ = true;
  // Installed anew on leaving the editor: the edits stay, the history with them.
  if (reinstalling_) return;
  // The window has put its commands back as built: whatever editing held is gone.
  editing_ = false;
  VisitsFromMenu(true);
  for (QAction* a : keys_) a->setEnabled(false);
  inserting_ = 0;
  pressed_ = Ctl::Count_;
  selected_.reset();
  hovered_ = -1;
  history_.clear();
  now_ = EditedTask{};
  // The main scheme is read from the grid the run already holds; each procedure is read again from
  // its own lines.
  now_.Schemes.push_back(ReadEdited(GridFromBlocks(), task.Scheme, SchemeRole::Main));
  for (const TaskProcedure& p : task.Procedures)
    now_.Schemes.push_back(ReadEdited(GridOfLines(p.Lines), p.Lines, SchemeRole::Procedure));
  layout_ = Shown().Readable ? LayOut(Shown().Scheme) : LayoutResult{};
  // laidOut_ holds only when the editor's own layout of the structure gives exactly the grid as
  // drawn; otherwise there are no insertion points, and EnterEditing lays the scheme out first.
  laidOut_ = layout_.Ok && SameGrid(layout_.Grid, *Shown().Grid);
  emit schemeLaidOut();
  overlay_->hide();
  if (mainItem_) mainItem_->setVisible(false);
  // Installing a task puts the buttons' tips back as the demonstrations have them.
  ShowKeysInTips();
  UpdateDesignOpt();
}

void SchemeEditor::ShowKeysInTips() {
  for (Ctl c : kInsertButtons) {
    QAction* a = commands_.Action(c);
    if (!a || a->shortcut().isEmpty()) continue;
    const QString key = QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) +
                        QLatin1Char(')');
    // The endsWith test keeps the key from being added twice when the tips are refreshed again.
    if (!a->toolTip().endsWith(key)) a->setToolTip(a->toolTip() + key);
  }
}

void SchemeEditor::EnterKey() {
  // While a point is awaited, Enter inserts at the hovered point; otherwise it opens the selected
  // block's dialog.
  if (inserting_ && laidOut_ && hovered_ >= 0 &&
      hovered_ < static_cast<int>(layout_.Points.size())) {
    Insert(layout_.Points[static_cast<size_t>(hovered_)].At);
    return;
  }
  EditSelected();
}

void SchemeEditor::MoveFocus(int step) {
  if (!editing_ || !laidOut_) return;
  if (inserting_) {
    const int n = static_cast<int>(layout_.Points.size());
    // With no point in focus, either direction lands on the first point.
    const int next = hovered_ < 0 ? 0 : hovered_ + step;
    // At either end the focus stays where it is, and says so.
    if (next < 0 || next >= n) {
      QApplication::beep();
      return;
    }
    hovered_ = next;
    const PointMark& p = layout_.Points[static_cast<size_t>(next)];
    ScrollTo(p.Row, p.Row, p.Col);
    overlay_->update();
    return;
  }
  const auto& marks = layout_.BlockMarks;
  int at = -1;
  // The selected block's position in the marks, which run in the order of the flow.
  for (size_t i = 0; i < marks.size(); ++i)
    if (selected_ && marks[i].At == *selected_) at = static_cast<int>(i);
  // With nothing selected, either direction selects the first block.
  const int next = at < 0 ? 0 : at + step;
  if (next < 0 || next >= static_cast<int>(marks.size())) {
    QApplication::beep();
    return;
  }
  const BlockMark& m = marks[static_cast<size_t>(next)];
  ScrollTo(m.Row, m.LastRow, m.Col);
  Select(m.At);
}

void SchemeEditor::ScrollTo(int row, int lastRow, int col) {
  // The rows from `row` to `lastRow` brought into the view when they are not in it.
  QScrollBar* bar = client_.VertScrollBar();
  // Pixel span of the rows: rows 11 to 11 run from 700 to 770.
  const int top = (row - 1) * kCellH, bottom = lastRow * kCellH;
  // The view's height in unzoomed scheme pixels, as the scroll bar counts them.
  const int height = static_cast<int>(client_.PaintBoxL()->height() / client_.Zoom());
  int target = bar->value();
  if (top < target) target = top;
  else if (bottom > target + height) target = std::min(top, bottom - height);
  target = std::clamp(target, bar->minimum(), bar->maximum());
  if (target != bar->value()) bar->setValue(target);
  QScrollBar* side = client_.HorizScrollBar();
  const int left = (col - 1) * kCellW;
  const int width = static_cast<int>(client_.PaintBoxL()->width() / client_.Zoom());
  int h = side->value();
  if (left < h) h = left;
  else if (left + kCellW > h + width) h = left + kCellW - width;
  h = std::clamp(h, side->minimum(), side->maximum());
  if (h != side->value()) side->setValue(h);
}

void SchemeEditor::CommandsChanged() {
  // Many calls in one turn of the event loop collapse into one update.
  if (updatePending_) return;
  updatePending_ = true;
  // The engine sets its states in several calls: the run state is read once they are made.
  QTimer::singleShot(0, this, [this] {
    updatePending_ = false;
    UpdateDesignOpt();
  });
}

void SchemeEditor::UpdateDesignOpt() {
  if (!installed_) return;
  // A run starting, or a procedure being run, takes the scheme out of the editor.
  const bool busy = Running || InProc;
  if (busy && editing_) LeaveEditing();
  commands_.SetEnabled(Ctl::DesignOpt, !busy && !editing_);
  commands_.SetEnabled(Ctl::DebugOpt, editing_);
  UpdateButtons();
}

bool SchemeEditor::Modified() const { return !history_.isClean(); }

bool SchemeEditor::MayDiscard() {
  if (!installed_ || !Modified()) return true;
  // AskSave answers 1 to save (the save's outcome decides), 0 to discard, anything else to cancel.
  switch (hooks_.AskSave(QStringLiteral("Схема изменена и не сохранена. Сохранить изменения?"))) {
    case 1: return hooks_.Save();
    case 0: return true;
    default: return false;
  }
}

// Marks the current history position as clean; Modified compares against it.
void SchemeEditor::Saved() { history_.setClean(); }

// ---- editing -------------------------------------------------------------------------------

bool SchemeEditor::EnterEditing() {
  // Refused while a task is not installed, while already editing, or during a run.
  if (!installed_ || editing_ || Running || InProc) return false;
  if (!Shown().Readable) {
    hooks_.Error(QStringLiteral("Схему нельзя редактировать: она нарисована не по правилам.\n") +
                 Q(Shown().Why));
    return false;
  }
  editing_ = true;
  CurRow = 0;
  CurCol = 0;
  Frontend& f = Front();
  // The run's trace is cleared to the background colour.
  f.ClearTrace(BackColor);
  EditOptActiv();
  // A scheme always has its begin block: the begin buttons have nothing to insert.
  commands_.SetEnabled(Ctl::BeginBl, false);
  commands_.SetEnabled(Ctl::BegPrBl, false);
  commands_.SetEnabled(Ctl::StartOpt, false);
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setCheckable(true);
  for (QAction* a : keys_) a->setEnabled(true);
  f.ShowGuidance(Guidance(
      "Разработка схемы. Нажмите кнопку блока и щёлкните по кружку на линии схемы там, где "
      "должен стоять блок. Щелчок по блоку выделяет его."));
  overlay_->setGeometry(client_.PaintBoxL()->rect());
  overlay_->show();
  overlay_->raise();
  // A scheme drawn by hand is laid out as the editor lays it out (one change, undone as any).
  if (!laidOut_) Push(QStringLiteral("перестроение схемы"), Shown().Scheme, std::nullopt);
  VisitsFromMenu(false);
  // New procedures, from the dialog or from a file, only in topic 7.
  for (Ctl c : {Ctl::NewProc, Ctl::FileProc}) commands_.SetEnabled(c, TopicNo == 7);
  UpdateProcItems();
  Redraw();
  UpdateDesignOpt();
  return true;
}

void SchemeEditor::LeaveEditing() {
  if (!editing_) return;
  // The insertion state is cleared while the overlay and buttons still reflect editing.
  CancelInsert();
  selected_.reset();
  editing_ = false;
  overlay_->hide();
  for (QAction* a : keys_) a->setEnabled(false);
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) {
      a->setChecked(false);
      a->setCheckable(false);
    }
  EditOptDeactiv();
  for (Ctl c : {Ctl::NewProc, Ctl::FileProc, Ctl::SaveProc, Ctl::DeleteProc})
    commands_.SetEnabled(c, false);
  if (mainItem_) mainItem_->setVisible(false);
  VisitsFromMenu(true);
  // The main scheme is put back in view before the run takes the window.
  if (now_.Current != 0) {
    now_.Current = 0;
    ShowCurrent();
  }
  // Reinstalling happens only when the procedure lines differ from those installed, and never
  // during a run; reinstalling_ tells TaskInstalled to keep the edits.
  if (ProceduresChanged() && hooks_.Reinstall && !Running && !InProc) {
    // The run reads the procedures from the working folder as the task is installed.
    reinstalling_ = true;
    hooks_.Reinstall();
    reinstalling_ = false;
  } else {
    RefreshProcMenu();
    CheckProcMenu();
  }
  // As " Начать ": the scheme drawn, the run command live.
  if (!Running && !InProc) StartOptClick();
  UpdateDesignOpt();
}

void SchemeEditor::VisitsFromMenu(bool on) {
  // The early return keeps the visit connections from being made twice.
  if (on == visits_) return;
  visits_ = on;
  // While editing, the procedure items switch the scheme edited instead of visiting it (the
  // window connected them to the visits, with the window as the receiver).
  for (int k = 1; k <= MaxProc; ++k) {
    QAction* item = commands_.Action(ProcItem(k));
    if (on)
      connect(item, &QAction::triggered, &window_, [k] { ProcedureClick(k); });
    else
      QObject::disconnect(item, &QAction::triggered, &window_, nullptr);
  }
}

bool SchemeEditor::ProceduresChanged() const {
  // A different count means procedures were added or removed; otherwise each procedure's lines are
  // compared in order.
  if (installedProcs_.size() + 1 != now_.Schemes.size()) return true;
  for (size_t k = 0; k < installedProcs_.size(); ++k)
    if (installedProcs_[k] != now_.Schemes[k + 1].Lines) return true;
  return false;
}

void SchemeEditor::PressBlockButton(Ctl control, bool keepDown) {
  const int kind = KindOfButton(control);
  if (!editing_ || kind == 0) return;
  // A scheme not laid out by the editor has no insertion points, so the press only clears the
  // state.
  if (!laidOut_) {  // the grid as drawn by hand (its layout undone): no insertion points
    CancelInsert();
    return;
  }
  // Pressing the pressed button again releases it.
  if (pressed_ == control && inserting_) {
    CancelInsert();
    return;
  }
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setChecked(c == control);
  pressed_ = control;
  inserting_ = kind;
  // The button stays down when asked, while Shift is held, or when the menu setting is on.
  keepDown_ = keepDown || (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) ||
              keepDownSetting_->isChecked();
  // The keyboard's focus starts on the point right after the selected block (at the first
  // point when none is selected), so that a scheme is built block after block by keys.
  hovered_ = 0;
  // The focus goes to the point in the selected block's sequence just after it: a block at index 2
  // gives the point at index 3.
  if (selected_)
    for (size_t i = 0; i < layout_.Points.size(); ++i)
      if (layout_.Points[i].At.Seq == selected_->Seq &&
          layout_.Points[i].At.Index == selected_->Index + 1)
        hovered_ = static_cast<int>(i);
  overlay_->setCursor(Qt::CrossCursor);
  overlay_->update();
}

void SchemeEditor::CancelInsert() {
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setChecked(false);
  // Pasting and dragging end here too, since they share inserting_.
  inserting_ = 0;
  keepDown_ = false;
  pressed_ = Ctl::Count_;
  hovered_ = -1;
  overlay_->unsetCursor();
  overlay_->update();
}

void SchemeEditor::Select(const std::optional<Place>& place) {
  // The selection is set without checks; callers keep it to places in the shown scheme.
  selected_ = place;
  UpdateButtons();
  overlay_->update();
  emit selectionChanged();
}

void SchemeEditor::UpdateButtons() {
  const bool editable = editing_ && laidOut_;
  // block needs a real block at the selection; header is a procedure's begin place, which may be
  // edited but not deleted, cut, copied or moved.
  const bool block = editable && selected_ && BlockAt(Shown().Scheme, *selected_) != nullptr;
  const bool header = editable && selected_ && Shown().Scheme.Procedure &&
                      IsBeginPlace(Shown().Scheme, *selected_);
  commands_.SetEnabled(Ctl::EditBtn, block || header);
  commands_.SetEnabled(Ctl::DeleteBtn, block);
  // The guard holds when BuildActions has made all five clipboard and move items.
  if (clipActions_.size() == 5) {
    clipActions_[0]->setEnabled(block);
    clipActions_[1]->setEnabled(block);
    clipActions_[2]->setEnabled(editable && ClipboardHasBlock());
    clipActions_[3]->setEnabled(block);
    clipActions_[4]->setEnabled(block);
  }
  undo_->setEnabled(editing_ && history_.canUndo());
  redo_->setEnabled(editing_ && history_.canRedo());
  // The names given to Push complete the phrase, as in "Отменить вставку блока «Цикл»".
  undo_->setText(history_.canUndo() ? QStringLiteral("Отменить ") + history_.undoText()
                                    : QStringLiteral("Отменить"));
  redo_->setText(history_.canRedo() ? QStringLiteral("Вернуть ") + history_.redoText()
                                    : QStringLiteral("Вернуть"));
}

// ---- changes -------------------------------------------------------------------------------

void SchemeEditor::Push(const QString& name, const Structure& next,
                        const std::optional<Place>& select) {
  EditedTask after = now_;
  // Only the shown scheme is replaced, laid out anew; the selection before is the current one, the
  // one after the caller's.
  after.Schemes[static_cast<size_t>(now_.Current)] = LaidOut(next);
  // The push's redo applies the new snapshot at once through Apply.
  history_.push(new SchemeChange(*this, name, now_, std::move(after), selected_, select));
}

void SchemeEditor::PushTaskChange(const QString& name, std::function<void()> undo,
                                  std::function<void()> redo) {
  history_.push(new TaskChange(name, std::move(undo), std::move(redo)));
}

void SchemeEditor::Reinstall() {
  if (!installed_ || !hooks_.Reinstall) return;
  const bool wasEditing = editing_;
  // The scheme shown is remembered and brought back once editing has restarted.
  const int shown = now_.Current;
  if (wasEditing) {
    CancelInsert();
    selected_.reset();
    editing_ = false;
    overlay_->hide();
    for (QAction* a : keys_) a->setEnabled(false);
  }
  // The task installs its main scheme.
  if (now_.Current != 0) {
    now_.Current = 0;
    ShowCurrent();
  }
  reinstalling_ = true;
  hooks_.Reinstall();
  reinstalling_ = false;
  // The window's commands are as built again: editing starts anew on the same scheme.
  if (wasEditing && EnterEditing()) {
    // The scheme is shown again only if its index still exists after reinstalling.
    if (shown < static_cast<int>(now_.Schemes.size())) Show(shown);
    return;
  }
  VisitsFromMenu(true);
  UpdateDesignOpt();
}

void SchemeEditor::PushTask(const QString& name, const EditedTask& next) {
  // Task-wide changes keep no selection on either side.
  history_.push(new SchemeChange(*this, name, now_, next, std::nullopt, std::nullopt));
}

void SchemeEditor::Apply(const EditedTask& snapshot, const std::optional<Place>& select) {
  now_ = snapshot;
  Task& task = hooks_.CurrentTask();
  // The task's lines follow each snapshot, so saving and running see the edits; each procedure's
  // name is taken from its header.
  task.Scheme = now_.Schemes[0].Lines;
  task.Procedures.clear();
  for (size_t k = 1; k < now_.Schemes.size(); ++k)
    task.Procedures.push_back({SplitHeaderText(now_.Schemes[k].Scheme.Header).Name,
                               now_.Schemes[k].Lines});
  ShowCurrent();
  selected_ = select;
  // A selection that names no block in the applied scheme is dropped; ShowCurrent above has
  // already cleared it, so it is set here again.
  if (selected_ && !BlockAt(Shown().Scheme, *selected_)) selected_.reset();
  UpdateButtons();
  if (hooks_.Changed) hooks_.Changed();
}

void SchemeEditor::ShowCurrent() {
  layout_ = Shown().Readable ? LayOut(Shown().Scheme) : LayoutResult{};
  // As in TaskInstalled: insertion points exist only when the layout matches the grid exactly.
  laidOut_ = layout_.Ok && SameGrid(layout_.Grid, *Shown().Grid);
  emit schemeLaidOut();
  // The run's drawing is given the shown grid.
  GridToBlocks(*Shown().Grid);
  // Procedures are drawn on a background of their own.
  BackColor = now_.Current == 0 ? clSchemeBack : clProcBack;
  selected_.reset();
  hovered_ = -1;
  if (editing_) {
    UpdateProcItems();
    Redraw();
  }
  UpdateButtons();
}

void SchemeEditor::Show(int k) {
  // Switching schemes only while editing, to another existing index; it ends any insertion first.
  if (!editing_ || k < 0 || k >= static_cast<int>(now_.Schemes.size()) || k == now_.Current)
    return;
  CancelInsert();
  now_.Current = k;
  ShowCurrent();
}

void SchemeEditor::UpdateProcItems() {
  const int n = static_cast<int>(now_.Schemes.size()) - 1;
  const bool procedures = editing_ && TopicNo == 7;
  // The main item and the editor's connections to the procedure items are made once, on the first
  // call; those connections act only while editing.
  if (!mainItem_) {
    QMenu* menu = commands_.Action(Ctl::ProcOpt)->menu();
    mainItem_ = new QAction(QStringLiteral("Главный алгоритм"), menu);
    mainItem_->setObjectName(QStringLiteral("MainSchemeItem"));
    mainItem_->setCheckable(true);
    menu->insertAction(commands_.Action(Ctl::Procedure1), mainItem_);
    connect(mainItem_, &QAction::triggered, this, [this] { Show(0); });
    for (int k = 1; k <= MaxProc; ++k)
      connect(commands_.Action(ProcItem(k)), &QAction::triggered, this, [this, k] {
        if (editing_) Show(k);
      });
  }
  // The main item shows only while editing in topic 7 with at least one procedure.
  mainItem_->setVisible(procedures && n > 0);
  mainItem_->setChecked(now_.Current == 0);
  commands_.SetVisible(Ctl::Separator4, n > 0);
  for (int k = 1; k <= MaxProc; ++k) {
    const Ctl item = ProcItem(k);
    commands_.SetVisible(item, k <= n);
    commands_.SetEnabled(item, k <= n);
    if (k <= n)
      commands_.SetCaption(item, SplitHeaderText(now_.Schemes[static_cast<size_t>(k)].Scheme.Header).Name);
    commands_.SetChecked(item, k == now_.Current);
  }
  commands_.SetEnabled(Ctl::SaveProc, procedures && now_.Current > 0);
  commands_.SetEnabled(Ctl::DeleteProc, procedures && now_.Current > 0);
}

void SchemeEditor::Redraw() {
  Front().SetScrollBar(true, VertPos);
  Front().DrawScheme(CurrentSchemeView());
  overlay_->update();
}

std::string SchemeEditor::FreeLoopName() const {
  std::vector<std::string> names;
  CollectLoopNames(Shown().Scheme.Main, names);
  // The lowest free "C<n>": with C1 and C3 taken it gives C2.
  for (int n = 1;; ++n) {
    const std::string name = "C" + IntToStr(n);
    if (std::find(names.begin(), names.end(), name) == names.end()) return name;
  }
}

void SchemeEditor::Insert(const Place& at) {
  BlockDraft draft;
  draft.Kind = inserting_;
  if (draft.Kind == bkLoopHead) {
    draft.Loop.Name = FreeLoopName();
    draft.Loop.Kind = StartLoopKind(TopicNo, lastLoopKind_);
  }
  // The button is kept before CancelInsert clears pressed_.
  const Ctl button = keepDown_ ? pressed_ : Ctl::Count_;
  CancelInsert();
  // A button kept down is pressed again once the dialog has done, whatever it ended with.
  struct PressAgain {
    SchemeEditor& editor;
    Ctl button;
    // The destructor runs on every return below, so a kept button is pressed again after a cancel
    // or an error too.
    ~PressAgain() {
      if (button != Ctl::Count_ && editor.Editing()) editor.PressBlockButton(button, true);
    }
  } again{*this, button};
  // The dialog keeps clear of the place the block is about to take.
  if (!AskBlock(&window_, Shown().Scheme, draft, ScreenRectOf(at, true))) return;
  // The kind chosen last is kept for StartLoopKind, which uses it in topics 6 and 7.
  if (draft.Kind == bkLoopHead) lastLoopKind_ = draft.Loop.Kind;
  StructBlock block = draft.Kind == bkLoopHead ? LoopBlock(draft.Loop)
                      : draft.Kind == bkFork   ? BranchBlock(draft.Text)
                                               : SimpleBlock(static_cast<uint8_t>(draft.Kind),
                                                             draft.Text);
  // InsertBlock returns the new scheme and the new block's place, which becomes the selection.
  const EditResult r = InsertBlock(Shown().Scheme, at, block);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  Push(QStringLiteral("вставку блока «%1»").arg(BlockDialogTitle(draft.Kind)), r.Scheme, r.At);
}

void SchemeEditor::EditSelected() {
  if (!editing_ || !laidOut_ || !selected_) return;
  if (Shown().Scheme.Procedure && IsBeginPlace(Shown().Scheme, *selected_)) {
    EditHeader();
    return;
  }
  const StructBlock* b = BlockAt(Shown().Scheme, *selected_);
  if (!b) return;
  BlockDraft draft;
  // A loop opens the loop dialog; any other block opens its own kind's dialog.
  draft.Kind = b->Shape == BlockShape::Loop ? static_cast<int>(bkLoopHead) : b->Kind;
  draft.Text = b->Text;
  draft.Loop = b->Loop;
  const Place at = *selected_;
  if (!AskBlock(&window_, Shown().Scheme, draft, ScreenRectOf(at, false))) return;
  if (draft.Kind == bkLoopHead) lastLoopKind_ = draft.Loop.Kind;
  const EditResult r = draft.Kind == bkLoopHead ? SetLoop(Shown().Scheme, at, draft.Loop)
                                                : SetBlockText(Shown().Scheme, at, draft.Text);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  // Nothing changed: no step is added to the history.
  if (r.Scheme == Shown().Scheme) return;
  Push(QStringLiteral("изменение блока «%1»").arg(BlockDialogTitle(draft.Kind)), r.Scheme, r.At);
}

void SchemeEditor::DeleteSelected() {
  if (!editing_ || !laidOut_ || !selected_) return;
  const StructBlock* b = BlockAt(Shown().Scheme, *selected_);
  if (!b) return;
  // The count includes the blocks nested inside; only a count above 1 asks first.
  const int count = DeleteCount(Shown().Scheme, *selected_);
  const QString title = BlockDialogTitle(b->Shape == BlockShape::Loop ? static_cast<int>(bkLoopHead) : b->Kind);
  if (count > 1 &&
      !hooks_.Ask(QStringLiteral("Блок «%1» удаляется вместе со всеми блоками внутри него.\n"
                                 "Всего будет удалено блоков: %2. Удалить?")
                      .arg(title)
                      .arg(count)))
    return;
  const EditResult r = DeleteBlock(Shown().Scheme, *selected_);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  // After deleting, nothing is selected.
  Push(QStringLiteral("удаление блока «%1»").arg(title), r.Scheme, std::nullopt);
}

// ---- procedures ----------------------------------------------------------------------------

bool SchemeEditor::AddProcedure(const std::string& header) {
  const std::string h = Trim(header);
  const std::string name = SplitHeaderText(h).Name;
  // The main scheme is index 0, so a size above MaxProc means the task already has MaxProc
  // procedures.
  if (now_.Schemes.size() > static_cast<size_t>(MaxProc)) {
    hooks_.Error(QStringLiteral("В задаче не может быть больше четырёх процедур."));
    return false;
  }
  // Except 0 is the main scheme's index, so the name is checked against every procedure.
  if (const char* fault = HeaderFault(h, 0)) {
    hooks_.Error(QString::fromUtf8(fault));
    return false;
  }
  Structure s;
  s.Procedure = true;
  s.Header = h;
  EditedTask next = now_;
  next.Schemes.push_back(LaidOut(s));
  next.Current = static_cast<int>(next.Schemes.size()) - 1;
  PushTask(QStringLiteral("создание процедуры %1").arg(Q(name)), next);
  return true;
}

// The name a header gives, or why it cannot stand beside the other procedures (null when it
// can); `except` is the procedure whose header it replaces.
const char* SchemeEditor::HeaderFault(const std::string& header, int except) const {
  const std::string name = SplitHeaderText(header).Name;
  // The name is checked first, then whether another procedure already has it; the procedure at
  // `except` is left out so that it may keep its name.
  if (!IsTaskProcedureName(name))
    return "Имя процедуры задано неверно: оно начинается с латинской буквы или «_», дальше "
           "идут латинские буквы, цифры и «_», всего не больше 8 знаков.";
  for (size_t k = 1; k < now_.Schemes.size(); ++k)
    if (static_cast<int>(k) != except && SplitHeaderText(now_.Schemes[k].Scheme.Header).Name == name)
      return "Процедура с этим именем в задаче уже есть.";
  return nullptr;
}

void SchemeEditor::EditHeader() {
  const HeaderText parts = SplitHeaderText(Shown().Scheme.Header);
  std::string header = Shown().Scheme.Header;
  // The dialog starts from the current header's name, inputs and outputs.
  if (!AskProcedureHeader(&window_, header, parts.Name, parts.InPart, parts.OutPart)) return;
  if (const char* fault = HeaderFault(header, now_.Current)) {
    hooks_.Error(QString::fromUtf8(fault));
    return;
  }
  // The header is stored as the text of the selected begin place.
  const EditResult r = SetBlockText(Shown().Scheme, *selected_, header);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  if (r.Scheme == Shown().Scheme) return;
  Push(QStringLiteral("изменение заголовка процедуры"), r.Scheme, r.At);
}

bool SchemeEditor::NewProcedure() {
  if (!editing_ || TopicNo != 7) return false;
  if (now_.Schemes.size() > static_cast<size_t>(MaxProc)) {
    hooks_.Error(QStringLiteral("В задаче не может быть больше четырёх процедур."));
    return false;
  }
  std::string header;
  if (!AskProcedureHeader(&window_, header)) return false;
  return AddProcedure(header);
}

bool SchemeEditor::ProceduresFromFile(const QString& path) {
  if (!editing_ || TopicNo != 7 || path.isEmpty()) return false;
  Task from;
  TaskError error;
  // The path is passed in the local 8-bit encoding.
  if (!LoadAnyTaskFile(path.toLocal8Bit().toStdString(), from, error)) {
    hooks_.Error(QStringLiteral("Процедуры из файла не добавлены.\n") +
                 QString::fromStdString(TaskErrorText(error, TaskLang::Russian)));
    return false;
  }
  std::vector<std::vector<std::string>> found;
  for (const TaskProcedure& p : from.Procedures) found.push_back(p.Lines);
  // A scheme file may hold one procedure alone.
  if (found.empty() && !from.Scheme.empty() &&
      ReadStructureLoosely(GridOfLines(from.Scheme), SchemeRole::Procedure).Ok)
    found.push_back(from.Scheme);
  if (found.empty()) {
    hooks_.Error(QStringLiteral("В файле нет процедур."));
    return false;
  }
  EditedTask next = now_;
  // Each procedure stands alone: an unreadable one or one with a bad or duplicate name is reported
  // and skipped, and reaching the limit stops the rest.
  for (const auto& lines : found) {
    EditedScheme e = ReadEdited(GridOfLines(lines), lines, SchemeRole::Procedure);
    if (!e.Readable) {
      hooks_.Error(QStringLiteral("Процедура из файла не прочитана.\n") + Q(e.Why));
      continue;
    }
    if (const char* fault = HeaderFault(e.Scheme.Header, 0)) {
      hooks_.Error(QString::fromUtf8(fault));
      continue;
    }
    if (next.Schemes.size() > static_cast<size_t>(MaxProc)) {
      hooks_.Error(QStringLiteral("В задаче не может быть больше четырёх процедур."));
      break;
    }
    // A procedure not drawn as the editor lays it out is laid out anew, so that it has insertion
    // points.
    if (e.Readable && !SameGrid(LayOut(e.Scheme).Grid, *e.Grid)) e = LaidOut(e.Scheme);
    next.Schemes.push_back(std::move(e));
    // The last procedure added becomes the one shown.
    next.Current = static_cast<int>(next.Schemes.size()) - 1;
  }
  // When nothing was added, no change is pushed.
  if (next.Schemes.size() == now_.Schemes.size()) return false;
  PushTask(QStringLiteral("добавление процедур из файла"), next);
  return true;
}

bool SchemeEditor::SaveProcedure(const QString& path) {
  if (!editing_ || now_.Current == 0 || path.isEmpty()) return false;
  // A scheme file as the program writes one: Windows-1251 lines ended by CR LF.
  std::string bytes;
  for (const std::string& l : Shown().Lines) bytes += l + "\r\n";
  const OutputProblem problem = WriteOutputFile(path.toLocal8Bit().toStdString(), bytes);
  // problem tests true when the write failed.
  if (problem)
    hooks_.Error(QStringLiteral("Процедура не сохранена: файл «%1» не записан.\n%2")
                     .arg(path, QString::fromStdString(OutputReasonRu(problem))));
  return !problem;
}

bool SchemeEditor::DeleteProcedure() {
  if (!editing_ || now_.Current == 0) return false;
  const QString name = Q(SplitHeaderText(Shown().Scheme.Header).Name);
  if (!hooks_.Ask(QStringLiteral("Удалить процедуру %1 со всеми её блоками?").arg(name)))
    return false;
  EditedTask next = now_;
  // The shown procedure is removed and the main scheme is shown instead.
  next.Schemes.erase(next.Schemes.begin() + now_.Current);
  next.Current = 0;
  PushTask(QStringLiteral("удаление процедуры %1").arg(name), next);
  return true;
}

// ---- the view ------------------------------------------------------------------------------

// The scheme picture's pixels (x from the scheme's left edge, y from the view's top) and the
// view's pixels: the view shows the picture at the zoom, from its shown place.
QPoint SchemeEditor::ViewPixel(int x, int y) const {
  const double zoom = client_.Zoom();
  // At zoom 1.5, scheme x 100 becomes view x ShownSchemeX + 150.
  return {client_.ShownSchemeX() + static_cast<int>(std::lround(x * zoom)),
          static_cast<int>(std::lround(y * zoom))};
}

QPoint SchemeEditor::SchemePixel(QPoint view) const {
  const double zoom = client_.Zoom();
  // Floor keeps pixels left of or above the scheme negative, which Click's check relies on.
  return {static_cast<int>(std::floor((view.x() - client_.ShownSchemeX()) / zoom)),
          static_cast<int>(std::floor(view.y() / zoom))};
}

QPoint SchemeEditor::PointPixel(const PointMark& point) const {
  // A point's centre is at the middle of its column, at its own Y within its row, less the scroll
  // offsets; column 2 gives x = 180 + 90 + 1 - HorzPos.
  return ViewPixel((point.Col - 1) * kCellW + kCellW / 2 - HorzPos + 1,
                   (point.Row - 1) * kCellH + point.Y - VertPos + 1);
}

QRect SchemeEditor::BlockRect(const BlockMark& mark) const {
  const int cols = BlockCols(BlockAt(Shown().Scheme, mark.At));
  const int x = (mark.Col - 1) * kCellW - HorzPos + 1, y = (mark.Row - 1) * kCellH - VertPos + 1;
  const int h = (mark.LastRow - mark.Row + 1) * kCellH;
  // The rectangle spans the block's columns and its rows from Row to LastRow, so a loop is framed
  // from head to foot; the bottom right is pulled in by one pixel.
  return QRect(ViewPixel(x, y), ViewPixel(x + cols * kCellW, y + h) - QPoint(1, 1));
}

int SchemeEditor::PointAt(QPoint p) const {
  if (!laidOut_) return -1;
  // Squared distances; bestDist starts at 101, so a point exactly 10 pixels away is still reached,
  // and the nearest point wins.
  int best = -1, bestDist = kReach * kReach + 1;
  for (size_t i = 0; i < layout_.Points.size(); ++i) {
    const QPoint d = PointPixel(layout_.Points[i]) - p;
    const int dist = d.x() * d.x() + d.y() * d.y();
    if (dist < bestDist) {
      bestDist = dist;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void SchemeEditor::SetHighContrast(bool on) {
  highContrast_ = on;
  overlay_->update();
}

double SchemeEditor::Zoom() const { return client_.Zoom(); }

void SchemeEditor::Hover(QPoint p) {
  if (!inserting_) return;
  const int h = PointAt(p);
  // Repaints only when the hovered point changes.
  if (h == hovered_) return;
  hovered_ = h;
  overlay_->update();
}

void SchemeEditor::Click(QPoint p, bool doubleClick) {
  if (!editing_ || !laidOut_) return;
  if (inserting_) {
    const int k = PointAt(p);
    // A click away from every point leaves the insertion state.
    if (k < 0) {
      CancelInsert();
      return;
    }
    // The state is cleared before pasting, so an error from the paste leaves no pending paste.
    if (Pasting()) {
      const Place at = layout_.Points[static_cast<size_t>(k)].At;
      CancelInsert();
      PasteAt(at);
    } else if (!Dragging()) {
      // During a drag a press inserts nothing; Drop handles the release.
      Insert(layout_.Points[static_cast<size_t>(k)].At);
    }
    return;
  }
  // The block whose own cell (a loop's head or foot) is under the pointer.
  const QPoint at = SchemePixel(p);
  // The cell under the pointer, in grid terms: scheme x 370 with no scroll is column 3.
  const int col = (at.x() + HorzPos - 1) / kCellW + 1;
  const int row = (at.y() + VertPos - 1) / kCellH + 1;
  std::optional<Place> hit;
  // Pixels before the scheme's first cell would round to column or row 1, so they hit nothing.
  if (at.x() + HorzPos - 1 >= 0 && at.y() + VertPos - 1 >= 0)
    for (const BlockMark& m : layout_.BlockMarks) {
      if (m.Col != col) continue;
      const StructBlock* b = BlockAt(Shown().Scheme, m.At);
      const bool loop = b && b->Shape == BlockShape::Loop;
      // A loop is hit on its head row or its foot row; other blocks only on their own row.
      if (m.Row == row || (loop && m.LastRow == row)) hit = m.At;
    }
  Select(hit);
  if (hit && doubleClick) EditSelected();
}

// ---- the clipboard and moves ---------------------------------------------------------------

QRect SchemeEditor::ScreenRectOf(const Place& at, bool point) const {
  QRect r;
  if (point) {
    for (const PointMark& m : layout_.Points)
      if (m.At == at) {
        const QPoint c = PointPixel(m);
        // The block about to stand there: a cell's width around the point, a row below it.
        const QPoint cell = ViewPixel(kCellW, kCellH) - ViewPixel(0, 0);
        // The rectangle is one cell wide, centred on the point, with its top at the point's
        // centre.
        r = QRect(c.x() - cell.x() / 2, c.y(), cell.x(), cell.y());
      }
  } else {
    for (const BlockMark& m : layout_.BlockMarks)
      if (m.At == at) r = BlockRect(m);
  }
  // An empty rectangle tells the dialog to centre on its owner; others are mapped to global
  // coordinates through the overlay.
  if (r.isEmpty()) return {};
  return QRect(overlay_->mapToGlobal(r.topLeft()), r.size());
}

void SchemeEditor::CopySelected() {
  if (!editing_ || !laidOut_ || !selected_) return;
  if (const StructBlock* b = BlockAt(Shown().Scheme, *selected_)) PutBlockOnClipboard(*b);
}

void SchemeEditor::CutSelected() {
  if (!editing_ || !laidOut_ || !selected_) return;
  const StructBlock* b = BlockAt(Shown().Scheme, *selected_);
  if (!b) return;
  // The title is taken while b still points into the scheme the cut replaces.
  const QString title = ShapeTitle(*b);
  PutBlockOnClipboard(*b);
  const EditResult r = DeleteBlock(Shown().Scheme, *selected_);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  Push(QStringLiteral("вырезание блока «%1»").arg(title), r.Scheme, std::nullopt);
}

void SchemeEditor::StartPaste() {
  if (!editing_ || !laidOut_ || !ClipboardHasBlock()) return;
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setChecked(false);
  pressed_ = Ctl::Count_;
  // The paste state awaits a point as a block button does, with no button shown down.
  inserting_ = kPasting;
  keepDown_ = false;
  hovered_ = -1;
  overlay_->setCursor(Qt::CrossCursor);
  overlay_->update();
}

bool SchemeEditor::PasteAt(const Place& at) {
  if (!editing_ || !laidOut_) return false;
  std::optional<StructBlock> block = BlockOnClipboard();
  if (!block) return false;
  // A block on the clipboard may come from a scheme of another topic.
  if (const QString lacks = BlockTopicLacks(*block, TopicNo); !lacks.isEmpty()) {
    hooks_.Error(QStringLiteral("Блок не вставлен: в схемах этой темы нет блока «%1».").arg(lacks));
    return false;
  }
  std::vector<std::string> names;
  CollectLoopNames(Shown().Scheme.Main, names);
  // Loop names already in the shown scheme are given up by the pasted loops, so names stay unique.
  RenameTakenLoops(*block, names);
  const EditResult r = InsertBlock(Shown().Scheme, at, *block);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return false;
  }
  Push(QStringLiteral("вставку блока «%1»").arg(ShapeTitle(*block)), r.Scheme, r.At);
  return true;
}

void SchemeEditor::MoveSelected(int delta) {
  if (!editing_ || !laidOut_ || !selected_) return;
  const StructBlock* b = BlockAt(Shown().Scheme, *selected_);
  if (!b) return;
  const QString title = ShapeTitle(*b);
  const EditResult r = MoveBlock(Shown().Scheme, *selected_, delta);
  // At the end of its sequence a block stays where it is, without a word.
  if (!r.Ok || r.Scheme == Shown().Scheme) return;
  Push(QStringLiteral("перемещение блока «%1»").arg(title), r.Scheme, r.At);
}

bool SchemeEditor::MoveSelectedTo(const Place& to) {
  if (!editing_ || !laidOut_ || !selected_) return false;
  const StructBlock* b = BlockAt(Shown().Scheme, *selected_);
  if (!b) return false;
  const QString title = ShapeTitle(*b);
  const EditResult r = MoveBlockTo(Shown().Scheme, *selected_, to);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return false;
  }
  // A move onto its own place changes nothing and adds no step.
  if (r.Scheme == Shown().Scheme) return false;
  Push(QStringLiteral("перемещение блока «%1»").arg(title), r.Scheme, r.At);
  return true;
}

void SchemeEditor::StartDrag() {
  if (!editing_ || !laidOut_ || !selected_ || inserting_) return;
  // The drag uses the insertion state, so the points show as drop targets.
  inserting_ = kDragging;
  hovered_ = -1;
  overlay_->setCursor(Qt::ClosedHandCursor);
  overlay_->update();
}

void SchemeEditor::Drop(QPoint p) {
  if (!Dragging()) return;
  const int k = PointAt(p);
  // The state ends before the move, so a release away from every point still ends the drag.
  CancelInsert();
  if (k >= 0) MoveSelectedTo(layout_.Points[static_cast<size_t>(k)].At);
}
