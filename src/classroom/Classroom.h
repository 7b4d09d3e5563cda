// The studio in the classroom: step back, the step slider, the trace table and automatic
// stepping, over a studio window. It becomes the engine's front end of the window (through
// ClassroomFront), keeps the log of the run and puts its commands in a menu " Исполнение "
// before " Справка ":
//
//   "Шаг назад" (Ctrl+F10)              the previous step, replayed from the start of the run
//                                       with the values entered so far, with no window and no
//                                       message on the way;
//   "Автоматическое исполнение" (Ctrl+F5)  steps by themselves at the chosen speed; an input
//                                       window waits for the learner (or, with "Принимать
//                                       предложенные значения", the proposed value is taken
//                                       and the step's windows are passed); a message box, the
//                                       end of the run and its abort stop it;
//   "Скорость"                          0,5 to 20 steps per second (setting
//                                       "classroom/stepsPerSecond");
//   "Принимать предложенные значения";
//   "Трассировочная таблица" (Ctrl+T)   the panel of every step, with the step slider: a dock of
//                                       the studio's window, to the right of the scheme or below
//                                       it (where it stands and its size are kept in the
//                                       settings); the window grows to hold it as far as the
//                                       screen allows and gives the room back when it closes.
//
// A step is one press of "Исполнить следующий блок" that executes a block; step 0 is the state
// right after "Исполнить алгоритм" (see RunLog.h).
#pragma once

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QSettings>
#include <QTimer>
#include <array>

#include "classroom/ClassroomFront.h"
#include "classroom/Replay.h"
#include "classroom/RunFaults.h"
#include "classroom/RunLog.h"
#include "classroom/TraceTable.h"
#include "window/Commands.h"

class TStudioForm;

// The trace picture a replay leaves: cleared with `base`, the kept writes drawn with the pen and
// brush each was made with.
QImage TraceModelImage(uint32_t base, const std::vector<TraceOp>& ops);

class Classroom : public QObject {
  Q_OBJECT
public:
  // Made once the studio's window is built; lives as its child.
  Classroom(TStudioForm& studio, QSettings& settings);
  ~Classroom() override;

  const RunLog& Log() const { return log_; }
  RunLog& Log() { return log_; }
  ClassroomFront& Front() { return *front_; }
  RunFaults& Faults() { return *faults_; }

  // ---- step back ----
  // Whether the run may be replayed now: a run has been started, and no step, window or run to
  // the end is going on.
  bool MayReplay() const;
  // "Шаг назад": the step before the one shown. False when there is none or no replay may be
  // made now.
  bool StepBack();
  // The slider: any step from 0 to the farthest reached.
  bool GoToStep(int step);

  // ---- automatic stepping ----
  void StartAuto();
  void StopAuto();
  bool Playing() const { return playing_; }
  double Speed() const { return speed_; }
  void SetSpeed(double stepsPerSecond);
  bool AcceptProposed() const { return accept_; }
  void SetAcceptProposed(bool accept);

  // ---- the trace table ----
  // The panel's contents, made at its first use, and the dock that holds them.
  TraceTableWindow* TableWindow();
  QDockWidget* TableDock() const { return dock_; }
  void ShowTable(bool show);

  // ---- commands ----
  QMenu* Menu() const { return menu_; }
  QAction* StepBackAction() const { return stepBack_; }
  QAction* AutoAction() const { return auto_; }
  QAction* AcceptAction() const { return acceptAction_; }
  QAction* TableAction() const { return table_; }

signals:
  // A replayed step is shown (step back, the slider): the window stands at another block.
  void stepShown();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenu();
  void Tick();
  void RunStarted();
  void Forget();
  // The window shows what the replay left: commands, scroll bars, fields, scheme and trace.
  void ShowReplayed(const ReplayFront& replay);
  // Commands, slider and table as the run stands now.
  void Follow();
  int TraceLineHeight();
  bool PanelBelow() const;
  // The screen the studio's window keeps to.
  QRect ScreenRoom() const;
  void GrowForPanel();
  void ShrinkBack();

  TStudioForm& studio_;
  QSettings& settings_;
  RunLog log_;
  ClassroomFront* front_;
  RunFaults* faults_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* stepBack_ = nullptr;
  QAction* auto_ = nullptr;
  QAction* acceptAction_ = nullptr;
  QAction* table_ = nullptr;
  QMenu* speedMenu_ = nullptr;
  TraceTableWindow* tableWindow_ = nullptr;
  QDockWidget* dock_ = nullptr;
  QSize grown_{0, 0};  // what the window grew by for the panel
  QTimer timer_;
  bool playing_ = false;
  bool stepping_ = false;  // an automatic step is going on
  double speed_ = 2.0;
  bool accept_ = false;
  int lineHeight_ = 0;

  // The window as the run started: the commands and the scroll bars.
  WindowCommands::Looks startLooks_;
  struct BarState {
    int min = 0, max = 0, small = 1, large = 1, position = 0;
  };
  std::array<BarState, 2> startBars_;
};
