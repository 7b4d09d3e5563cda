// skhemy-run --predictions LOG... [--task TASK.skh] [--html FILE] [--csv FILE]: the summary of
// a class's prediction logs for the teacher. Per learner the answers right by kind; per block
// the share answered right and the mistakes most named, so that the step of the scheme the
// class misunderstands stands out. With the task, the HTML report shows its scheme with each
// block asked about coloured by that share.
//
// The logs are the learners' files: each is read bounded (size, line length, number of lines),
// every text in them is escaped wherever it is shown, and a line that is no record is skipped
// and counted.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "predict/PredictionLog.h"

class PictureSink;

bool IsPredictionsCall(const std::vector<std::string>& args);
int RunPredictions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   PictureSink* pictures);
std::string PredictionsUsage();

// The reports (UTF-8). `picture`: the PNG bytes of the shaded scheme, or empty.
void WritePredictionsTable(const ClassSummary& s, std::ostream& out);
std::string PredictionsCsv(const ClassSummary& s);
std::string PredictionsHtml(const ClassSummary& s, const std::string& title,
                            const std::string& picture);
// The colour of a share right, from red (none) through yellow to green (all): "#RRGGBB".
std::string ShareColour(double share);
