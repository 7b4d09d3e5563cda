/*
 * Shows the control test results in a fixed-size dialog. The summary sits on top, then an optional
 * note, then an HTML table with one row per test. ControlTestTableHtml builds the table from
 * ControlTestContent, and the constructor lays out the total, the note and the table top to
 * bottom, with each one's position taken from the height of the one above.
 */
#include "studio/ControlTestWindow.h"

#include "views/OutVariab.h"

namespace {

constexpr uint32_t kPanelColor = 0xDDFFFF;  // the memory views' panel, RGB 255, 255, 221
constexpr uint32_t kPassedColor = 0x008000;  // $BBGGRR: green
constexpr uint32_t kFailedColor = 0x0000C0;  // red
constexpr int kOuterWidth = 780, kOuterHeight = 500;
constexpr int kPanelLeft = 7, kPanelTop = 5, kPanelWidth = 756, kPanelHeight = 416;
constexpr int kMargin = 10;

QString Cell(const std::string& cp1251) {
  // An empty text shows as an em dash, so that no table cell is left blank. Text is converted from
  // Windows-1251 and escaped before it is placed in the HTML.
  return cp1251.empty() ? QStringLiteral("&mdash;") : Q(cp1251).toHtmlEscaped();
}

// TkColor takes the $BBGGRR value, and name() turns it into the "#rrggbb" form that HTML font
// colours need.
QString Colour(uint32_t bbggrr) { return TkColor(bbggrr).name(); }

}  // namespace

QString ControlTestTableHtml(const ControlTestContent& c) {
  QString html = QStringLiteral(
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
      "style=\"border-collapse: collapse; border-color: #808080\">"
      "<tr style=\"background-color: #E0E0E0\">");
  for (const char* head : {"Тест", "Входные данные", "Ожидается", "Получено", "Итог"})
    html += QStringLiteral("<th>") + QString::fromUtf8(head) + QStringLiteral("</th>");
  html += QStringLiteral("</tr>");
  for (const ControlTestRow& row : c.Rows) {
    html += QStringLiteral("<tr>");
    for (const std::string* text : {&row.Test, &row.Inputs, &row.Expected, &row.Obtained})
      html += QStringLiteral("<td>") + Cell(*text) + QStringLiteral("</td>");
    html += QStringLiteral("<td><b><font color=\"%1\">%2</font></b>")
                .arg(Colour(row.Passed ? kPassedColor : kFailedColor), Cell(row.Verdict));
    for (const std::string& m : row.Messages)
      html += QStringLiteral("<br>") + Q(m).toHtmlEscaped().replace(QChar(u'\r'), QStringLiteral("<br>"));
    html += QStringLiteral("</td></tr>");
  }
  return html + QStringLiteral("</table>");
}

TControlTestForm::TControlTestForm(const ControlTestContent& c, QWidget* owner)
    : TkDialog(owner, QStringLiteral("TControlTestForm"), true) {
  setWindowTitle(Q(c.Title));
  SetWindowSize(kOuterWidth, kOuterHeight);

  QFrame* panel = MakeLoweredPanel(this, kPanelColor);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);

  total_ = MakeViewLabel(panel, "LabTotal", c.Total, c.AllPassed ? kPassedColor : kFailedColor);
  total_->move(kMargin, 8);
  int top = total_->y() + total_->height() + 6;

  note_ = new QLabel(panel);
  note_->setObjectName(QStringLiteral("LabNote"));
  note_->setFont(TkFontPt("Times New Roman", 11, false));
  // The hint that a result is never shown goes with the note, where the learner looks first.
  const std::string noteText =
      c.Note + (!c.Note.empty() && !c.Hint.empty() ? "\r" : "") + c.Hint;
  note_->setText(Q(noteText).replace(QChar(u'\r'), QChar(u'\n')));
  note_->setWordWrap(true);
  // Word wrap is switched on before heightForWidth is called, so the height matches the wrapped
  // text at the panel's inner width.
  note_->setGeometry(kMargin, top, kPanelWidth - 2 * kMargin, note_->heightForWidth(kPanelWidth - 2 * kMargin));
  note_->setVisible(!noteText.empty());
  // An empty note is hidden, and the table then moves up into its place.
  if (!noteText.empty()) top += note_->height() + 6;

  table_ = new QTextBrowser(panel);
  table_->setObjectName(QStringLiteral("TableTests"));
  table_->setFont(TkFontPt("Times New Roman", 11, false));
  // Links in the results are not followed when clicked, so the table always keeps its own page.
  table_->setOpenLinks(false);
  table_->setHtml(ControlTestTableHtml(c));
  // The table takes whatever panel height is left below the note, down to kMargin above the
  // panel's lower edge.
  table_->setGeometry(kMargin, top, kPanelWidth - 2 * kMargin, kPanelHeight - top - kMargin);

  ok_ = MakeOkButton(this);
  // kPanelLeft * 2 + kPanelWidth is the client width, so the button is centred under the panel.
  ok_->move((kPanelLeft * 2 + kPanelWidth - ok_->width()) / 2, kPanelTop + kPanelHeight + 8);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}
