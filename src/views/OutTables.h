// The windows that show one table: the tables view ("TOutTablForm", a declared table after its
// declaration or after the end of the scheme) and the single-table view ("TOutPutForm", the
// table of an input or output list). Both size themselves to the table and to their title
// label.
#pragma once

#include <QLabel>

#include "demo/Frontend.h"
#include "demo/ViewContent.h"
#include "views/CellGrid.h"
#include "views/ViewKit.h"

class TableFormBase : public TkDialog {
  Q_OBJECT
public:
  QFrame* Panel1() const { return panel_; }
  QLabel* LabTable() const { return labTable_; }
  CellGrid* GridArr() const { return gridArr_; }
  // The layout at 100 %.
  const TableLayout& Layout() const { return layout_; }

protected:
  // single: the single-table view (its colours, its layout and "OKBtn"); else the tables view.
  TableFormBase(const TableViewContent& content, QWidget* owner, bool single, ModalZoom zoom);

private:
  QFrame* panel_;
  QLabel* labTable_;
  CellGrid* gridArr_;
  TableLayout layout_;
};

class TOutTablForm : public TableFormBase {
  Q_OBJECT
public:
  TOutTablForm(const TableViewContent& content, QWidget* owner, ModalZoom zoom = {})
      : TableFormBase(content, owner, false, std::move(zoom)) {}
};
