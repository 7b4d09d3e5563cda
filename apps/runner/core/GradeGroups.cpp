/*
 * Finds what a class's results share. CommonWrongAnswers buckets Wrong verdicts by test and
 * mismatched outputs, and names a likely slip via NamedMistake. ClassUnreached counts the
 * unexecuted blocks per learner. CopyGroups reduces each scheme to a canonical text with
 * SchemeShape and groups learners whose texts match. Block texts are compared with spaces and tabs
 * removed and converted from Windows-1251 to UTF-8 only for display.
 */
#include "core/GradeGroups.h"

#include <algorithm>
#include <map>

#include "core/GradeReport.h"
#include "grade/Russian.h"
#include "platform/Platform.h"

namespace {

std::string U8(const std::string& cp1251) { return ToUtf8(cp1251); }

// Makes "i <= N" and "i<=N" compare equal; tests use this both as a map key and for equality.
std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// A letter of a name: Latin, "_", or Cyrillic in Windows-1251 (0xC0..0xFF, Ё and ё).
bool NameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0 || c == 0xA8 ||
         c == 0xB8;
}
bool NamePart(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9'); }

// The text with each name replaced by its number in `names` (added in order of meeting); a
// name numbered -1 stays itself.
std::string Numbered(const std::string& text, std::map<std::string, int>& names) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (!NameStart(c)) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && NamePart(static_cast<unsigned char>(text[end]))) ++end;
    const std::string name = text.substr(i, end - i);
    // A new name gets the map's current size, kept entries included. With kept N and F, "x := x +
    // N" becomes "#2:=#2+N", and a later x anywhere reuses #2. Digits after a letter belong to the
    // name, while a leading digit is copied as it is.
    const auto [it, added] = names.emplace(name, static_cast<int>(names.size()));
    out += it->second < 0 ? name : "#" + std::to_string(it->second);
    i = end;
  }
  return out;
}

std::string ItemsText(const std::vector<TestItem>& items) {
  std::string s;
  for (const TestItem& i : items) s += (s.empty() ? "" : ", ") + U8(i.Text());
  return s;
}

}  // namespace

std::string NamedMistake(const std::vector<SchemeCoverage::Block>& learner,
                         const std::vector<SchemeCoverage::Block>& reference) {
  struct Swap {
    const char *from, *to, *name;
  };
  // from: in the task's scheme; to: in the learner's.
  static const Swap kSwaps[] = {
      {"<=", "<", "на один проход меньше («<» вместо «<=»)"},
      {">=", ">", "на один проход меньше («>» вместо «>=»)"},
      {"<", "<=", "на один проход больше («<=» вместо «<»)"},
      {">", ">=", "на один проход больше («>=» вместо «>»)"},
      {"div", "/", "«/» вместо «div»"},
  };
  std::vector<std::string> theirs;
  for (const SchemeCoverage::Block& b : reference) theirs.push_back(WithoutBlanks(b.Text));
  for (const SchemeCoverage::Block& b : learner) {
    const std::string mine = WithoutBlanks(b.Text);
    // A block identical to any reference block shows no mistake. For the others, every occurrence
    // of every swap's from in every reference block is tried, and the first hit wins in
    // learner-block, reference and table order.
    if (std::find(theirs.begin(), theirs.end(), mine) != theirs.end()) continue;
    for (const std::string& ref : theirs)
      for (const Swap& s : kSwaps) {
        const std::string from = s.from;
        for (size_t p = ref.find(from); p != std::string::npos; p = ref.find(from, p + 1)) {
          // "<" inside "<=" is not a "<" of its own.
          if (from.size() == 1 && p + 1 < ref.size() && ref[p + 1] == '=') continue;
          // The replacement is made on a copy. With reference "i<=N", the first swap at p 1 gives
          // "i<N", so a learner's "i<N" is named the one-pass-fewer mistake. An empty result means
          // no swap explains any block.
          if (std::string(ref).replace(p, from.size(), s.to) == mine) return s.name;
        }
      }
  }
  return "";
}

std::vector<AnswerGroup> CommonWrongAnswers(const ClassGrade& g,
                                            const std::vector<SchemeCoverage::Block>& reference) {
  std::map<std::pair<int, std::string>, AnswerGroup> groups;
  for (size_t k = 0; k < g.Learners.size(); ++k)
    for (const TestResult& r : g.Learners[k].Results) {
      if (r.Kind != Verdict::Wrong) continue;
      std::string answer;
      for (const OutputCheck& c : r.Outputs)
        if (!c.Match) answer += (answer.empty() ? "" : ", ") + U8(c.Name + " = " + c.Actual);
      // Groups are keyed by test and by the joined "name = actual" text of the non-matching
      // outputs. Learners with the same wrong values on one test therefore land together, and the
      // map orders the groups by test, then answer.
      AnswerGroup& group = groups[{r.Test, answer}];
      group.Test = r.Test;
      group.Answer = answer;
      group.Inputs = ItemsText(r.Inputs);
      group.Learners.push_back(k);
    }
  std::vector<AnswerGroup> list;
  for (auto& [key, group] : groups) {
    // A wrong answer given by only one learner is not a common one and is dropped.
    if (group.Learners.size() < 2) continue;
    group.Example = group.Learners.front();
    for (size_t k : group.Learners)
      if (g.Learners[k].Blocks.size() < g.Learners[group.Example].Blocks.size()) group.Example = k;
    // The example's mistake, else the first that another scheme of the group shows (a learner
    // who renamed a variable shows none by the text of the task's blocks).
    if (!reference.empty()) group.Mistake = NamedMistake(g.Learners[group.Example].Blocks, reference);
    for (size_t k : group.Learners)
      if (group.Mistake.empty() && !reference.empty())
        group.Mistake = NamedMistake(g.Learners[k].Blocks, reference);
    list.push_back(std::move(group));
  }
  // The stable sort puts the larger groups first and keeps the map's order by test, then answer,
  // among groups of equal size.
  std::stable_sort(list.begin(), list.end(), [](const AnswerGroup& a, const AnswerGroup& b) {
    return a.Learners.size() > b.Learners.size();
  });
  return list;
}

