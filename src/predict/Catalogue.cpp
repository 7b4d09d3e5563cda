/*
 * Keeps the catalogue of learners' mistakes and builds the choices for a value question. kEntries
 * ties each Mistake to its id, sentence and short form, looked up both ways. Candidates lists the
 * values the mistakes would give, in a fixed order. WrongValues takes distinct ones and fills up
 * with nearby numbers, FourAnswers mixes the right value among three, and ValueMistake names a
 * learner's mistake by the same list. Values compare as ValueText prints them.
 */
#include "predict/Catalogue.h"

#include <cmath>

#include "expr/StdFuncs.h"
#include "platform/Platform.h"

namespace {

struct Entry {
  Mistake M;
  const char* Id;
  const char* Text;   // UTF-8; "%" stands for the variable's name
  const char* Short;  // UTF-8, for the teacher's summary
};

const Entry kEntries[] = {
    {Mistake::None, "", "", ""},
    {Mistake::Before, "before", "взято значение % до шага.", "значение до шага"},
    {Mistake::PassEarlier, "pass-earlier", "взято значение % на проход раньше.", "значение на проход раньше"},
    {Mistake::PassLater, "pass-later", "взято значение % на проход позже.", "значение на проход позже"},
    {Mistake::SlashAsDiv, "slash-as-div", "деление «/» принято за DIV: дробная часть отброшена.",
     "«/» принято за DIV"},
    {Mistake::DivAsSlash, "div-as-slash", "DIV принято за деление «/», а DIV даёт целую часть.",
     "DIV принято за «/»"},
    {Mistake::IntegerPart, "integer-part", "оставлена только целая часть, а значение % дробное.",
     "отброшена дробная часть"},
    {Mistake::RightToLeft, "right-to-left",
     "присваивание прочитано справа налево, а значение получает переменная слева от «:=».",
     "присваивание справа налево"},
    {Mistake::UntilAsWhile, "until-as-while",
     "цикл ДО принят за цикл ПОКА, а тело цикла ДО исполняется хотя бы один раз.",
     "цикл ДО принят за ПОКА"},
    {Mistake::OtherBranch, "other-branch", "взят выход другого ответа условия.", "выход другого ответа"},
    {Mistake::LoopBackForgotten, "loop-back-forgotten",
     "забыто, что от конца цикла исполнение возвращается к его началу.",
     "забыт возврат к началу цикла"},
    {Mistake::CountRestarted, "count-restarted",
     "счёт цикла начат заново, а параметр увеличивается на шаг.",
     "счёт цикла начат заново"},
};

// A Mistake missing from the table gets the first entry, with empty id and texts.
const Entry& Of(Mistake m) {
  for (const Entry& e : kEntries)
    if (e.M == m) return e;
  return kEntries[0];
}

// Values differing only past the digits ValueText prints count as one, so no choice looks like the
// right answer or another choice.
bool Same(long double a, long double b) { return ValueText(a) == ValueText(b); }

// The catalogue's variants in its order, each with its mistake.
std::vector<ValueChoice> Candidates(long double right, const ValueVariants& v) {
  std::vector<ValueChoice> c;
  auto add = [&c](const std::optional<long double>& x, Mistake m) {
    if (x && std::isfinite(static_cast<double>(*x))) c.push_back({*x, m});
  };
  // In a loop the value before the step is most often the one of the pass before: the learner
  // is then told of the pass.
  add(v.PassEarlier, Mistake::PassEarlier);
  // With v.Copy set, the value before the step is reported as an assignment read right to left
  // rather than as the old value.
  add(v.Before, v.Copy ? Mistake::RightToLeft : Mistake::Before);
  add(v.PassLater, Mistake::PassLater);
  add(v.SlashAsDiv, Mistake::SlashAsDiv);
  add(v.DivAsSlash, Mistake::DivAsSlash);
  // Only a fractional right value gets an integer-part variant: 3.7 gives 3 and -3.7 gives -3, as
  // trunc goes toward zero.
  if (std::isfinite(static_cast<double>(right)) && std::trunc(right) != right)
    c.push_back({std::trunc(right), Mistake::IntegerPart});
  add(v.Restarted, Mistake::CountRestarted);
  return c;
}

}  // namespace

