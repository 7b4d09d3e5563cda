/*
 * Runs one scheme example without a window, acting as a learner who confirms every window at once,
 * and reports how the run went as an exit status. RunSkhemy first hands the arguments to the
 * layout, text, grading and predictions commands. Otherwise it parses the options and loads a
 * built-in example, a task file, or an example file with its test specification and tables. It
 * then activates the example with a Transcript as front end, which prints every visible effect of
 * the engine as text lines or JSON Lines, and runs it by steps or to the end within a step limit.
 * Finally it compares the outputs with the specification. The globals g_fileExample, ArraysDir,
 * the message handler and the front end are set around the run and cleared afterwards, and the run
 * takes place in a temporary working folder.
 */
#include "core/Runner.h"
#include "core/RunnerTask.h"
#include "core/Grade.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "core/LayoutCommands.h"
#include "core/TextCommands.h"
#include "core/Predictions.h"
#include "core/WorkFolder.h"
#include "demo/Activation.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "demo/Guidance.h"
#include "demo/ViewContent.h"
#include "examples/Examples.h"
#include "expr/StdFuncs.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "platform/Version.h"
#include "platform/SafeFiles.h"
#include "platform/Signals.h"
#include "platform/UserText.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"
#include "scheme/TaskSpec.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// The step limit used unless --max-steps is given. It is counted in steps asked since the run
// began, both by the stepping loop in RunSkhemy and by the transcript's watch in a run to the end.
constexpr long long kDefaultMaxSteps = 100000;

// ---- options -------------------------------------------------------------------------------

struct Options {
  std::string example;
  bool json = false;
  bool toEnd = false;
  bool version = false;
  // Parsing reads a 32-bit whole number of at least 1, so the wider type only has to hold the step
  // arithmetic done against it.
  long long maxSteps = kDefaultMaxSteps;
  // Kept apart from `spec` so that "--spec=" (an empty specification) still counts as given and
  // clashes with --spec-file.
  bool haveSpec = false;
  std::string spec;      // UTF-8 from the command line
  std::string specFile;
  std::string tables;
  std::string picture;
  bool pictureGiven = false;  // an empty name is refused, not forgotten
  int32_t test = -1;  // a task file's test; -1: not chosen
  // Filled only by --export-task. A non-empty exportName puts the parser into export mode, which
  // takes no EXAMPLE.
  std::string exportName, exportFile;
  char decimal = '.';    // the same output everywhere unless asked otherwise
};

// Parses the arguments; on a fault the message goes to `fault` and false is returned.
bool ParseOptions(const std::vector<std::string>& args, Options& o, bool& help,
                  std::string& fault) {
  // The help flag is reset first, so a caller can read it after any return, including a fault.
  help = false;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (optionsEnded) {  // after "--" a file may begin with "-"
      positional.push_back(args[i]);
      continue;
    }
    std::string a = args[i];
    std::string value;
    bool hasValue = false;
    // Only long options may carry "=value". For example "--max-steps=50" leaves a = "--max-steps"
    // and value = "50", while "-h=1" stays one word and falls to the unknown-option branch.
    if (a.rfind("--", 0) == 0) {
      const size_t eq = a.find('=');
      if (eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasValue = true;
      }
    }
    // Takes the inline value if there is one, else the next argument, and advances i so the loop
    // does not see that argument again. The next argument is taken even if it begins with "-".
    auto takeValue = [&](std::string& into) {
      if (hasValue) {
        into = value;
        return true;
      }
      if (i + 1 >= args.size()) {
        fault = "option " + a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    // Rejects an empty value, one that ValInt32 reports as a fault, and one below `least`. With
    // least 0, "--test -1" is refused as "--test needs a whole number of at least 0, not "-1"".
    auto takeWhole = [&](int32_t least, int32_t& into) {
      std::string v;
      if (!takeValue(v)) return false;
      if (v.empty() || ValInt32(v, into) != 0 || into < least) {
        fault = a + " needs a whole number of at least " + std::to_string(least) + ", not \"" +
                v + "\"";
        return false;
      }
      return true;
    };
    // For options that are only switches: "--json=yes" is refused rather than silently read as
    // "--json".
    auto noValue = [&]() {
      if (hasValue) fault = "option " + a + " takes no value";
      return !hasValue;
    };
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      // Help and version end parsing at once, so any later arguments, even bad ones, are not
      // checked.
      help = true;
      return true;
    } else if (a == "--version") {
      o.version = true;
      return true;
    } else if (a == "--json") {
      if (!noValue()) return false;
      o.json = true;
    } else if (a == "--to-end") {
      if (!noValue()) return false;
      o.toEnd = true;
    } else if (a == "--max-steps") {
      int32_t n = 0;
      if (!takeWhole(1, n)) return false;
      o.maxSteps = n;
    } else if (a == "--decimal-separator") {
      std::string v;
      if (!takeValue(v)) return false;
      if (v != "." && v != ",") {
        fault = "--decimal-separator takes \".\" or \",\", not \"" + v + "\"";
        return false;
      }
      o.decimal = v[0];
    } else if (a == "--spec") {
      if (!takeValue(o.spec)) return false;
      o.haveSpec = true;
    } else if (a == "--spec-file") {
      if (!takeValue(o.specFile)) return false;
    } else if (a == "--tables") {
      if (!takeValue(o.tables)) return false;
    } else if (a == "--picture") {
      if (!takeValue(o.picture)) return false;
      o.pictureGiven = true;
    } else if (a == "--test") {
      if (!takeWhole(0, o.test)) return false;
    } else if (a == "--export-task") {
      // NAME may come inline or as the next argument, but FILE is always the argument after it.
      if (!takeValue(o.exportName)) return false;
      if (i + 1 >= args.size()) {
        fault = "option --export-task needs NAME and FILE";
        return false;
      }
      o.exportFile = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      fault = "unknown option " + a;
      return false;
    } else {
      positional.push_back(args[i]);
    }
  }
  // In export mode the example checks below do not apply. The call succeeds only when no
  // positional argument was given.
  if (!o.exportName.empty()) {
    if (!positional.empty()) fault = "--export-task takes no EXAMPLE";
    return positional.empty();
  }
  if (positional.size() != 1) {
    fault = positional.empty() ? "no EXAMPLE given" : "more than one EXAMPLE given";
    return false;
  }
  o.example = positional[0];
  if (o.haveSpec && !o.specFile.empty()) {
    fault = "give the test specification once: --spec or --spec-file";
    return false;
  }
  return true;
}

