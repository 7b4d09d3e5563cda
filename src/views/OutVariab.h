// The variables view ("TOutVarForm"): the integer and the real variables side by side, after a
// variable declaration (values "...") and after the end of the scheme (the final values).
#pragma once

#include <QLabel>

#include "demo/Frontend.h"
#include "views/CellGrid.h"
#include "views/ViewKit.h"

class TOutVarForm : public TkDialog {
  Q_OBJECT
public:
  TOutVarForm(const VariablesViewContent& content, QWidget* owner, ModalZoom zoom = {});

  QFrame* Panel1() const { return panel_; }
  QLabel* LabInt() const { return labInt_; }
  QLabel* LabReal() const { return labReal_; }
  CellGrid* GridInt() const { return gridInt_; }
  CellGrid* GridReal() const { return gridReal_; }

private:
  QFrame* panel_;
  QLabel* labInt_;
  QLabel* labReal_;
  CellGrid* gridInt_;
  CellGrid* gridReal_;
};

// The label of a memory view: "Times New Roman" 15 pixels bold (at 100 %) in a colour, as wide
// as its text.
QLabel* MakeViewLabel(QWidget* parent, const char* objectName, const std::string& text,
                      uint32_t bbggrr, double zoom = 1.0);
// The width of such a label at 100 %.
int ViewLabelWidth(const std::string& text);
// A grid of a memory view with its content, one fixed header row and a fixed first column.
CellGrid* MakeViewGrid(QWidget* parent, const char* objectName, const GridContent& content,
                       double zoom = 1.0);
