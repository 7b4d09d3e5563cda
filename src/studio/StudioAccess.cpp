/*
 * Gives a screen reader the studio's window. A factory answers only for the scheme view and the
 * trace column of a TStudioForm, and makes each of them a list. The list's items are worked out
 * again from the drawn view and the trace writes each time they are asked. Items are built when
 * first asked for, registered with Qt and kept by their list. NameStudioParts names the fixed
 * widgets and the tool buttons that show only a picture. Every event the studio sends of its own
 * goes out through SendAccessEvent, which also feeds an optional listener.
 */
#include "studio/StudioAccess.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <map>

#include "edit/SchemeEditor.h"
#include "studio/SchemeMarks.h"
#include "studio/StudioForm.h"
#include "views/ViewKit.h"
#include "window/MainClient.h"

namespace {

// These are the kinds that BlockCells lists and BlockSpeech speaks; a cell of any other kind
// yields nothing.
bool HasBlock(int kind) {
  switch (kind) {
    case bkBegin: case bkEnd: case bkInput: case bkOutput: case bkAssign: case bkTableDecl:
    case bkVarDecl: case bkCall: case bkFork: case bkLoopHead: case bkLoopFoot:
    case bkProcBegin: case bkProcEnd:
      return true;
    default:
      return false;
  }
}

// A text of the core as one line.
QString Line(const std::string& cp1251) {
  // Line breaks become "; " so that a block text of several lines is read as one phrase:
  // "a:=1\nb:=2" gives "a:=1; b:=2".
  QString s = Q(cp1251).trimmed();
  s.replace(QLatin1Char('\r'), QStringLiteral("; "));
  s.replace(QLatin1Char('\n'), QStringLiteral("; "));
  return s;
}

QString LoopSpeech(const std::string& text) {
  const LoopText t = SplitLoopText(text);
  switch (t.Kind) {
    case lkWhile: return QStringLiteral("ПОКА ") + Line(t.Cond);
    case lkUntil: return QStringLiteral("ДО ") + Line(t.Cond);
    case lkFor:
      return QStringLiteral("ДЛЯ %1 от %2 до %3 шаг %4")
          .arg(Line(t.Param), Line(t.From), Line(t.To), Line(t.Step));
    // A loop text of no known kind is spoken whole.
    default: return Line(text);
  }
}

QString KindSpeech(const BlockElem& cell) {
  switch (cell.BlKind) {
    case bkBegin: return QStringLiteral("начало");
    case bkEnd: return QStringLiteral("конец");
    case bkInput: return QStringLiteral("ввод ") + Line(cell.BlText);
    case bkOutput: return QStringLiteral("вывод ") + Line(cell.BlText);
    case bkAssign: return QStringLiteral("присваивание ") + Line(cell.BlText);
    case bkTableDecl: return QStringLiteral("описание таблиц ") + Line(cell.BlText);
    case bkVarDecl: return QStringLiteral("описание переменных ") + Line(cell.BlText);
    case bkCall: return QStringLiteral("вызов ") + Line(cell.BlText);
    case bkFork: return QStringLiteral("условие ") + Line(cell.BlText);
    case bkLoopHead: return QStringLiteral("цикл ") + LoopSpeech(cell.BlText);
    case bkLoopFoot: return QStringLiteral("конец цикла ") + LoopSpeech(cell.BlText);
    case bkProcBegin: return QStringLiteral("начало процедуры ") + Line(cell.BlText);
    case bkProcEnd: return QStringLiteral("конец процедуры");
    default: return QString();
  }
}

// The texts written into the trace column beside a row since the row was last cleared.
QStringList TraceOfRow(const TMainClient& client, int row) {
  QStringList texts;
  for (const TMainClient::TraceOp& op : client.TraceWrites()) {
    // A write to row 0 clears the whole column, and a write to this row with a negative Y clears
    // the row. Only the texts written after the last such clear are kept, and empty texts are
    // skipped.
    if (op.Row == 0 || (op.Row == row && op.Y < 0)) texts.clear();
    else if (op.Row == row && !op.Text.empty()) texts << Line(op.Text);
  }
  return texts;
}

TStudioForm* StudioOf(QWidget* w) { return w ? qobject_cast<TStudioForm*>(w->window()) : nullptr; }

// One item of a painted list: a block of the scheme view, or a row of the trace column. It
// reads the window each time it is asked, and stops being valid when its place has gone.
class PaintedItem : public QAccessibleInterface {
public:
  PaintedItem(QWidget* box, int index) : box_(box), index_(index) {}
  // Validity is checked anew on each call: the widget may be gone (the QPointer is then null), or
  // the picture may now hold fewer items than when this one was made.
  bool isValid() const override { return box_ && index_ < Count(); }
  // No QObject stands behind an item; Qt reaches it only through its list.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return box_ ? box_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(box_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::ListItem; }

protected:
  virtual int Count() const = 0;
  QPointer<QWidget> box_;
  int index_;
};

class BlockItem : public PaintedItem {
public:
  using PaintedItem::PaintedItem;
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return QString();
    TStudioForm* studio = StudioOf(box_);
    const SchemeView& v = studio->MainClient()->DrawnView();
    const auto cells = BlockCells(v);
    // The index counts blocks in BlockCells order, row by row, so the same index names another
    // block once the scheme changes.
    const auto [row, col] = cells[static_cast<size_t>(index_)];
    QString s = QStringLiteral("Блок %1 из %2: ").arg(index_ + 1).arg(cells.size()) +
                BlockSpeech(v, row, col);
    const QStringList trace = TraceOfRow(*studio->MainClient(), row);
    if (!trace.isEmpty()) s += QStringLiteral("; след: ") + trace.join(QStringLiteral(", "));
    return s;
  }
  QRect rect() const override {
    if (!isValid()) return QRect();
    TStudioForm* studio = StudioOf(box_);
    const auto [row, col] = BlockCells(studio->MainClient()->DrawnView())[static_cast<size_t>(index_)];
    const QRect r = studio->Marks()->FrameInView(row, col).toAlignedRect();
    // The frame is in the paint box's pixels; the reader wants screen coordinates.
    return QRect(box_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State st;
    if (!isValid()) {
      st.invalid = true;
      return st;
    }
    TStudioForm* studio = StudioOf(box_);
    const SchemeView& v = studio->MainClient()->DrawnView();
    const auto [row, col] = BlockCells(v)[static_cast<size_t>(index_)];
    // A block is selectable only while the editor edits, and selected when the editor's selected
    // mark lies on this cell.
    st.selectable = studio->Editor().Editing();
    st.active = row == v.CurRow && col == v.CurCol;
    if (const auto sel = studio->Editor().Selected(); sel && studio->Editor().Editing())
      for (const BlockMark& m : studio->Editor().Layout().BlockMarks)
        if (m.At == *sel && m.Row == row && m.Col == col) st.selected = true;
    const QRect r = studio->Marks()->FrameInView(row, col).toAlignedRect();
    // A block scrolled out of the box is reported as offscreen rather than dropped from the list.
    st.offscreen = !box_->rect().intersects(r);
    return st;
  }

protected:
  int Count() const override {
    TStudioForm* studio = StudioOf(box_);
    return studio && studio->MainClient()->SchemeShown()
               ? static_cast<int>(BlockCells(studio->MainClient()->DrawnView()).size())
               : 0;
  }
};

// The rows of the trace column that hold a text, top to bottom.
std::vector<int> TraceRows(const TMainClient& client) {
  std::vector<int> rows;
  // Every row up to MaxBlRows is scanned, each one by a full pass over the trace writes.
  for (int r = 1; r <= MaxBlRows; ++r)
    if (!TraceOfRow(client, r).isEmpty()) rows.push_back(r);
  return rows;
}

class TraceItem : public PaintedItem {
public:
  using PaintedItem::PaintedItem;
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return QString();
    const TMainClient& client = *StudioOf(box_)->MainClient();
    // The index counts only rows that hold text, so item 0 is the topmost such row, whatever its
    // number.
    const int row = TraceRows(client)[static_cast<size_t>(index_)];
    return QStringLiteral("Строка %1: ").arg(row) + TraceOfRow(client, row).join(QStringLiteral(", "));
  }
  // A trace row has no place on screen, so childAt never finds one.
  QRect rect() const override { return QRect(); }
  QAccessible::State state() const override {
    QAccessible::State st;
    st.readOnly = true;
    return st;
  }

protected:
  int Count() const override {
    TStudioForm* studio = StudioOf(box_);
    return studio ? static_cast<int>(TraceRows(*studio->MainClient()).size()) : 0;
  }
};

