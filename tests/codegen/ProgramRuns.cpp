/*
 * Runs a task's schemes on the demonstration engine and runs generated C++, Pascal or Python
 * programs, so that what the engine reads and writes can be set beside what each program prints.
 * RunOnEngine installs a Recorder as the engine's frontend and steps the scheme block by block,
 * collecting the input values read and, after each output block, that block's lines. RunCpp and
 * RunPascal wrap every job's source into one bundle program, build it once and run it per job
 * index through RunAll. RunPython instead hands one driver script a manifest of every run. A
 * failed build is stored in every job's BuildLog, and RunAll then leaves those jobs' Runs empty.
 */
#include "ProgramRuns.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "demo/Activation.h"
#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "expr/Expr.h"
#include "grade/RunState.h"
#include "scheme/DataBlSch.h"
#include "scheme/ElemRefs.h"
#include "scheme/Names.h"
#include "structure/Layout.h"
#include "structure/SchemeGrid.h"
#include "support/TestSupport.h"
#include "task/TaskExample.h"

namespace {

// A number as a program reads it: whole, or the shortest decimal that gives the same value.
std::string NumberText(long double v) {
  // Whole values print as integers; the 9.2e18 bound keeps the cast within long long, for example
  // 120.0 gives "120".
  if (v == std::truncl(v) && std::fabs(v) < 9.2e18L) return std::to_string(static_cast<long long>(v));
  char buf[64];
  // Tries precisions 1 to 21 and keeps the first text that reads back as exactly v, for example
  // 0.25 stops at p = 2 with "0.25"; if none does, buf keeps the 21-digit text.
  for (int p = 1; p <= 21; ++p) {
    std::snprintf(buf, sizeof buf, "%.*Lg", p, v);
    if (std::strtold(buf, nullptr) == v) break;
  }
  return buf;
}

std::string Shown(long double v, uint8_t type) {
  // Integer-typed values go through RoundedIntText; all others get 15 significant digits.
  return ToUtf8(type == tyInteger ? RoundedIntText(v) : FormatGeneral(v, 15));
}

// The engine's steps as a program sees them: what the input blocks read, what the output blocks
// write.
class Recorder : public Frontend {
public:
  void ShowGuidance(const RichText&) override {}
  void ShowProblemField(const RichText&) override {}
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
  // Remembers the kind of block starting, so ShowSingleTableView and RunOnEngine can tell input
  // blocks and output blocks apart.
  void StepStarted(int row, int col) override { Kind = Blocks[row][col].BlKind; }
  void ValueEntryClosed(bool stored, const std::string&, long double value) override {
    // Only values actually stored are recorded, one per line, as the program's stdin would carry
    // them.
    if (stored) Input += NumberText(value) + "\n";
  }
  // A whole table read from the test: its elements, row after row.
  void ShowSingleTableView(const TableViewContent&) override {
    // Tables shown by blocks other than input blocks are not input and are ignored.
    if (Kind != bkInput) return;
    // CurName is looked up among both vectors and matrices, and a positive index means found;
    // elements are numbered from 1, so a matrix is written row by row.
    if (const int v = FindVect(VectList, NVect, CurName, false); v > 0)
      for (int e = 1; e <= VectList[v].Len; ++e) Input += NumberText(VectList[v].Elems[e]) + "\n";
    if (const int m = FindMatr(MatrList, NMatr, CurName, false); m > 0)
      for (int i = 1; i <= MatrList[m].Rows; ++i)
        for (int j = 1; j <= MatrList[m].Cols; ++j)
          Input += NumberText(MatrList[m].Elems[i][j]) + "\n";
  }
  // Reset to 0 by RunOnEngine before each step, so it only ever names a block started in that
  // step.
  int Kind = 0;
  std::string Input;
};

// The lines of the output block just executed.
void Outputs(std::vector<std::string>& out) {
  // IOList is numbered from 1, and the loop stops at the lesser of NIO and MaxIO.
  for (int k = 1; k <= NIO && k <= MaxIO; ++k) {
    const InOutElem& item = IOList[k];
    if (item.IOKind == pkVar) {
      const VarElem& v = VarList[item.Idx];
      out.push_back(ToUtf8(v.Name) + " = " + Shown(v.Value, v.VarType));
    } else if (!item.Ind1.empty()) {
      int32_t i = 0, j = 0;
      bool error = false;
      EvalElemIndex(item.IOKind, item.Idx, item.Ind1, item.Ind2, i, j, error);
      if (error) continue;
      if (item.IOKind == pkVect) {
        const VectElem& v = VectList[item.Idx];
        out.push_back(ToUtf8(v.Name) + "[" + std::to_string(i) + "] = " +
                      Shown(v.Elems[i], v.ElemType));
      } else {
        const MatrElem& m = MatrList[item.Idx];
        out.push_back(ToUtf8(m.Name) + "[" + std::to_string(i) + "," + std::to_string(j) +
                      "] = " + Shown(m.Elems[i][j], m.ElemType));
      }
    } else if (item.IOKind == pkVect) {
      const VectElem& v = VectList[item.Idx];
      for (int i = 1; i <= v.Len; ++i)
        out.push_back(ToUtf8(v.Name) + "[" + std::to_string(i) + "] = " +
                      Shown(v.Elems[i], v.ElemType));
    } else if (item.IOKind == pkMatr) {
      const MatrElem& m = MatrList[item.Idx];
      for (int i = 1; i <= m.Rows; ++i)
        for (int j = 1; j <= m.Cols; ++j)
          out.push_back(ToUtf8(m.Name) + "[" + std::to_string(i) + "," + std::to_string(j) +
                        "] = " + Shown(m.Elems[i][j], m.ElemType));
    }
  }
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  // Gives -1 when the shell could not be started, and otherwise the command's exit code.
  return status == -1 ? -1 : WEXITSTATUS(status);
}

// "command -v" exits 0 only when the tool is found on PATH.
bool Have(const std::string& tool) { return Shell("command -v " + tool + " >/dev/null 2>&1") == 0; }

std::string Quote(const std::string& path) { return "'" + path + "'"; }

void Fill(ProgramRun& run, const std::string& out, const std::string& err, int status) {
  run.Out = ReadFileBytes(out);
  run.Err = ReadFileBytes(err);
  run.Status = status;
}

// Each input of each job run by `command(job index)`.
void RunAll(std::vector<ProgramJob>& jobs, const std::string& dir,
            const std::function<std::string(size_t)>& command) {
  for (size_t k = 0; k < jobs.size(); ++k) {
    ProgramJob& job = jobs[k];
    // Runs are sized to Inputs before the build check, so a job that failed to build still has one
    // default run per input.
    job.Runs.assign(job.Inputs.size(), ProgramRun{});
    if (!job.BuildLog.empty()) continue;
    for (size_t i = 0; i < job.Inputs.size(); ++i) {
      // Files are named run<job>_<input>, so every run of every job has its own .in, .out and
      // .err.
      const std::string base = dir + "/run" + std::to_string(k) + "_" + std::to_string(i);
      WriteFileBytes(base + ".in", job.Inputs[i]);
      const int status = Shell(command(k) + " < " + Quote(base + ".in") + " > " +
                               Quote(base + ".out") + " 2> " + Quote(base + ".err"));
      Fill(job.Runs[i], base + ".out", base + ".err", status);
    }
  }
}

}  // namespace

