/*
 * Builds the studio's File, View and Help menus on a menu bar, and fills two parts of File that
 * change while the program runs: the recent-file items and the Examples submenu. The Add functions
 * store every menu and action they create in the shared StudioMenus struct, so the window can
 * connect them later. ShowRecentItems and ShowExampleItems work through those stored pointers, so
 * AddFileMenu must run before either of them. Recent items are found again by their object name
 * and placed after the RecentPlace separator. Example items are rebuilt from nothing on each call.
 */
#include "studio/StudioMenu.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {
// Object name set on every recent-file action, so that a later ShowRecentItems call can find and
// remove the previous set without keeping a list of them.
const char kRecentItem[] = "RecentFile";
}

void AddFileMenu(QMenuBar* bar, StudioMenus& menus) {
  menus.File = bar->addMenu(QStringLiteral(" Файл "));
  menus.File->setObjectName(QStringLiteral("FileOpt"));
  // Both the menu and its action on the bar carry the same object name, so a lookup by that name
  // reaches either one.
  menus.File->menuAction()->setObjectName(QStringLiteral("FileOpt"));
  menus.NewTask = menus.File->addAction(QStringLiteral("Новая задача…"));
  menus.NewTask->setObjectName(QStringLiteral("NewTask"));
  menus.NewTask->setShortcut(QKeySequence::New);
  menus.Open = menus.File->addAction(QStringLiteral("Открыть…"));
  menus.Open->setObjectName(QStringLiteral("OpenFile"));
  menus.Open->setShortcut(QKeySequence::Open);
  menus.Save = menus.File->addAction(QStringLiteral("Сохранить"));
  menus.Save->setObjectName(QStringLiteral("SaveFile"));
  menus.Save->setShortcut(QKeySequence::Save);
  menus.SaveAs = menus.File->addAction(QStringLiteral("Сохранить как…"));
  menus.SaveAs->setObjectName(QStringLiteral("SaveFileAs"));
  // Given as an explicit key combination rather than a standard key, so it is the same on every
  // platform.
  menus.SaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  menus.SaveExercise = menus.File->addAction(QStringLiteral("Сохранить как упражнение…"));
  menus.SaveExercise->setObjectName(QStringLiteral("SaveExercise"));
  menus.File->addSeparator();
  menus.Properties = menus.File->addAction(QStringLiteral("Свойства задачи…"));
  menus.Properties->setObjectName(QStringLiteral("TaskProperties"));
  menus.Learner = menus.File->addAction(QStringLiteral("Ученик…"));
  menus.Learner->setObjectName(QStringLiteral("LearnerName"));
  // RecentPlace marks where ShowRecentItems inserts the recent files; the second separator keeps
  // those items apart from Examples.
  menus.RecentPlace = menus.File->addSeparator();
  menus.File->addSeparator();
  menus.Examples = menus.File->addMenu(QStringLiteral("Примеры"));
  menus.Examples->setObjectName(QStringLiteral("ExamplesMenu"));
}

void AddViewMenu(QMenuBar* bar, StudioMenus& menus) {
  menus.View = bar->addMenu(QStringLiteral(" Вид "));
  menus.View->setObjectName(QStringLiteral("ViewOpt"));
  menus.View->menuAction()->setObjectName(QStringLiteral("ViewOpt"));
  menus.HighContrast = menus.View->addAction(QStringLiteral("Высокая контрастность"));
  menus.HighContrast->setObjectName(QStringLiteral("HighContrast"));
  // Checkable, so each trigger flips its checked state for the window to read.
  menus.HighContrast->setCheckable(true);
}

void AddStudioHelpMenu(QMenuBar* bar, StudioMenus& menus) {
  menus.Help = bar->addMenu(QStringLiteral(" Справка "));
  menus.Help->setObjectName(QStringLiteral("HelpOptH"));
  menus.Help->menuAction()->setObjectName(QStringLiteral("HelpOptH"));
  menus.HelpWindow = menus.Help->addAction(QStringLiteral("Справка"));
  menus.HelpWindow->setObjectName(QStringLiteral("HelpWindow"));
  menus.HelpWindow->setShortcut(QKeySequence(Qt::Key_F1));
  menus.About = menus.Help->addAction(QStringLiteral("О программе"));
  menus.About->setObjectName(QStringLiteral("About"));
}

