// The log a learner hands in with the scheme: one JSON line per question answered, and the
// summary of a class's logs for the teacher.
//
// A line is a flat JSON object of UTF-8 strings, whole numbers and booleans:
//   {"task":"…","learner":"…","run":"2026-12-13T20:15:03Z","step":7,"proc":0,"row":7,"col":1,
//    "block":"Присваивание: F := F*R","kind":"value","answer":"2","right":"6","correct":false,
//    "first":true,"mistake":"before","ms":2400}
// The reader takes logs from anyone: it reads a bounded number of bounded lines, takes only the
// keys it knows with the types it expects, and skips any other line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "predict/Catalogue.h"

struct PredictionRecord {
  std::string Task, Learner, Run;  // UTF-8
  int Step = 0, Proc = 0, Row = 0, Col = 0;
  std::string Block;               // UTF-8
  AskKind Kind = AskKind::Value;
  std::string Answer, Right;       // UTF-8
  bool Correct = false;
  bool First = true;               // false for a question asked again after a step back
  Mistake Why = Mistake::None;
  long long Ms = 0;                // time to answer
};

// One line, without the line break.
std::string PredictionLine(const PredictionRecord& r);
// A line read back; false when it is no record (malformed, a key of the wrong type, a kind
// unknown, a line longer than kMaxLogLine).
bool ReadPredictionLine(const std::string& line, PredictionRecord& r);

// The bounds of reading a log.
constexpr size_t kMaxLogBytes = 8u << 20;
constexpr size_t kMaxLogLine = 4096;
constexpr size_t kMaxLogLines = 100000;

struct LogReading {
  std::vector<PredictionRecord> Records;
  int Skipped = 0;       // lines that were no record
  bool Truncated = false;  // the text went past a bound; the rest was not read
};
// The records of a log's text (LF or CR LF lines).
LogReading ReadPredictionLog(const std::string& text);

// What the teacher sees of a class.
struct KindScore {
  int Asked = 0, Right = 0;
};
struct LearnerSummary {
  std::string Learner;  // UTF-8; the log's name when the records name none
  KindScore Kinds[3];   // by AskKind
  KindScore All;
};
struct BlockSummary {
  int Proc = 0, Row = 0, Col = 0;
  std::string Block;
  KindScore All;
  std::vector<std::pair<Mistake, int>> Mistakes;  // most named first
  double Share() const { return All.Asked ? static_cast<double>(All.Right) / All.Asked : 0; }
};
struct ClassSummary {
  std::vector<LearnerSummary> Learners;  // by name
  std::vector<BlockSummary> Blocks;      // by scheme, row and column
};

// Only first answers count, as in the run's own score.
// `fallbackNames[i]` names the learner of records[i] that name none.
ClassSummary SummariseClass(const std::vector<std::vector<PredictionRecord>>& logs,
                            const std::vector<std::string>& fallbackNames);
