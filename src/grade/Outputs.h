// The expected outputs of a test and what a run left: the comparison rule shared by skhemy-run
// and the control test, and the items of a test specification as its author wrote them.
//
// Texts are Windows-1251, as everywhere in the core.
#pragma once

#include <string>
#include <vector>

// Whether an actual value matches an expected output: an integer must be equal (the actual
// value rounded as the program shows it); a real matches when the actual value, rounded to
// `decimals` places, gives the expected one. A value exactly half-way between two roundings
// (2.125 to two places) matches either neighbour (2.12 or 2.13).
bool ValueMatches(long double actual, long double expected, bool integer, int decimals);
// The number of decimals a number is written with: "2.56" 2, "120" 0, "2.5e-1" 2.
int WrittenDecimals(const std::string& numberText);

// One item of a test specification as written: "N(цел) = 5" gives N, цел, 5; a table
// "$B(цел)[16] = B16.arr" gives B, цел, B16.arr with Size "16".
struct TestItem {
  std::string Name;
  std::string Type;   // the text in parentheses: "цел", "вещ"
  std::string Size;   // a table's sizes in brackets ("16", "3,3"); empty for a scalar
  std::string Value;  // what stands after "=": a number, or a table file's name
  bool IsTable() const { return !Size.empty(); }
  // "N = 5", "B[16] = B16.arr".
  std::string Text() const;
};

// The items before "->" (inputs) and after it (expected outputs); empty lists for a text
// without "->". Items without "=" are passed over.
std::vector<TestItem> WrittenInputs(const std::string& spec);
std::vector<TestItem> WrittenOutputs(const std::string& spec);
// The text "Результат: F." / "Результаты: F, B." naming the results a test line expects (for
// the problem a learner reads); empty when it expects none.
std::string ExpectedResultsText(const std::string& spec);

// An expected output against the value the run left.
struct OutputCheck {
  std::string Name;
  std::string Type;      // "цел" or "вещ", the type the test gives it
  std::string Expected;  // the number as written, or the table file's name
  std::string Actual;    // the value shown, or why there is none ("не определено", ...)
  bool Match = false;
  bool Missing = false;  // no such variable or table, or a value never set
};

// Every expected output of the parsed test (the task stores of DataBlSch) against the stores
// as the run left them, scalars first, then vectors, then matrices. spec is the test as written:
// an expected number is compared to as many decimals as it is written with.
std::vector<OutputCheck> CheckOutputs(const std::string& spec);
