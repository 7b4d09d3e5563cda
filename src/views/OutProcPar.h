// The parameter table of a procedure call ("TOutProcParForm"): actual and formal parameters with
// their values, after the input binding of a call and at the procedure's end.
#pragma once

#include "demo/Frontend.h"
#include "views/CellGrid.h"
#include "views/ViewKit.h"

class TOutProcParForm : public TkDialog {
  Q_OBJECT
public:
  TOutProcParForm(const ParamTableData& content, QWidget* owner, ModalZoom zoom = {});

  QFrame* Panel1() const { return panel_; }
  CellGrid* Grid() const { return grid_; }

private:
  QFrame* panel_;
  CellGrid* grid_;
};
