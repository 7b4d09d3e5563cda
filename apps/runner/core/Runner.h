// skhemy-run: the demonstration engine without a window. It runs a built-in example or an
// example file with its test specification as a learner would (" Начать ", "Исполнить
// алгоритм", then every step, confirming every window), prints what the learner would see, and
// checks the final values against the expected outputs of the test specification.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "scheme/DataBlSch.h"
#include "grade/Outputs.h"  // the comparison rule of the expected outputs

struct SchemeSnapshot;

// Exit statuses.
constexpr int kRunMatched = 0;     // the run ended and every expected output matched
constexpr int kRunDiffers = 1;     // the run ended and some expected output differs or is missing
constexpr int kRunBadInput = 2;    // bad arguments or unreadable input
constexpr int kRunNotEnded = 3;    // the run did not end (it stood still, or the step limit)

// A cell of a scheme painted over in a colour (0xRRGGBB), for a report.
struct CellShade {
  int Row = 0, Col = 0;
  uint32_t Rgb = 0;
};

// A program built with pictures passes one of these to draw the trace column as the engine
// writes it and to save the whole scheme beside it at the end of the run (--picture FILE.png).
class PictureSink {
public:
  virtual ~PictureSink() = default;
  virtual void ClearTrace(uint32_t back) = 0;
  virtual void ClearTraceRow(int row, uint32_t back) = 0;
  virtual void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                          const std::string& text) = 0;
  // A procedure's scheme is shown: the caller's trace column is kept, then put back.
  virtual void SaveTrace() {}
  virtual void RestoreTrace() {}
  // The scheme of the view with the trace column; false when the file could not be written.
  virtual bool Write(const std::string& pngPath, const SchemeView& view) = 0;
  // The scheme and trace column a control test left (--grade --html), drawn the same way;
  // false when the file could not be written.
  virtual bool WriteSnapshot(const SchemeSnapshot& snapshot, const std::string& pngPath) {
    return false;
  }
  // The scheme of a snapshot (without a trace column) with the cells listed painted over in
  // their colours, as the bytes of a PNG file; empty when it could not be drawn.
  virtual std::string ShadedScheme(const SchemeSnapshot& snapshot,
                                   const std::vector<CellShade>& shades) {
    return {};
  }
};

// Runs skhemy-run with its arguments (the program name excluded). The transcript goes to out
// (UTF-8), faults of the arguments and of the input files to err. Returns the exit status.
int RunSkhemy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              PictureSink* pictures = nullptr);

// The usage text.
std::string RunnerUsage();

// Flushes what was written to out: kRunMatched when it reached its reader, else kRunBadInput
// after "skhemy-run: cannot write WHAT" on err (a full disk, a closed output).
int OutputWritten(std::ostream& out, const std::string& what, std::ostream& err);

// Parses a test specification with its tables read from tablesDir (with a trailing separator);
// false, after the text of the test and the messages that say why on err, when it cannot be read.
bool TestSpecReads(const std::string& spec, const std::string& tablesDir, std::ostream& err);
