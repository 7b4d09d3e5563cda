/*
 * Builds the read-only problem and guidance fields and fills them from the engine's paragraphs.
 * ShowRichText turns each Paragraph into a text block with its indents and each TextRun into text
 * with its own character format. FieldPlainText reads the text back in the engine's form, undoing
 * the minus-sign substitution.
 */
#include "window/RichTextField.h"

#include <QPalette>
#include <algorithm>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "views/ViewKit.h"

namespace {
// Points to pixels on a 96 dpi screen, kept fractional for the indents.
qreal PointsToPx(int points) { return points * 96.0 / 72.0; }
}  // namespace

QTextEdit* MakeRichTextField(QWidget* parent, const char* objectName, uint32_t textColour) {
  auto* field = new QTextEdit(parent);
  field->setObjectName(QString::fromLatin1(objectName));
  field->setReadOnly(true);
  field->setUndoRedoEnabled(false);
  field->setTextInteractionFlags(Qt::TextSelectableByMouse);
  field->viewport()->setCursor(Qt::ArrowCursor);
  field->setFont(TkFont("Times New Roman", 12, true));
  field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  field->document()->setDocumentMargin(2);
  QPalette pal = field->palette();
  pal.setColor(QPalette::Base, InfoTipColor());
  pal.setColor(QPalette::Text, TkColor(textColour));
  field->setPalette(pal);
  return field;
}

void ShowRichText(QTextEdit* field, const RichText& text, double zoom) {
  QTextDocument* doc = field->document();
  doc->clear();
  QTextCursor cursor(doc);
  bool first = true;
  for (const Paragraph& p : text.Paragraphs) {
    // First line at FirstIndent from the margin, the following lines at FirstIndent + Offset.
    QTextBlockFormat block;
    // Worked example: FirstIndent 0 and Offset 18 points at zoom 1 give a left margin of 24 px and
    // a text indent of -24 px, so the first line starts at the margin and the following lines
    // start 24 px in.
    const qreal following = PointsToPx(p.FirstIndent + p.Offset) * zoom;
    block.setLeftMargin(following);
    block.setTextIndent(PointsToPx(p.FirstIndent) * zoom - following);
    // The first paragraph takes over the empty block that clear() leaves, so no blank paragraph
    // comes before it.
    if (first) cursor.setBlockFormat(block);
    else cursor.insertBlock(block);
    first = false;
    for (const TextRun& r : p.Runs) {
      QTextCharFormat format;
      const bool symbol = r.Font == "Symbol";
      QFont font = TkFontPt(symbol ? SymbolStandIn : r.Font, r.Size, r.Bold, r.Underline);
      // The zoomed pixel size is rounded and kept at 1 or more.
      if (zoom != 1.0) font.setPixelSize(std::max(1, qRound(font.pixelSize() * zoom)));
      format.setFont(font);
      format.setProperty(FontNameProperty, QString::fromStdString(r.Font));
      format.setForeground(TkColor(r.Color));
      QString shown = Q(r.Text);
      if (symbol) shown.replace(QChar(u'-'), QChar(SymbolMinus));
      cursor.insertText(shown, format);
    }
  }
  // Moves the cursor to the start so that the field shows the text from its top.
  field->moveCursor(QTextCursor::Start);
}

std::string FieldPlainText(const QTextEdit* field) {
  QString text;
  for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next()) {
    // The "\r" goes between paragraphs only, never after the last.
    if (b != field->document()->begin()) text += QChar(u'\r');
    text += b.text();
  }
  // Undoes the replacement made in ShowRichText for the Symbol font's runs.
  text.replace(QChar(SymbolMinus), QChar(u'-'));
  return FromQ(text);
}