const char* MistakeId(Mistake m) { return Of(m).Id; }

const char* MistakeShort(Mistake m) { return Of(m).Short; }

Mistake MistakeFromId(const std::string& id) {
  for (const Entry& e : kEntries)
    if (id == e.Id) return e.M;
  return Mistake::None;
}

std::string MistakeText(Mistake m, const std::string& name) {
  std::string text = W(Of(m).Text);
  const size_t at = text.find('%');
  // Only the first "%" is replaced, after conversion by W, so the name goes in as given.
  if (at != std::string::npos) text.replace(at, 1, name);
  return text;
}

const char* AskKindId(AskKind k) {
  switch (k) {
    case AskKind::Next: return "next";
    case AskKind::Condition: return "condition";
    case AskKind::Value: return "value";
  }
  return "";
}

std::optional<AskKind> AskKindFromId(const std::string& id) {
  for (AskKind k : {AskKind::Next, AskKind::Condition, AskKind::Value})
    if (id == AskKindId(k)) return k;
  return std::nullopt;
}

std::string ValueText(long double v) { return FormatGeneral(v, 8); }

std::optional<long double> ReadAnswer(const std::string& text) {
  std::string t = Trim(text);
  // "2,5" reads as 2.5; a nonzero result from ValReal, or a value that is not finite, gives no
  // answer.
  for (char& ch : t)
    if (ch == ',') ch = '.';
  if (t.empty()) return std::nullopt;
  long double v = 0;
  if (ValReal(t, v) != 0 || !std::isfinite(static_cast<double>(v))) return std::nullopt;
  return v;
}

std::vector<ValueChoice> WrongValues(long double right, const ValueVariants& v, size_t count) {
  std::vector<ValueChoice> wrong;
  auto take = [&](long double x, Mistake m) {
    if (wrong.size() >= count || Same(x, right)) return;
    for (const ValueChoice& w : wrong)
      if (Same(w.Value, x)) return;
    wrong.push_back({x, m});
  };
  // The candidates come first in catalogue order, so when two mistakes give the same value the
  // earlier one keeps it.
  for (const ValueChoice& c : Candidates(right, v)) take(c.Value, c.Why);
  // Nearby numbers, as a learner who counted a little wrong would give; far from zero the step
  // grows so that the numbers still differ in the digits shown.
  const long double base = std::isfinite(static_cast<double>(right)) ? right : 0;
  long double unit = 1;
  // Example: right = 2345678 has floor(log10) = 6, so unit = 10 and the first numbers tried are
  // 2345688 and 2345668.
  if (std::fabs(base) >= 1e6L) unit = std::pow(10.0L, std::floor(std::log10(std::fabs(base))) - 5);
  for (long double d : {1.0L, -1.0L, 2.0L, -2.0L, 10.0L, -10.0L}) take(base + d * unit, Mistake::None);
  // Offsets 3, 4, ... follow while too few are taken; k stops below 1000, so the list can come
  // back short.
  for (long double k = 3; wrong.size() < count && k < 1000; ++k) take(base + k * unit, Mistake::None);
  return wrong;
}

Mistake ValueMistake(long double right, const ValueVariants& v, long double answer) {
  // The first candidate printed alike names the mistake; an answer no candidate gives is None as
  // well.
  if (Same(answer, right)) return Mistake::None;
  for (const ValueChoice& c : Candidates(right, v))
    if (Same(c.Value, answer)) return c.Why;
  return Mistake::None;
}

std::vector<ValueChoice> FourAnswers(long double right, const ValueVariants& v, uint32_t seed) {
  std::vector<ValueChoice> four = WrongValues(right, v, 3);
  // A small mixing of the seed, so that neighbouring steps put the right answer apart.
  uint32_t h = seed * 2654435761u;
  h ^= h >> 16;
  h *= 0x45d9f3bu;
  h ^= h >> 16;
  // The right value goes at h % (size + 1), anywhere from front to back: with three wrong values,
  // h = 10 puts it at index 2.
  four.insert(four.begin() + static_cast<long>(h % (four.size() + 1)), {right, Mistake::None});
  return four;
}
