#include "edit/SchemeEditor.h"

#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUndoCommand>
#include <algorithm>

#include "demo/CommandStates.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "scheme/SchemeFile.h"
#include "structure/Edit.h"
#include "views/ViewKit.h"

namespace {

constexpr int kCellW = 180, kCellH = 70;
constexpr int kPointRadius = 5, kHotRadius = 7, kReach = 10;

// The block a button inserts; 0 for the begin buttons.
int KindOfButton(Ctl c) {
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

constexpr Ctl kInsertButtons[] = {Ctl::VarDeclBl, Ctl::DimArBl, Ctl::InputBl, Ctl::OutputBl,
                                  Ctl::AssignBl,  Ctl::ForkBl,  Ctl::WhileBl, Ctl::ProcBl};

// The width in columns of a block as laid out.
int BlockCols(const StructBlock* b) {
  if (!b) return 1;
  Structure one;
  one.Main.push_back(*b);
  return MeasureLayout(one).Cols;
}

void CollectLoopNames(const BlockSeq& seq, std::vector<std::string>& names) {
  for (const StructBlock& b : seq) {
    if (b.Shape == BlockShape::Loop) names.push_back(b.Loop.Name);
    for (const BlockSeq* inner : {&b.Yes, &b.No, &b.Body}) CollectLoopNames(*inner, names);
  }
}

RichText Guidance(const char* utf8) {
  TextRun run;
  run.Text = W(utf8);
  run.Size = 10;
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
  SchemeChange(SchemeEditor& editor, const QString& name, EditedScheme before,
               EditedScheme after, std::optional<Place> selectBefore,
               std::optional<Place> selectAfter)
      : QUndoCommand(name), editor_(editor), before_(std::move(before)),
        after_(std::move(after)), selectBefore_(std::move(selectBefore)),
        selectAfter_(std::move(selectAfter)) {}
  void undo() override { editor_.Apply(before_, selectBefore_); }
  void redo() override { editor_.Apply(after_, selectAfter_); }

private:
  SchemeEditor& editor_;
  EditedScheme before_, after_;
  std::optional<Place> selectBefore_, selectAfter_;
};

}  // namespace

// The insertion points and the selection frame over the scheme's paint box; it takes the
// mouse while the scheme is edited.
class EditOverlay : public QWidget {
public:
  EditOverlay(QWidget* box, SchemeEditor& editor) : QWidget(box), editor_(editor) {
    setObjectName(QStringLiteral("EditOverlay"));
    setMouseTracking(true);
    setGeometry(box->rect());
    hide();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (const auto& sel = editor_.Selected()) {
      for (const BlockMark& m : editor_.Layout().BlockMarks)
        if (m.At == *sel) {
          QPen pen(QColor(0, 0, 160), 2, Qt::DashLine);
          p.setPen(pen);
          p.setBrush(Qt::NoBrush);
          p.drawRect(editor_.BlockRect(m).adjusted(2, 2, -3, -3));
        }
    }
    if (!editor_.Inserting()) return;
    const auto& points = editor_.Layout().Points;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      const QPoint c = editor_.PointPixel(points[static_cast<size_t>(i)]);
      const bool hot = i == editor_.Hovered();
      p.setPen(QPen(hot ? QColor(200, 0, 0) : QColor(0, 0, 160), 2));
      p.setBrush(hot ? QColor(255, 80, 80) : QColor(255, 255, 255));
      const int r = hot ? kHotRadius : kPointRadius;
      p.drawEllipse(c, r, r);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) editor_.Click(e->position().toPoint(), false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) editor_.Click(e->position().toPoint(), true);
  }
  void mouseMoveEvent(QMouseEvent* e) override { editor_.Hover(e->position().toPoint()); }

private:
  SchemeEditor& editor_;
};

// ---- creation ------------------------------------------------------------------------------

