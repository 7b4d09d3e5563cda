// The window and skhemy-run take the same steps. Both drive the one engine, but the window draws
// the scheme after every step and the runner draws nothing: whatever the drawing did to the run
// would show here as a different step, trace line or guidance text. Compared: each built-in
// example, and schemes with every loop kind in sequence and nested, one of them inside a
// procedure; the while-then-do-until scheme also at a second view height and after a scroll; and
// an example file whose procedures have faults the window shows in message boxes and runs on.
#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Runner.h"
#include "scheme/DataBlSch.h"
#include "window/WindowFixture.h"

namespace {

namespace fs = std::filesystem;

// What a learner sees of a run: the blocks executed, the trace writes and the guidance texts.
struct RunRecord {
  std::vector<std::string> Steps;   // "row,col"
  std::vector<std::string> Traces;  // "row y colour[ underlined]: text"
  std::vector<std::string> Guides;  // paragraphs joined with "\r"
  std::vector<std::string> Messages;  // the message boxes, lines joined with "\r"
};

std::string ColourName(uint32_t c) {
  switch (c) {
    case clMaroon: return "maroon";
    case clGreen: return "green";
    case clRed: return "red";
    case clBlack: return "black";
    default: return "other";
  }
}

std::string TraceText(int row, int y, const std::string& colour, bool underline,
                      const std::string& text) {
  return std::to_string(row) + " " + std::to_string(y) + " " + colour +
         (underline ? " underlined" : "") + ": " + text;
}

// skhemy-run as a learner who steps through the whole run, from its JSON Lines.
RunRecord RunnerRecord(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--json"};
  all.insert(all.end(), args.begin(), args.end());
  std::ostringstream out, err;
  EXPECT_EQ(RunSkhemy(all, out, err), kRunMatched) << err.str() << out.str();
  EXPECT_EQ(err.str(), "");
  RunRecord r;
  std::istringstream lines(out.str());
  std::string line;
  while (std::getline(lines, line)) {
    const auto j = nlohmann::json::parse(line);
    const std::string event = j["event"].get<std::string>();
    if (event == "step") {
      r.Steps.push_back(std::to_string(j["row"].get<int>()) + "," +
                        std::to_string(j["col"].get<int>()));
    } else if (event == "trace") {
      std::string colour = j["colour"].get<std::string>();
      if (colour != "maroon" && colour != "green" && colour != "red" && colour != "black")
        colour = "other";
      r.Traces.push_back(TraceText(j["row"].get<int>(), j["y"].get<int>(), colour,
                                   j["underline"].get<bool>(), j["text"].get<std::string>()));
    } else if (event == "guide") {
      std::string text;
      for (const auto& p : j["paragraphs"])
        text += (text.empty() ? "" : "\r") + p.get<std::string>();
      if (!text.empty()) r.Guides.push_back(text);
    } else if (event == "message") {
      r.Messages.push_back(j["text"].get<std::string>());
    }
  }
  return r;
}

RunRecord WindowRecord(const RecordingWindow& w) {
  RunRecord r;
  for (const auto& [row, col] : w.steps)
    r.Steps.push_back(std::to_string(row) + "," + std::to_string(col));
  for (const TraceLine& t : w.allTrace)
    r.Traces.push_back(TraceText(t.Row, t.Y, ColourName(t.Colour), t.Underline, t.Text));
  for (const std::string& g : w.guidance)
    if (!g.empty()) r.Guides.push_back(g);
  return r;
}

// The first place where two lists of one kind differ, as plain UTF-8.
void ExpectSameList(const std::vector<std::string>& window, const std::vector<std::string>& runner,
                    const char* what) {
  const size_t n = std::min(window.size(), runner.size());
  for (size_t i = 0; i < n; ++i)
    if (window[i] != runner[i]) {
      ADD_FAILURE() << what << " " << i + 1 << ": window \"" << window[i] << "\", runner \""
                    << runner[i] << "\"";
      return;
    }
  EXPECT_EQ(window.size(), runner.size()) << what << ": the lists end differently";
}

void ExpectSameRun(const RunRecord& window, const RunRecord& runner) {
  ASSERT_FALSE(runner.Steps.empty());
  ExpectSameList(window.Steps, runner.Steps, "step");
  ExpectSameList(window.Traces, runner.Traces, "trace line");
  ExpectSameList(window.Guides, runner.Guides, "guidance");
  ExpectSameList(window.Messages, runner.Messages, "message");
}

// ---- the schemes -----------------------------------------------------------------------------

struct LoopScheme {
  const char* Name;
  const char* Spec;                 // UTF-8
  std::vector<std::string> Lines;   // UTF-8 lines of the example file
};

void PrintTo(const LoopScheme& s, std::ostream* os) { *os << s.Name; }

// A while loop, then a do-until loop whose end depends on the first loop's count: i = 2, R = 3.
const LoopScheme kWhileThenUntil = {
    "WhileThenUntil",
    "n(цел) = 2; R(цел) = 0; -> i(цел) = 2; R(цел) = 3;",
    {"#LastBlRow = 12", "#LastBlCol = 2",
     R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  n, i, R;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(3\ n, R\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ i := 0\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 1;W1;i < n\ 0\ 1\\  19\ \ 0\ 0\\)",
     R"(5\ i := i + 1\ 0\ 1\\  21\ \ 0\ 0\\)",
     R"(16\ 1;W1;i < n\ 0\ 1\\  20\ \ 0\ 0\\)",
     R"(15\ 2;D1;R >= i + 1\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(5\ R := R + 1\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(16\ 2;D1;R >= i + 1\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(4\ R\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "!"}};

// The three kinds in sequence: do-until, counting, while.
const LoopScheme kUntilForWhile = {
    "UntilForWhile",
    "n(цел) = 3; -> p(цел) = 3; q(цел) = 2; r(цел) = 4;",
    {"#LastBlRow = 16", "#LastBlCol = 2",
     R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  n, p, q, r;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(3\ n\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ p := 0\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 2;D1;p >= n\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(5\ p := p + 1\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(16\ 2;D1;p >= n\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(5\ q := 0\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 3;F1;r;1;n;1\ 0\ 1\\  19\ \ 0\ 0\\)",
     R"(5\ q := q + r\ 0\ 1\\  21\ \ 0\ 0\\)",
     R"(16\ 3;F1;r;1;n;1\ 0\ 1\\  20\ \ 0\ 0\\)",
     R"(15\ 1;W1;q > p\ 0\ 1\\  19\ \ 0\ 0\\)",
     R"(5\ q := q - 2\ 0\ 1\\  21\ \ 0\ 0\\)",
     R"(16\ 1;W1;q > p\ 0\ 1\\  20\ \ 0\ 0\\)",
     R"(4\ p, q, r\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "!"}};

// Counting around while around do-until.
const LoopScheme kForWhileUntilNested = {
    "ForWhileUntilNested",
    "n(цел) = 2; -> s(цел) = 8;",
    {"#LastBlRow = 17", "#LastBlCol = 3",
     R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  n, i, j, k, s;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(3\ n\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ s := 0\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 3;F1;i;1;n;1\ 0\ 1\\  13\ \ 0\ 0\\  19\ \ 0\ 0\\)",
     R"(5\ j := 0\ 0\ 1\\  0\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(15\ 1;W1;j < 2\ 0\ 2\\  19\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(5\ j := j + 1\ 0\ 2\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(5\ k := 0\ 0\ 2\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(15\ 2;D1;k >= j\ 0\ 3\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(5\ k := k + 1\ 0\ 3\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(5\ s := s + k\ 0\ 3\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(16\ 2;D1;k >= j\ 0\ 3\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(16\ 1;W1;j < 2\ 0\ 2\\  20\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(16\ 3;F1;i;1;n;1\ 0\ 1\\  14\ \ 0\ 0\\  20\ \ 0\ 0\\)",
     R"(4\ s\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "!"}};

// Do-until around while around counting.
const LoopScheme kUntilWhileForNested = {
    "UntilWhileForNested",
    "a(цел) = 0; -> t(цел) = 5;",
    {"#LastBlRow = 16", "#LastBlCol = 3",
     R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  a, b, c, t;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(3\ a\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ t := 0\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 2;U1;a >= 2\ 0\ 1\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ a := a + 1\ 0\ 1\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ b := 0\ 0\ 1\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 1;W2;b < a\ 0\ 2\\  13\ \ 0\ 0\\  19\ \ 0\ 0\\)",
     R"(5\ b := b + 1\ 0\ 2\\  0\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(15\ 3;F3;c;1;b;1\ 0\ 3\\  19\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(5\ t := t + c\ 0\ 3\\  21\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(16\ 3;F3;c;1;b;1\ 0\ 3\\  20\ \ 0\ 0\\  21\ \ 0\ 0\\)",
     R"(16\ 1;W2;b < a\ 0\ 2\\  14\ \ 0\ 0\\  20\ \ 0\ 0\\)",
     R"(16\ 2;U1;a >= 2\ 0\ 1\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(4\ t\ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "!"}};

// A counting loop inside a procedure, between a while loop and a do-until loop of the caller.
const LoopScheme kLoopsAroundACall = {
    "LoopsAroundACall",
    "n(цел) = 4; -> f(цел) = 24; w(цел) = 3;",
    {"#LastBlRow = 13", "#LastBlCol = 2",
     R"(1\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  n, f, w;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(3\ n\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ w := 0\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 1;W1;w < 2\ 0\ 1\\  19\ \ 0\ 0\\)",
     R"(5\ w := w + 1\ 0\ 1\\  21\ \ 0\ 0\\)",
     R"(16\ 1;W1;w < 2\ 0\ 1\\  20\ \ 0\ 0\\)",
     R"(8\ Fact(Вход: Цел n Выход: Цел f)\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 2;D1;w >= 3\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(5\ w := w + 1\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(16\ 2;D1;w >= 3\ 0\ 1\\  0\ \ 0\ 0\\)",
     R"(4\ f, w\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(2\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "#LastBlRow = 7", "#LastBlCol = 2",
     R"(17\ Fact(Вход: Цел m Выход: Цел r)\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  k;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ r := 1\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 3;L;k;1;m;1\ 0\ 1\\  19\ \ 0\ 0\\)",
     R"(5\ r := r*k\ 0\ 1\\  21\ \ 0\ 0\\)",
     R"(16\ 3;L;k;1;m;1\ 0\ 1\\  20\ \ 0\ 0\\)",
     R"(18\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "!"}};

// A procedure whose name is longer than 8 characters (shown when the file is installed and again
// when the procedure is entered; it is known by its first 8, which the call names), a header
// without its ")" and a table parameter whose name is longer than 8: the window shows each in a
// message box and runs the scheme; so does the runner, in its transcript. n = 4: f = 24.
const LoopScheme kLoadTimeFaults = {
    "LoadTimeFaults",
    "n(цел) = 4; -> f(цел) = 24;",
    {"#LastBlRow = 6", "#LastBlCol = 1",
     R"(1\ \ 0\ 0\\)",
     R"(7\ Цел  n, f;  Вещ  ;\ 0\ 0\\)",
     R"(3\ n\ 0\ 0\\)",
     R"(8\ Factoria(Вход: Цел n Выход: Цел f)\ 0\ 0\\)",
     R"(4\ f\ 0\ 0\\)",
     R"(2\ \ 0\ 0\\)",
     "#LastBlRow = 7", "#LastBlCol = 2",
     R"(17\ Factorial9(Вход: Цел m Выход: Цел r)\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(7\ Цел  k;  Вещ  ;\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(5\ r := 1\ 0\ 0\\  0\ \ 0\ 0\\)",
     R"(15\ 3;L;k;1;m;1\ 0\ 1\\  19\ \ 0\ 0\\)",
     R"(5\ r := r*k\ 0\ 1\\  21\ \ 0\ 0\\)",
     R"(16\ 3;L;k;1;m;1\ 0\ 1\\  20\ \ 0\ 0\\)",
     R"(18\ \ 0\ 0\\  0\ \ 0\ 0\\)",
     "#LastBlRow = 2", "#LastBlCol = 1",
     R"(17\ Broken(Вход: Цел m\ 0\ 0\\)",
     R"(18\ \ 0\ 0\\)",
     "#LastBlRow = 2", "#LastBlCol = 1",
     R"(17\ MaxMin(Вход: Цел n; Temperature[1..n] Выход: Цел Max)\ 0\ 0\\)",
     R"(18\ \ 0\ 0\\)",
     "!"}};

class Parity : public WindowTest {
protected:
  // The example the window installs: the scheme as an example file of topic 7, as skhemy-run
  // takes an example file. It lives as long as the fixture: the window keeps it to its close.
  const ExampleData& WindowExample(const LoopScheme& s) {
    auto e = std::make_unique<ExampleData>();
    e->ProgramName = s.Name;
    e->Topic = 7;
    e->SchemeOffset = 380;
    e->TestSpec = W(s.Spec);
    for (const std::string& l : s.Lines) e->SchemeLines.push_back(W(l));
    examples.push_back(std::move(e));
    return *examples.back();
  }

  // skhemy-run on the scheme written as an example file.
  RunRecord RunnerOn(const LoopScheme& s) {
    const fs::path file = fs::path(dir->Path()) / (std::string(s.Name) + ".txt");
    TextFile f;
    EXPECT_TRUE(f.OpenWrite(file.string()));
    for (const std::string& l : s.Lines) f.WriteLine(W(l));
    f.Close();
    RunRecord r = RunnerRecord({"--spec", s.Spec, file.string()});
    fs::remove(file);
    return r;
  }
  // The window, stepped by the learner to the end of the run; its message boxes answered and
  // recorded afresh (the runner leaves no message handler behind).
  RunRecord WindowOn(const ExampleData& example, QSize screen = QSize(1024, 768)) {
    messages = std::make_unique<MessageRecorder>();
    Open(example, screen);
    ClickMenu(Ctl::StartOpt);
    ClickTool(Ctl::RunBtn);
    StepToEnd();
    EXPECT_FALSE(Running);
    RunRecord r = WindowRecord(*window);
    r.Messages = messages->MessagesUtf8();
    return r;
  }

  std::vector<std::unique_ptr<ExampleData>> examples;
};

class BuiltInParity : public Parity, public ::testing::WithParamInterface<std::string> {};

TEST_P(BuiltInParity, WindowTakesTheRunnersSteps) {
  const RunRecord runner = RunnerRecord({GetParam()});
  const ExampleData* example = FindExample(GetParam());
  ASSERT_NE(example, nullptr);
  ExpectSameRun(WindowOn(*example), runner);
}

INSTANTIATE_TEST_SUITE_P(FourPrograms, BuiltInParity,
                         ::testing::Values("demo_arrays_maxmin", "demo_arrays_mean",
                                           "demo_linear_fraction", "demo_while_factorial"),
                         [](const auto& info) { return info.param; });

class LoopParity : public Parity, public ::testing::WithParamInterface<LoopScheme> {};

TEST_P(LoopParity, WindowTakesTheRunnersSteps) {
  const RunRecord runner = RunnerOn(GetParam());
  const ExampleData& example = WindowExample(GetParam());
  ExpectSameRun(WindowOn(example), runner);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopParity,
                         ::testing::Values(kWhileThenUntil, kUntilForWhile, kForWhileUntilNested,
                                           kUntilWhileForNested, kLoopsAroundACall),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Parity, FaultsFoundWhenTheFileIsInstalledAreShownAndTheRunGoesOn) {
  const RunRecord runner = RunnerOn(kLoadTimeFaults);
  const ExampleData& example = WindowExample(kLoadTimeFaults);
  const RunRecord window = WindowOn(example);
  ExpectSameRun(window, runner);
  EXPECT_EQ(VarValue("f"), 24);
  // The three faults of the file, then the long name twice more as the procedure is entered.
  ASSERT_EQ(window.Messages.size(), 5u);
  EXPECT_EQ(window.Messages[1], "Ошибка в записи заголовка процедуры!\r\rОтсутствует закрывающая "
                                "скобка \")\".");
  EXPECT_EQ(window.Messages[2], "Слишком длинное имя !\r\rЧисло символов в имени массива\rне "
                                "длжно быть больше 8.");
}

// The while-then-do-until scheme at two view heights (514 pixels: the do-until loop is in view
// while the while loop runs; 346 pixels: it is not), and on the low view scrolled by the learner
// so that the do-until loop comes into view in the middle of the while loop.
TEST_F(Parity, WhileThenUntilAtAnyViewHeightAndScroll) {
  const RunRecord runner = RunnerOn(kWhileThenUntil);
  const ExampleData& example = WindowExample(kWhileThenUntil);
  for (const QSize screen : {QSize(1024, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(screen.height());
    ExpectSameRun(WindowOn(example, screen), runner);
    EXPECT_EQ(VarValue("i"), 2);
    EXPECT_EQ(VarValue("R"), 3);
    window.reset();
  }

  RecordingWindow& w = Open(example, QSize(1024, 600));
  ASSERT_EQ(w.PaintBoxL()->height(), 346);
  ClickMenu(Ctl::StartOpt);
  ClickTool(Ctl::RunBtn);
  while (Running && (w.steps.empty() || w.steps.back() != std::make_pair(6, 1)))
    ClickTool(Ctl::NextBlBtn);
  ASSERT_TRUE(Running);
  w.VertScrollBar()->setValue(300);  // rows 5 to 10 in view
  ASSERT_EQ(VertPos, 300);
  StepToEnd();
  EXPECT_FALSE(Running);
  ExpectSameRun(WindowRecord(w), runner);
  EXPECT_EQ(VarValue("i"), 2);
  EXPECT_EQ(VarValue("R"), 3);
}

}  // namespace
