// The studio's main window "TStudioForm": the demonstrations' client area, menus and engine
// front end, with the studio's " Файл " menu before them and a live " Справка " in place of
// theirs. It holds one current task (the file it came from, or none for a copy of an example),
// installs it in the window exactly as a demonstration installs its example, and opens task,
// example and scheme files from the command line, the menu, the list of the last opened files
// and by dropping a file on the window.
//
// The studio works in its private folder (given by the program): the working files of the
// engine are written there, and closing the window removes it.
//
// "Контрольный тест" runs the current task's scheme on its test and control lines without a
// window, in a program state and a folder of its own, and shows the verdicts; it is live while
// a task with a scheme is installed and no run goes on. Its limits per test are settings
// ("controlTest/maxSteps", 100000; "controlTest/seconds", 10).
//
// The scheme editor (" Разработка ", src/edit) keeps the task's scheme lines and the program's
// grid up to date with every edit; unsaved edits are asked about before another task replaces
// the current one or the window closes.
//
// Writing tasks: "Новая задача…" asks for the topic and opens a task of a begin and an end block
// in the editor; "Свойства задачи…" edits the title, topic, problem, tests and tables (an edit
// undone and redone as the scheme's); "Сохранить как упражнение…" writes the task without its
// scheme and procedures. Handing in: the learner's name (LearnerDialog.h) is asked once, written
// into every task saved and offered in the file name; a file that is not the learner's own (an
// exercise, another's task) is saved under a new name, so that "Сохранить" never writes a
// solution into the teacher's file. Saving makes the task's identity when it has none
// (task/Task.h). The caption shows the topic, the file, "*" while there are unsaved changes,
// and the learner; saving says so for a moment over the guidance field.
#pragma once

#include <QMainWindow>
#include <QSettings>
#include <QSize>
#include <map>
#include <memory>
#include <string>

#include "edit/SchemeEditor.h"
#include "examples/Examples.h"
#include "handout/HandoutCommands.h"
#include "platform/PrivateFolder.h"
#include "studio/ExampleList.h"
#include "studio/RecentFiles.h"
#include "studio/StudioMenu.h"
#include "task/Task.h"
#include "window/Commands.h"
#include "window/MainClient.h"
#include "window/WindowFront.h"

class TStudioForm : public QMainWindow, public WindowFront {
  Q_OBJECT
public:
  // folder: the studio's private folder, made and entered (it must outlive the window);
  // settings: where the last opened files are kept. screenSize: the screen the layout is
  // computed from; empty for the primary screen's size.
  TStudioForm(PrivateFolder& folder, QSettings& settings, QSize screenSize = QSize(),
              QWidget* parent = nullptr);
  ~TStudioForm() override;

  // The file to open once the window is on the screen (the command line's FILE).
  void SetStartFile(const QString& path) { startFile_ = path; }
  // The program is ending from outside (a signal): stop a run, the private folder removed, as
  // closing the window does.
  void EndProgram() { FormClose(); }

  // ---- files ----
  // Opens a task, example or scheme file (a relative path against the folder the studio was
  // started in). While a run goes on the learner is asked first. A file that cannot be read
  // leaves the current task as it was, and the reason is shown. False when nothing was opened.
  bool OpenFile(const QString& path);
  // Opens a worked example as a copy (no file: saving asks where).
  bool OpenExample(const ExampleEntry& entry);
  // "Сохранить": to the current file, or as "Сохранить как…" for a copy.
  bool Save();
  // "Сохранить как…": asks for the file, then SaveTo.
  bool SaveAs();
  // Writes the current task to path (relative against the start folder); it becomes the
  // current file. A fault is shown and false returned.
  bool SaveTo(const QString& path);
  // "Сохранить как упражнение…": after saying so, the file window, then SaveExerciseTo.
  bool SaveAsExercise();
  // Writes the current task without its scheme and procedures (and without a learner) to path;
  // the current file stays what it was. A fault is shown and false returned.
  bool SaveExerciseTo(const QString& path);

  // ---- writing a task ----
  // "Новая задача…": a task of the topic (1..7) with a begin and an end block, in the editor.
  bool NewTask(int topic);
  // "Свойства задачи…": the dialog, then ChangeProperties. False when nothing changed.
  bool EditProperties();
  // The task's properties (everything but its schemes) become those of `edited`, as one edit.
  // A topic the scheme goes beyond is refused (false, with the blocks in a message).
  bool ChangeProperties(const Task& edited);

  // ---- the learner ----
  // The learner's name as the settings keep it (empty: none).
  QString Learner() const;
  // "Ученик…": the name asked and kept. False when cancelled.
  bool ChangeLearner();
  // The file a save without a file window would write: the current file when it is the
  // learner's own, else empty (the file window is shown).
  QString OwnFile() const;
  // The caption as it stands: the topic, the file with "*" when changed, the learner, and the
  // call that runs while a run is inside a procedure.
  void UpdateCaption();

  // ---- the current task ----
  bool HasTask() const { return example_ != nullptr; }
  const Task& CurrentTask() const { return task_; }
  Task& CurrentTask() { return task_; }
  // The current task's file, absolute; empty for a copy of an example or no task.
  QString CurrentFile() const { return file_; }
  // Installs the current task in the window: topic, caption, block buttons and menus as a
  // demonstration of the topic has them, problem, test, scheme and procedures; a run ends, the
  // working files start anew.
  void InstallScheme();