// A painted list: its items made when first asked for and kept (the registry owns them) while
// the list lives.
template <class Item>
class PaintedList : public QAccessibleWidget {
public:
  PaintedList(QWidget* box, const QString& name) : QAccessibleWidget(box, QAccessible::List, name) {
    name_ = name;
  }
  ~PaintedList() override {
    for (const auto& [index, id] : items_) QAccessible::deleteAccessibleInterface(id);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return name_;
    return QAccessibleWidget::text(t);
  }
  int childCount() const override {
    int n = 0;
    while (Item(widget(), n).isValid()) ++n;
    return n;
  }
  QAccessibleInterface* child(int index) const override {
    // An index past the end gives no item and creates no entry.
    if (index < 0 || !Item(widget(), index).isValid()) return nullptr;
    auto it = items_.find(index);
    if (it == items_.end())
      it = items_.emplace(index, QAccessible::registerAccessibleInterface(new Item(widget(), index)))
               .first;
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : items_)
      if (QAccessible::accessibleInterface(id) == child) return index < childCount() ? index : -1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The first child whose screen rect holds the point wins.
    for (int i = 0, n = childCount(); i < n; ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }

private:
  QString name_;
  mutable std::map<int, QAccessible::Id> items_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  TStudioForm* studio = StudioOf(w);
  // Returning nullptr leaves a widget to Qt's default interfaces. This happens for any widget
  // outside a studio window, or for a studio whose client is not yet made.
  if (!studio || !studio->MainClient()) return nullptr;
  if (w == studio->MainClient()->PaintBoxL())
    return new PaintedList<BlockItem>(w, QStringLiteral("Схема"));
  if (w == studio->MainClient()->PaintBoxLT())
    return new PaintedList<TraceItem>(w, QStringLiteral("След"));
  return nullptr;
}

}  // namespace

