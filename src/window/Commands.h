// The commands of the main window as the engine names them: one table from each control to the
// menu item, tool button or block button that carries it. "Контрольный тест" is a push button,
// kept beside the table. The menus and the client area each register what they build.
#pragma once

#include <QAction>
#include <QPushButton>
#include <QString>
#include <array>
#include <string>

#include "demo/Frontend.h"

class WindowCommands {
public:
  // The action of a control (null for "Контрольный тест" and for a control not built).
  QAction* Action(Ctl control) const { return actions_[Index(control)]; }
  void Register(Ctl control, QAction* action) { actions_[Index(control)] = action; }
  QPushButton* ReadyBtn() const { return readyBtn_; }
  void SetReadyBtn(QPushButton* button) { readyBtn_ = button; }

  bool IsEnabled(Ctl control) const;
  bool IsShown(Ctl control) const;  // visible as the window sets it
  void SetEnabled(Ctl control, bool enabled);
  void SetVisible(Ctl control, bool visible);
  void SetChecked(Ctl control, bool checked);
  void SetCaption(Ctl control, const std::string& caption);
  void SetHint(Ctl control, const std::string& hint);

  // What the commands look like (shown, enabled, checked, caption, hint), to be put back later:
  // a window that installs one task after another starts each from the commands as built.
  struct Look {
    bool Visible = false, Enabled = false, Checkable = false, Checked = false;
    QString Text, ToolTip;
  };
  using Looks = std::array<Look, static_cast<size_t>(Ctl::Count_)>;
  Looks SaveLooks() const;
  void RestoreLooks(const Looks& looks);

private:
  static size_t Index(Ctl c) { return static_cast<size_t>(c); }
  std::array<QAction*, static_cast<size_t>(Ctl::Count_)> actions_{};
  QPushButton* readyBtn_ = nullptr;
};
