// " Исполнение " → "Предсказание" (F9): before each step the studio asks what the step will do,
// and shows the step only once the learner has answered.
//
//   - which block runs next, when the move is not straight down (after a condition, at a loop's
//     head and foot): a click on the scheme, or the arrow keys and Enter;
//   - for a condition (a branch, a "ПОКА" loop's head, a "ДО" loop's foot): "да" or "нет" (keys
//     Д/Y, Н/N);
//   - for an assignment and a counting loop's parameter: the value, typed, or one of four (keys
//     1–4), three of them typical mistakes (predict/Catalogue.h).
// Nothing is asked at the other blocks. The answer is judged against the step's forecast, made
// by the engine in a separate state (predict/Forecast.h); the step is then made and shown as
// always, and the panel under the guidance says "Верно." or the right answer and the mistake.
//
// The score keeps the first answer to each question: a step gone back over ("Шаг назад") is
// asked again, judged and shown, but counts no more. The trace table gets a column of the
// answers. Automatic stepping is off while the mode is on; "Исполнить до конца" runs without
// questions. A task may choose what is asked, or turn the mode off (`predict` in `[task]`).
//
// Every answer is appended to the learner's log (predict/PredictionLog.h), by default beside the
// task file as "<name>.predictions.jsonl"; the setting "predict/logFolder" puts it elsewhere. A
// copy of an example, which has no file, is logged only there.
//
// The mode takes over "Исполнить следующий блок" from the window: the engine's step and the
// run log's end of it are made here, in the same order as before, whether the mode is on or off.
#pragma once

#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QObject>
#include <QSettings>
#include <array>
#include <optional>
#include <vector>

#include "predict/Judge.h"
#include "predict/PredictionLog.h"
#include "predictpanel/PredictPanel.h"

class Classroom;
class TStudioForm;
class NextBlockOverlay;

class PredictMode : public QObject {
  Q_OBJECT
public:
  PredictMode(TStudioForm& studio, Classroom& classroom, QSettings& settings);
  ~PredictMode() override;

  QAction* Action() const { return action_; }
  PredictPanel* Panel() const { return panel_; }
  QDockWidget* Dock() const { return dock_; }
  // The mode as the learner set it, and whether it asks for the task installed.
  bool On() const { return on_; }
  bool Asks() const;
  void SetOn(bool on);

  // ---- the question going on ----
  bool Asking() const { return asking_; }
  std::optional<AskKind> Question() const;
  const StepForecast& Forecast() const { return forecast_; }
  // The values offered for a value question, in the order shown.
  const std::vector<ValueChoice>& Offered() const { return four_; }
  // The answers, as the panel, the keys and the scheme give them. False when no such question
  // is asked now (or the cell clicked holds no block).
  bool AnswerNext(int row, int col);
  bool AnswerCondition(bool yes);
  bool AnswerChoice(int index);  // 0..3
  bool AnswerTyped(const QString& text);
  // The cell the arrow keys have chosen for a next-block question.
  std::pair<int, int> Chosen() const { return chosen_; }

  // ---- the run ----
  const PredictionScore& Score() const { return score_; }
  const std::vector<PredictionRecord>& Records() const { return records_; }
  // Where the log goes for the task installed (empty: nowhere).
  QString LogPath() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void NextPressed();
  void PlainStep();
  void AskCurrent();
  void Answered(AskKind kind, const Verdict& v, const std::string& answer);
  void MakeStep();
  void Cancel();
  // The score line, with the end of the run when it has ended.
  void ShowScore();
  void RunStarted();
  void WriteLog(const std::vector<PredictionRecord>& lines);
  void MoveChoice(int delta);
  std::array<bool, 3> TaskKinds(bool* off) const;
  void Follow();

  TStudioForm& studio_;
  Classroom& classroom_;
  QSettings& settings_;
  QAction* action_ = nullptr;
  QDockWidget* dock_ = nullptr;
  PredictPanel* panel_ = nullptr;
  NextBlockOverlay* overlay_ = nullptr;
  bool on_ = false;
  bool dockShown_ = false;

  bool asking_ = false;
  int step_ = 0;  // the number the step asked about will have
  StepForecast forecast_;
  std::vector<AskKind> questions_;
  size_t current_ = 0;
  std::vector<ValueChoice> four_;
  std::pair<int, int> chosen_{0, 0};
  struct Given {
    AskKind Kind;
    Verdict V;
    std::string Answer;  // Windows-1251
    long long Ms;
  };
  std::vector<Given> given_;
  QElapsedTimer clock_;

  PassMemory memory_;
  PredictionScore score_;
  std::vector<PredictionRecord> records_;
  std::string runId_;
};
