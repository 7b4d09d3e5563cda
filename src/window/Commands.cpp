/*
 * Reads and sets each control's state by one route: the ready button is a push button kept apart,
 * and every other control goes through its registered QAction. A control with neither is left
 * alone and reads as hidden and disabled. SaveLooks and RestoreLooks walk every Ctl by its index,
 * so each slot of Looks belongs to the control of the same number.
 */
#include "window/Commands.h"

#include "views/ViewKit.h"

bool WindowCommands::IsEnabled(Ctl c) const {
  if (c == Ctl::ReadyBtn) return readyBtn_ && readyBtn_->isEnabled();
  const QAction* a = Action(c);
  return a && a->isEnabled();
}

bool WindowCommands::IsShown(Ctl c) const {
  if (c == Ctl::ReadyBtn) return readyBtn_ && !readyBtn_->isHidden();
  const QAction* a = Action(c);
  return a && a->isVisible();
}

void WindowCommands::SetEnabled(Ctl c, bool enabled) {
  if (c == Ctl::ReadyBtn) {
    if (readyBtn_) readyBtn_->setEnabled(enabled);
    return;
  }
  if (QAction* a = Action(c)) a->setEnabled(enabled);
}

void WindowCommands::SetVisible(Ctl c, bool visible) {
  if (c == Ctl::ReadyBtn) {
    if (readyBtn_) readyBtn_->setVisible(visible);
    return;
  }
  if (QAction* a = Action(c)) a->setVisible(visible);
}

void WindowCommands::SetChecked(Ctl c, bool checked) {
  // The action is made checkable first, since setChecked has no effect on an action that is not
  // checkable.
  if (QAction* a = Action(c)) {
    a->setCheckable(true);
    a->setChecked(checked);
  }
}

void WindowCommands::SetCaption(Ctl c, const std::string& caption) {
  if (c == Ctl::ReadyBtn) {
    if (readyBtn_) readyBtn_->setText(Q(caption));
    return;
  }
  if (QAction* a = Action(c)) a->setText(Q(caption));
}

void WindowCommands::SetHint(Ctl c, const std::string& hint) {
  if (c == Ctl::ReadyBtn) {
    if (readyBtn_) readyBtn_->setToolTip(Q(hint));
    return;
  }
  if (QAction* a = Action(c)) a->setToolTip(Q(hint));
}

WindowCommands::Looks WindowCommands::SaveLooks() const {
  Looks looks;
  // k runs from 0 to Count_ - 1, so each cast names a real control and each slot is filled.
  for (size_t k = 0; k < looks.size(); ++k) {
    const Ctl c = static_cast<Ctl>(k);
    Look& l = looks[k];
    l.Visible = IsShown(c);
    l.Enabled = IsEnabled(c);
    if (c == Ctl::ReadyBtn) {
      // For the ready button only the caption and the hint are kept; Checkable and Checked stay
      // false.
      if (readyBtn_) l.Text = readyBtn_->text(), l.ToolTip = readyBtn_->toolTip();
    } else if (const QAction* a = Action(c)) {
      l.Checkable = a->isCheckable();
      l.Checked = a->isChecked();
      l.Text = a->text();
      l.ToolTip = a->toolTip();
    }
  }
  return looks;
}

void WindowCommands::RestoreLooks(const Looks& looks) {
  for (size_t k = 0; k < looks.size(); ++k) {
    const Ctl c = static_cast<Ctl>(k);
    const Look& l = looks[k];
    if (c == Ctl::ReadyBtn) {
      if (!readyBtn_) continue;
      readyBtn_->setText(l.Text);
      readyBtn_->setToolTip(l.ToolTip);
    } else if (QAction* a = Action(c)) {
      a->setCheckable(l.Checkable);
      a->setChecked(l.Checked);
      a->setText(l.Text);
      a->setToolTip(l.ToolTip);
    } else {
      continue;
    }
    // Visibility and enabling are set last, through SetVisible and SetEnabled, which handle both
    // the button and the actions.
    SetVisible(c, l.Visible);
    SetEnabled(c, l.Enabled);
  }
}
