#include "studio/SchemeMarks.h"

#include <QEvent>
#include <QPainter>

#include "scheme/DataBlSch.h"

namespace {

// Cells that show a block of their own (not a line, a placeholder or nothing).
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

}  // namespace

SchemeMarks::SchemeMarks(TMainClient& client)
    : QWidget(client.PaintBoxL()), client_(client) {
  setObjectName(QStringLiteral("SchemeMarks"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(client.PaintBoxL()->rect());
  client.PaintBoxL()->installEventFilter(this);
  show();
}

bool SchemeMarks::eventFilter(QObject* watched, QEvent* event) {
  // The layer covers the paint box whatever size the window gives it.
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return false;
}

std::vector<SchemeMarks::Mark> SchemeMarks::Marks() const {
  std::vector<Mark> marks;
  if (!client_.SchemeShown()) return marks;
  const SchemeView& v = client_.DrawnView();
  if (v.CurRow >= 1 && v.CurRow <= v.LastRow && v.CurCol >= 1 && v.CurCol <= v.LastCol &&
      v.CurRow <= MaxBlRows && v.CurCol <= MaxBlCols && HasBlock(v.Cell(v.CurRow, v.CurCol).BlKind))
    marks.push_back({v.CurRow, v.CurCol, BlockMarkKind::Current});
  return marks;
}

QRectF SchemeMarks::FrameInView(int row, int col) const {
  const SchemeView& v = client_.DrawnView();
  const double zoom = client_.Zoom();
  QRectF f = BlockMarkFrame(row, col).translated(-v.HorzPos, -v.VertPos);
  // A block at the view's top edge (the begin block) keeps its frame whole inside the view.
  const double blockTop = (row - 1) * CellHeight + 1 - v.VertPos;
  if (f.top() < 0 && blockTop >= 0) f.setTop(0);
  return QRectF(client_.ShownSchemeX() + f.left() * zoom, f.top() * zoom, f.width() * zoom,
                f.height() * zoom);
}

void SchemeMarks::SetHighContrast(bool on) {
  high_ = on;
  update();
}

void SchemeMarks::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const Mark& m : Marks())
    PaintBlockMark(p, FrameInView(m.Row, m.Col), client_.Zoom(), m.Kind, MarkStyleFor(high_));
}
