// The programs of schemes: every block of every course scheme has its lines in every language;
// the code says what the engine does (the helpers, the loops, the types an integer variable
// needs, the names a language reserves); and the programs, built with the real tools (the C++
// compiler of the build, fpc, python3), print for each course task's test and control lines,
// for schemes of every feature and for the random schemes of the structure tests exactly the
// values the engine's output blocks write. A mismatch names the scheme, the test and the value.
#include <filesystem>
#include <map>
#include <set>

#include "codegen/Codegen.h"
#include "grade/RunState.h"
#include "ProgramRuns.h"
#include "scheme/SchemeFile.h"
#include "schemetext/SchemeText.h"
#include "structure/StructureTesting.h"
#include "support/TestSupport.h"
#include "task/Task.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

Task ReadTask(const fs::path& path) {
  Task t;
  TaskError e;
  EXPECT_TRUE(ReadTaskFile(path.string(), t, e)) << TaskErrorText(e, TaskLang::English);
  return t;
}

// A program to check: its schemes with the tests they are run on.
struct Sample {
  std::string Name;
  Task Tests;
};

// The course: each worked example, and each exercise with its reference solution.
std::vector<Sample> Course() {
  std::vector<Sample> out;
  for (const auto& entry : fs::directory_iterator(kRoot / "examples")) {
    Sample s{entry.path().stem().string(), ReadTask(entry.path())};
    if (s.Tests.IsExercise()) {
      const Task solution = ReadTask(kRoot / "tests" / "course" / "solutions" /
                                     entry.path().filename());
      s.Tests.Scheme = solution.Scheme;
      s.Tests.Procedures = solution.Procedures;
    }
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Sample& a, const Sample& b) { return a.Name < b.Name; });
  return out;
}

// Schemes of every feature, written as text (tests/codegen/data); the faults have their own
// test.
std::vector<Sample> Features() {
  std::vector<Sample> out;
  for (const char* name : {"numbers", "tables", "procedures", "loops"})
    out.push_back({std::string("data/") + name,
                   ReadTask(kRoot / "tests" / "codegen" / "data" / (std::string(name) + ".skh"))});
  return out;
}

