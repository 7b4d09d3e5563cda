/*
 * Gathers the four built-in examples into one list, built once on the first call, and finds an
 * example by its program name.
 */
#include "examples/Examples.h"

const std::vector<const ExampleData*>& AllExamples() {
  static const std::vector<const ExampleData*> all = {
      &Example_demo_arrays_maxmin(),
      &Example_demo_arrays_mean(),
      &Example_demo_linear_fraction(),
      &Example_demo_while_factorial(),
  };
  return all;
}

const ExampleData* FindExample(const std::string& programName) {
  for (const ExampleData* e : AllExamples())
    if (e->ProgramName == programName) return e;
  // The search is linear over the four entries.
  return nullptr;
}
