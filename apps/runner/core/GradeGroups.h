// What a class has in common: the same wrong answers, the blocks no test reached, and schemes
// that are one scheme under other names or another layout. The teacher reads them; nothing here
// changes a verdict or a mark.
#pragma once

#include <string>
#include <vector>

#include "grade/ControlTest.h"

struct ClassGrade;
struct LearnerGrade;

// Learners whose outputs were the same wrong values on the same test.
struct AnswerGroup {
  int Test = 0;
  std::vector<size_t> Learners;  // indices into the class, in its order
  size_t Example = 0;            // the learner of the group with the fewest blocks
  std::string Answer;            // UTF-8: "F = 24"
  std::string Inputs;            // UTF-8: "N = 5"
  std::string Mistake;           // UTF-8: a named mistake the example's scheme shows; "" none
};
// Groups of at least two learners, the largest first (then by test). reference: the blocks of
// the task's own scheme, to name a mistake by; empty: none named.
std::vector<AnswerGroup> CommonWrongAnswers(const ClassGrade& grade,
                                            const std::vector<SchemeCoverage::Block>& reference);
// "7 учеников: F = 24 при N = 5 (контрольный тест 2)", then "; например, class/x.skh" and
// "; похоже: на один проход меньше («<» вместо «<=»)".
std::string AnswerGroupText(const ClassGrade& grade, const AnswerGroup& group);

// The mistake that one block of the learner's scheme shows against the task's scheme: a
// comparison made strict or not ("на один проход меньше («<» вместо «<=»)"), "/" for "div".
std::string NamedMistake(const std::vector<SchemeCoverage::Block>& learner,
                         const std::vector<SchemeCoverage::Block>& reference);

// The blocks of a learner's scheme that no test executed, by row and column.
std::vector<SchemeCoverage::Block> UnreachedBlocks(const LearnerGrade& learner);
// The blocks (by their text, blanks aside) that most learners' tests never reached, the most
// often first, at most `most` of them: the text (UTF-8) and how many learners.
std::vector<std::pair<std::string, int>> ClassUnreached(const ClassGrade& grade, size_t most);

// The scheme's blocks with its names numbered in the order the runs meet them (the declarations
// first), as a sorted list: two schemes that differ only in the names of their variables, in
// where their blocks stand and in the order of blocks that do not depend on each other give the
// same text.
// The names in `kept` (the inputs and outputs the tests name, which a learner cannot choose)
// stay as they are.
std::string SchemeShape(const std::vector<SchemeCoverage::Block>& blocks,
                        const std::vector<std::string>& kept = {});
// Groups of at least two learners whose schemes have the same shape, in class order.
std::vector<std::vector<size_t>> CopyGroups(const ClassGrade& grade);
