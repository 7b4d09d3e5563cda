// skhemy-studio-screenshots OUTDIR: drives the studio on the real display and saves pictures of
// it into OUTDIR: the " Файл " menu with "Примеры" open (skhemy-1-examples.png), a task in the
// middle of a run (skhemy-2-run.png), the same run in the high-contrast look turned grey
// (skhemy-10-grey.png), the message for a file that cannot be read (skhemy-3-error.png), the
// window of "Контрольный тест" (skhemy-4-control.png), the scheme being edited
// (skhemy-5-edit.png) and a block's dialog with a formula that does not read
// (skhemy-6-dialog.png), "Свойства задачи…" with the problem and its preview
// (skhemy-7-properties.png) and with the tests, one of them faulty (skhemy-8-tests.png), a
// learner's work just saved, her name in the caption and the file's (skhemy-9-handed.png), and a
// task of each topic after " Начать " (skhemy-topic-N.png). Run it
// under a window manager so that the windows have their title bars, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1;
//     skhemy-studio-screenshots docs/screenshots'
// It works in a folder of its own and keeps its settings there: the user's are not touched.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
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
#include "studio/TaskPropertiesDialog.h"
#include "task/TaskExample.h"
#include "views/ViewKit.h"

#include "../ScreenshotKit.h"