// ---- helpers -------------------------------------------------------------------------------

std::string Utf8(const std::string& cp1251) { return ToUtf8(cp1251); }

// Four colours have names. Any other colour is shown as "$" and the six hex digits of its low 24
// bits, so 0x12345678 gives "$345678".
std::string ColourName(uint32_t c) {
  switch (c) {
    case clMaroon: return "maroon";
    case clGreen: return "green";
    case clRed: return "red";
    case clBlack: return "black";
    default: {
      char buf[16];
      snprintf(buf, sizeof buf, "$%06X", static_cast<unsigned>(c & 0xFFFFFF));
      return buf;
    }
  }
}

// The table holds 22 names for kinds 0 to 21. Any value outside that range, negative or larger, is
// shown as "bkBlank" rather than read past the table.
const char* KindName(int kind) {
  static const char* const names[] = {
      "bkEmpty",    "bkBegin",     "bkEnd",       "bkInput",    "bkOutput",   "bkAssign",
      "bkTableDecl", "bkVarDecl",  "bkCall",      "bkUnused9",  "bkPlaceholder", "bkFork",
      "bkForkDown", "bkForkPass",  "bkJoinPass",  "bkLoopHead", "bkLoopFoot", "bkProcBegin",
      "bkProcEnd",  "bkExitDown",  "bkExitBack",  "bkExitPass"};
  if (kind < 0 || kind > 21) return "bkBlank";
  return names[kind];
}

// A Windows-1251 text with its line breaks ("\r") shown as new lines indented by `indent`.
std::string Lines(const std::string& cp1251, const std::string& indent) {
  // The text is converted to UTF-8 first, and each '\r' is then replaced. For example "a\rb" with
  // indent "  " gives "a", a new line, and "  b".
  std::string s = Utf8(cp1251), r;
  for (char ch : s) {
    if (ch == '\r')
      r += "\n" + indent;
    else
      r += ch;
  }
  return r;
}

// Plain text only: the formatting of each paragraph is dropped, and one string is kept per
// paragraph in order.
std::vector<std::string> ParagraphTexts(const RichText& field) {
  std::vector<std::string> p;
  for (const Paragraph& par : field.Paragraphs) p.push_back(Utf8(par.PlainText()));
  return p;
}

// Every row of the grid, header row 0 included, as an array of UTF-8 strings.
json Cells(const GridContent& g) {
  json rows = json::array();
  for (const auto& row : g.Cells) {
    json r = json::array();
    for (const auto& cell : row) r.push_back(Utf8(cell));
    rows.push_back(r);
  }
  return rows;
}

// ---- the transcript ------------------------------------------------------------------------

// The front end of the runner: prints every visible effect of the engine, in order, as text
// lines or as JSON Lines. It plays a learner who confirms every window at once.
class Transcript : public Frontend {
public:
  // `out` must outlive the transcript. `pictures` may be null, and then the trace calls draw
  // nothing.
  Transcript(std::ostream& out, bool asJson, PictureSink* pictures)
      : out_(out), json_(asJson), pictures_(pictures) {}

  // -- fields --
  void ShowGuidance(const RichText& field) override {
    if (field.Paragraphs.empty()) return;  // the field emptied at start-up
    const auto p = ParagraphTexts(field);
    if (json_) {
      Emit({{"event", "guide"}, {"paragraphs", p}});
      return;
    }
    // In text form the first paragraph carries the label and the later ones are marked with "+"
    // under it.
    for (size_t i = 0; i < p.size(); ++i) out_ << (i == 0 ? "guide: " : "     + ") << p[i] << "\n";
  }

  void ShowProblemField(const RichText& field) override {
    if (field.Paragraphs.empty()) return;
    const auto p = ParagraphTexts(field);
    if (json_) {
      Emit({{"event", "problem"}, {"paragraphs", p}});
      return;
    }
    for (size_t i = 0; i < p.size(); ++i) out_ << (i == 0 ? "problem: " : "       + ") << p[i] << "\n";
  }

