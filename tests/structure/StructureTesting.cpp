/*
 * Supports the structure tests in three parts: grids, random structures, and an interpreter. The
 * grid part turns an example file into one grid per scheme through the program's own split and
 * read routines, builds and prints grids in a short notation, and checks the level rule. A seeded
 * TestRandom drives a private Generator. In runnable mode that Generator writes only texts the
 * private Interpreter understands: "s := 0", "s := s + 1", counter assignments, conditions of the
 * form "(s*A+B) mod M < T", and loop limits that are plain integers. The Interpreter looks up each
 * block's cell among the layout's block marks by place text and records it as it executes.
 */
#include "StructureTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/Platform.h"
#include "scheme/SchemeFile.h"
#include "support/TestSupport.h"

// ---- grids -----------------------------------------------------------------------------------

std::vector<SchemeGrid> SchemesOfExample(const std::vector<std::string>& lines) {
  // Writes the example into the current folder and sets the global SchemeFile before splitting, so
  // the main scheme is read from "main.txt". A true result from SplitExampleFile fails the test,
  // but the function goes on.
  WriteFileLines("example.txt", lines);
  SchemeFile = "main.txt";
  EXPECT_FALSE(SplitExampleFile("example.txt"));
  std::vector<std::string> files = {SchemeFile};
  // Procedure sections are numbered from 1 to NProc. Their files follow the main scheme, which
  // gives the order of the returned grids.
  for (int k = 1; k <= NProc; ++k) files.push_back(ProcSections[k].FilePath);
  std::vector<SchemeGrid> grids;
  for (const std::string& file : files) {
    // The reset runs before every read, so each grid is taken from a freshly reset scheme and not
    // on top of the previous file's blocks.
    ResetScheme();
    ReadScheme(file);
    grids.push_back(GridFromBlocks());
  }
  return grids;
}

std::vector<std::string> TestDataLines(const std::string& relative) {
  // Two parent_path steps climb from this source file's folder to the tests folder. For example,
  // "data/a.txt" resolves to tests/data/a.txt.
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / relative;
  std::vector<std::string> lines = FileLines(path.string());
  // An empty result fails the test and shows the path, but the empty vector is still returned.
  EXPECT_FALSE(lines.empty()) << path;
  return lines;
}

// Rows and columns are 1-based. For example, the row "3 x ,2 @1|0" gives cell 1 kind 3, text
// W("x"), arrow 2 and level 1, and gives cell 2 kind 0.
SchemeGrid GridOf(int cols, const std::vector<std::string>& rows) {
  SchemeGrid g;
  g.Rows = static_cast<int>(rows.size());
  g.Cols = cols;
  for (int r = 1; r <= g.Rows; ++r) {
    std::stringstream line(rows[static_cast<size_t>(r - 1)]);
    std::string cellText;
    int c = 0;
    // Each "|"-separated field fills the next column. A trailing "|" adds no cell, because getline
    // yields no empty field after the last delimiter.
    while (std::getline(line, cellText, '|')) {
      ++c;
      std::stringstream cell(cellText);
      std::string token;
      BlockElem& e = g.Cell(r, c);
      cell >> token;
      e.BlKind = static_cast<BlockKind>(std::stoi(token));
      // After the kind, a token starting with "," is the arrow and one starting with "@" is the
      // level. Any other token is the text, so a later word replaces an earlier one.
      while (cell >> token) {
        if (token[0] == ',')
          e.BlArrow = static_cast<ArrowCode>(std::stoi(token.substr(1)));
        else if (token[0] == '@')
          e.BlLevel = static_cast<uint8_t>(std::stoi(token.substr(1)));
        else
          e.BlText = W(token);
      }
    }
  }
  return g;
}

std::string GridText(const SchemeGrid& g) {
  // The header line gives the grid's size. Each row then lists its cells as "r:  record |  record
  // |".
  std::string t = "LastBlRow " + std::to_string(g.Rows) + ", LastBlCol " +
                  std::to_string(g.Cols) + "\n";
  for (int r = 1; r <= g.Rows; ++r) {
    t += std::to_string(r) + ":";
    for (int c = 1; c <= g.Cols; ++c) t += "  " + ToUtf8(CellRecord(g.At(r, c))) + " |";
    t += "\n";
  }
  return t;
}