void ShowRecentItems(StudioMenus& menus, const QStringList& files,
                     const std::function<void(const QString&)>& open) {
  // actions() returns a copy of the list, so removing actions while looping over it is fine;
  // deleteLater defers destruction to the event loop, so this also works when the call comes from
  // inside one of these actions' triggered handlers.
  for (QAction* a : menus.File->actions())
    if (a->objectName() == QLatin1String(kRecentItem)) {
      menus.File->removeAction(a);
      a->deleteLater();
    }
  const QList<QAction*> all = menus.File->actions();
  // Example: with actions [Learner, RecentPlace, separator, Examples], `before` is that separator,
  // and each new item goes in front of it, so the files keep their list order. If RecentPlace is
  // missing, indexOf gives -1, and the items go before the first action; with nothing after
  // RecentPlace, `before` is null and insertAction appends.
  const qsizetype at = all.indexOf(menus.RecentPlace);
  QAction* before = at + 1 < all.size() ? all[at + 1] : nullptr;
  int n = 0;
  for (const QString& path : files) {
    ++n;
    // "&" in a file name is shown as it is, not taken for a keyboard mark.
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number after "&" becomes the keyboard mark; for the tenth file, "&10" marks only the 1.
    const QString caption = QStringLiteral("&%1  %2").arg(n).arg(name);
    auto* a = new QAction(caption, menus.File);
    a->setObjectName(QLatin1String(kRecentItem));
    a->setToolTip(path);
    a->setStatusTip(path);
    // The full path is kept as tooltip, status tip and data, while the caption shows only the file
    // name.
    a->setData(path);
    // open and path are captured by value, because the function and the list passed in are
    // references that last only for this call; using menus.File as context ends the connection
    // with the menu.
    QObject::connect(a, &QAction::triggered, menus.File, [open, path] { open(path); });
    menus.File->insertAction(before, a);
  }
}

void ShowExampleItems(QMenu* examples, const std::vector<ExampleEntry>& entries,
                      const std::function<void(const ExampleEntry&)>& open) {
  examples->clear();
  // Groups runs of consecutive entries that share a Topic, each run giving one submenu: topics 1,
  // 1, 2, 1 give submenus for 1, 2 and 1 again.
  for (size_t first = 0, end; first < entries.size(); first = end) {
    const int topic = entries[first].Topic;
    for (end = first; end < entries.size() && entries[end].Topic == topic;) ++end;
    QMenu* topicMenu = examples->addMenu(QString::fromStdString(ToUtf8(TopicName(topic))));
    // The worked examples first, then the exercises, each kind under a heading of its own.
    for (const bool exercises : {false, true}) {
      // The count decides whether the heading appears and whether it is singular or plural: one
      // exercise gives "Упражнение", three give "Упражнения".
      const auto count = std::count_if(entries.begin() + first, entries.begin() + end,
                                       [&](const ExampleEntry& e) { return e.Exercise == exercises; });
      if (count == 0) continue;
      const QString heading = exercises ? (count > 1 ? QStringLiteral("Упражнения")
                                                     : QStringLiteral("Упражнение"))
                                        : (count > 1 ? QStringLiteral("Разобранные примеры")
                                                     : QStringLiteral("Разобранный пример"));
      QAction* head = topicMenu->addSection(heading);
      // The object name tells the two kinds of heading apart, since their visible text varies with
      // the count.
      head->setObjectName(exercises ? QStringLiteral("ExercisesHeading")
                                    : QStringLiteral("WorkedHeading"));
      for (size_t k = first; k < end; ++k) {
        const ExampleEntry& e = entries[k];
        if (e.Exercise != exercises) continue;
        QAction* a = topicMenu->addAction(QString::fromStdString(e.Title));
        a->setData(QString::fromStdString(e.Path));
        // The entry is copied into the lambda, so the connection does not depend on the caller's
        // vector.
        QObject::connect(a, &QAction::triggered, examples, [open, e] { open(e); });
      }
    }
  }
}
