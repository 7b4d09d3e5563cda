/*
 * A label over a field that shows a text for a time and then hides itself. Each Show replaces the
 * text and restarts the timer. A resize of the field puts the note back at the field's corner.
 */
#include "studio/StatusNote.h"

#include <QEvent>

#include "views/ViewKit.h"

StatusNote::StatusNote(QWidget* field) : QLabel(field) {
  setObjectName(QStringLiteral("StatusNote"));
  setFont(TkFont("Times New Roman", 13, true));
  setTextFormat(Qt::PlainText);
  // Navy on the pale yellow of the memory views, framed: it reads as a note, not as guidance.
  setStyleSheet(QStringLiteral("QLabel { color: #000080; background: #FFFFDD; "
                               "border: 1px solid #808080; padding: 2px 6px; }"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
  field->installEventFilter(this);
}

void StatusNote::Show(const QString& text, int milliseconds) {
  setText(text);
  adjustSize();
  Place();
  show();
  raise();
  timer_.start(milliseconds);
}

bool StatusNote::eventFilter(QObject* watched, QEvent* event) {
  // Returns false so that the field still gets its own resize.
  if (watched == parent() && event->type() == QEvent::Resize && isVisible()) Place();
  return false;
}

void StatusNote::Place() {
  const QWidget* field = parentWidget();
  // The note is at most the field's width less 8 pixels (never below 0), and it sits 4 pixels from
  // the field's right and bottom edges.
  const int w = std::min(width(), std::max(0, field->width() - 8));
  resize(w, height());
  move(field->width() - w - 4, field->height() - height() - 4);
}