// Scans row by row and returns the first cell whose level differs from the expected one. Example:
// a simple block under a loop foot at level 1 must be at level 0, while a loop head under a loop
// foot keeps the foot's level.
CellDiff LevelRuleBreak(const SchemeGrid& g) {
  for (int r = 1; r <= g.Rows; ++r)
    for (int c = 1; c <= g.Cols; ++c) {
      const BlockElem& e = g.At(r, c);
      int want = 0;
      // In row 1 and on a fork-down cell, want stays 0.
      if (r > 1 && e.BlKind != bkForkDown) {
        const BlockElem& above = g.At(r - 1, c);
        want = above.BlLevel;
        if (e.BlKind == bkLoopHead && above.BlKind != bkLoopFoot) ++want;
        if (above.BlKind == bkLoopFoot && e.BlKind != bkLoopHead) --want;
      }
      if (e.BlLevel != want) return {r, c};
    }
  return {};
}

// ---- random structures -------------------------------------------------------------------------

uint32_t TestRandom::Next() {
  // Advances a 64-bit multiply-add state, wrapping modulo 2^64, so a seed always gives the same
  // sequence.
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  // Returns the top 31 bits of the state, because the low bits of a power-of-two modulus generator
  // repeat with short periods.
  return static_cast<uint32_t>(state_ >> 33);
}

namespace {

std::string Pick(TestRandom& rnd, const std::vector<const char*>& words) {
  return W(words[static_cast<size_t>(rnd.Below(static_cast<int>(words.size())))]);
}

// Texts of every sort that a scheme file keeps as they are: trimmed, without a backslash.
std::string WildText(TestRandom& rnd) {
  return Pick(rnd, {"", "x", "MaxB := B[1]", "Цел  N, F, R;  Вещ  ;", "a, b, c, d",
                    "B[i] > MaxB", "Сумма := Сумма + 1", "P(Вход: Цел n  Выход: Цел m)",
                    "x ; y", "1;2;3", "#x", "!x", "a  b"});
}

// Kind is drawn from lkWhile to lkFor. One draw in ten leaves the loop unnamed. A counting loop
// fills its four parts, any of them possibly empty; the other kinds fill only the condition.
LoopSpec WildLoop(TestRandom& rnd, int number) {
  LoopSpec l;
  l.Kind = rnd.Between(lkWhile, lkFor);
  l.Name = rnd.Chance(10) ? std::string() : "C" + std::to_string(number);
  if (l.Kind == lkFor) {
    l.Param = Pick(rnd, {"i", "", "j1"});
    l.From = Pick(rnd, {"1", "", "a + 1"});
    l.To = Pick(rnd, {"n", "16", ""});
    l.Step = Pick(rnd, {"1", "", "-1", "2;3"});
  } else {
    l.Cond = Pick(rnd, {"R <= N", "", "x < 3; y", "НЕ(a)"});
  }
  return l;
}

// The budget counts down across every nesting level, so all the Seq calls of one Make share it.
// loops_ numbers the loops in the order they are generated.
class Generator {
public:
  Generator(TestRandom& rnd, bool runnable, int blocks, int depth)
      : rnd_(rnd), runnable_(runnable), budget_(blocks), depth_(depth) {}

  Structure Make() {
    Structure s;
    s.Procedure = !runnable_ && rnd_.Chance(20);
    if (s.Procedure) s.Header = W("Proc(Вход: Цел n  Выход: Цел m)");
    // The body must be generated before the declaration: loops_ is only known afterwards, and the
    // declaration needs one counter nK per loop.
    BlockSeq body = Seq(0);
    if (runnable_) {
      std::string decl = "Цел  s";
      for (int k = 1; k <= loops_; ++k) decl += ", n" + std::to_string(k);
      s.Main.push_back(SimpleBlock(bkVarDecl, W(decl + ";  Вещ  ;")));
      s.Main.push_back(SimpleBlock(bkAssign, "s := 0"));
    }
    for (StructBlock& b : body) s.Main.push_back(std::move(b));
    return s;
  }

private:
  BlockSeq Seq(int depth) {
    BlockSeq seq;
    // Nested sequences are empty one time in four, else hold 1 to 4 blocks. A runnable top level
    // holds 3 to 12 and a wild one 0 to 12, all cut short once the budget is spent.
    const int n = depth > 0             ? (rnd_.Chance(25) ? 0 : rnd_.Between(1, 4))
                  : runnable_ ? rnd_.Between(3, 12)
                              : rnd_.Between(0, 12);
    for (int i = 0; i < n && budget_ > 0; ++i) Block(seq, depth);
    return seq;
  }

