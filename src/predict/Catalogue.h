// The typical mistakes behind a wrong prediction of a step, and the answers offered for a value.
//
// A learner who predicts a step before seeing it answers one of three questions: which block
// runs next, whether a condition holds, what value a block gives. A wrong answer is worth more
// when the program can say which misunderstanding it stands for, so each wrong answer offered
// (and each typed answer that matches one) carries the mistake it comes from. The values are the
// engine's own: the step is made in a separate state (Forecast.h), and the variants below are
// computed by the same evaluator from the same stores. Texts are Windows-1251.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Mistake : uint8_t {
  None,               // a wrong answer the catalogue has no name for
  Before,             // the value the variable had before the step
  PassEarlier,        // the value the block gave one pass earlier
  PassLater,          // the value one pass later (the step taken twice)
  SlashAsDiv,         // "/" taken for DIV
  DivAsSlash,         // DIV taken for "/"
  IntegerPart,        // the integer part kept where the value has a fraction
  RightToLeft,        // an assignment read right to left: the target unchanged
  UntilAsWhile,       // a "ДО" loop taken for "ПОКА": its body assumed skipped
  OtherBranch,        // the exit of the other answer of the condition
  LoopBackForgotten,  // past a loop's foot as though it did not lead back to the head
  CountRestarted,     // a counting loop's parameter started anew instead of advanced
};

// The name of the mistake in the log and the class summary ("before", "other-branch"; empty for
// None), and back (None for an unknown text).
const char* MistakeId(Mistake m);
Mistake MistakeFromId(const std::string& id);
// The mistake in a few words for the teacher's summary, UTF-8: "значение до шага".
const char* MistakeShort(Mistake m);
// What the feedback line says after "Похоже, ": "взято значение F до шага." `name` is the
// variable's (Windows-1251). Empty for None.
std::string MistakeText(Mistake m, const std::string& name);

// The kinds of question.
enum class AskKind : uint8_t { Next, Condition, Value };
const char* AskKindId(AskKind k);  // "next", "condition", "value"
std::optional<AskKind> AskKindFromId(const std::string& id);

// A value as the trace column shows it (the general format, 8 digits), by which two values are
// the same answer.
std::string ValueText(long double v);
// A typed answer read as a number: blanks around, "," or "." as the decimal point. Empty when
// it is no number.
std::optional<long double> ReadAnswer(const std::string& text);

// What is known of a value step besides its right value: each variant is a value a learner
// making that mistake would give (absent when the mistake cannot be made here).
struct ValueVariants {
  std::optional<long double> Before;       // the target's value before the step
  std::optional<long double> PassEarlier;  // what the block gave last time it ran
  std::optional<long double> PassLater;    // the step taken once more
  std::optional<long double> SlashAsDiv;   // the formula with "/" read as DIV
  std::optional<long double> DivAsSlash;   // the formula with DIV read as "/"
  std::optional<long double> Restarted;    // a counting loop's start value
  bool Copy = false;  // the formula is a bare name or element: "Before" is the reading right to left
};

struct ValueChoice {
  long double Value = 0;
  Mistake Why = Mistake::None;
};

// The wrong answers for a value step, in the catalogue's order: each differs from the right
// value and from the others as the trace shows values. Fewer than `count` catalogue entries
// apply in many steps; the rest are filled with nearby numbers named by no mistake.
std::vector<ValueChoice> WrongValues(long double right, const ValueVariants& v, size_t count = 3);
// The mistake a typed value stands for: the first catalogue entry that gives it (None when
// none does, or when it is right).
Mistake ValueMistake(long double right, const ValueVariants& v, long double answer);
// The four answers offered: the right one among the three wrong ones, at a place that changes
// from question to question with `seed` (the same seed, the same order: a step asked again
// looks as it did).
std::vector<ValueChoice> FourAnswers(long double right, const ValueVariants& v, uint32_t seed);
