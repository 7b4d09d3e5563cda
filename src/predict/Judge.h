// A learner's answer judged against the forecast of the step, the feedback line that follows the
// step, and the score of a run. Texts are Windows-1251.
#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>

#include "predict/Forecast.h"

struct Verdict {
  bool Correct = false;
  Mistake Why = Mistake::None;
};

// The block clicked (row, col of the scheme shown) for "which block runs next".
Verdict JudgeNext(const StepForecast& f, int row, int col);
// "да" (true) or "нет" for a condition.
Verdict JudgeCondition(const StepForecast& f, bool yes);
// A value typed or chosen.
Verdict JudgeValue(const StepForecast& f, long double value);

// The line beside the guidance once the step is shown: "Верно." or the right answer and, when
// the catalogue knows it, the mistake: "Неверно: F = 24. Похоже, взято значение F до шага."
// `nextBlock` names the block that ran (for a next-block question).
std::string FeedbackLine(const StepForecast& f, AskKind kind, const Verdict& v,
                         const std::string& nextBlock);

// The answer as the trace table and the log write it: "да", "нет", a value, or the block.
std::string RightAnswerText(const StepForecast& f, AskKind kind, const std::string& nextBlock);

// Right answers of a run by kind. A question asked again after a step back is judged and shown,
// but only the first answer to it counts.
class PredictionScore {
public:
  // Returns whether the answer counted (the first to this step's question of this kind).
  bool Add(int step, AskKind kind, bool correct);
  void Clear();
  int Asked(AskKind k) const { return asked_[static_cast<size_t>(k)]; }
  int Right(AskKind k) const { return right_[static_cast<size_t>(k)]; }
  int Asked() const { return asked_[0] + asked_[1] + asked_[2]; }
  int Right() const { return right_[0] + right_[1] + right_[2]; }
  // "Предсказано верно 14 из 18: переходы 5 из 6, условия 4 из 4, значения 5 из 8"; a kind
  // never asked is left out.
  std::string Text() const;

private:
  std::array<int, 3> asked_{}, right_{};
  std::set<std::pair<int, int>> answered_;  // (step, kind)
};
