#include "views/OutTables.h"

#include "views/OutVariab.h"

namespace {
// tables view: panel RGB 255, 255, 221 with labels RGB 80, 80, 0;
// single-table view: panel RGB 224, 255, 208 with its label RGB 0, 96, 0.
constexpr uint32_t kTablesPanel = 0xDDFFFF, kTablesLabel = 0x005050;
constexpr uint32_t kSinglePanel = 0xD0FFE0, kSingleLabel = 0x006000;
}  // namespace

TableFormBase::TableFormBase(const TableViewContent& c, QWidget* owner, bool single,
                             ModalZoom zoom)
    : TkDialog(owner, single ? QStringLiteral("TOutPutForm") : QStringLiteral("TOutTablForm"),
               true, std::move(zoom)) {
  setWindowTitle(Q(c.Title));
  // Laid out at 100 % around the title label, then made at the zoom the window takes.
  const int labelWidth = ViewLabelWidth(c.Label);
  layout_ = single ? LayoutSingleTableView(c, labelWidth) : LayoutTablesView(c, labelWidth);
  SetWindowSize(layout_.WindowWidth, layout_.WindowHeight);
  panel_ = MakeLoweredPanel(this, single ? kSinglePanel : kTablesPanel, Zoom());
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setGeometry(Z(QRect(layout_.PanelLeft, layout_.PanelTop, layout_.PanelWidth,
                              layout_.PanelHeight)));
  labTable_ = MakeViewLabel(panel_, "LabTable", c.Label, single ? kSingleLabel : kTablesLabel,
                            Zoom());
  labTable_->move(Z(layout_.LabelLeft), Z(layout_.LabelTop));
  gridArr_ = MakeViewGrid(panel_, "GridArr", c.Grid, Zoom());
  gridArr_->move(Z(layout_.GridLeft), Z(layout_.GridTop));
  ok_ = MakeOkButton(this, single ? "OKBtn" : "OkBtn", Zoom());
  ok_->move(Z(layout_.OkLeft), Z(layout_.OkTop));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}