EngineRun RunOnEngine(const Task& task, int test) {
  EngineRun r;
  SeparateRunState state;
  PrivateWorkFolder folder;
  // Without a work folder the result stays default: no output, and Ended false.
  if (!folder.Entered()) return r;
  Recorder front;
  SetFrontend(&front);
  SetMessageHandler([&r](const std::string& text) { r.Messages.push_back(text); });
  // The activation keeps a pointer to the example it installs.
  static std::unique_ptr<ExampleData> example;
  example = std::make_unique<ExampleData>(ExampleFromTask(task, "codegen", test));
  FormActivate(*example);
  StartOptClick();
  RunProgram();
  // The 200000-step cap bounds a scheme that never ends; Ended then stays false.
  for (long long steps = 0; Running && steps < 200000; ++steps) {
    front.Kind = 0;
    if (!NextBlockCommand()) break;
    if (front.Kind == bkOutput) Outputs(r.Output);
  }
  r.Ended = !Running;
  r.Input = front.Input;
  FormClose();
  SetFrontend(nullptr);
  return r;
}

ProgramSchemes SchemesOfTask(const Task& task) {
  ProgramSchemes p;
  p.Title = task.Title;
  // A strict read comes first and a loose read is the fallback; a failure is reported through
  // EXPECT, but the scheme is returned all the same.
  const auto structure = [](const std::vector<std::string>& lines, SchemeRole role) {
    SchemeGrid g;
    EXPECT_TRUE(GridOfSchemeLines(lines, g));
    ReadResult r = ReadStructure(g, role);
    if (!r.Ok) r = ReadStructureLoosely(g, role);
    EXPECT_TRUE(r.Ok) << ToUtf8(r.Message);
    return r.Scheme;
  };
  // Exercises have no main scheme, so Main is left default and only the procedures are read.
  if (!task.IsExercise()) p.Main = structure(task.Scheme, SchemeRole::Main);
  for (const TaskProcedure& proc : task.Procedures)
    p.Procedures.push_back(structure(proc.Lines, SchemeRole::Procedure));
  return p;
}

