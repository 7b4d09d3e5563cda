// The window of "Контрольный тест": on a lowered panel in the memory views' colours, the total
// (green when every test passed, red otherwise), the note of a task without control lines, and
// a table with a row per test; OK closes it.
#pragma once

#include <QLabel>
#include <QTextBrowser>

#include "grade/ControlTestReport.h"
#include "views/ViewKit.h"

class TControlTestForm : public TkDialog {
  Q_OBJECT
public:
  TControlTestForm(const ControlTestContent& content, QWidget* owner);

  QLabel* Total() const { return total_; }
  QLabel* Note() const { return note_; }
  QTextBrowser* Table() const { return table_; }

private:
  QLabel* total_;
  QLabel* note_;
  QTextBrowser* table_;
};

// The table of the window as a page: the header row, then a row per test.
QString ControlTestTableHtml(const ControlTestContent& content);