SchemeEditor::SchemeEditor(QMainWindow& window, TMainClient& client, WindowCommands& commands,
                           Hooks hooks)
    : QObject(&window), window_(window), client_(client), commands_(commands),
      hooks_(std::move(hooks)) {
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
    if (editing_ && history_.canUndo()) history_.undo();
  });
  connect(redo_, &QAction::triggered, this, [this] {
    if (editing_ && history_.canRedo()) history_.redo();
  });
  connect(&history_, &QUndoStack::indexChanged, this, [this] { UpdateButtons(); });
  // " Правка " stands before " Начать ".
  QMenuBar* bar = window_.menuBar();
  bar->insertMenu(commands_.Action(Ctl::StartOpt), menu_);

  auto key = [this](QKeySequence seq, const char* name, std::function<void()> f) {
    auto* a = new QAction(&window_);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(seq);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setEnabled(false);
    window_.addAction(a);
    connect(a, &QAction::triggered, this, std::move(f));
    keys_.push_back(a);
  };
  key(QKeySequence(Qt::Key_Return), "EditKeyEnter", [this] { EditSelected(); });
  key(QKeySequence(Qt::Key_Enter), "EditKeyEnterPad", [this] { EditSelected(); });
  key(QKeySequence(Qt::Key_Delete), "EditKeyDelete", [this] { DeleteSelected(); });
  key(QKeySequence(Qt::Key_Escape), "EditKeyEscape", [this] {
    if (inserting_)
      CancelInsert();
    else
      Select(std::nullopt);
  });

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
  for (QScrollBar* bar : {static_cast<QScrollBar*>(client_.VertScrollBar()),
                          static_cast<QScrollBar*>(client_.HorizScrollBar())})
    connect(bar, &QScrollBar::valueChanged, overlay_, [this] { overlay_->update(); });
  UpdateButtons();
}

// ---- the task ------------------------------------------------------------------------------

void SchemeEditor::TaskInstalled() {
  // The window has put its commands back as built: whatever editing held is gone.
  editing_ = false;
  for (QAction* a : keys_) a->setEnabled(false);
  inserting_ = 0;
  pressed_ = Ctl::Count_;
  selected_.reset();
  hovered_ = -1;
  history_.clear();
  installed_ = true;
  now_.Grid = GridFromBlocks();
  now_.Lines = hooks_.SchemeLines();
  const ReadResult strict = ReadStructure(now_.Grid, SchemeRole::Main);
  const ReadResult r = strict.Ok ? strict : ReadStructureLoosely(now_.Grid, SchemeRole::Main);
  readable_ = r.Ok;
  unreadable_ = r.Message;
  now_.Scheme = r.Ok ? r.Scheme : Structure{};
  layout_ = readable_ ? LayOut(now_.Scheme) : LayoutResult{};
  laidOut_ = layout_.Ok && SameGrid(layout_.Grid, now_.Grid);
  overlay_->hide();
  UpdateDesignOpt();
}

void SchemeEditor::CommandsChanged() {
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
  const bool busy = Running || InProc;
  if (busy && editing_) LeaveEditing();
  commands_.SetEnabled(Ctl::DesignOpt, !busy && !editing_);
  commands_.SetEnabled(Ctl::DebugOpt, editing_);
  UpdateButtons();
}

bool SchemeEditor::Modified() const { return !history_.isClean(); }

bool SchemeEditor::MayDiscard() {
  if (!installed_ || !Modified()) return true;
  if (!hooks_.Ask(QStringLiteral("Схема изменена и не сохранена. Сохранить изменения?")))
    return true;
  return hooks_.Save();
}

void SchemeEditor::Saved() { history_.setClean(); }

// ---- editing -------------------------------------------------------------------------------

bool SchemeEditor::EnterEditing() {
  if (!installed_ || editing_ || Running || InProc) return false;
  if (!readable_) {
    hooks_.Error(QStringLiteral("Схему нельзя редактировать: она нарисована не по правилам.\n") +
                 Q(unreadable_));
    return false;
  }
  editing_ = true;
  CurRow = 0;
  CurCol = 0;
  Frontend& f = Front();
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
      "Разработка схемы. Нажмите кнопку блока и щёлкните кружок на линии схемы, где он "
      "должен стоять. Щелчок по блоку выделяет его."));
  overlay_->setGeometry(client_.PaintBoxL()->rect());
  overlay_->show();
  overlay_->raise();
  // A scheme drawn by hand is laid out as the editor lays it out (one change, undone as any).
  if (!laidOut_) Push(QStringLiteral("перестроение схемы"), now_.Scheme, std::nullopt);
  Redraw();
  UpdateDesignOpt();
  return true;
}