  // ---- parts, for the windows and tests that build on the studio ----
  TMainClient* MainClient() const { return client_; }
  const StudioMenus& Menus() const { return menus_; }
  QMenu* ProcOptMenu() const { return procMenu_; }
  RecentFiles& Recent() { return recent_; }
  HandoutCommands* Handouts() const { return handouts_; }
  SchemeEditor& Editor() const { return *editor_; }
  class SchemeMarks* Marks() const { return marks_; }
  // "Высокая контрастность": the marks, the trace column and the editor in the colours of the
  // high-contrast look (draw/Marks.h); kept in the settings ("view/highContrast").
  void SetHighContrast(bool on);
  bool HighContrast() const;
  QAction* Action(Ctl control) const { return Commands().Action(control); }
  bool IsEnabled(Ctl control) const { return Commands().IsEnabled(control); }
  bool IsShown(Ctl control) const { return Commands().IsShown(control); }
  bool Activated() const { return activated_; }
  bool OnScreen() const { return onScreen_; }
  // The size of the screen the window is laid out for.
  QSize ScreenSize() const { return screen_; }
  bool Closed() const { return closed_; }
  QSize OuterSize() const { return outer_; }

  // The engine's front end while the window is in use: the window itself, or one that passes
  // every call on to it (null: the window itself again).
  void SetEngineFront(Frontend* front);

  void StepStarted(int row, int col) override;
  // The guidance as the engine gives it, its words spelt correctly (Spelling.h), its new text
  // announced to a screen reader (StudioAccess.h); at the end of a
  // run it says whether the results are those the task's test expects (RunResult.h), in place of
  // the demonstrations' closing words.
  void ShowGuidance(const RichText& field) override;
  void ValueEntryClosed(bool stored, const std::string& name, long double value) override;
  // The problem as the engine gives it (spelt correctly), and a line naming the results the
  // task's test expects ("Результат: F."): the names the scheme's output blocks must show.
  void ShowProblemField(const RichText& field) override;
  // The topic's caption that the engine sets goes before the file and the learner; while a run
  // is inside a procedure, the caption ends with the call that runs (CallCaption.h).
  void SetWindowCaption(const std::string& caption) override;
  // The modal windows of a step follow the studio's zoom, for a projector.
  ModalZoom ModalWindowZoom() const override;
  // "Контрольный тест" follows the studio's own rule whatever the engine's states say.
  void SetEnabled(Ctl control, bool enabled) override;
  // Whether "Контрольный тест" may run now: a task with a scheme, no run going.
  bool ControlTestAllowed() const;
  // The studio's own rules for " Разработка " and "Контрольный тест" applied at once, after a
  // caller has set the engine's command states all by itself (a replayed step).
  void CommandStatesSet();

signals:
  // The window is on the screen and the start file (if any) opened.
  void activated();
  // A task has been installed.
  void taskInstalled();
  void stepStarted(int row, int col);

protected:
  // The file windows, titled for what they are for: the file to open, the file to save to
  // (`suggested` offered first); an empty path when the learner cancels.
  virtual QString AskOpenPath(const QString& title, const QString& folder, const QString& filter);
  virtual QString AskSavePath(const QString& title, const QString& suggested,
                              const QString& filter);
  // The learner's name (LearnerDialog): true on OK with `name` the name entered.
  virtual bool AskLearner(QString& name);
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void FormCreate();
  void FormActivate();
  void FormClose();
  void ShowNoTask();
  // A backup left by a studio that was killed or crashed: offered, and restored when wanted.
  void OfferBackup();
  // True when no run goes on, or the learner agrees to end it.
  bool MayEndRun();
  // The task becomes the current one and is installed.
  void TakeTask(Task task, const QString& file);
  void OpenRecent(const QString& path);
  void OpenChosenFile();
  void UpdateRecentItems();
  // The learner's name asked when it never was, before the first save.
  void AskLearnerOnce();
  // The note over the guidance field after a save.
  void SavedNote(const QString& file);
  // "Контрольный тест": the scheme graded against the task's tests, the verdicts shown.
  void ReadyBtnClick();
  // The button as ControlTestAllowed() says, once the engine's present call has returned.
  void UpdateReadyBtnLater();

  PrivateFolder& folder_;
  QSettings& settings_;
  RecentFiles recent_;
  QSize screen_;
  QSize outer_;
  bool activated_ = false;
  bool shown_ = false;
  bool onScreen_ = false;
  bool closed_ = false;
  QString startFile_;

  TMainClient* client_ = nullptr;
  QMenu* procMenu_ = nullptr;
  HandoutCommands* handouts_ = nullptr;  // "Печать…" and "Экспорт" of " Файл "
  SchemeEditor* editor_ = nullptr;
  class SchemeMarks* marks_ = nullptr;
  StudioMenus menus_;
  WindowCommands::Looks builtLooks_;

  Task task_;
  QString file_;
  QString fileLearner_;        // the learner the current file was saved by
  bool fileExercise_ = false;  // the current file holds no scheme (an exercise)
  std::string topicCaption_;   // the engine's caption (Windows-1251)
  class StatusNote* note_ = nullptr;
  class SchemeBackup* backup_ = nullptr;
  std::unique_ptr<ExampleData> example_;  // the task as the engine runs it
  Frontend* engineFront_ = this;
  std::map<std::string, long double> entered_;  // the values typed in during the run
};
