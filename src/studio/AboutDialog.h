// "О программе": the program's name, version, purpose and licence, in the look of the modal
// windows of a run (a pale panel with "Times New Roman" bold labels and an OK button).
#pragma once

#include <QLabel>
#include <vector>

#include "views/ViewKit.h"

class TAboutForm : public TkDialog {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* owner);
  // The lines of the window, top to bottom.
  const std::vector<QLabel*>& Lines() const { return lines_; }

private:
  std::vector<QLabel*> lines_;
};

// Shows "О программе" modally; returns when OK has been pressed.
void ShowAboutDialog(QWidget* owner);