std::string AnswerGroupText(const ClassGrade& g, const AnswerGroup& group) {
  std::string s = U8(Counted(static_cast<long long>(group.Learners.size()), "ученик", "ученика",
                             "учеников")) +
                  ": " + group.Answer;
  if (!group.Inputs.empty()) s += " при " + group.Inputs;
  s += " (" + U8(TestName(group.Test)) + "); например, " + NameText(g.Learners[group.Example].Shown);
  if (!group.Mistake.empty()) s += "; похоже: " + group.Mistake;
  return s;
}

std::vector<SchemeCoverage::Block> UnreachedBlocks(const LearnerGrade& l) {
  std::vector<SchemeCoverage::Block> out;
  for (const SchemeCoverage::Block& b : l.Blocks)
    if (b.Reached < 0) out.push_back(b);
  return out;
}

std::vector<std::pair<std::string, int>> ClassUnreached(const ClassGrade& g, size_t most) {
  std::map<std::string, std::pair<std::string, int>> counts;  // blanks aside -> text, learners
  for (const LearnerGrade& l : g.Learners) {
    std::vector<std::string> seen;
    for (const SchemeCoverage::Block& b : UnreachedBlocks(l)) {
      const std::string key = WithoutBlanks(b.Text);
      // `seen` makes each learner count a block text at most once, even if it appears in several
      // unreached blocks.
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
      seen.push_back(key);
      auto& entry = counts[key];
      // The displayed text is taken from the first learner met, trimmed.
      if (entry.first.empty()) entry.first = U8(Trim(b.Text));
      ++entry.second;
    }
  }
  std::vector<std::pair<std::string, int>> list;
  for (const auto& [key, entry] : counts) list.push_back(entry);
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  // The sort above puts the most frequent first, with ties in key order, so truncating keeps the
  // `most` most common.
  if (list.size() > most) list.resize(most);
  return list;
}

std::string SchemeShape(const std::vector<SchemeCoverage::Block>& blocks,
                        const std::vector<std::string>& kept) {
  // Names are numbered in the order the runs meet them (the declarations first), then the
  // blocks are taken as a sorted list: where a block stands, and which of two blocks that do
  // not depend on each other comes first, no longer count.
  std::vector<const SchemeCoverage::Block*> order;
  for (const SchemeCoverage::Block& b : blocks) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    // Casting to unsigned makes -1 the largest value, so unreached blocks fall after all reached
    // ones. Reached blocks come in ascending Reached, which fixes the order in which names get
    // numbers.
    return static_cast<unsigned>(a->Reached) < static_cast<unsigned>(b->Reached);  // -1 last
  });
  std::map<std::string, int> names;
  // Preloading with -1 makes Numbered keep these names verbatim. Learners share the same kept
  // list, so the numbers given to their own names line up across schemes.
  for (const std::string& k : kept) names[k] = -1;
  std::vector<std::string> lines;
  for (const SchemeCoverage::Block* b : order)
    lines.push_back(std::to_string(b->Kind) + (b->Reached < 0 ? "?" : ":") + Numbered(b->Text, names));
  // Sorting the lines makes where a block stands irrelevant to the shape.
  std::sort(lines.begin(), lines.end());
  std::string shape;
  for (const std::string& l : lines) shape += l + "\n";
  return shape;
}

std::vector<std::vector<size_t>> CopyGroups(const ClassGrade& g) {
  std::vector<std::string> kept;
  // Names from every control test and the task's test are kept, since learners must use them as
  // given.
  std::vector<std::string> specs = g.TaskData.Controls;
  specs.push_back(g.TaskData.Test);
  for (const std::string& spec : specs) {
    for (const TestItem& i : WrittenInputs(spec)) kept.push_back(i.Name);
    for (const TestItem& i : WrittenOutputs(spec)) kept.push_back(i.Name);
  }
  std::map<std::string, std::vector<size_t>> byShape;
  std::vector<std::string> order;
  for (size_t k = 0; k < g.Learners.size(); ++k) {
    // A learner with no blocks has no shape and could otherwise match every other empty scheme.
    if (g.Learners[k].Blocks.empty()) continue;
    const std::string shape = SchemeShape(g.Learners[k].Blocks, kept);
    auto& group = byShape[shape];
    // `order` records each shape when first met, so groups come out ordered by their earliest
    // learner; single-learner shapes are dropped.
    if (group.empty()) order.push_back(shape);
    group.push_back(k);
  }
  std::vector<std::vector<size_t>> groups;
  for (const std::string& shape : order)
    if (byShape[shape].size() >= 2) groups.push_back(byShape[shape]);
  return groups;
}