void SchemeEditor::LeaveEditing() {
  if (!editing_) return;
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
  // As " Начать ": the scheme drawn, the run command live.
  if (!Running && !InProc) StartOptClick();
  UpdateDesignOpt();
}

void SchemeEditor::PressBlockButton(Ctl control) {
  const int kind = KindOfButton(control);
  if (!editing_ || kind == 0) return;
  if (pressed_ == control && inserting_) {
    CancelInsert();
    return;
  }
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setChecked(c == control);
  pressed_ = control;
  inserting_ = kind;
  hovered_ = -1;
  overlay_->setCursor(Qt::CrossCursor);
  overlay_->update();
}

void SchemeEditor::CancelInsert() {
  for (Ctl c : kInsertButtons)
    if (QAction* a = commands_.Action(c)) a->setChecked(false);
  inserting_ = 0;
  pressed_ = Ctl::Count_;
  hovered_ = -1;
  overlay_->unsetCursor();
  overlay_->update();
}

void SchemeEditor::Select(const std::optional<Place>& place) {
  selected_ = place;
  UpdateButtons();
  overlay_->update();
}

void SchemeEditor::UpdateButtons() {
  const bool editable = editing_ && laidOut_;
  const bool block = editable && selected_ && BlockAt(now_.Scheme, *selected_) != nullptr;
  commands_.SetEnabled(Ctl::EditBtn, block);
  commands_.SetEnabled(Ctl::DeleteBtn, block);
  undo_->setEnabled(editing_ && history_.canUndo());
  redo_->setEnabled(editing_ && history_.canRedo());
  undo_->setText(history_.canUndo() ? QStringLiteral("Отменить ") + history_.undoText()
                                    : QStringLiteral("Отменить"));
  redo_->setText(history_.canRedo() ? QStringLiteral("Вернуть ") + history_.redoText()
                                    : QStringLiteral("Вернуть"));
}

// ---- changes -------------------------------------------------------------------------------

EditedScheme SchemeEditor::Snapshot(const Structure& s) const {
  EditedScheme snap;
  snap.Scheme = s;
  const LayoutResult lay = LayOut(s);
  snap.Grid = lay.Grid;
  snap.Lines = SchemeFileLines(lay.Grid.Cells, lay.Grid.Rows, lay.Grid.Cols);
  return snap;
}

void SchemeEditor::Push(const QString& name, const Structure& next,
                        const std::optional<Place>& select) {
  history_.push(new SchemeChange(*this, name, now_, Snapshot(next), selected_, select));
}

void SchemeEditor::Apply(const EditedScheme& snapshot, const std::optional<Place>& select) {
  now_ = snapshot;
  readable_ = true;
  layout_ = LayOut(now_.Scheme);
  laidOut_ = layout_.Ok && SameGrid(layout_.Grid, now_.Grid);
  GridToBlocks(now_.Grid);
  hooks_.SchemeLines() = now_.Lines;
  selected_ = select;
  if (selected_ && !BlockAt(now_.Scheme, *selected_)) selected_.reset();
  hovered_ = -1;
  if (editing_) Redraw();
  UpdateButtons();
  if (hooks_.Changed) hooks_.Changed();
}

void SchemeEditor::Redraw() {
  Front().DrawScheme(CurrentSchemeView());
  overlay_->update();
}

std::string SchemeEditor::FreeLoopName() const {
  std::vector<std::string> names;
  CollectLoopNames(now_.Scheme.Main, names);
  for (int n = 1;; ++n) {
    const std::string name = "C" + IntToStr(n);
    if (std::find(names.begin(), names.end(), name) == names.end()) return name;
  }
}

void SchemeEditor::Insert(const Place& at) {
  BlockDraft draft;
  draft.Kind = inserting_;
  if (draft.Kind == bkLoopHead) draft.Loop.Name = FreeLoopName();
  CancelInsert();
  if (!AskBlock(&window_, now_.Scheme, draft)) return;
  StructBlock block = draft.Kind == bkLoopHead ? LoopBlock(draft.Loop)
                      : draft.Kind == bkFork   ? BranchBlock(draft.Text)
                                               : SimpleBlock(static_cast<uint8_t>(draft.Kind),
                                                             draft.Text);
  const EditResult r = InsertBlock(now_.Scheme, at, block);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  Push(QStringLiteral("вставку блока «%1»").arg(BlockDialogTitle(draft.Kind)), r.Scheme, r.At);
}

