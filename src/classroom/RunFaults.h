// A fault during a step of the studio's run stops the run at the faulty block.
//
// The first message of a step (a run-time fault, a name not declared, ...) is shown once; the
// step's further messages are counted, not shown. "Исполнить до конца" ends after that step
// instead of repeating the fault, automatic stepping stops (Classroom), and the run waits at
// the block: it is framed in red, its trace band says what went wrong («R: деление на нуль»)
// instead of a value the block never computed, and the guidance says that the learner may go
// on step by step or abort. The studio's fault box has "Прервать исполнение" beside OK.
//
// A message outside a step (the value entry refusing a typed value, a file that cannot be
// read) goes on to the handler that was set before, as it did.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/Platform.h"

class ClassroomFront;
class TStudioForm;

class RunFaults : public QObject {
  Q_OBJECT
public:
  // The fault box's answer.
  enum class Answer { Ok, Abort };
  using FaultBox = std::function<Answer(const std::string& text)>;

  // Installs its message handler over the one set now (given back on destruction).
  RunFaults(TStudioForm& studio, ClassroomFront& front);
  ~RunFaults() override;

  // The first message of a step is shown by `box`. By default it goes to the handler that was
  // set before (a test's recorder); the studio's program shows its own box (StudioFaultBox).
  void SetFaultBox(FaultBox box) { box_ = std::move(box); }
  // The studio's fault box: the message, OK (default) and "Прервать исполнение".
  static Answer StudioFaultBox(const std::string& text, QWidget* owner);

  // ---- the steps, as the classroom's front end and commands see them ----
  void StepStarted(int row, int col);
  // A trace write of the step after its fault is kept back: false lets it through.
  bool HoldTrace(int row, int yOffset, const std::string& text);
  // A run to the end asks for window events between its steps: true when it must stop now.
  bool StopRunToEnd() const;
  // The command that made the step has returned: the fault is written into the trace band
  // (before the step's log entry closes), the run to the end taken back to stepping, the
  // guidance written, and the run aborted when the learner asked for it.
  void StepDone();

  // ---- what the window shows ----
  // The block the run waits at after a fault, framed in red; false when there is none.
  bool FaultyBlock(int& row, int& col) const;
  // The messages of the last faulty step: its first and how many in all.
  const std::string& FaultText() const { return text_; }
  long long FaultCount() const { return count_; }

  // "R: деление на нуль" from the trace the step would have written ("R = 1") and the
  // message ("Ошибка времени исполнения !\r\rДеление на нуль\r..."): the message's first line
  // that is not a heading, its first letter small, without the final full stop.
  static std::string TraceText(const std::string& heldTrace, const std::string& message);
  // The message's first line that is not a heading, small first letter, no final full stop.
  static std::string FaultWhat(const std::string& message);

signals:
  void faultShown();

private:
  void Message(const std::string& text);
  void ShowGuidanceAfterFault();

  TStudioForm& studio_;
  ClassroomFront& front_;
  MessageHandler previous_;
  FaultBox box_;
  QWidget* frame_ = nullptr;  // the red frame over the scheme's paint box

  bool inStep_ = false;
  bool faulted_ = false;      // the step going on (or the last one) showed a message
  bool written_ = false;      // the fault is in the trace band
  bool abort_ = false;        // the learner pressed "Прервать исполнение"
  bool stoppedToEnd_ = false; // a run to the end was stopped at the fault
  int row_ = 0, col_ = 0;
  int heldY_ = -1;            // where the first held trace write would have gone
  std::string heldText_;
  std::string text_;
  long long count_ = 0;
};