  // Not part of the front end: RunSkhemy's message handler calls it, so engine messages land in
  // the transcript in order with the other events.
  void Message(const std::string& text) {
    if (json_) {
      Emit({{"event", "message"}, {"text", Utf8(text)}});
      return;
    }
    out_ << "message: " << Lines(text, "       | ") << "\n";
  }

  // The runner has no view of its own: the engine scrolls as in the window on a 1024 x 768
  // screen.
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }

  // -- trace --
  void ClearTrace(uint32_t back) override {
    // The trace calls below are forwarded only to the picture sink. Only TraceWrite also prints,
    // because the written text is the only visible effect.
    if (pictures_) pictures_->ClearTrace(back);
  }
  void ClearTraceRow(int row, uint32_t back) override {
    if (pictures_) pictures_->ClearTraceRow(row, back);
  }
  void SaveTracePicture(const std::string&) override {
    if (pictures_) pictures_->SaveTrace();
  }
  void LoadTracePicture(const std::string&) override {
    if (pictures_) pictures_->RestoreTrace();
  }
  void TraceWrite(int row, int y, uint32_t colour, bool underline,
                  const std::string& text) override {
    if (pictures_) pictures_->TraceWrite(row, y, colour, underline, text);
    if (json_) {
      Emit({{"event", "trace"},
            {"row", row},
            {"y", y},
            {"colour", ColourName(colour)},
            {"underline", underline},
            {"text", Utf8(text)}});
      return;
    }
    out_ << "trace: row " << row << " y " << y << " " << ColourName(colour)
         << (underline ? " underlined" : "") << ": " << Utf8(text) << "\n";
  }

  // -- steps --
  void StepStarted(int row, int col) override {
    // steps_ numbers the steps from 1 and is also reported by End. The block is looked up in the
    // global Blocks grid by the row and column given.
    ++steps_;
    const BlockElem& b = Blocks[row][col];
    if (json_) {
      Emit({{"event", "step"},
            {"n", steps_},
            {"row", row},
            {"col", col},
            {"kind", b.BlKind},
            {"kind_name", KindName(b.BlKind)},
            {"text", Utf8(b.BlText)}});
      return;
    }
    out_ << "step " << steps_ << ": row " << row << ", column " << col << ", "
         << KindName(b.BlKind);
    if (!b.BlText.empty()) out_ << ": " << Utf8(b.BlText);
    out_ << "\n";
  }

  // A run to the end lets the runner look between steps: a step that did not move, or the
  // step limit, makes it press "Прервать исполнение" as a learner would.
  void ProcessPendingEvents() override {
    // Active only between WatchToEnd and StopWatching, that is while "Исполнить до конца" runs.
    // When stepping, RunSkhemy's loop makes these checks itself.
    if (!watchToEnd_) return;
    const long long asked = StepsAsked(), moved = StepsMoved();
    if (asked == lastAsked_) return;  // no step since the last look (a call inside a step)
    // A look that finds a new step asked but no move since the last look means the scheme stood
    // still.
    const bool stood = moved == lastMoved_;
    lastAsked_ = asked;
    lastMoved_ = moved;
    // The checks run in order: failed output first, then a stand-still, then the limit. The limit
    // counts from firstAsked_, so with maxSteps_ 100 and firstAsked_ 5 the run is stopped once 105
    // steps have been asked, but only while it is still running.
    if (!out_)
      StopRun("output failed");
    else if (stood)
      StopRun("stuck");
    else if (asked - firstAsked_ >= maxSteps_ && Running)
      StopRun("step limit");
  }

  // -- modal windows --
  void ShowValueEntry(const ValueEntryContent& c) override { entry_ = c; }

  void ValueEntryClosed(bool stored, const std::string& name, long double value) override {
    // A stored value is formatted with 15 significant digits, and a value that was not stored has
    // no text.
    const std::string valueText = stored ? FormatGeneral(value, 15) : std::string();
    if (json_) {
      json j = {{"event", "value_entry"},      {"title", Utf8(entry_.Title)},
                {"prompt", Utf8(entry_.Prompt)}, {"field", Utf8(entry_.FieldText)},
                {"field_enabled", entry_.FieldEnabled}, {"stored", stored}};
      if (stored) {
        j["name"] = Utf8(name);
        j["value"] = Utf8(valueText);
      }
      Emit(j);
      return;
    }
    out_ << "value_entry \"" << Utf8(entry_.Title) << "\": " << Utf8(entry_.Prompt) << " ["
         << Utf8(entry_.FieldText) << "]";
    if (!entry_.FieldEnabled) out_ << " (field disabled)";
    if (stored)
      out_ << " -> stored " << Utf8(name) << " = " << Utf8(valueText);
    else
      out_ << " -> nothing stored";
    out_ << "\n";
  }

  // JSON carries both grids whole, header rows included. Text shows only the name/value rows
  // through VarGrid.
  void ShowVariablesView(const VariablesViewContent& c) override {
    if (json_) {
      json j = {{"event", "variables_view"},
                {"title", Utf8(c.Title)},
                {"int_label", Utf8(c.IntLabel)},
                {"real_label", Utf8(c.RealLabel)},
                {"int_cells", Cells(c.IntGrid)},
                {"real_cells", Cells(c.RealGrid)},
                {"int_visible", c.IntGridVisible},
                {"real_visible", c.RealGridVisible},
                {"width", c.WindowWidth},
                {"height", c.WindowHeight}};
      Emit(j);
      return;
    }
    out_ << "variables_view \"" << Utf8(c.Title) << "\"\n";
    VarGrid(c.IntLabel, c.IntGrid, c.IntGridVisible);
    VarGrid(c.RealLabel, c.RealGrid, c.RealGridVisible);
  }

  void ShowTablesView(const TableViewContent& c) override { Table("table_view", c); }
  void ShowSingleTableView(const TableViewContent& c) override {
    Table("single_table_view", c);
  }

  // Each row is shown as actual, formal, value, in that column order, with the three headers
  // alongside in JSON.
  void ShowParamTable(const ParamTableData& c) override {
    if (json_) {
      json rows = json::array();
      for (const ParamTableRow& r : c.Rows)
        rows.push_back({Utf8(r.Actual), Utf8(r.Formal), Utf8(r.Value)});
      Emit({{"event", "param_table"},
            {"title", Utf8(c.Title)},
            {"headers", {Utf8(c.Headers[0]), Utf8(c.Headers[1]), Utf8(c.Headers[2])}},
            {"rows", rows}});
      return;
    }
    out_ << "param_table \"" << Utf8(c.Title) << "\"\n";
    for (const ParamTableRow& r : c.Rows)
      out_ << "  " << Utf8(r.Actual) << " | " << Utf8(r.Formal) << " | " << Utf8(r.Value) << "\n";
  }

  // -- results --
  void Result(const std::string& name, const std::string& type, const std::string& expected,
              const std::string& actual, bool match) {
    // One event per expected output, called by CheckResults, and issued whether or not the output
    // matches.
    if (json_) {
      Emit({{"event", "result"},
            {"name", Utf8(name)},
            {"type", Utf8(type)},
            {"expected", Utf8(expected)},
            {"actual", Utf8(actual)},
            {"match", match}});
      return;
    }
    out_ << "result " << Utf8(name) << "(" << Utf8(type) << "): expected " << Utf8(expected)
         << ", actual " << Utf8(actual) << " - " << (match ? "matches" : "DIFFERS") << "\n";
  }

  // Issued once, after the results. `status` is the one known at that point; a transcript that
  // later fails to flush still turns the exit status into kRunBadInput.
  void End(bool ended, const std::string& reason, int status) {
    if (json_) {
      Emit({{"event", "end"},
            {"ended", ended},
            {"reason", reason},
            {"steps", steps_},
            {"status", status}});
      return;
    }
    out_ << "end: " << reason << " after " << steps_ << " steps; exit status " << status << "\n";
  }

  // -- the runner's own watch --
  void WatchToEnd(long long maxSteps) {
    watchToEnd_ = true;
    maxSteps_ = maxSteps;
    firstAsked_ = lastAsked_ = StepsAsked();
    lastMoved_ = StepsMoved();
  }
  void StopWatching() { watchToEnd_ = false; }
  const std::string& StopReason() const { return stopReason_; }
  // The reason is recorded before the abort. A non-empty StopReason is what makes RunSkhemy treat
  // the run as not ended.
  void StopRun(const std::string& reason) {
    stopReason_ = reason;
    AbortCommand();
  }

