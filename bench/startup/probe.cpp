// skhemy-startup-probe bare|menu|demo|studio: a process that starts a window and, at the
// window's first paint, writes one byte to descriptor 3 and ends. "bare" is an empty QMainWindow
// of the studio's size; "menu" the same window with one menu " Файл " in its menu bar, the least
// window that shows any text, and so the first to read the font configuration and the font list;
// "demo" the window of demo_while_factorial (working in a private folder, so that nothing is
// written where the probe runs); "studio" the studio's window as `skhemy` starts it (a private
// folder, Qt's translations, the settings, the menus and the examples list, the client area, the
// editor, the classroom with its fault box, the code item and the prediction mode), without a
// task.
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <cstring>
#include <unistd.h>

#include "classroom/Classroom.h"
#include "classroom/RunFaults.h"
#include "codeview/CodePane.h"
#include "predictpanel/PredictMode.h"
#include "platform/PrivateFolder.h"
#include "examples/Examples.h"
#include "studio/QtTranslations.h"
#include "studio/Spelling.h"
#include "studio/StudioForm.h"
#include "window/HelpForm.h"

namespace {

class FirstPaint : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      [[maybe_unused]] ssize_t n = ::write(3, "p", 1);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstPaint watch;
  app.installEventFilter(&watch);
  if (argc > 1 && std::strcmp(argv[1], "studio") == 0) {
    InstallQtTranslations(app);
    PrivateFolder::RemoveAbandoned("skhemy");
    PrivateFolder::RemoveAbandoned("skhemy-control");
    PrivateFolder folder;
    std::string why;
    if (!folder.Create("skhemy", why)) return 1;
    QSettings settings(QString::fromStdString(folder.Path() + "/settings.ini"),
                       QSettings::IniFormat);
    TStudioForm w(folder, settings);
    auto* classroom = new Classroom(w, settings);
    classroom->Faults().SetFaultBox([&w](const std::string& text) {
      return RunFaults::StudioFaultBox(CorrectSpelling(text), &w);
    });
    new CodePane(w, classroom, settings);
    new PredictMode(w, *classroom, settings);
    w.show();
    app.exec();
    w.close();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "demo") == 0) {
    PrivateFolder folder;
    std::string why;
    if (!folder.Create("skhemy", why)) return 1;
    THelpFormBS w(Example_demo_while_factorial());
    w.show();
    app.exec();
    w.close();
    return 0;
  }
  QMainWindow w;
  if (argc > 1 && std::strcmp(argv[1], "menu") == 0)
    w.menuBar()->addMenu(QStringLiteral(" Файл "));
  const QScreen* s = QGuiApplication::primaryScreen();
  const QSize screen = s ? s->size() : QSize(1024, 768);
  const int margin = screen.height() > 800 ? 60 : 30;
  w.resize(screen.width() - margin, screen.height() - margin);
  w.show();
  return app.exec();
}
