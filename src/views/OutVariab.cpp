/*
 * Makes the variables view, plus the label and grid pieces that the table views share.
 * ViewLabelWidth measures a label at 100 %, so layouts can be worked out before zooming.
 * MakeViewLabel and MakeViewGrid build the same font and grid setup at a given zoom. TOutVarForm
 * places a panel with two labels, then two grids on the window itself. Their positions come from
 * VariablesViewContent and are scaled by Z.
 */
#include "views/OutVariab.h"

#include <QFontMetrics>

namespace {
constexpr uint32_t kPanelColor = 0xDDFFFF;  // RGB 255, 255, 221
constexpr uint32_t kLabelColor = 0x005050;  // RGB 80, 80, 0
constexpr int kPanelLeft = 7, kPanelTop = 5;
}  // namespace

namespace {
QFont ViewLabelFont(double zoom) { return TkFont("Times New Roman", Zoomed(15, zoom), true); }
}  // namespace

int ViewLabelWidth(const std::string& text) {
  // Measured with the font at 100 %, so that layout code works in unzoomed pixels. A label made at
  // a zoom is sized by its own zoomed font instead.
  return QFontMetrics(ViewLabelFont(1.0)).horizontalAdvance(Q(text));
}

QLabel* MakeViewLabel(QWidget* parent, const char* objectName, const std::string& text,
                      uint32_t bbggrr, double zoom) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  const QFont font = ViewLabelFont(zoom);
  label->setFont(font);
  label->setText(Q(text));
  QPalette pal = label->palette();
  // The colour arrives as a bbggrr value and is converted by TkColor.
  pal.setColor(QPalette::WindowText, TkColor(bbggrr));
  label->setPalette(pal);
  const QFontMetrics fm(font);
  // Sized to exactly the width of its text and the height of its font, with no margin.
  label->resize(fm.horizontalAdvance(label->text()), fm.height());
  return label;
}

CellGrid* MakeViewGrid(QWidget* parent, const char* objectName, const GridContent& content,
                       double zoom) {
  auto* grid = new CellGrid(parent, zoom);
  grid->setObjectName(QString::fromLatin1(objectName));
  // Every view grid has a fixed first column. The grid gets the zoom and scales its drawing
  // itself, while its size at 100 % is scaled here with Zoomed.
  grid->SetFixedCols(1);
  grid->SetColWidths(content.ColWidths);
  grid->SetCells(content.Cells);
  grid->resize(Zoomed(QSize(content.Width, content.Height), zoom));
  return grid;
}

TOutVarForm::TOutVarForm(const VariablesViewContent& c, QWidget* owner, ModalZoom zoom)
    : TkDialog(owner, QStringLiteral("TOutVarForm"), true, std::move(zoom)) {
  setWindowTitle(Q(c.Title));
  SetWindowSize(c.WindowWidth, c.WindowHeight);

  panel_ = MakeLoweredPanel(this, kPanelColor, Zoom());
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setGeometry(Z(QRect(kPanelLeft, kPanelTop, c.PanelWidth, c.PanelHeight)));
  labInt_ = MakeViewLabel(panel_, "LabInt", c.IntLabel, kLabelColor, Zoom());
  labInt_->move(Z(c.IntLabelLeft), Z(c.LabelTop));
  labReal_ = MakeViewLabel(panel_, "LabReal", c.RealLabel, kLabelColor, Zoom());
  labReal_->move(Z(c.RealLabelLeft), Z(c.LabelTop));

  // The grids lie on the window, over the panel.
  gridInt_ = MakeViewGrid(this, "GridInt", c.IntGrid, Zoom());
  gridInt_->move(Z(c.IntGridLeft), Z(c.GridTop));
  gridReal_ = MakeViewGrid(this, "GridReal", c.RealGrid, Zoom());
  gridReal_->move(Z(c.RealGridLeft), Z(c.GridTop));
  // A grid without variables is disabled and hidden; its label stays.
  gridInt_->setEnabled(c.IntGridVisible);
  gridInt_->setVisible(c.IntGridVisible);
  gridReal_->setEnabled(c.RealGridVisible);
  gridReal_->setVisible(c.RealGridVisible);

  ok_ = MakeOkButton(this, "OkBtn", Zoom());
  // OK sits 7 pixels below the bottom edge of the panel.
  ok_->move(Z(c.OkLeft), Z(kPanelTop + c.PanelHeight + 7));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}
