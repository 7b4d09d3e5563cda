#include "views/OutVariab.h"

#include <QFontMetrics>

namespace {
constexpr uint32_t kPanelColor = 0xDDFFFF;  // RGB 255, 255, 221
constexpr uint32_t kLabelColor = 0x005050;  // RGB 80, 80, 0
constexpr int kPanelLeft = 7, kPanelTop = 5;
}  // namespace

QLabel* MakeViewLabel(QWidget* parent, const char* objectName, const std::string& text,
                      uint32_t bbggrr) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  const QFont font = TkFont("Times New Roman", 15, true);
  label->setFont(font);
  label->setText(Q(text));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, TkColor(bbggrr));
  label->setPalette(pal);
  const QFontMetrics fm(font);
  label->resize(fm.horizontalAdvance(label->text()), fm.height());
  return label;
}

CellGrid* MakeViewGrid(QWidget* parent, const char* objectName, const GridContent& content) {
  auto* grid = new CellGrid(parent);
  grid->setObjectName(QString::fromLatin1(objectName));
  grid->SetFixedCols(1);
  grid->SetColWidths(content.ColWidths);
  grid->SetCells(content.Cells);
  grid->resize(content.Width, content.Height);
  return grid;
}

TOutVarForm::TOutVarForm(const VariablesViewContent& c, QWidget* owner)
    : TkDialog(owner, QStringLiteral("TOutVarForm"), true) {
  setWindowTitle(Q(c.Title));
  SetWindowSize(c.WindowWidth, c.WindowHeight);

  panel_ = MakeLoweredPanel(this, kPanelColor);
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setGeometry(kPanelLeft, kPanelTop, c.PanelWidth, c.PanelHeight);
  labInt_ = MakeViewLabel(panel_, "LabInt", c.IntLabel, kLabelColor);
  labInt_->move(c.IntLabelLeft, c.LabelTop);
  labReal_ = MakeViewLabel(panel_, "LabReal", c.RealLabel, kLabelColor);
  labReal_->move(c.RealLabelLeft, c.LabelTop);

  // The grids lie on the window, over the panel.
  gridInt_ = MakeViewGrid(this, "GridInt", c.IntGrid);
  gridInt_->move(c.IntGridLeft, c.GridTop);
  gridReal_ = MakeViewGrid(this, "GridReal", c.RealGrid);
  gridReal_->move(c.RealGridLeft, c.GridTop);
  // A grid without variables is disabled and hidden; its label stays.
  gridInt_->setEnabled(c.IntGridVisible);
  gridInt_->setVisible(c.IntGridVisible);
  gridReal_->setEnabled(c.RealGridVisible);
  gridReal_->setVisible(c.RealGridVisible);

  ok_ = MakeOkButton(this);
  ok_->move(c.OkLeft, kPanelTop + c.PanelHeight + 7);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}
