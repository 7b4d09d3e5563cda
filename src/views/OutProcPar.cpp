/*
 * Builds the parameter table dialog from a ParamTableData alone. The sizes and places of the
 * window, panel, grid and OK button come from it. Each row of actual parameter, formal parameter
 * and value becomes a grid row under the three headers.
 */
#include "views/OutProcPar.h"

TOutProcParForm::TOutProcParForm(const ParamTableData& c, QWidget* owner, ModalZoom zoom)
    : TkDialog(owner, QStringLiteral("TOutProcParForm"), true, std::move(zoom)) {
  setWindowTitle(Q(c.Title));
  SetWindowSize(c.WindowWidth, c.WindowHeight);
  panel_ = MakeLoweredPanel(this, c.PanelColor, Zoom());
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setGeometry(Z(QRect(c.PanelLeft, c.PanelTop, c.PanelWidth, c.PanelHeight)));

  std::vector<std::vector<std::string>> cells;
  cells.push_back({c.Headers[0], c.Headers[1], c.Headers[2]});
  for (const ParamTableRow& r : c.Rows) cells.push_back({r.Actual, r.Formal, r.Value});
  grid_ = new CellGrid(panel_, Zoom());
  grid_->setObjectName(QStringLiteral("Grid"));
  // No fixed column here: only the header row stays in place, and all three columns of equal width
  // scroll.
  grid_->SetFixedCols(0);
  grid_->SetColWidths({c.ColWidth, c.ColWidth, c.ColWidth});
  grid_->SetCells(cells);
  grid_->setGeometry(Z(QRect(c.GridLeft, c.GridTop, c.GridWidth, c.GridHeight)));

  ok_ = MakeOkButton(this, "OkBtn", Zoom());
  ok_->setText(Q(c.OkCaption));
  ok_->setGeometry(Z(QRect(c.OkLeft, c.OkTop, c.OkWidth, c.OkHeight)));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}
