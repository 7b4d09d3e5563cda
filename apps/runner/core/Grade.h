// skhemy-run --grade TASK.skh FILE|DIR ...: every learner's scheme run on every test of the
// teacher's task, each learner in a child process of its own, and the reports.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class PictureSink;
struct LearnerGrade;
struct Task;

// Whether the arguments ask for grading (--grade).
bool IsGradeCall(const std::vector<std::string>& args);
// Grades as the arguments say; the table (or JSON Lines) goes to out, faults to err. Returns
// the exit status: 0 every file graded (whatever the verdicts), 2 bad arguments, a task that
// cannot be read or a report that cannot be written. pictures, when given, draws the schemes
// of the HTML report.
int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             PictureSink* pictures);
// The lines of the usage about grading.
std::string GradeUsage();

// ---- the learners' processes ---------------------------------------------------------------

// How the learners' processes run and are watched.
struct LearnerProcesses {
  int Jobs = 1;                                   // processes at once
  std::chrono::milliseconds AnswerTime{20000};    // the most one test's answer may take
  long long MaxSteps = 0, Seconds = 0;            // the limits of a test, for the verdicts
  // Called in the grading process just before learner k's process starts, and just after it
  // started (or failed to): what the learner's process takes from outside, its file opened,
  // is made ready here and let go there, so that nothing can change in between.
  std::function<void(size_t learner)> Prepare, Release;
};

// What a learner's process does: grades learner k and answers on fd, one line of ResultJson
// per test in order, then a line {"done": true}, with "picture" (SnapshotJson) and
// "picture_test" when there is a scheme to draw. folder is its own, the current folder and
// $TMPDIR.
// Returns the process's exit status.
using LearnerBody = std::function<int(size_t learner, int fd, const std::string& folder)>;

// Runs body for each of grades.size() learners, each in a process of its own (a fork) with its
// own folder under top, at most how.Jobs at once, and fills each grade's Results and Snapshot.
// A process that is killed, crashes, answers what cannot be read or keeps silent longer than
// allowed (it is then killed) leaves the tests it did not answer not run, the one it was
// running over time; the others are graded as if it had not been. Every folder is removed.
void GradeInProcesses(const Task& task, const LearnerProcesses& how, const std::string& top,
                      const LearnerBody& body, std::vector<LearnerGrade>& grades);