private:
  // A compact dump puts each object on one line, as JSON Lines needs. ensure_ascii off keeps the
  // text as UTF-8, and the replace handler swaps invalid UTF-8 for a replacement character instead
  // of throwing.
  void Emit(const json& j) {
    out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  }

  // Row 0 is the header. Each later row prints as "name = value" from columns 0 and 1, and a grid
  // with only its header, or one that is hidden, prints "-".
  void VarGrid(const std::string& label, const GridContent& g, bool visible) {
    out_ << "  " << Utf8(label) << ":";
    if (!visible || g.RowCount() <= 1) {
      out_ << " -\n";
      return;
    }
    for (int r = 1; r < g.RowCount(); ++r)
      out_ << (r == 1 ? " " : ", ") << Utf8(g.Cells[r][0]) << " = " << Utf8(g.Cells[r][1]);
    out_ << "\n";
  }

  // A vector prints column 1 of rows 1 to N on one line. A matrix prints rows 1 to N, each with
  // its number and columns 1 to M. Row and column 0 are headers in both cases.
  void Table(const char* event, const TableViewContent& c) {
    if (json_) {
      Emit({{"event", event},
            {"title", Utf8(c.Title)},
            {"label", Utf8(c.Label)},
            {"rows", c.N},
            {"cols", c.M},
            {"cells", Cells(c.Grid)}});
      return;
    }
    out_ << event << " \"" << Utf8(c.Title) << "\": " << Utf8(c.Label) << "\n";
    const auto& cells = c.Grid.Cells;
    if (!c.IsMatrix) {
      out_ << "  ";
      for (int r = 1; r <= c.N; ++r) out_ << (r == 1 ? "" : " ") << Utf8(cells[r][1]);
      out_ << "\n";
      return;
    }
    for (int r = 1; r <= c.N; ++r) {
      out_ << "  " << r << ":";
      for (int k = 1; k <= c.M; ++k) out_ << " " << Utf8(cells[r][k]);
      out_ << "\n";
    }
  }

  std::ostream& out_;
  bool json_;
  PictureSink* pictures_;
  long long steps_ = 0;
  // The content of the last value entry window shown, read back when that window closes.
  ValueEntryContent entry_;
  bool watchToEnd_ = false;
  long long maxSteps_ = kDefaultMaxSteps;
  // firstAsked_ is the base for the step limit. lastAsked_ and lastMoved_ hold the engine's
  // counters at the last look, to detect a step that did not move.
  long long firstAsked_ = 0, lastAsked_ = 0, lastMoved_ = 0;
  std::string stopReason_;
};

