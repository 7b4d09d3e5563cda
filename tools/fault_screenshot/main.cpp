// skhemy-fault-screenshot OUTDIR: the studio on a factorial whose loop divides by zero, run with
// "Исполнить до конца": the fault box (OUTDIR/skhemy-11-fault-box.png), then the window as the run
// waits at the faulty block, framed in red, with the fault in its trace band and the guidance
// (OUTDIR/skhemy-10-run-fault.png); then a task with a block that does not read, in the editor
// (OUTDIR/skhemy-12-faulty-block.png). Run it under a window manager, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1;
//     skhemy-fault-screenshot docs/screenshots'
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
#include "studio/Spelling.h"
#include "studio/StudioForm.h"
#include "task/TaskExample.h"
#include "views/ViewKit.h"

#include "../ScreenshotKit.h"

namespace {

bool Save(QWidget& w, const QRect& area, const QString& path) {
  const QPixmap shot = w.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (!shot.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: skhemy-fault-screenshot OUTDIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  InstallErrorBox();
  QTemporaryDir files;
  qputenv("XDG_DATA_HOME", QFile::encodeName(files.path()));
  QSettings settings(files.path() + "/settings.ini", QSettings::IniFormat);
  PrivateFolder folder;
  std::string why;
  if (!folder.Create("skhemy", why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }

  TStudioForm w(folder, settings, QSize(1024, 768));
  auto* classroom = new Classroom(w, settings);
  classroom->Faults().SetFaultBox([&w](const std::string& text) {
    return RunFaults::StudioFaultBox(CorrectSpelling(text), &w);
  });
  SetModalHook([&w, &out](QDialog& d) {
    if (d.objectName() == QLatin1String("RunFaultBox")) {
      Settle(600);
      Save(w, w.frameGeometry().united(d.frameGeometry()), out + "/skhemy-11-fault-box.png");
    }
    if (auto* tk = qobject_cast<TkDialog*>(&d)) tk->OkButton()->click();
    else if (auto* box = qobject_cast<QMessageBox*>(&d)) box->defaultButton()->click();
    else d.accept();
  });
  w.show();
  Settle(800);
  w.move(w.screen()->availableGeometry().topLeft());
  Task task = TaskFromExample(*FindExample("demo_while_factorial"));
  for (std::string& line : task.Scheme)
    if (size_t p = line.find("F*R"); p != std::string::npos) line.replace(p, 3, "F/0");
  const std::string file = files.path().toStdString() + "/Факториал.skh";
  TaskError error;
  WriteTaskFile(file, task, error);
  w.OpenFile(QString::fromStdString(file));
  Settle();
  w.Action(Ctl::StartOpt)->trigger();
  w.Action(Ctl::RunBtn)->trigger();
  w.Action(Ctl::ToEndBtn)->trigger();
  Settle(800);
  Save(w, w.frameGeometry(), out + "/skhemy-10-run-fault.png");

  // A block the run's readers refuse, framed before any run (in the editor).
  w.Action(Ctl::AbortBtn)->trigger();
  Task broken = TaskFromExample(*FindExample("demo_while_factorial"));
  for (std::string& line : broken.Scheme)
    if (size_t p = line.find("F*R"); p != std::string::npos) line.replace(p, 3, "F*(R");
  const std::string brokenFile = files.path().toStdString() + "/Скобка.skh";
  WriteTaskFile(brokenFile, broken, error);
  w.OpenFile(QString::fromStdString(brokenFile));
  Settle();
  w.Action(Ctl::DesignOpt)->trigger();
  Settle(800);
  Save(w, w.frameGeometry(), out + "/skhemy-12-faulty-block.png");
  SetModalHook(nullptr);
  w.close();
  Settle(200);
  return 0;
}