// Random schemes whose path depends on their values, seeded as the structure tests seed them.
std::vector<Sample> RandomSchemes() {
  std::vector<Sample> out;
  for (uint64_t seed = 20240601; out.size() < 12; ++seed) {
    TestRandom rnd(seed);
    const Structure s = RunnableStructure(rnd, rnd.Between(5, 30), rnd.Between(1, 3));
    const LayoutResult lay = LayOut(s);
    if (!lay.Ok) continue;
    Task t;
    t.Topic = 5;
    t.Scheme = SchemeFileLines(lay.Grid.Cells, lay.Grid.Rows, lay.Grid.Cols);
    out.push_back({"seed " + std::to_string(seed), t});
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string LangName(CodeLang lang) { return CodeLangName(lang); }

// Python has only 64-bit reals: its value may differ from the engine's 80-bit one in the last of
// the 15 digits shown. Whole numbers, names and every other digit are the engine's.
bool SameShown(const std::string& got, const std::string& want, CodeLang lang) {
  if (got == want) return true;
  if (lang != CodeLang::Python) return false;
  const size_t eg = got.find(" = "), ew = want.find(" = ");
  if (eg == std::string::npos || ew == std::string::npos || got.substr(0, eg) != want.substr(0, ew))
    return false;
  long double g = 0, w = 0;
  if (ValReal(got.substr(eg + 3), g) != 0 || ValReal(want.substr(ew + 3), w) != 0 || w == 0)
    return false;
  const long double unit = powl(10.0L, floorl(log10l(fabsl(w))) - 14);
  return fabsl(g - w) <= unit * 1.0001L;
}

// Every sample's programs in one language built and run on every test of the sample; each
// output compared with the engine's.
void ExpectTheEnginesOutputs(CodeLang lang) {
  std::vector<Sample> samples = Course();
  for (Sample& s : Features()) samples.push_back(std::move(s));
  for (Sample& s : RandomSchemes()) samples.push_back(std::move(s));
  std::vector<ProgramJob> jobs;
  std::vector<std::vector<EngineRun>> engine;
  for (const Sample& s : samples) {
    ProgramJob job;
    job.Name = s.Name;
    job.Source = ToUtf8(GenerateCode(SchemesOfTask(s.Tests), lang).Text());
    engine.emplace_back();
    const int tests = std::max(1, 1 + static_cast<int>(s.Tests.Controls.size()));
    for (int t = 0; t < tests; ++t) {
      EngineRun r = RunOnEngine(s.Tests, t);
      EXPECT_TRUE(r.Ended) << s.Name << ", test " << t << ": the engine's run did not end";
      EXPECT_TRUE(r.Messages.empty()) << s.Name << ", test " << t << ": " << U8(r.Messages[0]);
      job.Inputs.push_back(r.Input);
      engine.back().push_back(std::move(r));
    }
    jobs.push_back(std::move(job));
  }
  ASSERT_FALSE(::testing::Test::HasFailure()) << "the engine's runs are the reference";

  PrivateWorkFolder dir;
  ASSERT_TRUE(dir.Entered());
  std::string fault;
  const bool ran = lang == CodeLang::Cpp      ? RunCpp(jobs, dir.Path(), fault)
                   : lang == CodeLang::Pascal ? RunPascal(jobs, dir.Path(), fault)
                                              : RunPython(jobs, dir.Path(), fault);
  ASSERT_TRUE(ran) << fault;
  int compared = 0, lastDigit = 0;
  for (size_t k = 0; k < jobs.size(); ++k) {
    const ProgramJob& job = jobs[k];
    ASSERT_TRUE(job.BuildLog.empty()) << job.Name << " (" << LangName(lang) << ") does not build:\n"
                                      << job.BuildLog << "\n" << job.Source;
    for (size_t t = 0; t < job.Runs.size(); ++t) {
      const ProgramRun& run = job.Runs[t];
      const std::string where = job.Name + " (" + LangName(lang) + "), test " + std::to_string(t);
      EXPECT_EQ(run.Status, 0) << where << ": " << run.Err;
      EXPECT_TRUE(run.Err.empty()) << where << ": " << run.Err;
      const std::vector<std::string> got = Lines(run.Out), want = engine[k][t].Output;
      for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(nothing)";
        const std::string w = i < want.size() ? want[i] : "(nothing)";
        EXPECT_TRUE(SameShown(g, w, lang))
            << where << ", value " << i + 1 << ": the program writes\n  " << g
            << "\nwhere the engine writes\n  " << w << "\nfor the input\n" << job.Inputs[t];
        if (!SameShown(g, w, lang)) break;
        ++compared;
        lastDigit += g != w;
      }
    }
  }
  // Every sample wrote something, the random schemes and the course alike.
  EXPECT_GT(compared, 200);
  ::testing::Test::RecordProperty("values", compared);
  ::testing::Test::RecordProperty("last_digit_differences", lastDigit);
}

TEST(CodegenPrograms, CppProgramsWriteWhatTheEngineWrites) {
  ExpectTheEnginesOutputs(CodeLang::Cpp);
}

TEST(CodegenPrograms, PascalProgramsWriteWhatTheEngineWrites) {
  ExpectTheEnginesOutputs(CodeLang::Pascal);
}

TEST(CodegenPrograms, PythonProgramsWriteWhatTheEngineWrites) {
  ExpectTheEnginesOutputs(CodeLang::Python);
}

}  // namespace

