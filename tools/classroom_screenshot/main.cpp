// skhemy-classroom-screenshot OUTDIR: the studio on a 1280 x 1024 screen with its trace table's
// panel beside the scheme in the teacher's layout, a factorial run to its end and then stepped
// back with the slider; saves the window as OUTDIR/skhemy-5-trace-table.png. Run it under a
// window manager, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1;
//     skhemy-classroom-screenshot docs/screenshots'
// It works in a folder of its own and keeps its settings there: the user's are not touched.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "classroom/Classroom.h"
#include "demo/Engine.h"
#include "examples/Examples.h"
#include "platform/Platform.h"
#include "platform/PrivateFolder.h"
#include "state/ProgramState.h"
#include "studio/StudioForm.h"
#include "task/TaskExample.h"
#include "views/ViewKit.h"

#include "../ScreenshotKit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: skhemy-classroom-screenshot OUTDIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  InstallErrorBox();
  QTemporaryDir files;
  QSettings settings(files.path() + "/settings.ini", QSettings::IniFormat);
  PrivateFolder folder;
  std::string why;
  if (!folder.Create("skhemy", why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  AnswerEveryWindow();

  TStudioForm w(folder, settings, QSize(1280, 1024));
  auto* classroom = new Classroom(w, settings);
  w.show();
  Settle(800);
  w.move(w.screen()->availableGeometry().topLeft());
  const std::string task = files.path().toStdString() + "/Факториал.skh";
  TaskError error;
  WriteTaskFile(task, TaskFromExample(*FindExample("demo_while_factorial")), error);
  w.OpenFile(QString::fromStdString(task));
  Settle();
  classroom->TableWindow()->ShowSchool(true);
  classroom->ShowTable(true);
  w.Action(Ctl::StartOpt)->trigger();
  w.Action(Ctl::RunBtn)->trigger();
  while (Running) w.Action(Ctl::NextBlBtn)->trigger();
  classroom->GoToStep(classroom->Log().Reached() - 9);
  Settle(800);

  const QRect both = w.frameGeometry();
  const QPixmap shot =
      w.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
  const QString path = out + "/skhemy-5-trace-table.png";
  if (!shot.save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  else std::printf("%s\n", qPrintable(path));
  SetModalHook(nullptr);
  w.close();
  Settle(200);
  return 0;
}
