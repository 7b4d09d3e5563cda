#include "views/OutTables.h"

#include "views/OutVariab.h"

namespace {
// tables view: panel RGB 255, 255, 221 with labels RGB 80, 80, 0;
// single-table view: panel RGB 224, 255, 208 with its label RGB 0, 96, 0.
constexpr uint32_t kTablesPanel = 0xDDFFFF, kTablesLabel = 0x005050;
constexpr uint32_t kSinglePanel = 0xD0FFE0, kSingleLabel = 0x006000;
}  // namespace

TableFormBase::TableFormBase(const TableViewContent& c, QWidget* owner, bool single)
    : TkDialog(owner, single ? QStringLiteral("TOutPutForm") : QStringLiteral("TOutTablForm"),
               true) {
  setWindowTitle(Q(c.Title));
  panel_ = MakeLoweredPanel(this, single ? kSinglePanel : kTablesPanel);
  panel_->setObjectName(QStringLiteral("Panel1"));
  labTable_ = MakeViewLabel(panel_, "LabTable", c.Label, single ? kSingleLabel : kTablesLabel);
  layout_ = single ? LayoutSingleTableView(c, labTable_->width())
                   : LayoutTablesView(c, labTable_->width());
  SetWindowSize(layout_.WindowWidth, layout_.WindowHeight);
  panel_->setGeometry(layout_.PanelLeft, layout_.PanelTop, layout_.PanelWidth,
                      layout_.PanelHeight);
  labTable_->move(layout_.LabelLeft, layout_.LabelTop);
  gridArr_ = MakeViewGrid(panel_, "GridArr", c.Grid);
  gridArr_->move(layout_.GridLeft, layout_.GridTop);
  ok_ = MakeOkButton(this, single ? "OKBtn" : "OkBtn");
  ok_->move(layout_.OkLeft, layout_.OkTop);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}