  void Block(BlockSeq& seq, int depth) {
    --budget_;
    // At the maximum depth the roll is 0, which forces a simple block and stops the nesting.
    // Otherwise 45% of blocks are simple, 27% branches and 28% loops.
    const int roll = depth >= depth_ ? 0 : rnd_.Below(100);
    if (roll < 45) {
      seq.push_back(Simple());
    } else if (roll < 72) {
      StructBlock b = BranchBlock(Condition());
      b.Yes = Seq(depth + 1);
      b.No = Seq(depth + 1);
      seq.push_back(std::move(b));
    } else {
      // The number is taken before the body is generated, so an outer loop gets a lower number
      // than the loops inside it.
      const int number = ++loops_;
      if (!runnable_) {
        seq.push_back(LoopBlock(WildLoop(rnd_, number), Seq(depth + 1)));
        return;
      }
      const std::string n = "n" + std::to_string(number);
      LoopSpec l;
      l.Kind = rnd_.Between(lkWhile, lkFor);
      l.Name = "L" + std::to_string(number);
      if (l.Kind == lkFor) {
        l.Param = n;
        l.From = "1";
        // A limit of 0 makes the counting loop run zero times, because n starts at 1.
        l.To = std::to_string(rnd_.Between(0, 3));
        l.Step = "1";
      } else {
        // The while loop needs a limit from 0 to 3. A do-until body always runs once, so its limit
        // is from 1 to 3. Example: "n2 < 2" after n2 := 0 runs its body twice.
        l.Cond = l.Kind == lkWhile ? n + " < " + std::to_string(rnd_.Between(0, 3))
                                   : n + " >= " + std::to_string(rnd_.Between(1, 3));
      }
      BlockSeq body = Seq(depth + 1);
      if (l.Kind != lkFor) {
        // The increment may land anywhere from the first to the last position of the body,
        // inclusive.
        const int at = rnd_.Between(0, static_cast<int>(body.size()));
        body.insert(body.begin() + at, SimpleBlock(bkAssign, n + " := " + n + " + 1"));
      }
      // The counter is reset right before the loop, so a loop nested inside another one restarts
      // its count on each outer pass.
      seq.push_back(SimpleBlock(bkAssign, n + " := 0"));
      seq.push_back(LoopBlock(l, std::move(body)));
    }
  }

  StructBlock Simple() {
    if (runnable_)
      return rnd_.Chance(80) ? SimpleBlock(bkAssign, "s := s + 1") : SimpleBlock(bkOutput, "s");
    // Wild simple blocks take any kind from bkInput to bkCall.
    return SimpleBlock(static_cast<uint8_t>(rnd_.Between(bkInput, bkCall)), WildText(rnd_));
  }

  std::string Condition() {
    if (!runnable_) return WildText(rnd_);
    // T is drawn from 0 to M, so T = 0 never takes the "yes" path and T = M always does. Example:
    // "(s*3+4) mod 5 < 2" with s = 2 gives 10 mod 5 = 0, which is below 2, so "yes".
    const int m = rnd_.Between(2, 5);
    return "(s*" + std::to_string(rnd_.Between(1, 7)) + "+" + std::to_string(rnd_.Between(0, 9)) +
           ") mod " + std::to_string(m) + " < " + std::to_string(rnd_.Between(0, m));
  }

  TestRandom& rnd_;
  bool runnable_;
  int budget_;
  int depth_;
  int loops_ = 0;
};

}  // namespace

Structure WildStructure(TestRandom& rnd, int blocks, int depth) {
  return Generator(rnd, false, blocks, depth).Make();
}

Structure RunnableStructure(TestRandom& rnd, int blocks, int depth) {
  return Generator(rnd, true, blocks, depth).Make();
}

// ---- the interpreter ---------------------------------------------------------------------------

void PrintTo(const ExecutedBlock& b, std::ostream* os) {
  *os << "(" << b.Row << "," << b.Col << ") kind " << b.Kind << " \"" << ToUtf8(b.Text) << "\"";
}

namespace {

class Interpreter {
public:
  Interpreter(const LayoutResult& layout, int limit) : limit_(limit) {
    // Keys each layout mark by the text of its place, so a block is found from its path and index.
    for (const BlockMark& m : layout.BlockMarks) marks_[PlaceText(m.At)] = m;
  }

