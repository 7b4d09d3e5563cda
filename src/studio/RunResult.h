// The end of a learner's run in the studio: in place of the demonstrations' closing words, the
// guidance says whether the run left what the task's test expects ("Результат совпадает с
// ожидаемым: F = 120.", or what differs), or that the values typed in were not the test's, so
// that nothing is compared.
#pragma once

#include <map>
#include <string>

#include "state/RichText.h"

// Whether the guidance holds the demonstrations' closing words of a run that has ended.
bool IsClosingWords(const RichText& guidance);

// The values the learner's value entries stored during the run, by name.
using EnteredValues = std::map<std::string, long double>;

// The guidance at the end of the run: the comparison of the values the run left with the
// expected outputs of `test` (as the run's activation parsed it into the task stores), then
// what to do next. Texts are Windows-1251.
RichText RunResultGuidance(const std::string& test, const EnteredValues& entered);
