// The studio's own menus: " Файл " (a new task, open, save, save as, save as an exercise, the
// task's properties, the learner, the last opened files, "Примеры")
// before the demonstrations' menus, and a live " Справка " (the help window, "О программе") in
// place of theirs. Only the menus are built here; the window connects what they do.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <functional>
#include <vector>

#include "studio/ExampleList.h"

struct StudioMenus {
  QMenu* File = nullptr;
  QAction* NewTask = nullptr;
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QAction* SaveAs = nullptr;
  QAction* SaveExercise = nullptr;
  QAction* Properties = nullptr;
  QAction* Learner = nullptr;
  QAction* RecentPlace = nullptr;  // the separator the last opened files follow
  QMenu* Examples = nullptr;
  QMenu* View = nullptr;
  QAction* HighContrast = nullptr;  // checkable
  QMenu* Help = nullptr;
  QAction* HelpWindow = nullptr;
  QAction* About = nullptr;
};

// " Файл " at the end of the menu bar.
void AddFileMenu(QMenuBar* bar, StudioMenus& menus);
// " Вид " at the end of the menu bar: "Высокая контрастность".
void AddViewMenu(QMenuBar* bar, StudioMenus& menus);
// " Справка " at the end of the menu bar.
void AddStudioHelpMenu(QMenuBar* bar, StudioMenus& menus);

// The last opened files as numbered items after menus.RecentPlace (replacing those shown);
// `open` is called with the path of the item chosen.
void ShowRecentItems(StudioMenus& menus, const QStringList& files,
                     const std::function<void(const QString&)>& open);
// The items of "Примеры" (replacing those shown): one submenu per topic (named as the topic),
// the worked examples by title under "Разобранный пример" ("Разобранные примеры"), then the
// exercises under "Упражнение" ("Упражнения").
void ShowExampleItems(QMenu* examples, const std::vector<ExampleEntry>& entries,
                      const std::function<void(const ExampleEntry&)>& open);