  bool Run(const Structure& s) {
    if (!Seq(s.Main, {})) return false;
    // The end block's place is the index just past the last main block.
    const BlockMark& end = marks_.at(PlaceText(Place{{}, static_cast<int>(s.Main.size())}));
    return Record(end.Row, end.Col, s.Procedure ? bkProcEnd : bkEnd, "");
  }

  std::vector<ExecutedBlock> Executed;
  long long S = 0;

private:
  bool Record(int row, int col, int kind, const std::string& text) {
    Executed.push_back({row, col, kind, text});
    // The block that reaches the limit is still recorded. From then on, false unwinds every
    // caller, so the trace holds at most limit entries.
    return static_cast<int>(Executed.size()) < limit_;
  }

  // The path is taken by value, so each nested call extends its own copy without changing its
  // caller's path.
  bool Seq(const BlockSeq& seq, std::vector<PlaceStep> path) {
    for (size_t i = 0; i < seq.size(); ++i)
      if (!Block(seq[i], path, static_cast<int>(i))) return false;
    return true;
  }

  bool Block(const StructBlock& b, std::vector<PlaceStep> path, int index) {
    const BlockMark& m = marks_.at(PlaceText(Place{path, index}));
    switch (b.Shape) {
      case BlockShape::Simple:
        Effect(b.Text);
        return Record(m.Row, m.Col, b.Kind, b.Text);
      case BlockShape::Branch: {
        if (!Record(m.Row, m.Col, bkFork, b.Text)) return false;
        int a = 0, c = 0, mod = 0, t = 0;
        // The text must follow Condition's format. The test counts the 4 parsed fields.
        EXPECT_EQ(std::sscanf(b.Text.c_str(), "(s*%d+%d) mod %d < %d", &a, &c, &mod, &t), 4);
        const bool yes = (S * a + c) % mod < t;
        path.push_back({index, yes ? Arm::Yes : Arm::No});
        return Seq(yes ? b.Yes : b.No, path);
      }
      case BlockShape::Loop:
        return Loop(b, m, path, index);
    }
    return false;
  }

  bool Loop(const StructBlock& b, const BlockMark& m, std::vector<PlaceStep> path, int index) {
    const std::string text = JoinLoopSpec(b.Loop);
    const LoopSpec& l = b.Loop;
    path.push_back({index, Arm::Body});
    // A counting loop's variable is its parameter. For the other kinds it is the first word of the
    // condition and the limit is the last word, so "n2 >= 3" gives n2 and 3.
    long long& n = vars_[l.Kind == lkFor ? l.Param : l.Cond.substr(0, l.Cond.find(' '))];
    const int limit = std::stoi(l.Kind == lkFor ? l.To : l.Cond.substr(l.Cond.rfind(' ') + 1));
    if (l.Kind == lkFor) n = std::stoi(l.From);
    for (;;) {
      // The head is recorded on every pass, including the final check that ends a while or
      // counting loop.
      if (!Record(m.Row, m.Col, bkLoopHead, text)) return false;
      // A while loop continues while n < limit and a counting loop while n <= limit. A do-until
      // loop has no test at its head.
      if (l.Kind != lkUntil && !(l.Kind == lkWhile ? n < limit : n <= limit)) return true;
      if (!Seq(b.Body, path)) return false;
      // The foot is recorded in the mark's last row. A do-until loop ends after its foot once n >=
      // limit.
      if (!Record(m.LastRow, m.Col, bkLoopFoot, text)) return false;
      if (l.Kind == lkUntil && n >= limit) return true;
      if (l.Kind == lkFor) n += std::stoi(l.Step);
    }
  }

  void Effect(const std::string& text) {
    if (text == "s := 0") S = 0;
    if (text == "s := s + 1") ++S;
    const size_t p = text.find(" := ");
    // Only texts that start with "n" and contain " := " touch a counter. The right side "0" resets
    // it, and any other right side adds 1.
    if (text[0] != 'n' || p == std::string::npos) return;
    long long& n = vars_[text.substr(0, p)];
    n = text.substr(p + 4) == "0" ? 0 : n + 1;
  }

  std::map<std::string, BlockMark> marks_;
  std::map<std::string, long long> vars_;
  int limit_;
};

}  // namespace

std::vector<ExecutedBlock> InterpretStructure(const Structure& s, const LayoutResult& layout,
                                              long long& finalS, int limit) {
  Interpreter in(layout, limit);
  // The result of Run is ignored. The trace and S are returned whether the run ended or hit the
  // limit.
  in.Run(s);
  finalS = in.S;
  return in.Executed;
}
