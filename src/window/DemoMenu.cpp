/*
 * Builds the demonstrations' items in the menu bar, in the order in which they are added. Each
 * action is registered under its Ctl in WindowCommands and named with CtlName. Captions pass
 * through W and then through Q to become Qt text. Only some items get a handler, and `context`
 * owns those connections.
 */
#include "window/DemoMenu.h"

#include <QActionGroup>

#include "demo/Engine.h"
#include "demo/ProcVisits.h"
#include "platform/Platform.h"
#include "views/ViewKit.h"

namespace {

// Adds an item straight onto the bar rather than a submenu; only the callers that need a handler
// connect its triggered signal.
QAction* TopItem(QMenuBar* bar, WindowCommands& commands, Ctl c, const char* caption) {
  QAction* a = bar->addAction(Q(W(caption)));
  a->setObjectName(QString::fromLatin1(CtlName(c)));
  commands.Register(c, a);
  return a;
}

}  // namespace

QMenu* AddRunMenus(QMenuBar* bar, WindowCommands& commands, QObject* context) {
  QObject::connect(TopItem(bar, commands, Ctl::StartOpt, " Начать "), &QAction::triggered,
                   context, [] { StartOptClick(); });
  TopItem(bar, commands, Ctl::DesignOpt, " Разработка ");
  TopItem(bar, commands, Ctl::DebugOpt, " Отладка ");

  // The submenu's own action is registered as ProcOpt, so the whole menu can be shown, hidden or
  // disabled through the commands.
  QMenu* procMenu = bar->addMenu(Q(W(" Процедуры ")));
  procMenu->setObjectName(QStringLiteral("ProcOpt"));
  procMenu->menuAction()->setObjectName(QStringLiteral("ProcOpt"));
  commands.Register(Ctl::ProcOpt, procMenu->menuAction());
  auto item = [&](Ctl c, const char* caption) {
    QAction* a = procMenu->addAction(Q(W(caption)));
    a->setObjectName(QString::fromLatin1(CtlName(c)));
    commands.Register(c, a);
    return a;
  };
  item(Ctl::NewProc, "Новая процедура ");
  item(Ctl::FileProc, "Процедура из файла");
  procMenu->addSeparator();
  item(Ctl::SaveProc, "Сохранить процедуру");
  item(Ctl::DeleteProc, "Удалить процедуру");
  QAction* sep4 = procMenu->addSeparator();
  sep4->setObjectName(QStringLiteral("Separator4"));
  commands.Register(Ctl::Separator4, sep4);
  // The procedure items share one exclusive group, so checking one unchecks the others; the group
  // belongs to `context`.
  auto* group = new QActionGroup(context);
  group->setExclusive(true);
  const Ctl procItems[] = {Ctl::Procedure1, Ctl::Procedure2, Ctl::Procedure3, Ctl::Procedure4};
  // k runs from 1 to 4 and is captured by value, so each item calls ProcedureClick with its own
  // number. Each item starts with an empty caption and is hidden and disabled.
  for (int k = 1; k <= 4; ++k) {
    QAction* a = item(procItems[k - 1], "");
    a->setCheckable(true);
    a->setActionGroup(group);
    a->setVisible(false);
    a->setEnabled(false);
    QObject::connect(a, &QAction::triggered, context, [k] { ProcedureClick(k); });
  }
  // The separator before the procedure items is hidden as well, so the menu shows no stray line
  // while they are hidden.
  sep4->setVisible(false);
  return procMenu;
}

void AddHelpItem(QMenuBar* bar, WindowCommands& commands) {
  TopItem(bar, commands, Ctl::HelpOptH, " Справка ")->setEnabled(false);
}

void AddReturnItem(QMenuBar* bar, WindowCommands& commands, QObject* context) {
  QObject::connect(TopItem(bar, commands, Ctl::ReturnOpt, " Выход "), &QAction::triggered,
                   context, [] { ReturnOptClick(); });
}
