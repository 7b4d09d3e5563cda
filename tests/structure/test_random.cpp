// Random structures, seeded: laid out, read back, equal; the grid obeys the level rule and its
// marks stand where the blocks are; random edits keep every structure valid; and each grid, put
// into the program's grid and run by the engine, takes the path the structure says.
//
// SKHEMY_RANDOM_STRUCTURES sets how many structures each test makes (a longer run), and
// SKHEMY_RANDOM_SEED the first seed. A failure names the seed that shows it.
#include <cstdlib>
#include <set>
#include <tuple>

#include "demo/Engine.h"
#include "demo/Frontend.h"
#include "scheme/DataBlSch.h"
#include "scheme/Names.h"
#include "structure/Edit.h"
#include "structure/Layout.h"
#include "support/TestSupport.h"
#include "StructureTesting.h"

namespace {

long long EnvNumber(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

int Count(int normal) { return static_cast<int>(EnvNumber("SKHEMY_RANDOM_STRUCTURES", normal)); }
uint64_t FirstSeed() { return static_cast<uint64_t>(EnvNumber("SKHEMY_RANDOM_SEED", 20240601)); }

// Laid out, read back equal, levels by the rule, every block mark on its block's cell and the
// insertion points all in different spots. Returns whether the structure fitted the grid.
bool CheckLayout(const Structure& s, const std::string& seedNote) {
  const LayoutResult lay = LayOut(s);
  const LayoutSize size = MeasureLayout(s);
  const bool fits = size.Rows <= MaxBlRows && size.Cols <= MaxBlCols;
  EXPECT_EQ(lay.Ok, fits) << seedNote;
  if (!lay.Ok) {
    EXPECT_EQ(lay.Message, SizeRefusal(size)) << seedNote;
    return false;
  }
  EXPECT_EQ(lay.Grid.Rows, size.Rows) << seedNote;
  EXPECT_EQ(lay.Grid.Cols, size.Cols) << seedNote;
  const ReadResult back = ReadStructure(lay.Grid);
  EXPECT_TRUE(back.Ok) << seedNote << "\n" << U8(back.Message) << "\n" << GridText(lay.Grid);
  EXPECT_EQ(back.Scheme, s) << seedNote << "\n" << GridText(lay.Grid);
  EXPECT_FALSE(LevelRuleBreak(lay.Grid)) << seedNote << "\n" << GridText(lay.Grid);
  EXPECT_EQ(lay.BlockMarks.size(), static_cast<size_t>(CountBlocks(s.Main) + 2)) << seedNote;
  for (const BlockMark& m : lay.BlockMarks) {
    const BlockElem& cell = lay.Grid.At(m.Row, m.Col);
    const StructBlock* b = BlockAt(s, m.At);
    if (!b) continue;  // the begin and the end
    const uint8_t kind = b->Shape == BlockShape::Simple   ? b->Kind
                         : b->Shape == BlockShape::Branch ? uint8_t{bkFork}
                                                          : uint8_t{bkLoopHead};
    EXPECT_EQ(cell.BlKind, kind) << seedNote << " " << PlaceText(m.At);
    if (b->Shape == BlockShape::Loop) {
      EXPECT_EQ(lay.Grid.At(m.LastRow, m.Col).BlKind, bkLoopFoot) << seedNote;
    }
  }
  std::set<std::tuple<int, int, int>> spots;
  for (const PointMark& p : lay.Points) spots.insert({p.Row, p.Col, p.Y});
  EXPECT_EQ(spots.size(), lay.Points.size()) << seedNote << ": two insertion points in one spot";
  return true;
}

TEST(StructureRandom, LaidOutReadBackEqual) {
  const int n = Count(3000);
  int fitted = 0;
  for (int i = 0; i < n; ++i) {
    const uint64_t seed = FirstSeed() + static_cast<uint64_t>(i);
    TestRandom rnd(seed);
    const Structure s = WildStructure(rnd, rnd.Between(0, 40), rnd.Between(0, 4));
    if (CheckLayout(s, "seed " + std::to_string(seed))) ++fitted;
    if (HasFailure()) return;
  }
  // Most of them fit: the test is not about refusals only.
  EXPECT_GT(fitted, n * 3 / 4);
  EXPECT_LT(fitted, n) << "some are too large and refused";
}

// A random edit at a random place (one that may be refused), checked like a new structure.
TEST(StructureRandom, EditsKeepTheStructureValid) {
  const int n = Count(2000);
  int done = 0;
  for (int i = 0; i < n; ++i) {
    const uint64_t seed = FirstSeed() + static_cast<uint64_t>(i);
    TestRandom rnd(seed);
    Structure s = WildStructure(rnd, rnd.Between(0, 25), rnd.Between(0, 3));
    const LayoutResult lay = LayOut(s);
    if (!lay.Ok) continue;
    for (int k = 0; k < 4; ++k) {
      const LayoutResult now = LayOut(s);
      ASSERT_TRUE(now.Ok);
      EditResult r;
      auto any = [&rnd](const auto& v) -> const auto& {
        return v[static_cast<size_t>(rnd.Below(static_cast<int>(v.size())))];
      };
      const BlockMark& m = any(now.BlockMarks);
      switch (rnd.Below(4)) {
        case 0: {
          const PointMark& p = any(now.Points);
          TestRandom inner(seed * 7 + static_cast<uint64_t>(k));
          const Structure piece = WildStructure(inner, 3, 1);
          r = InsertBlock(s, p.At, piece.Main.empty() ? SimpleBlock(bkOutput, "x") : piece.Main[0]);
          break;
        }
        case 1: r = DeleteBlock(s, m.At); break;
        case 2: r = MoveBlock(s, m.At, rnd.Chance(50) ? -1 : 1); break;
        default: r = SetBlockText(s, m.At, "t"); break;
      }
      if (!r.Ok) {
        EXPECT_FALSE(r.Message.empty());
        continue;
      }
      ++done;
      s = r.Scheme;
      ASSERT_TRUE(CheckLayout(s, "seed " + std::to_string(seed) + " edit " + std::to_string(k)));
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(done, n);
}

// ---- the engine runs the laid-out grid -------------------------------------------------------

// A front end that keeps only the blocks executed.
class StepRecorder : public Frontend {
public:
  StepRecorder() { SetFrontend(this); }
  ~StepRecorder() override { SetFrontend(nullptr); }
  void ShowGuidance(const RichText&) override {}
  void ShowProblemField(const RichText&) override {}
  int SchemeViewWidth() const override { return StandardViewWidth; }
  int SchemeViewHeight() const override { return StandardViewHeight; }
  void StepStarted(int row, int col) override {
    Executed.push_back({row, col, Blocks[row][col].BlKind, Blocks[row][col].BlText});
  }
  std::vector<ExecutedBlock> Executed;
};

class StructureRun : public CoreTest {};

TEST_F(StructureRun, TheEngineTakesThePathTheStructureSays) {
  const int n = Count(2000);
  const int limit = 20000;
  int ran = 0;
  struct {
    long long noPath = 0, yesPath = 0, headExit = 0, footBack = 0;
  } seen;
  for (int i = 0; i < n; ++i) {
    const uint64_t seed = FirstSeed() + static_cast<uint64_t>(i);
    const std::string note = "seed " + std::to_string(seed);
    TestRandom rnd(seed);
    const Structure s = RunnableStructure(rnd, rnd.Between(5, 40), rnd.Between(1, 4));
    if (!CheckLayout(s, note)) continue;
    const LayoutResult lay = LayOut(s);
    long long wantS = 0;
    const std::vector<ExecutedBlock> want = InterpretStructure(s, lay, wantS, limit);
    ASSERT_LT(static_cast<int>(want.size()), limit) << note;

    ResetAllData();
    StepRecorder fe;
    GridToBlocks(lay.Grid);
    RunProgram();
    for (int k = 0; k < limit && Running; ++k)
      if (!NextBlockCommand()) break;
    EXPECT_FALSE(Running) << note << ": the run did not end";
    ASSERT_EQ(fe.Executed, want) << note << "\n" << GridText(lay.Grid);
    const int v = FindVar(VarList, NVar, "s", false);
    ASSERT_GT(v, 0) << note;
    EXPECT_EQ(static_cast<long long>(VarList[v].Value), wantS) << note;
    EXPECT_TRUE(messages.Messages().empty()) << note << ": " << U8(messages.Messages().front());
    ++ran;
    // What the runs went through: both ways out of a branch, a loop left at its head, a foot
    // going back up.
    for (size_t k = 0; k + 1 < want.size(); ++k) {
      const ExecutedBlock &b = want[k], &next = want[k + 1];
      if (b.Kind == bkFork && next.Col > b.Col) ++seen.noPath;
      if (b.Kind == bkFork && next.Col == b.Col && next.Row == b.Row + 1) ++seen.yesPath;
      if (b.Kind == bkLoopHead && next.Row > b.Row + 1) ++seen.headExit;
      if (b.Kind == bkLoopFoot && next.Row < b.Row) ++seen.footBack;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(ran, n * 3 / 4);
  EXPECT_GT(seen.noPath, 0);
  EXPECT_GT(seen.yesPath, 0);
  EXPECT_GT(seen.headExit, 0);
  EXPECT_GT(seen.footBack, 0);
}

}  // namespace