void SchemeEditor::EditSelected() {
  if (!editing_ || !laidOut_ || !selected_) return;
  const StructBlock* b = BlockAt(now_.Scheme, *selected_);
  if (!b) return;
  BlockDraft draft;
  draft.Kind = b->Shape == BlockShape::Loop ? static_cast<int>(bkLoopHead) : b->Kind;
  draft.Text = b->Text;
  draft.Loop = b->Loop;
  const Place at = *selected_;
  if (!AskBlock(&window_, now_.Scheme, draft)) return;
  const EditResult r = draft.Kind == bkLoopHead ? SetLoop(now_.Scheme, at, draft.Loop)
                                                : SetBlockText(now_.Scheme, at, draft.Text);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  if (r.Scheme == now_.Scheme) return;
  Push(QStringLiteral("изменение блока «%1»").arg(BlockDialogTitle(draft.Kind)), r.Scheme, r.At);
}

void SchemeEditor::DeleteSelected() {
  if (!editing_ || !laidOut_ || !selected_) return;
  const StructBlock* b = BlockAt(now_.Scheme, *selected_);
  if (!b) return;
  const int count = DeleteCount(now_.Scheme, *selected_);
  const QString title = BlockDialogTitle(b->Shape == BlockShape::Loop ? static_cast<int>(bkLoopHead) : b->Kind);
  if (count > 1 &&
      !hooks_.Ask(QStringLiteral("Блок «%1» удаляется вместе со всеми блоками внутри него.\n"
                                 "Всего будет удалено блоков: %2. Удалить?")
                      .arg(title)
                      .arg(count)))
    return;
  const EditResult r = DeleteBlock(now_.Scheme, *selected_);
  if (!r.Ok) {
    hooks_.Error(Q(r.Message));
    return;
  }
  Push(QStringLiteral("удаление блока «%1»").arg(title), r.Scheme, std::nullopt);
}

// ---- the view ------------------------------------------------------------------------------

QPoint SchemeEditor::PointPixel(const PointMark& point) const {
  return {client_.SchemeX() + (point.Col - 1) * kCellW + kCellW / 2 - HorzPos + 1,
          (point.Row - 1) * kCellH + point.Y - VertPos + 1};
}

QRect SchemeEditor::BlockRect(const BlockMark& mark) const {
  const int cols = BlockCols(BlockAt(now_.Scheme, mark.At));
  return {client_.SchemeX() + (mark.Col - 1) * kCellW - HorzPos + 1,
          (mark.Row - 1) * kCellH - VertPos + 1, cols * kCellW,
          (mark.LastRow - mark.Row + 1) * kCellH};
}

int SchemeEditor::PointAt(QPoint p) const {
  if (!laidOut_) return -1;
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

void SchemeEditor::Hover(QPoint p) {
  if (!inserting_) return;
  const int h = PointAt(p);
  if (h == hovered_) return;
  hovered_ = h;
  overlay_->update();
}

void SchemeEditor::Click(QPoint p, bool doubleClick) {
  if (!editing_ || !laidOut_) return;
  if (inserting_) {
    const int k = PointAt(p);
    if (k < 0) {
      CancelInsert();
      return;
    }
    Insert(layout_.Points[static_cast<size_t>(k)].At);
    return;
  }
  // The block whose own cell (a loop's head or foot) is under the pointer.
  const int col = (p.x() - client_.SchemeX() + HorzPos - 1) / kCellW + 1;
  const int row = (p.y() + VertPos - 1) / kCellH + 1;
  std::optional<Place> hit;
  if (p.x() - client_.SchemeX() + HorzPos - 1 >= 0 && p.y() + VertPos - 1 >= 0)
    for (const BlockMark& m : layout_.BlockMarks) {
      if (m.Col != col) continue;
      const StructBlock* b = BlockAt(now_.Scheme, m.At);
      const bool loop = b && b->Shape == BlockShape::Loop;
      if (m.Row == row || (loop && m.LastRow == row)) hit = m.At;
    }
  Select(hit);
  if (hit && doubleClick) EditSelected();
}