namespace {

// A fault the engine goes on after is said on standard error and the program goes on; a fault
// that stops the engine's formula ends the program there, with the engine's message.
TEST(CodegenPrograms, FaultsAreSaidAndEndTheProgramAsTheEngineSaysThem) {
  const Task t = ReadTask(kRoot / "tests" / "codegen" / "data" / "faults.skh");
  const EngineRun engine = RunOnEngine(t, 0);
  ASSERT_EQ(engine.Messages.size(), 2u);
  ASSERT_EQ(engine.Output.size(), 2u) << "the engine goes on after both";
  std::string said;
  for (const std::string& m : engine.Messages) {
    std::string shown = U8(m);
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    said += shown + "\n";
  }
  EXPECT_EQ(said,
            "Ошибка времени исполнения !\n\nЛогарифм отрицательного числа\nв точке x = -7.\n"
            "Ошибка времени исполнения !\n\nДеление на нуль\n.\n");
  for (CodeLang lang : {CodeLang::Cpp, CodeLang::Pascal, CodeLang::Python}) {
    std::vector<ProgramJob> jobs(1);
    jobs[0].Name = "data/faults";
    jobs[0].Source = ToUtf8(GenerateCode(SchemesOfTask(t), lang).Text());
    jobs[0].Inputs = {engine.Input};
    PrivateWorkFolder dir;
    std::string fault;
    const bool ran = lang == CodeLang::Cpp      ? RunCpp(jobs, dir.Path(), fault)
                     : lang == CodeLang::Pascal ? RunPascal(jobs, dir.Path(), fault)
                                                : RunPython(jobs, dir.Path(), fault);
    ASSERT_TRUE(ran) << fault;
    ASSERT_TRUE(jobs[0].BuildLog.empty()) << jobs[0].BuildLog;
    const ProgramRun& run = jobs[0].Runs[0];
    EXPECT_EQ(run.Status, 1) << LangName(lang);
    EXPECT_EQ(run.Out, engine.Output[0] + "\n") << LangName(lang);
    EXPECT_EQ(run.Err, said) << LangName(lang);
  }
}

// ---- the code --------------------------------------------------------------------------------

// Every block has its lines, a loop its head; the begin and end blocks theirs (the school
// language's too).
TEST(Codegen, EveryBlockOfEverySchemeHasItsLines) {
  std::vector<Sample> samples = Course();
  for (Sample& s : Features()) samples.push_back(std::move(s));
  int blocks = 0;
  for (const Sample& s : samples) {
    const ProgramSchemes p = SchemesOfTask(s.Tests);
    std::vector<const Structure*> schemes = {&p.Main};
    for (const Structure& proc : p.Procedures) schemes.push_back(&proc);
    for (CodeLang lang : {CodeLang::Pascal, CodeLang::Python, CodeLang::Cpp, CodeLang::School}) {
      const GeneratedCode code = GenerateCode(p, lang);
      std::set<std::tuple<int, std::string, int>> lines;
      for (const CodeLine& l : code.Lines)
        if (l.Scheme >= 0) lines.insert({l.Scheme, PlaceText(l.At), static_cast<int>(l.Part)});
      for (size_t k = 0; k < schemes.size(); ++k) {
        if (k == 0 && s.Tests.IsExercise()) continue;
        for (const BlockMark& m : LayOut(*schemes[k]).BlockMarks) {
          const StructBlock* b = BlockAt(*schemes[k], m.At);
          const bool loop = b && b->Shape == BlockShape::Loop;
          const int part = static_cast<int>(loop ? LinePart::Head : LinePart::Block);
          EXPECT_TRUE(lines.count({static_cast<int>(k), PlaceText(m.At), part}))
              << s.Name << " (" << LangName(lang) << "): scheme " << k << ", block "
              << PlaceText(m.At);
          ++blocks;
        }
      }
    }
  }
  EXPECT_GT(blocks, 500);
}

// A scheme of text lines, as a program's main scheme.
ProgramSchemes Scheme(const std::vector<std::string>& utf8) {
  std::vector<std::string> lines;
  for (const std::string& l : utf8) lines.push_back(W(l));
  const TextReadResult r = ReadSchemeText(lines);
  EXPECT_TRUE(r.Ok) << TextErrorWhat(r.Error, TextLang::English);
  ProgramSchemes p;
  p.Main = r.Scheme;
  return p;
}

// The lines of a program without their indentation (UTF-8).
std::vector<std::string> CodeLines(const ProgramSchemes& p, CodeLang lang) {
  std::vector<std::string> out;
  for (const CodeLine& l : GenerateCode(p, lang).Lines) out.push_back(Trim(ToUtf8(l.Text)));
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The engine's meaning as each language says it.
TEST(Codegen, EachLanguageSaysWhatTheEngineDoes) {
  struct Case {
    const char* what;
    std::vector<std::string> scheme;
    CodeLang lang;
    std::vector<std::string> lines;  // lines the program has
  };
  const std::vector<std::string> half = {"начало", "описание переменных: Цел k, n;",
                                         "k := 7 / 2", "n := k div 2", "вывод k", "конец"};
  const std::vector<std::string> until = {"начало", "описание переменных: Цел b;", "b := 3",
                                          "цикл C1", "    b := b - 1", "до b = 0", "конец"};
  const std::vector<std::string> down = {"начало", "описание переменных: Цел i, n;", "n := 3",
                                         "цикл C1 для i от 1 до n шаг -1", "    n := n - 1",
                                         "конец"};
  const std::vector<std::string> both = {"начало", "описание переменных: Цел a, b, c;",
                                         "если (a > 0) and (1 / b > 0)", "    c := 1",
                                         "если (a > 0) or (b > 0)", "иначе", "    c := 2", "конец"};
  const Case cases[] = {
      // An integer variable a fraction reaches is real in the program, and shown whole.
      {"fraction", half, CodeLang::Cpp,
       {"long long n;", "long double k;", "k = 7 / 2.0L;", "n = idiv(k, 2);",
        "write_whole(\"k\", k);"}},
      {"fraction", half, CodeLang::Pascal,
       {"k: Extended;", "n: Int64;", "k := Extended(7) / 2;", "n := IDiv(k, 2);",
        "WriteWhole('k', k);"}},
      {"fraction", half, CodeLang::Python, {"k = 7 / 2", "n = idiv(k, 2)", "write_whole('k', k)"}},
      {"fraction", half, CodeLang::School, {"цел k, n", "k := 7 / 2", "n := div(k, 2)"}},
      // A do-until loop tests after its body.
      {"until", until, CodeLang::Cpp, {"do {  // цикл C1", "} while (b != 0);"}},
      {"until", until, CodeLang::Pascal, {"repeat  { цикл C1 }", "until b = 0;"}},
      {"until", until, CodeLang::Python, {"while True:  # цикл C1", "if b == 0:", "break"}},
      {"until", until, CodeLang::School, {"нц  | цикл C1", "кц при b = 0"}},
      // A counting loop repeats while its parameter is not above its end, whatever the step.
      {"down", down, CodeLang::Cpp, {"for (i = 1; i <= n; i = i + (-1)) {  // цикл C1"}},
      {"down", down, CodeLang::Pascal,
       {"i := 1;", "while i <= n do begin  { цикл C1 }", "i := i + (-1);"}},
      {"down", down, CodeLang::Python, {"i = 1", "while i <= n:  # цикл C1", "i = i + (-1)"}},
      {"down", down, CodeLang::School, {"i := 1", "нц пока i <= n  | цикл C1", "i := i + (-1)"}},
      // AND and OR evaluate both sides when the other could fault; an empty "да" path turns
      // the condition round.
      {"both", both, CodeLang::Cpp,
       {"if ((a > 0) & (divide(1, b) > 0)) {", "if (!((a > 0) || (b > 0))) {"}},
      {"both", both, CodeLang::Python, {"if (a > 0) & (divide(1, b) > 0):", "if not ((a > 0) or (b > 0)):"}},
      {"both", both, CodeLang::Pascal,
       {"{$mode objfpc}{$H+}{$B+}", "if (a > 0) and (Divide(1, b) > 0) then begin"}},
      {"both", both, CodeLang::School, {"если (a > 0) и (1 / b > 0) то", "все"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> code = CodeLines(Scheme(c.scheme), c.lang);
    for (const std::string& line : c.lines)
      EXPECT_TRUE(Has(code, line)) << c.what << " (" << LangName(c.lang) << "): no line \""
                                   << line << "\" in\n" << ToUtf8(GenerateCode(Scheme(c.scheme), c.lang).Text());
  }
}

// Only the helpers a program uses are written; a name the language or the prelude takes is
// given a "_".
TEST(Codegen, ThePreludeHoldsWhatTheProgramUsesAndNamesStayApart) {
  const ProgramSchemes plain = Scheme({"начало", "описание переменных: Цел a;", "ввод a",
                                       "вывод a", "конец"});
  for (CodeLang lang : {CodeLang::Cpp, CodeLang::Pascal, CodeLang::Python}) {
    const std::string code = ToUtf8(GenerateCode(plain, lang).Text());
    for (const char* absent : {"Vector", "Table", "TIntVector", "power", "Power", "SQRT", "idiv"})
      EXPECT_EQ(code.find(absent), std::string::npos) << LangName(lang) << ": " << absent;
  }
  const ProgramSchemes clash =
      Scheme({"начало", "описание переменных: Цел end, int, print, A, a, fault;", "end := 1",
              "int := end", "print := int", "A := 2", "a := A", "fault := a", "вывод end, a",
              "конец"});
  const std::vector<std::string> pascal = CodeLines(clash, CodeLang::Pascal);
  EXPECT_TRUE(Has(pascal, "end_, int_, print, A, a_, fault_: Int64;"));
  EXPECT_TRUE(Has(pascal, "WriteWhole('end', end_);"));
  EXPECT_TRUE(Has(pascal, "WriteWhole('a', a_);"));
  const std::vector<std::string> cpp = CodeLines(clash, CodeLang::Cpp);
  EXPECT_TRUE(Has(cpp, "long long end, int_, print, A, a, fault_;"));
  const std::vector<std::string> python = CodeLines(clash, CodeLang::Python);
  EXPECT_TRUE(Has(python, "print_ = int_"));
  EXPECT_TRUE(Has(python, "fault_ = a"));
}

TEST(Codegen, TheSchoolLanguageNamesTheParametersAsTheExamDoes) {
  const std::vector<std::string> code =
      CodeLines(SchemesOfTask(ReadTask(kRoot / "examples" / "t7-range.skh")), CodeLang::School);
  EXPECT_TRUE(Has(code, "алг MaxMin(арг цел n, арг цел таб X[1:n], рез цел Max, Min)"));
  EXPECT_TRUE(Has(code, "нц для i от 2 до n  | цикл C1"));
  EXPECT_TRUE(Has(code, "MaxMin(7, A, Mx, Mn)"));
  EXPECT_TRUE(Has(code, "вывод \"Ra = \", Ra, нс"));
}

}  // namespace

namespace {

// The studio writes the program while a run goes on: the run's state and its message box are
// as they were.
TEST(Codegen, WritingAProgramLeavesTheRunsStateAsItWas) {
  const Task t = ReadTask(kRoot / "examples" / "t7-range.skh");
  SeparateRunState run;
  LiveState.NVar = 3;
  LiveState.VarList[1] = VarElem{"x", tyReal, 2.5};
  LiveState.CurName = "x";
  LiveState.FormulaErrMsg = "kept";
  const ProgramState before = LiveState;
  int said = 0;
  SetMessageHandler([&said](const std::string&) { ++said; });
  for (CodeLang lang : {CodeLang::Pascal, CodeLang::Python, CodeLang::Cpp, CodeLang::School})
    GenerateCode(SchemesOfTask(t), lang);
  EXPECT_TRUE(LiveState == before);
  EXPECT_EQ(said, 0);
  ShowError("the handler is the run's");
  EXPECT_EQ(said, 1);
}

}  // namespace
