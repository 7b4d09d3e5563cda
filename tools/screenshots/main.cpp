// skhemy-screenshots OUTDIR: drives each of the four programs' windows on the real display as a
// learner would and saves three pictures of each into OUTDIR: after " Начать "
// (<program>-1-start.png), in the middle of a run (<program>-2-run.png) and at the end with the
// variables view open (<program>-3-end.png); of one program also at 200 % (<program>-4-zoom.png).
// Run it under a window manager so that the windows have their title bars, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1; skhemy-screenshots docs/screenshots'
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "demo/Engine.h"
#include "examples/Examples.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "views/ViewKit.h"
#include "window/HelpForm.h"
#include "window/Zoom.h"

#include "../ScreenshotKit.h"

namespace {

// Lets the window system and the window manager catch up.
// The screen under the main window, frame included.
void Shoot(const THelpFormBS& w, const QString& path) {
  const QRect frame = w.frameGeometry();
  QScreen* screen = w.screen();
  const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (!shot.save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  else std::printf("%s\n", qPrintable(path));
}

void Click(THelpFormBS& w, Ctl c) {
  if (QAction* a = w.Action(c); a && a->isEnabled()) a->trigger();
}

// The step after which the middle-of-run picture is taken, and whether it is taken while the
// value entry window of that step is open.
struct Plan {
  const char* program;
  int midStep;
  bool midOnEntry;
  bool zoomShot = false;  // also at 200 % after the middle step (<program>-4-zoom.png)
};

void Tour(const ExampleData& example, const Plan& plan, const QString& outDir) {
  ResetAllData();
  QTemporaryDir work;
  const std::string previous = CurrentDir();
  SetCurrentDir(work.path().toStdString());

  const QString base = outDir + "/" + QString::fromStdString(example.ProgramName);
  THelpFormBS w(example);
  w.show();
  Settle(800);

  Click(w, Ctl::StartOpt);
  Settle();
  Shoot(w, base + "-1-start.png");

  // Every modal window is answered with OK once it has been seen; the chosen ones are shot.
  int steps = 0, entries = 0;
  bool midShot = false, endShot = false;
  SetModalHook([&](QDialog& d) {
    Settle(300);
    const bool entry = d.objectName() == "TInputForm";
    if (entry) ++entries;
    if (plan.midOnEntry && entry && entries == plan.midStep && !midShot) {
      Shoot(w, base + "-2-run.png");
      midShot = true;
    }
    if (d.objectName() == "TOutVarForm" && d.windowTitle().endsWith(u"Выходные значения") &&
        !endShot) {
      Shoot(w, base + "-3-end.png");
      endShot = true;
    }
    if (auto* tk = qobject_cast<TkDialog*>(&d)) tk->OkButton()->click();
    else d.accept();
  });
  Click(w, Ctl::RunBtn);
  while (Running && steps < 500) {
    Click(w, Ctl::NextBlBtn);
    ++steps;
    if (!plan.midOnEntry && steps == plan.midStep) {
      Settle();
      Shoot(w, base + "-2-run.png");
      if (auto* zoom = plan.zoomShot ? w.findChild<WindowZoom*>() : nullptr) {
        zoom->SetPercent(200);
        Settle();
        Shoot(w, base + "-4-zoom.png");
        zoom->Reset();
      }
    }
  }
  Settle();
  SetModalHook(nullptr);
  w.close();
  Settle(200);
  SetCurrentDir(previous);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: skhemy-screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  InstallErrorBox();
  const Plan plans[] = {{"demo_arrays_maxmin", 13, false},
                        {"demo_arrays_mean", 9, false},
                        {"demo_linear_fraction", 3, true},
                        {"demo_while_factorial", 12, false, true}};
  for (const Plan& p : plans)
    if (const ExampleData* e = FindExample(p.program)) Tour(*e, p, out);
  return 0;
}
