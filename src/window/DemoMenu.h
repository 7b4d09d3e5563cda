// The main menu of the demonstrations, in pieces a window puts together in its menu bar:
// " Начать ", " Разработка ", " Отладка " and " Процедуры " (with its procedure items); then
// " Справка " (without action in the demonstrations); then " Выход ". Each piece registers its
// items in the window's commands and connects the engine's handlers, with `context` owning the
// connections.
#pragma once

#include <QMenu>
#include <QMenuBar>

#include "window/Commands.h"

// " Начать " to " Процедуры "; returns the procedure menu.
QMenu* AddRunMenus(QMenuBar* bar, WindowCommands& commands, QObject* context);
// " Справка " as a plain item, disabled.
void AddHelpItem(QMenuBar* bar, WindowCommands& commands);
// " Выход ".
void AddReturnItem(QMenuBar* bar, WindowCommands& commands, QObject* context);
