/*
 * Answers tool-tip events on the client's paint box with the texts that CutCellTexts gives for the
 * cell under the pointer. The constructor installs the filter on that paint box, the filter asks
 * TipAt for the text, and TipAt joins the trimmed texts, one line each.
 */
#include "window/BlockTips.h"

#include <QHelpEvent>
#include <QToolTip>

#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "window/MainClient.h"

BlockTips::BlockTips(TMainClient& client) : QObject(&client), client_(client) {
  setObjectName(QStringLiteral("BlockTips"));
  client_.PaintBoxL()->installEventFilter(this);
}

QString BlockTips::TipAt(QPoint point) const {
  int row = 0, col = 0;
  // No cell at the point gives an empty tip, which the filter turns into hiding the tool tip.
  if (!client_.CellAt(point, row, col)) return QString();
  QString tip;
  for (const std::string& text : CutCellTexts(client_.DrawnView(), row, col)) {
    const QString line = ToQString(text).trimmed();
    // Blank texts are skipped, so a cell whose texts are all blank gets no tip at all.
    if (line.isEmpty()) continue;
    if (!tip.isEmpty()) tip += QChar(u'\n');
    tip += line;
  }
  return tip;
}

bool BlockTips::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip || watched != client_.PaintBoxL())
    return QObject::eventFilter(watched, event);
  auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = TipAt(help->pos());
  // Both branches return true, so the paint box never handles the tool tip itself; an empty tip
  // also hides a tip still on the screen.
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    // Plain text: a block's text is shown as it is, whatever characters it holds.
    const QString shown =
        QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() + QStringLiteral("</p>");
    QToolTip::showText(help->globalPos(), shown, client_.PaintBoxL());
  }
  return true;
}