namespace {

// The screen from the window's top left corner, wide and high enough for its menus.
void Shoot(const QWidget& w, const QString& path, QSize extra = QSize()) {
  QRect frame = w.frameGeometry();
  frame.setSize(frame.size() + extra);
  frame = frame.intersected(w.screen()->geometry());
  const QPixmap shot =
      w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (!shot.save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  else std::printf("%s\n", qPrintable(path));
}

void Key(QWidget* to, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &press);
  Settle(200);
}

std::string WriteTask(const QTemporaryDir& dir, const Task& task, const char* name) {
  const std::string path = dir.path().toStdString() + "/" + name;
  TaskError error;
  if (!WriteTaskFile(path, task, error))
    std::fprintf(stderr, "%s\n", TaskErrorText(error, TaskLang::English).c_str());
  return path;
}

Task Exercise(int topic) {
  Task t;
  t.Topic = topic;
  t.Title = W("Упражнение");
  t.Problem = W("  Составьте схему: по числам  A  и  B  найти их сумму  S.  ");
  t.Test = W("A(цел) = 2; B(цел) = 3; -> S(цел) = 5;");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: skhemy-studio-screenshots OUTDIR\n");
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

  // Every modal window is answered once it has been seen; the error message is shot first.
  TStudioForm* shown = nullptr;
  std::string dialogText;  // typed into the next block dialog, which is then shot
  SetModalHook([&](QDialog& d) {
    Settle(300);
    if (d.objectName() == "ErrorBox" && shown) Shoot(*shown, out + "/skhemy-3-error.png");
    if (d.objectName() == "TControlTestForm") Shoot(d, out + "/skhemy-4-control.png");
    if (d.objectName() == "BlockDialog" && !dialogText.empty()) {
      if (auto* field = d.findChild<QLineEdit*>(QStringLiteral("TextEdit")))
        field->setText(Q(dialogText));
      Settle(300);
      Shoot(d, out + "/skhemy-6-dialog.png");
      d.reject();
      return;
    }
    if (auto* p = qobject_cast<TaskPropertiesDialog*>(&d)) {
      p->ProblemEdit()->setPlainText(QStringLiteral(
          "Найти  N! = 1*2*...*N  (N факториал) — произведение последовательности натуральных "
          "чисел от 1 до N."));
      Settle(300);
      Shoot(d, out + "/skhemy-7-properties.png");
      p->Tabs()->setCurrentIndex(1);
      p->TestEdit()->setText(QStringLiteral("N(цел) = 5; -> F(цел) = 12O;"));
      for (const QString& line : {QStringLiteral("N(цел) = 7; -> F(цел) = 5040;"),
                                  QStringLiteral("N(цел) = 1; -> F(цел) = 1;"),
                                  QStringLiteral("N(цел) = 3; -> F(цел) = 6; G(цел) = 1;")}) {
        p->Button("AddControl")->click();
        p->ControlEdit()->setText(line);
      }
      Settle(300);
      Shoot(d, out + "/skhemy-8-tests.png");
      d.reject();
      return;
    }
    if (auto* tk = qobject_cast<TkDialog*>(&d)) tk->OkButton()->click();
    else if (auto* box = qobject_cast<QMessageBox*>(&d)) box->defaultButton()->click();
    else d.accept();
  });

  TStudioForm w(folder, settings);
  new Classroom(w, settings);  // the studio as `skhemy` starts it, with its " Исполнение "
  shown = &w;
  w.show();
  Settle(800);

  // " Файл " with "Примеры" and its first topic open.
  const std::string factorial =
      WriteTask(files, TaskFromExample(*FindExample("demo_while_factorial")), "Факториал.skh");
  w.OpenFile(QString::fromStdString(factorial));
  Settle();
  w.menuBar()->setActiveAction(w.Menus().File->menuAction());
  Settle();
  w.Menus().File->setActiveAction(w.Menus().Examples->menuAction());
  Key(w.Menus().File, Qt::Key_Right);
  if (!w.Menus().Examples->actions().isEmpty()) {
    w.Menus().Examples->setActiveAction(w.Menus().Examples->actions().front());
    Key(w.Menus().Examples, Qt::Key_Right);
  }
  Settle();
  Shoot(w, out + "/skhemy-1-examples.png");
  Key(w.Menus().File, Qt::Key_Escape);
  Key(w.Menus().File, Qt::Key_Escape);
  Key(w.Menus().File, Qt::Key_Escape);
  w.menuBar()->setActiveAction(nullptr);
  Settle();

  // The factorial in the middle of its run.
  w.Action(Ctl::StartOpt)->trigger();
  w.Action(Ctl::RunBtn)->trigger();
  for (int step = 0; Running && step < 12; ++step) w.Action(Ctl::NextBlBtn)->trigger();
  Settle();
  Shoot(w, out + "/skhemy-2-run.png");
  // The same run as a learner who sees no colour sees it: the high-contrast look, in grey.
  w.SetHighContrast(true);
  Settle();
  Shoot(w, out + "/skhemy-10-grey.png");
  QImage(out + "/skhemy-10-grey.png")
      .convertToFormat(QImage::Format_Grayscale8)
      .save(out + "/skhemy-10-grey.png");
  w.SetHighContrast(false);
  w.Action(Ctl::AbortBtn)->trigger();

  // A file with a bad line: the message, the task as it was behind it.
  const std::string broken = files.path().toStdString() + "/broken.skh";
  WriteBinaryFile(broken, "[task]\ntitle = Факториал\ntopic = 9\n");
  w.OpenFile(QString::fromStdString(broken));
  Settle();

  // "Контрольный тест" of a factorial whose loop stops one pass early.
  Task early = TaskFromExample(*FindExample("demo_while_factorial"));
  early.Controls = {W("N(цел) = 1; -> F(цел) = 1;"), W("N(цел) = 7; -> F(цел) = 5040;")};
  for (std::string& line : early.Scheme)
    for (size_t p; (p = line.find("R <= N")) != std::string::npos;) line.replace(p, 6, "R < N");
  w.OpenFile(QString::fromStdString(WriteTask(files, early, "early.skh")));
  Settle();
  w.MainClient()->ReadyBtn()->click();
  Settle();

  // Editing the factorial: a block selected, the assignment button down with its insertion
  // points (the one under the pointer highlighted); then the assignment's dialog with a formula
  // that does not read, its message under the field.
  w.OpenFile(QString::fromStdString(factorial));
  Settle();
  w.Action(Ctl::DesignOpt)->trigger();
  SchemeEditor& editor = w.Editor();
  const Place body{{{4, Arm::Body}}, 0};
  editor.Select(body);
  w.Action(Ctl::AssignBl)->trigger();
  QPoint point;
  for (const PointMark& m : editor.Layout().Points)
    if (m.At == Place{{{4, Arm::Body}}, 1}) point = editor.PointPixel(m);
  editor.Hover(point);
  Settle();
  Shoot(w, out + "/skhemy-5-edit.png");
  dialogText = W("F := F*(R + 1");
  editor.Click(point, false);
  dialogText.clear();
  editor.LeaveEditing();
  Settle();

  // "Свойства задачи…" of the factorial: its problem with the preview, then its tests.
  w.OpenFile(QString::fromStdString(factorial));
  Settle();
  w.EditProperties();
  Settle();

  // A learner's work on the factorial exercise, just saved under her name.
  settings.setValue(QStringLiteral("learner/name"), QStringLiteral("Иванова Анна"));
  settings.setValue(QStringLiteral("learner/asked"), true);
  Task exercise = TaskFromExample(*FindExample("demo_while_factorial"));
  exercise.Scheme.clear();
  w.OpenFile(QString::fromStdString(WriteTask(files, exercise, "Факториал-упражнение.skh")));
  w.SaveTo(files.path() + QStringLiteral("/Иванова Анна — Факториал.skh"));
  Settle(300);
  Shoot(w, out + "/skhemy-9-handed.png");
  settings.remove(QStringLiteral("learner"));

  // A task of each topic, after " Начать ".
  for (int topic = 1; topic <= 7; ++topic) {
    Task task = Exercise(topic);
    for (const ExampleData* e : AllExamples())
      if (e->Topic == topic) task = TaskFromExample(*e);
    w.OpenFile(QString::fromStdString(WriteTask(files, task, "topic.skh")));
    w.Action(Ctl::StartOpt)->trigger();
    Settle();
    Shoot(w, out + QStringLiteral("/skhemy-topic-%1.png").arg(topic));
  }
  SetModalHook(nullptr);
  w.close();
  Settle(200);
  return 0;
}