// ---- the programs --------------------------------------------------------------------------

bool RunCpp(std::vector<ProgramJob>& jobs, const std::string& dir, std::string& fault) {
  // Each program is included inside a namespace of its own, so their main functions do not clash;
  // the bundle's main runs program argv[1] and returns 99 for any other index.
  std::string bundle =
      "#include <cmath>\n#include <cstdint>\n#include <cstdio>\n#include <cstdlib>\n"
      "#include <iostream>\n#include <string>\n#include <vector>\n";
  std::string cases;
  for (size_t k = 0; k < jobs.size(); ++k) {
    const std::string name = "p" + std::to_string(k);
    WriteFileBytes(dir + "/" + name + ".cpp", jobs[k].Source);
    bundle += "namespace " + name + " {\n#include \"" + name + ".cpp\"\n}\n";
    cases += "    case " + std::to_string(k) + ": return " + name + "::main();\n";
  }
  bundle += "int main(int argc, char** argv) {\n  switch (argc > 1 ? std::atoi(argv[1]) : -1) {\n" +
            cases + "  }\n  return 99;\n}\n";
  WriteFileBytes(dir + "/bundle.cpp", bundle);
  const std::string compiler = SKHEMY_CXX;
  // One compile covers every job, so a single compile error marks all of them with the same log.
  if (Shell(compiler + " -std=c++20 -O0 -w -o " + Quote(dir + "/bundle") + " " +
            Quote(dir + "/bundle.cpp") + " > " + Quote(dir + "/bundle.log") + " 2>&1") != 0) {
    const std::string log = ReadFileBytes(dir + "/bundle.log");
    for (ProgramJob& job : jobs) job.BuildLog = log.empty() ? "the compiler failed" : log;
  }
  RunAll(jobs, dir, [&dir](size_t k) { return Quote(dir + "/bundle") + " " + std::to_string(k); });
  // Returns true even when the build failed; that failure is reported per job through BuildLog,
  // not through fault.
  fault.clear();
  return true;
}

// A Pascal program as a unit whose procedure Main is the program's body (its variables Main's
// own): the programs are compiled together, by one run of fpc, into one program that runs the
// one its argument names.
std::string AsUnit(const std::string& program, const std::string& unit, std::string& fault) {
  std::vector<std::string> lines;
  std::istringstream in(program);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto find = [&lines](const std::string& what, size_t from) {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i] == what) return i;
    return lines.size();
  };
  // Only the writer's exact layout is accepted: a "program Scheme;" line, a "begin" line and
  // "end." as the last line.
  const size_t head = find("program Scheme;", 0);
  size_t begin = lines.size();
  // The last "begin" is taken as the program body, since earlier ones open procedure bodies.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "begin") begin = i;
  if (head == lines.size() || begin == lines.size() || lines.back() != "end.") {
    fault = "not a program of the shape the writer gives";
    return std::string();
  }
  size_t main = begin;
  while (main > 0 && !lines[main - 1].empty() && lines[main - 1][0] == ' ') --main;
  if (main > 0 && lines[main - 1] == "var") --main;
  // "end." becomes "end;", which closes Main, followed by the unit's own final "end.".
  lines.back() = "end;\n\nend.";
  lines.insert(lines.begin() + static_cast<long>(main), "procedure Main;");
  // For unit p0 the header becomes "unit p0;", whose interface declares Main and whose
  // implementation holds everything after it.
  lines[head] = "unit " + unit + ";\n\ninterface\n\nprocedure Main;\n\nimplementation";
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

