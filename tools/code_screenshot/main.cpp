// skhemy-code-screenshot OUTDIR TASK: the studio with the program of TASK's schemes beside it,
// the task run into its procedure (the README's picture is of the range task of topic 7), the
// lines of the block being executed marked; saves the screen around both windows as
// OUTDIR/skhemy-10-code.png. Run it under a window manager on a screen wide enough for both
// windows, e.g.
//   xvfb-run -s "-screen 0 1680x1050x24" sh -c 'openbox & sleep 1;
//     skhemy-code-screenshot docs/screenshots examples/t7-range.skh'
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
#include "codeview/CodePane.h"
#include "demo/Engine.h"
#include "platform/PrivateFolder.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioForm.h"
#include "views/ViewKit.h"

#include "../ScreenshotKit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (argc < 3) {
    std::fprintf(stderr, "usage: skhemy-code-screenshot OUTDIR TASK\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString task = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QDir().mkpath(out);
  InstallErrorBox();
  QTemporaryDir files;
  QSettings settings(files.path() + "/settings.ini", QSettings::IniFormat);
  settings.setValue(QStringLiteral("code/language"), QStringLiteral("pascal"));
  PrivateFolder folder;
  std::string why;
  if (!folder.Create("skhemy", why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  AnswerEveryWindow();

  TStudioForm w(folder, settings, QSize(1024, 768));
  auto* classroom = new Classroom(w, settings);
  auto* code = new CodePane(w, classroom, settings);
  w.show();
  Settle(800);
  const QRect screen = w.screen()->availableGeometry();
  w.move(screen.right() + 1 - w.frameGeometry().width(), screen.top());
  if (!w.OpenFile(task)) return 1;
  Settle();
  code->Show(true);
  Settle();
  // The frame as the window manager has drawn it: the window goes left of the studio's, tops
  // level, as tall as the studio's.
  CodeWindow* cw = code->Window();
  const int frameH = cw->frameGeometry().height() - cw->height();
  cw->resize(560, w.frameGeometry().height() - frameH);
  Settle(200);
  cw->move(w.frameGeometry().left() - cw->frameGeometry().width(), w.frameGeometry().top());
  w.Action(Ctl::StartOpt)->trigger();
  w.Action(Ctl::RunBtn)->trigger();
  // Into the procedure, a few steps down its loop.
  int steps = 0;
  while (Running && !(InProc && ++steps > 7)) w.Action(Ctl::NextBlBtn)->trigger();
  Settle(800);

  const QRect both = w.frameGeometry().united(cw->frameGeometry());
  const QPixmap shot =
      w.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
  const QString path = out + "/skhemy-10-code.png";
  if (!shot.save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  else std::printf("%s\n", qPrintable(path));
  SetModalHook(nullptr);
  w.close();
  Settle(200);
  return 0;
}
