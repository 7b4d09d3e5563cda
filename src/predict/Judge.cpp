/*
 * Checks a learner's answer against a StepForecast, builds the feedback line with the catalogue's
 * mistake text, and counts only the first answer to each question in PredictionScore.
 */
#include "predict/Judge.h"

#include "platform/Platform.h"

Verdict JudgeNext(const StepForecast& f, int row, int col) {
  // A click on the right block is correct. A click on a block that a misreading would reach gets
  // that mistake, and any other click is wrong with no name.
  if (row == f.Row && col == f.Col) return {true, Mistake::None};
  for (const OtherTarget& o : f.Others)
    if (o.Row == row && o.Col == col) return {false, o.Why};
  return {false, Mistake::None};
}

Verdict JudgeCondition(const StepForecast& f, bool yes) {
  // A wrong yes or no never names a mistake.
  if (yes == f.Condition) return {true, Mistake::None};
  return {false, Mistake::None};
}

Verdict JudgeValue(const StepForecast& f, long double value) {
  // Values are compared as the trace prints them, so 0.33333333 typed for 1/3 is right. A wrong
  // value is matched against the variants.
  if (ValueText(value) == ValueText(f.Value)) return {true, Mistake::None};
  return {false, ValueMistake(f.Value, f.Variants, value)};
}

std::string RightAnswerText(const StepForecast& f, AskKind kind, const std::string& nextBlock) {
  switch (kind) {
    case AskKind::Next: return nextBlock;
    case AskKind::Condition: return f.Condition ? W("да") : W("нет");
    case AskKind::Value: return ValueText(f.Value);
  }
  return std::string();
}

std::string FeedbackLine(const StepForecast& f, AskKind kind, const Verdict& v,
                         const std::string& nextBlock) {
  if (v.Correct) return W("Верно.");
  std::string line = W("Неверно: ");
  switch (kind) {
    case AskKind::Next: line += W("следующим исполняется блок «") + nextBlock + W("»."); break;
    case AskKind::Condition:
      line += W("условие ") + f.CondText + " " + (f.Condition ? W("выполнено") : W("не выполнено"));
      if (!f.CondTrace.empty()) line += " (" + f.CondTrace + ")";
      line += ".";
      break;
    case AskKind::Value: line += f.Name + " = " + ValueText(f.Value) + "."; break;
  }
  if (v.Why != Mistake::None) line += W(" Похоже, ") + MistakeText(v.Why, f.Name);
  return line;
}

bool PredictionScore::Add(int step, AskKind kind, bool correct) {
  // The (step, kind) set lets a question answered again after a step back be judged without being
  // counted twice.
  if (!answered_.insert({step, static_cast<int>(kind)}).second) return false;
  ++asked_[static_cast<size_t>(kind)];
  if (correct) ++right_[static_cast<size_t>(kind)];
  return true;
}

void PredictionScore::Clear() {
  asked_ = {};
  right_ = {};
  answered_.clear();
}

std::string PredictionScore::Text() const {
  std::string s = W("Предсказано верно ") + IntToStr(Right()) + W(" из ") + IntToStr(Asked());
  const char* words[] = {"переходы", "условия", "значения"};
  std::string parts;
  // The index order follows AskKind: next, condition, value.
  for (size_t k = 0; k < 3; ++k) {
    if (asked_[k] == 0) continue;
    parts += (parts.empty() ? "" : ", ") + W(words[k]) + " " + IntToStr(right_[k]) + W(" из ") +
             IntToStr(asked_[k]);
  }
  return parts.empty() ? s : s + ": " + parts;
}