// ---- the example ---------------------------------------------------------------------------

// An example file given on the command line, kept for the whole program: the activation keeps
// a pointer to it.
std::unique_ptr<ExampleData> g_fileExample;

// No example file that a scheme can come from has more lines (blank ones not counted) before
// its end line: 50 rows and two "#" lines for the main scheme and for each of 4 procedures.
constexpr size_t kMaxExampleLines = 1000;
// The longest test specification taken, from the command line or from its file.
constexpr size_t kMaxSpecBytes = kMaxLineBytes;

// Why a user's file cannot be used, as the runner says it after "skhemy-run: ".
std::string TextFaultText(const std::string& path, const UserText& t, const std::string& what) {
  // t.Line is the line where the fault was found. TextFault::None leaves the switch and yields an
  // empty text, the "no fault" answer.
  const std::string line = std::to_string(t.Line);
  switch (t.Fault) {
    case TextFault::None: break;
    case TextFault::File:
      if (t.File == FileFault::NotRegular) return "the " + what + " " + path + " is not a regular file";
      // The limit is shown in whole MiB, by integer division.
      if (t.File == FileFault::TooLarge)
        return "the " + what + " " + path + " is larger than " +
               std::to_string(kMaxTextFileBytes / (1024 * 1024)) + " MiB";
      return "cannot read the " + what + " " + path;
    case TextFault::Binary:
      return "the " + what + " " + path + " is not a text file (line " + line +
             " holds a control character)";
    case TextFault::LongLine:
      return "line " + line + " of the " + what + " " + path + " is longer than " +
             std::to_string(kMaxLineBytes) + " bytes";
    case TextFault::NotCp1251:
      return "the " + what + " " + path + " is UTF-8 text, and line " + line +
             " holds a character that Windows-1251 does not have";
  }
  return std::string();
}

// The end line of an example file is any line whose trimmed text starts with '!' or '%'.
bool IsEndLine(const std::string& trimmed) {
  return !trimmed.empty() && (trimmed[0] == '!' || trimmed[0] == '%');
}

// The lines of an example file that matter: blank lines are left out and nothing after the end
// line is read. Empty text when the file can be used, else why not.
std::string ReadExampleFile(const std::string& path, std::vector<std::string>& lines) {
  UserText text;
  // Called for each line as it is read. The end line is kept and reading stops there, so nothing
  // after it is checked or counted.
  ReadUserText(path, text, [](const std::string& line) {
    const std::string t = Trim(line);
    if (t.empty()) return LineTake::Skip;
    return IsEndLine(t) ? LineTake::TakeAndStop : LineTake::Take;
  });
  const std::string what = "example file";
  if (text.Fault != TextFault::None) return TextFaultText(path, text, what);
  if (text.Lines.empty() || IsEndLine(Trim(text.Lines[0])))
    return "the " + what + " " + path + " holds no scheme";
  // Blank lines are skipped when reading, so the first kept line trims to non-empty text and
  // indexing [0] is within range.
  if (Trim(text.Lines[0])[0] != '#')
    return "the " + what + " " + path + " is not an example file: it does not begin with a line "
           "\"#LastBlRow = N\"";
  // The limit counts the end line too. With 1000 allowed, 1001 kept lines are refused.
  if (text.Lines.size() > kMaxExampleLines)
    return "the " + what + " " + path + " has more than " + std::to_string(kMaxExampleLines) +
           " lines before its end line; a scheme has at most 50 rows";
  lines = std::move(text.Lines);
  return std::string();
}

// A test specification file: its lines trimmed and joined by blanks.
std::string ReadSpecFile(const std::string& path, std::string& spec) {
  // Blank lines are dropped, so a specification spread over several lines becomes one line such as
  // "a b c".
  UserText text;
  ReadUserText(path, text, [](const std::string& line) {
    return Trim(line).empty() ? LineTake::Skip : LineTake::Take;
  });
  if (text.Fault != TextFault::None) return TextFaultText(path, text, "test specification");
  spec.clear();
  for (const std::string& l : text.Lines) {
    if (!spec.empty()) spec += " ";
    spec += Trim(l);
    // Joining stops once the text is over the limit. It is left too long on purpose, so the size
    // check in RunSkhemy refuses it rather than running a cut-down specification.
    if (spec.size() > kMaxSpecBytes) break;
  }
  return std::string();
}