std::vector<std::pair<int, int>> BlockCells(const SchemeView& view) {
  std::vector<std::pair<int, int>> cells;
  // A view without a grid has no blocks.
  if (!view.Grid) return cells;
  // Rows and columns stop at the view's last used ones or at the grid's maximum, whichever is
  // smaller.
  for (int r = 1; r <= view.LastRow && r <= MaxBlRows; ++r)
    for (int c = 1; c <= view.LastCol && c <= MaxBlCols; ++c)
      if (HasBlock(view.Cell(r, c).BlKind)) cells.emplace_back(r, c);
  return cells;
}

QString BlockSpeech(const SchemeView& view, int row, int col) {
  // A view without a grid, or a cell outside 1..MaxBlRows and 1..MaxBlCols, gives an empty text.
  if (!view.Grid || row < 1 || row > MaxBlRows || col < 1 || col > MaxBlCols) return QString();
  const BlockElem& cell = view.Cell(row, col);
  if (!HasBlock(cell.BlKind)) return QString();
  QString s = KindSpeech(cell);
  if (row == view.CurRow && col == view.CurCol) s += QStringLiteral(", текущий");
  return s;
}

void InstallStudioAccessibility() {
  // The flag keeps the factory from being installed twice when more than one studio window is
  // made.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

void NameStudioParts(TStudioForm& studio) {
  TMainClient* c = studio.MainClient();
  c->ProblREdit()->setAccessibleName(QStringLiteral("Задача"));
  c->HelpREdit()->setAccessibleName(QStringLiteral("Подсказка"));
  c->PaintBoxL()->setAccessibleName(QStringLiteral("Схема"));
  c->PaintBoxL()->setAccessibleDescription(
      QStringLiteral("Блоки схемы по строкам; текущий блок отмечен рамкой"));
  c->PaintBoxLT()->setAccessibleName(QStringLiteral("След"));
  c->VertScrollBar()->setAccessibleName(QStringLiteral("Прокрутка схемы по вертикали"));
  c->HorizScrollBar()->setAccessibleName(QStringLiteral("Прокрутка схемы по горизонтали"));
  c->ProblREdit()->setAccessibleDescription(QStringLiteral("Условие задачи и тест"));
  c->HelpREdit()->setAccessibleDescription(QStringLiteral("Что делать дальше"));
  // A tool button shows a picture: it is named by its action's text or tip.
  for (QToolButton* b : studio.findChildren<QToolButton*>()) {
    QAction* a = b->defaultAction();
    QString name = a ? a->text() : b->text();
    // A button without a text falls back to a tooltip: its action's when it has one, otherwise its
    // own.
    if (name.trimmed().isEmpty()) name = a ? a->toolTip() : b->toolTip();
    // The ampersand of a mnemonic is not spoken: "&Open" becomes "Open".
    name.remove(QLatin1Char('&'));
    if (!name.trimmed().isEmpty()) b->setAccessibleName(name.trimmed());
    // The action's tooltip also becomes the description, even when it already served as the name.
    if (a && !a->toolTip().isEmpty()) b->setAccessibleDescription(a->toolTip());
  }
}

void AnnounceGuidance(QTextEdit* field, const QString& before) {
  const QString after = field->toPlainText();
  // An unchanged text sends nothing, so a step whose guidance stays the same is silent.
  if (after == before) return;
  field->setAccessibleDescription(after);
  // The update reports the whole old text replaced by the whole new one, from position 0.
  QAccessibleTextUpdateEvent update(field, 0, before, after);
  SendAccessEvent(&update);
}

namespace {
AccessEventListener& Listener() {
  // The listener lives in a function-local static, made on first use.
  static AccessEventListener listener;
  return listener;
}
}  // namespace

void SetAccessEventListener(AccessEventListener listener) { Listener() = std::move(listener); }

void SendAccessEvent(QAccessibleEvent* event) {
  if (Listener()) Listener()(event);
  QAccessible::updateAccessibility(event);
}
