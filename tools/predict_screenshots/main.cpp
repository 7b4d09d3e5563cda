// skhemy-predict-screenshots OUTDIR: the studio in the prediction mode on the factorial: a
// question about a value with its four answers (skhemy-predict-1-question.png), the line that
// judges a wrong answer after the step (skhemy-predict-2-feedback.png) and the score at the end
// of the run (skhemy-predict-3-score.png). Run it under a window manager, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1;
//     skhemy-predict-screenshots docs/screenshots'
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
#include "predictpanel/PredictMode.h"
#include "scheme/DataBlSch.h"
#include "studio/StudioForm.h"
#include "task/TaskExample.h"
#include "views/ViewKit.h"

#include "../ScreenshotKit.h"

namespace {

void Shoot(const QWidget& w, const QString& path) {
  const QRect frame = w.frameGeometry().intersected(w.screen()->geometry());
  const QPixmap shot =
      w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (!shot.save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  else std::printf("%s\n", qPrintable(path));
}

// The right answer to the question asked now.
void AnswerRight(PredictMode& mode) {
  const StepForecast& f = mode.Forecast();
  switch (*mode.Question()) {
    case AskKind::Next: mode.AnswerNext(f.Row, f.Col); break;
    case AskKind::Condition: mode.AnswerCondition(f.Condition); break;
    case AskKind::Value:
      for (int k = 0; k < 4; ++k)
        if (ValueText(mode.Offered()[static_cast<size_t>(k)].Value) == ValueText(f.Value)) {
          mode.AnswerChoice(k);
          break;
        }
      break;
  }
}

// Steps, answering right, until the block at `row` is asked about for the `pass`-th time.
void StepTo(TStudioForm& w, PredictMode& mode, int row, AskKind kind, int pass) {
  for (int k = 0; k < 500 && Running; ++k) {
    if (!mode.Asking()) w.Action(Ctl::NextBlBtn)->trigger();
    while (mode.Asking()) {
      if (mode.Forecast().Row == row && mode.Question() == kind && --pass == 0) return;
      AnswerRight(mode);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: skhemy-predict-screenshots OUTDIR\n");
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

  TStudioForm w(folder, settings, QSize(1024, 768));
  auto* classroom = new Classroom(w, settings);
  auto* mode = new PredictMode(w, *classroom, settings);
  w.show();
  Settle(800);
  w.move(w.screen()->availableGeometry().topLeft());
  const std::string task = files.path().toStdString() + "/Факториал.skh";
  TaskError error;
  WriteTaskFile(task, TaskFromExample(*FindExample("demo_while_factorial")), error);
  w.OpenFile(QString::fromStdString(task));
  Settle();
  mode->Action()->trigger();
  w.Action(Ctl::StartOpt)->trigger();
  w.Action(Ctl::RunBtn)->trigger();
  StepTo(w, *mode, 7, AskKind::Value, 3);  // F := F*R with R = 3
  Settle(800);
  Shoot(w, out + "/skhemy-predict-1-question.png");
  mode->AnswerTyped(QStringLiteral("2"));
  Settle(800);
  Shoot(w, out + "/skhemy-predict-2-feedback.png");
  StepTo(w, *mode, -1, AskKind::Value, 1);
  Settle(800);
  Shoot(w, out + "/skhemy-predict-3-score.png");
  SetModalHook(nullptr);
  w.close();
  Settle(200);
  return 0;
}
