// The class's verdicts as a JUnit XML file, the form that build servers and teaching platforms
// read: a testsuite per learner, a testcase per test, a failure with its message for each
// test not passed (an error for one that could not be run at all).
#pragma once

#include <string>

struct ClassGrade;

std::string GradeJunit(const ClassGrade& grade);