bool RunPascal(std::vector<ProgramJob>& jobs, const std::string& dir, std::string& fault) {
  if (!Have("fpc")) {
    fault = "fpc is not installed (scripts/setup.sh installs fp-compiler)";
    return false;
  }
  std::string uses, cases;
  for (size_t k = 0; k < jobs.size(); ++k) {
    const std::string unit = "p" + std::to_string(k);
    WriteFileBytes(dir + "/" + unit + ".pas", AsUnit(jobs[k].Source, unit, fault));
    // A program that does not fit the expected shape stops everything before fpc is run.
    if (!fault.empty()) return false;
    uses += ", " + unit;
    cases += "    " + std::to_string(k) + ": " + unit + ".Main;\n";
  }
  // SysUtils is listed for StrToInt, and ParamStr(1) selects which unit's Main runs.
  WriteFileBytes(dir + "/bundle.pas", "program Bundle;\n\nuses\n  SysUtils" + uses +
                                          ";\n\nbegin\n  case StrToInt(ParamStr(1)) of\n" +
                                          cases + "  end;\nend.\n");
  if (Shell("fpc -v0 -o" + Quote(dir + "/bundle") + " " + Quote(dir + "/bundle.pas") + " > " +
            Quote(dir + "/bundle.log") + " 2>&1") != 0) {
    const std::string log = ReadFileBytes(dir + "/bundle.log");
    for (ProgramJob& job : jobs) job.BuildLog = log.empty() ? "fpc failed" : log;
  }
  RunAll(jobs, dir, [&dir](size_t k) { return Quote(dir + "/bundle") + " " + std::to_string(k); });
  return true;
}

bool RunPython(std::vector<ProgramJob>& jobs, const std::string& dir, std::string& fault) {
  if (!Have("python3")) {
    fault = "python3 is not installed";
    return false;
  }
  // One interpreter runs every program on every input, each run in a module of its own.
  WriteFileBytes(dir + "/driver.py", R"(import sys
import traceback

for line in open(sys.argv[1], encoding='utf-8'):
    program, given, out, err, status = line.rstrip('\n').split('\t')
    source = open(program, encoding='utf-8').read()
    sys.stdin = open(given, encoding='utf-8')
    sys.stdout = open(out, 'w', encoding='utf-8')
    sys.stderr = open(err, 'w', encoding='utf-8')
    code = 0
    try:
        exec(compile(source, program, 'exec'), {'__name__': '__main__'})
    except SystemExit as e:
        code = e.code if isinstance(e.code, int) else 1
    except BaseException:
        traceback.print_exc()
        code = 2
    finally:
        for f in (sys.stdin, sys.stdout, sys.stderr):
            f.close()
        sys.stdin, sys.stdout, sys.stderr = sys.__stdin__, sys.__stdout__, sys.__stderr__
    with open(status, 'w') as f:
        f.write(str(code))
)");
  std::string manifest;
  for (size_t k = 0; k < jobs.size(); ++k) {
    const std::string p = dir + "/p" + std::to_string(k) + ".py";
    WriteFileBytes(p, jobs[k].Source);
    for (size_t i = 0; i < jobs[k].Inputs.size(); ++i) {
      const std::string base = dir + "/run" + std::to_string(k) + "_" + std::to_string(i);
      WriteFileBytes(base + ".in", jobs[k].Inputs[i]);
      manifest += p + "\t" + base + ".in\t" + base + ".out\t" + base + ".err\t" + base + ".status\n";
    }
  }
  WriteFileBytes(dir + "/manifest.txt", manifest);
  // A non-zero exit here means the driver itself failed; a program's own failures are only written
  // to its status file.
  if (Shell("python3 " + Quote(dir + "/driver.py") + " " + Quote(dir + "/manifest.txt") + " > " +
            Quote(dir + "/driver.log") + " 2>&1") != 0) {
    fault = "the Python driver failed: " + ReadFileBytes(dir + "/driver.log");
    return false;
  }
  for (size_t k = 0; k < jobs.size(); ++k) {
    jobs[k].Runs.assign(jobs[k].Inputs.size(), ProgramRun{});
    for (size_t i = 0; i < jobs[k].Inputs.size(); ++i) {
      const std::string base = dir + "/run" + std::to_string(k) + "_" + std::to_string(i);
      // The status is read back from its file; atoi gives 0 for an empty or missing file.
      Fill(jobs[k].Runs[i], base + ".out", base + ".err", std::atoi(ReadFileBytes(base + ".status").c_str()));
    }
  }
  return true;
}