// Compares every expected output with the values the run left; true when all match.
bool CheckResults(Transcript& t, const std::string& spec) {
  // Every check is reported, even after a mismatch. An empty list of checks counts as all
  // matching.
  bool all = true;
  for (const OutputCheck& c : CheckOutputs(spec)) {
    all = all && c.Match;
    t.Result(c.Name, c.Type, c.Expected, c.Actual, c.Match);
  }
  return all;
}

// The decimal separator is put back when the run is over.
class SeparatorGuard {
public:
  // Set in the constructor and restored in the destructor, so each return from RunSkhemy after the
  // guard is built puts the separator back.
  explicit SeparatorGuard(char c) : previous_(DecimalSeparator()) { SetDecimalSeparator(c); }
  ~SeparatorGuard() { SetDecimalSeparator(previous_); }

private:
  char previous_;
};

// The table files the test specification just read names (the task stores), by file name.
std::vector<std::string> TableFilesNamed() {
  // The counts and names are globals filled by ParseTestSpec, so this is meaningful only after
  // TestSpecReads has run. The arrays are read from index 1.
  std::vector<std::string> files;
  for (int i = 1; i <= NTaskInVects; ++i) files.push_back(TaskInVectFiles[i]);
  for (int i = 1; i <= NTaskOutVects; ++i) files.push_back(TaskOutVectFiles[i]);
  for (int i = 1; i <= NTaskInMatrs; ++i) files.push_back(TaskInMatrFiles[i]);
  for (int i = 1; i <= NTaskOutMatrs; ++i) files.push_back(TaskOutMatrFiles[i]);
  return files;
}

}  // namespace

// ---- public helpers ------------------------------------------------------------------------

int OutputWritten(std::ostream& out, const std::string& what, std::ostream& err) {
  // The flush result decides the status: kRunMatched (success) when the output was written,
  // otherwise kRunBadInput and a message on err.
  if (out.flush()) return kRunMatched;
  err << "skhemy-run: cannot write " << what << "\n";
  return kRunBadInput;
}

bool TestSpecReads(const std::string& spec, const std::string& tablesDir, std::ostream& err) {
  // A specification that cannot be read would leave nothing to check the run against.
  ResetAllData();
  // Table files named by the specification are read relative to this folder while it is parsed.
  ArraysDir = tablesDir;
  std::vector<std::string> faults;
  // Both handlers capture locals by reference, so they are removed right after parsing and before
  // this function returns.
  SetMessageHandler([&faults](const std::string& text) { faults.push_back(text); });
  // A table file that ends early is no fault, yet the rows it lacks are worth a word.
  SetShortTableNotice([&err](const std::string& path, const std::string& name, int read,
                             int rows, bool matrix) {
    const std::string what = matrix ? " rows" : " values";
    err << "skhemy-run: warning: the table file " << Utf8(path) << " ends after " << read
        << " of the " << rows << what << " of " << Utf8(name) << "; the others are 0\n";
  });
  bool specError = false;
  ParseTestSpec(spec, specError);
  SetShortTableNotice(nullptr);
  SetMessageHandler(nullptr);
  if (!specError) return true;
  // The specification is repeated, then each message the parser gave, with its line breaks
  // indented under it.
  err << "skhemy-run: the test specification cannot be read: " << Utf8(spec) << "\n";
  for (const std::string& f : faults) err << "  " << Lines(f, "  ") << "\n";
  return false;
}

std::string RunnerUsage() {
  return "usage: skhemy-run [options] EXAMPLE\n"
         "       skhemy-run --export-task NAME FILE\n"
         "       skhemy-run --grade TASK.skh [grading options] FILE|DIR ...\n"
         "       skhemy-run --predictions LOG... [--task TASK.skh] [--html FILE] [--csv FILE]\n" +
         LayoutUsage() + TextUsage() +
         "\n"
         "EXAMPLE is a built-in example (demo_arrays_maxmin, demo_arrays_mean,\n"
         "demo_linear_fraction, demo_while_factorial), the path of an example file or\n"
         "the path of a task file (.skh), which brings its tests and tables.\n"
         "\n"
         "  --test N           test N of a task file: 0 its test line (default), 1.. its\n"
         "                     control lines\n"
         "  --spec TEXT        test specification of an example file (UTF-8)\n"
         "  --spec-file FILE   test specification of an example file (Windows-1251)\n"
         "  --tables DIR       folder of the table files (default: Arrays beside the file)\n"
         "  --to-end           press \"Исполнить до конца\" instead of stepping\n"
         "  --max-steps N      end a run that does not finish after N steps (default 100000)\n"
         "  --decimal-separator C\n"
         "                     the decimal separator of the numbers shown: \".\" (default)\n"
         "                     or \",\"\n"
         "  --json             JSON Lines, one object per event\n"
         "  --picture FILE     the scheme with its trace column as PNG (builds with Qt)\n"
         "  --version          the version of skhemy-run\n"
         "  --                 the end of the options: a file may then begin with \"-\"\n"
         "  --export-task NAME FILE  write the built-in example NAME as a task file\n"
         "\n"
         "Exit status: 0 the run ended and every expected output matched; 1 some expected\n"
         "output differs or is missing; 2 bad arguments, unreadable input, or output that\n"
         "could not be written; 3 the run did not end.\n"
         "\n"
         "--check-layout prints \"ok\" when every scheme of FILE (a task file, a scheme file\n"
         "or an example file) is laid out as the editor lays it out, otherwise the message\n"
         "naming the scheme and the first cell that breaks the layout rules (exit status 1;\n"
         "2 for a file that cannot be read). --relayout writes FILE to OUT with every scheme\n"
         "laid out anew, as its flow goes.\n"
         "\n"
         "--text prints the text form of every scheme of FILE (a task, example or scheme\n"
         "file, or a built-in example); with OUT it writes FILE as a task file whose\n"
         "schemes are text. --grid writes FILE as a task file whose schemes are grids.\n"
         "--code prints the program of FILE's schemes in Pascal, Python, C++ or the school\n"
         "algorithmic language; it reads its input values from standard input and writes\n"
         "\"NAME = VALUE\" for each value an output block writes.\n"
         "\n" +
         GradeUsage() + "\n" + PredictionsUsage();
}

