/*
 * Finds the faults of the scheme shown and shows them in three ways. FaultFrames, a see-through
 * widget over the scheme's paint box, draws a red dashed frame on each faulty block. The paint
 * box's tool-tip events are filtered so that the fault's message appears under the pointer. The
 * menu item "Проверить схему" (F7) lists every fault. Refresh runs again each time the editor
 * emits schemeLaidOut, and all three read the faults_ it fills. Framed tells whether the view
 * shows the scheme those faults belong to; when it does not, the frames and tips stay silent.
 */
#include "edit/SchemeCheck.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "edit/SchemeEditor.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "views/ViewKit.h"
#include "window/MainClient.h"

namespace {

// A message as one line: its line breaks become blanks.
QString OneLine(const std::string& text) {
  QString s = Q(text);
  // Each CR becomes a blank; simplified() then joins runs of white space and trims the ends, so
  // "a\r\rb " gives "a b".
  s.replace(QChar(u'\r'), QChar(u' '));
  return s.simplified();
}

}  // namespace

// The red dashed frames over the faulty blocks; the mouse goes through to the view.
class FaultFrames : public QWidget {
public:
  FaultFrames(QWidget* box, const SchemeEditor& editor, const SchemeCheck& check)
      : QWidget(box), editor_(editor), check_(check) {
    setObjectName(QStringLiteral("FaultFrames"));
    // Refresh raises the frames above their siblings on the paint box; without this they would
    // take the presses meant for the blocks and the insertion points below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(box->rect());
    // The filter keeps the frames as large as the paint box as it resizes.
    box->installEventFilter(this);
    show();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // False lets the resize reach the paint box as usual.
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    // When the view shows another scheme than the one the faults were found in, no frame is drawn.
    if (!check_.Framed()) return;
    QPainter p(this);
    QPen pen(QColor(230, 0, 0), 2, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The block's rectangle is shrunk 4 pixels at the top left and 5 at the bottom right, so a
    // one-cell block at (0,0)-(179,69) is framed at (4,4)-(174,64).
    for (const BlockFault& f : check_.Faults()) p.drawRect(editor_.BlockRect(f.Mark).adjusted(4, 4, -5, -5));
  }

private:
  const SchemeEditor& editor_;
  const SchemeCheck& check_;
};

SchemeCheck::SchemeCheck(SchemeEditor& editor, TMainClient& client, QMenu* menu)
    : QObject(&editor), editor_(editor), client_(client) {
  setObjectName(QStringLiteral("SchemeCheck"));
  // The frames read this object's faults each time they paint, so they are made before anything
  // can emit schemeLaidOut.
  frames_ = new FaultFrames(client_.PaintBoxL(), editor_, *this);
  // The paint box's tool-tip events pass through eventFilter below.
  client_.PaintBoxL()->installEventFilter(this);
  menu->addSeparator();
  action_ = menu->addAction(QStringLiteral("Проверить схему"));
  action_->setObjectName(QStringLiteral("CheckSchemeOpt"));
  action_->setShortcut(QKeySequence(Qt::Key_F7));
  connect(action_, &QAction::triggered, this, [this] { ShowList(); });
  // The faults are found again after every layout, whether from an edit, an undo or a scheme
  // switch.
  connect(&editor_, &SchemeEditor::schemeLaidOut, this, [this] { Refresh(); });
}

void SchemeCheck::Refresh() {
  // A scheme that cannot be read has no structure to search, so it has no frames; its reason shows
  // only in the list.
  faults_ = editor_.ShownScheme().Readable ? FindBlockFaults(editor_.Scheme(), editor_.Layout())
                                           : std::vector<BlockFault>{};
  frames_->raise();
  frames_->update();
}

bool SchemeCheck::Framed() const {
  // A procedure visited during a run, or one left shown by the editor, is not the scheme the
  // faults were found in.
  return !faults_.empty() && (editor_.Editing() || (!InProc && editor_.Current() == 0));
}

const BlockFault* SchemeCheck::FaultAt(QPoint point) const {
  if (!Framed()) return nullptr;
  for (const BlockFault& f : faults_)
    if (editor_.BlockRect(f.Mark).contains(point)) return &f;
  return nullptr;
}

QStringList SchemeCheck::ListLines() const {
  QStringList lines;
  if (!editor_.ShownScheme().Readable)
    lines << QStringLiteral("Схема нарисована не по правилам: ") + OneLine(editor_.ShownScheme().Why);
  for (const BlockFault& f : faults_)
    lines << QStringLiteral("Ряд %1: %2 — %3").arg(f.Mark.Row).arg(OneLine(f.Text), OneLine(f.Message));
  return lines;
}

void SchemeCheck::ShowList() {
  // The faults are found anew so that the list matches the scheme as shown at this moment.
  Refresh();
  QDialog box(client_.window());
  box.setObjectName(QStringLiteral("SchemeCheckDialog"));
  box.setWindowTitle(QStringLiteral("Проверка схемы"));
  auto* layout = new QVBoxLayout(&box);
  const QStringList lines = ListLines();
  auto* label = new QLabel(lines.isEmpty() ? QStringLiteral("Ошибок в схеме не найдено.")
                                           : QStringLiteral("Щелчок по строке выделяет блок в "
                                                            "схеме."),
                           &box);
  label->setObjectName(QStringLiteral("CheckNote"));
  layout->addWidget(label);
  auto* list = new QListWidget(&box);
  list->setObjectName(QStringLiteral("FaultList"));
  list->addItems(lines);
  list->setMinimumWidth(560);
  list->setVisible(!lines.isEmpty());
  layout->addWidget(list);
  // With a layout line in front, list row 1 is fault 0; the line itself gives k = -1 and selects
  // nothing.
  const int first = editor_.ShownScheme().Readable ? 0 : 1;  // the layout's line selects nothing
  connect(list, &QListWidget::itemClicked, &box, [this, list, first, &box](QListWidgetItem* item) {
    const int k = list->row(item) - first;
    if (k < 0 || k >= static_cast<int>(faults_.size())) return;
    const Place at = faults_[static_cast<size_t>(k)].At;
    // If editing cannot start (a run going on, an unreadable scheme), the click does nothing and
    // the list stays open.
    if (!editor_.Editing() && !editor_.EnterEditing()) return;
    editor_.Select(at);
    box.accept();
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  // A zero timer fires once exec has started its loop and the dialog is shown; the visibility
  // check skips the hook if the dialog has already closed.
  QTimer::singleShot(0, &box, [&box] {
    if (const ModalHook& hook = CurrentModalHook(); hook && box.isVisible()) hook(box);
  });
  box.exec();
}

bool SchemeCheck::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_.PaintBoxL() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Only a point inside a framed block's rectangle gives a fault; elsewhere the tool tip is left
    // to the paint box.
    if (const BlockFault* f = FaultAt(help->pos())) {
      QString text = Q(f->Message);
      // Each CR becomes a real line break in the tip, unlike the one-line form used in the list.
      text.replace(QChar(u'\r'), QChar(u'\n'));
      QToolTip::showText(help->globalPos(), text, client_.PaintBoxL());
      // True consumes the event, so the paint box shows no tip of its own over it.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