// The layout and text commands return a negative status when the arguments are not theirs. The
// grading and predictions calls are recognised before the runner's own options are parsed.
int RunSkhemy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              PictureSink* pictures) {
  if (const int status = RunLayoutCommand(args, out, err); status >= 0) return status;
  if (const int status = RunTextCommand(args, out, err); status >= 0) return status;
  if (IsGradeCall(args)) return RunGrade(args, out, err, pictures);
  if (IsPredictionsCall(args)) return RunPredictions(args, out, err, pictures);
  Options o;
  bool help = false;
  std::string fault;
  if (!ParseOptions(args, o, help, fault)) {
    err << "skhemy-run: " << fault << "\n" << RunnerUsage();
    return kRunBadInput;
  }
  if (help) {
    out << RunnerUsage();
    return OutputWritten(out, "the usage", err);
  }
  if (o.version) {
    out << "skhemy-run " << SkhemyVersion() << "\n";
    return OutputWritten(out, "the version", err);
  }
  if (!o.exportName.empty()) return ExportTask(o.exportName, o.exportFile, err);
  // Refused before anything is read when this build has no picture sink.
  if (o.pictureGiven && !pictures) {
    err << "skhemy-run: --picture needs a skhemy-run built with Qt\n";
    return kRunBadInput;
  }
  const SeparatorGuard separator(o.decimal);

  // The example, its specification and its tables, all read before the working folder changes.
  const ExampleData* example = FindExample(o.example);
  std::string tablesDir;
  // A name that is a built-in example is never treated as a task file.
  const bool task = !example && IsTaskFileName(o.example);
  if (o.test >= 0 && !task) {
    err << "skhemy-run: --test picks a test of a task file (.skh)\n";
    return kRunBadInput;
  }
  if (task) {
    if (o.haveSpec || !o.specFile.empty() || !o.tables.empty()) {
      err << "skhemy-run: " << o.example
          << " is a task file and brings its own test specification and tables\n";
      return kRunBadInput;
    }
    // Test 0, the task's test line, unless --test chose another.
    g_fileExample = LoadTaskExample(o.example, std::max(o.test, 0), err);
    if (!g_fileExample) return kRunBadInput;
    example = g_fileExample.get();
  } else if (example) {
    if (o.haveSpec || !o.specFile.empty() || !o.tables.empty()) {
      err << "skhemy-run: " << o.example
          << " is a built-in example and brings its own test specification and tables\n";
      return kRunBadInput;
    }
  } else {
    std::error_code ec;
    // The path is made absolute before the working folder changes, so the file and the default
    // tables folder beside it are still found.
    const fs::path file = fs::absolute(o.example, ec);
    if (ec || !fs::exists(file, ec)) {
      err << "skhemy-run: " << o.example
          << " is neither a built-in example nor a readable example file\n";
      return kRunBadInput;
    }
    auto ex = std::make_unique<ExampleData>();
    ex->ProgramName = file.filename().string();
    ex->Topic = 7;  // every block kind and the procedures
    std::string fileFault = ReadExampleFile(o.example, ex->SchemeLines);
    if (fileFault.empty()) {
      if (o.haveSpec) {
        ex->TestSpec = W(o.spec);
      } else if (!o.specFile.empty()) {
        fileFault = ReadSpecFile(o.specFile, ex->TestSpec);
      } else {
        err << "skhemy-run: an example file needs its test specification (--spec or "
               "--spec-file)\n";
        return kRunBadInput;
      }
    }
    if (fileFault.empty() && ex->TestSpec.size() > kMaxSpecBytes)
      fileFault = "the test specification is longer than " + std::to_string(kMaxSpecBytes) +
                  " bytes";
    if (!fileFault.empty()) {
      err << "skhemy-run: " << fileFault << "\n";
      return kRunBadInput;
    }
    // Without --tables, the "Arrays" folder beside the example file is used, and no check is made
    // that it exists.
    const fs::path tables = o.tables.empty() ? file.parent_path() / "Arrays"
                                             : fs::absolute(o.tables, ec);
    if (!o.tables.empty() && (ec || !fs::is_directory(tables, ec))) {
      err << "skhemy-run: the tables folder " << o.tables << " does not exist\n";
      return kRunBadInput;
    }
    tablesDir = JoinPath(tables.string(), "");
    // Parsing here also fills the task's table file names, which the --picture check below
    // compares against.
    if (!TestSpecReads(ex->TestSpec, tablesDir, err)) return kRunBadInput;
    g_fileExample = std::move(ex);
    example = g_fileExample.get();
  }
  std::string picturePath;
  if (o.pictureGiven) {
    // Checked before the run: the picture never replaces a file the run reads.
    std::vector<std::string> inputs = {o.example, o.specFile};
    if (!tablesDir.empty())
      for (const std::string& t : TableFilesNamed()) inputs.push_back(tablesDir + t);
    OutputProblem problem;
    // A non-negative result names a problem with the output path, and OutputProblemText words it.
    if (CheckOutputPaths({o.picture}, inputs, problem) >= 0) {
      err << "skhemy-run: --picture: " << OutputProblemText(problem, o.picture) << "\n";
      return kRunBadInput;
    }
    std::error_code ec;
    // Made absolute now, because the working folder changes below and a relative name would then
    // point into the temporary folder.
    picturePath = fs::absolute(o.picture, ec).string();
  }

  TempFolder work;
  if (!work.Make()) {
    err << "skhemy-run: " << work.Fault() << "\n";
    return kRunBadInput;
  }
  FolderGuard folderBack;
  if (!SetCurrentDir(work.Path())) {
    err << "skhemy-run: cannot enter the temporary working folder\n";
    return kRunBadInput;
  }
  // A task's test is read only after the working folder is entered.
  if (task && !TaskTestReads(*example, err)) return kRunBadInput;

  ResetAllData();
  ResetGuidance();
  // The transcript is held back until the example file has proved readable. A fault that leaves
  // a scheme to run (a procedure's header, a name too long) is shown in the transcript as the
  // window shows it in a message box, and the run goes on as in the window; a main scheme that
  // was not read whole cannot run at all, and the file is refused.
  std::ostringstream held;
  // The transcript stream writes into `held` until the example has proved readable. Its buffer is
  // then switched to `out`, and the held text is written first.
  std::ostream transcript(held.rdbuf());
  Transcript t(transcript, o.json, pictures);
  SetFrontend(&t);
  std::vector<std::string> installFaults;
  // During activation every message is both shown and recorded, so that a refused file can list
  // its faults on err.
  SetMessageHandler([&t, &installFaults](const std::string& text) {
    t.Message(text);
    installFaults.push_back(text);
  });
  if (!tablesDir.empty()) ArraysDir = tablesDir;  // an example file's tables

  // FormActivate reports whether the main scheme was read whole. Task files also live in
  // g_fileExample, so the refusal below covers task and example files but not built-in examples.
  const bool whole = FormActivate(*example);
  if (example == g_fileExample.get() && !whole) {
    // The faults of the working copies are those of the user's file.
    err << "skhemy-run: the example file " << o.example << " cannot be read:\n";
    for (const std::string& f : installFaults) err << "  " << Lines(f, "  ") << "\n";
    if (installFaults.empty()) err << "  it holds no scheme\n";
    FormClose();
    SetMessageHandler(nullptr);
    SetFrontend(nullptr);
    return kRunBadInput;
  }
  // From here on messages are only shown, and are no longer collected as faults.
  SetMessageHandler([&t](const std::string& text) { t.Message(text); });
  transcript.rdbuf(out.rdbuf());
  transcript << held.str();
  StartOptClick();
  RunProgram();
  // The base for the step limit is taken after the run starts, so the limit counts only the run's
  // own steps. With 100 as the limit and the base at 0, the loop stops when 100 steps have been
  // asked.
  const long long firstAsked = StepsAsked();
  if (o.toEnd) {
    t.WatchToEnd(o.maxSteps);
    ToEndCommand();
    t.StopWatching();
  } else {
    while (Running) {
      if (!transcript) {
        t.StopRun("output failed");
        break;
      }
      if (StepsAsked() - firstAsked >= o.maxSteps) {
        t.StopRun("step limit");
        break;
      }
      // A step command that fails to move the run is treated as stuck.
      if (!NextBlockCommand()) {
        t.StopRun("stuck");
        break;
      }
    }
  }
  // A run counts as ended only if nothing stopped it and the engine is no longer running.
  const bool ended = t.StopReason().empty() && !Running;
  const bool matched = CheckResults(t, example->TestSpec);
  // The results are checked even when the run did not end, but then the status is kRunNotEnded
  // whatever they show.
  int status = !ended ? kRunNotEnded : matched ? kRunMatched : kRunDiffers;
  // A picture that cannot be written overrides the run's own status with kRunBadInput.
  if (pictures && !picturePath.empty() && !pictures->Write(picturePath, CurrentSchemeView())) {
    err << "skhemy-run: cannot write the picture " << o.picture << "\n";
    status = kRunBadInput;
  }
  t.End(ended, ended ? "the end block" : t.StopReason(), status);
  // A transcript that did not reach its reader (a full disk, a closed output) is no success.
  if (!transcript.flush()) {
    err << "skhemy-run: cannot write the transcript\n";
    status = kRunBadInput;
  }

  // The form is closed before the handler and front end are cleared, so anything the close reports
  // still reaches the transcript.
  FormClose();
  SetMessageHandler(nullptr);
  SetFrontend(nullptr);
  return status;
}
