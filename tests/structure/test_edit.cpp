// The edits of a structure: insert at every kind of place, change a text, delete, move; each a
// new structure that lays out and reads back, or a refusal with its message.
#include <functional>

#include "structure/Edit.h"
#include "structure/Layout.h"
#include "support/TestSupport.h"
#include "StructureTesting.h"

namespace {

// The values are taken in the order of LoopSpec's fields: kind, name, condition, parameter, from,
// to, step.
LoopSpec Spec(int kind, const std::string& name, const std::string& cond, const std::string& param,
              const std::string& from, const std::string& to, const std::string& step) {
  return LoopSpec{kind, name, cond, param, from, to, step};
}
// A place in the main sequence. Index -1 is the begin block and index Main.size() is the end. For
// an insert, index i is the point before block i.
Place P(int index) { return Place{{}, index}; }
// A place one level deep: the block at position block in the main sequence, the given arm of it,
// and an index in that arm.
Place In(int block, Arm arm, int index) { return Place{{{block, arm}}, index}; }

// The scheme most cases edit: x; a branch with "a" on its "да" path; a while loop around b, b2.
Structure Base() {
  // Indices: 0 is x, 1 the branch, 2 the loop, and P(3) the end.
  return Main({A("x"), BranchBlock("c", {A("a")}), Loop(kW, {A("b"), A("b2")})});
}
Structure Procedure() {
  Structure s = Base();
  s.Procedure = true;
  s.Header = "P";
  return s;
}
Structure Column(int n) {
  Structure s;
  for (int i = 0; i < n; ++i) s.Main.push_back(A("x"));
  return s;
}
// An until loop around branches nested ten columns wide.
Structure TenColumnsInADoUntilLoop() {
  StructBlock b = BranchBlock("c");
  // Each pass wraps the previous branch in the "нет" path of a new one, giving nine nested
  // branches inside the loop.
  for (int i = 1; i < 9; ++i) b = BranchBlock("c", {}, {b});
  return Main({Loop("2;U;x", {b})});
}
// 43 blocks and a branch of five rows whose "да" path is a do-until loop and a block: 50 rows.
Structure FiftyRowsWithALoopOnAPath() {
  Structure s = Column(43);
  s.Main.push_back(BranchBlock("c", {Loop("2;U;x", {A("a")}), A("p")}));
  return s;
}
// The same with a block on the "нет" path, which the "да" path outgrows: still 50 rows.
Structure FiftyRowsWithABlockOnTheShorterPath() {
  Structure s = FiftyRowsWithALoopOnAPath();
  // Adds q on the "нет" path of the final branch.
  s.Main.back().No.push_back(A("q"));
  return s;
}

using Edit = std::function<EditResult(const Structure&)>;

// ok selects what the test checks. want and at apply only to an accepted edit, message only to a
// refusal.
struct EditCase {
  const char* name;
  Edit edit;
  Structure base;
  bool ok;
  Structure want;       // the new structure
  Place at;             // where the edited block stands
  const char* message;  // the refusal, UTF-8
};
// Lets gtest print a case by its name.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Each factory captures its arguments by value, so a stored Edit stays valid after the case list
// is built. The base is passed const.
Edit Insert(Place at, StructBlock b) {
  return [=](const Structure& s) { return InsertBlock(s, at, b); };
}
Edit Text(Place at, std::string text) {
  // The UTF-8 test text goes through U before the edit, just as refusal messages come back through
  // U8 in the test.
  return [=](const Structure& s) { return SetBlockText(s, at, U(text)); };
}
Edit SetLoopTo(Place at, LoopSpec l) {
  return [=](const Structure& s) { return SetLoop(s, at, l); };
}
Edit Delete(Place at) {
  return [=](const Structure& s) { return DeleteBlock(s, at); };
}
Edit Move(Place at, int delta) {
  return [=](const Structure& s) { return MoveBlock(s, at, delta); };
}
Edit MoveTo(Place from, Place to) {
  return [=](const Structure& s) { return MoveBlockTo(s, from, to); };
}

// An accepted case with an empty message. The base defaults to Base().
EditCase Ok(const char* name, Edit e, Structure want, Place at, Structure base = Base()) {
  return {name, std::move(e), std::move(base), true, std::move(want), std::move(at), ""};
}
// A refusal case, whose want and at stay default.
EditCase No(const char* name, Edit e, const char* message, Structure base = Base()) {
  return {name, std::move(e), std::move(base), false, {}, {}, message};
}

const char* kNoPlace = "Такого места в схеме нет.";
const char* kNoBlock = "Такого блока в схеме нет.";
const char* kLoopKind = "Вид цикла должен быть 1 (ПОКА), 2 (ДО) или 3 (ДЛЯ).";
// "\r" separates the lines of a message.
const char* kRows51 =
    "Схема не помещается в сетку блоков:\rчисло рядов блоков 51\rбольше допустимого (50).";

std::vector<EditCase> EditCases() {
  // These copies match the blocks of Base(), so each expected structure can be written from them.
  const StructBlock br = BranchBlock("c", {A("a")});
  const StructBlock loop = Loop(kW, {A("b"), A("b2")});
  const StructBlock n = A("n");
  Structure header = Procedure();
  header.Header = U("Q(Вход: Цел n)");
  // In MoveTo, the destination is counted before the block leaves. For example, MoveTo(P(0), P(3))
  // removes x, and the point that was before the end becomes index 2.
  return {
      // Insert.
      Ok("InsertRightAfterTheBegin", Insert(P(0), n), Main({n, A("x"), br, loop}), P(0)),
      Ok("InsertAfterABlock", Insert(P(1), n), Main({A("x"), n, br, loop}), P(1)),
      Ok("InsertBeforeTheEnd", Insert(P(3), n), Main({A("x"), br, loop, n}), P(3)),
      Ok("InsertAtTheStartOfTheYesPath", Insert(In(1, Arm::Yes, 0), n),
         Main({A("x"), BranchBlock("c", {n, A("a")}), loop}), In(1, Arm::Yes, 0)),
      Ok("InsertIntoTheEmptyNoPath", Insert(In(1, Arm::No, 0), n),
         Main({A("x"), BranchBlock("c", {A("a")}, {n}), loop}), In(1, Arm::No, 0)),
      Ok("InsertAtTheEndOfALoopBody", Insert(In(2, Arm::Body, 2), n),
         Main({A("x"), br, Loop(kW, {A("b"), A("b2"), n})}), In(2, Arm::Body, 2)),
      Ok("InsertABranchWithItsPaths", Insert(P(0), BranchBlock("d", {A("p")}, {A("q")})),
         Main({BranchBlock("d", {A("p")}, {A("q")}), A("x"), br, loop}), P(0)),
      Ok("InsertTrimsTheText", Insert(P(0), A("  n  ")), Main({n, A("x"), br, loop}), P(0)),
      Ok("InsertALoopKeepsThePartsOfItsKindTrimmed",
         Insert(P(0), LoopBlock(Spec(lkFor, " L ", "junk", " i", "1 ", "n", " 1 "))),
         Main({LoopBlock(Spec(lkFor, "L", "", "i", "1", "n", "1")), A("x"), br, loop}), P(0)),
      No("InsertPastTheEnd", Insert(P(4), n), kNoPlace),
      No("InsertBeforeTheBegin", Insert(P(-1), n), kNoPlace),
      No("InsertIntoAPathOfASimpleBlock", Insert(In(0, Arm::Yes, 0), n), kNoPlace),
      No("InsertIntoTheBodyOfABranch", Insert(In(1, Arm::Body, 0), n), kNoPlace),
      No("InsertABeginBlock", Insert(P(0), SimpleBlock(bkBegin, "")),
         "Блок этого вида вставить нельзя."),
      No("InsertABlockOfNoKindInsideABranch",
         Insert(P(0), BranchBlock("d", {}, {SimpleBlock(bkPlaceholder, "")})),
         "Блок этого вида вставить нельзя."),
      No("InsertATextWithABackslash", Insert(P(0), A("a\\b")),
         "Текст блока не может содержать знак \"\\\"."),
      No("InsertATextOfTwoLines", Insert(P(0), A("a\rb")),
         "Текст блока должен умещаться в одну строку."),
      No("InsertALoopOfAnUnknownKind", Insert(P(0), LoopBlock(Spec(4, "L", "x", "", "", "", ""))),
         kLoopKind),
      No("InsertALoopWhoseNameHasASemicolon",
         Insert(P(0), LoopBlock(Spec(lkWhile, "a;b", "x", "", "", "", ""))),
         "Части текста цикла, кроме условия и шага,\rне могут содержать знак \";\"."),
      No("InsertACountingLoopWhoseEndHasASemicolon",
         Insert(P(0), LoopBlock(Spec(lkFor, "L", "", "i", "1", "n;m", "1"))),
         "Части текста цикла, кроме условия и шага,\rне могут содержать знак \";\"."),
      No("InsertBeyondFiftyRows", Insert(P(0), n), kRows51, Column(48)),
      // Change a text.
      Ok("ChangeTheTextOfASimpleBlock", Text(P(0), " y := 2 "), Main({A("y := 2"), br, loop}),
         P(0)),
      Ok("ChangeTheConditionOfABranch", Text(P(1), "c > 1"),
         Main({A("x"), BranchBlock("c > 1", {A("a")}), loop}), P(1)),
      Ok("ChangeALoopByItsText", Text(P(2), "2; U ;b > 1; c"),
         Main({A("x"), br, LoopBlock(Spec(lkUntil, "U", "b > 1; c", "", "", "", ""),
                                     {A("b"), A("b2")})}),
         P(2)),
      Ok("ChangeTheHeaderOfAProcedure", Text(P(-1), "Q(Вход: Цел n)"), header, P(-1),
         Procedure()),
      Ok("ChangeALoopsParts", SetLoopTo(P(2), Spec(lkFor, "F", "", "i", "1", "10", "2")),
         Main({A("x"), br,
               LoopBlock(Spec(lkFor, "F", "", "i", "1", "10", "2"), {A("b"), A("b2")})}),
         P(2)),
      No("ChangeALoopToAnUnknownKind", Text(P(2), "9;Z;x"), kLoopKind),
      No("TheBeginOfAMainSchemeHasNoText", Text(P(-1), "x"), "У блока начала схемы нет текста."),
      No("TheEndHasNoText", Text(P(3), "x"), "У блока конца схемы нет текста."),
      No("ChangeTheTextOfNoBlock", Text(In(1, Arm::No, 0), "x"), kNoBlock),
      No("ChangeATextToOneWithABackslash", Text(P(0), "a\\"),
         "Текст блока не может содержать знак \"\\\"."),
      No("ChangeABranchAsALoop", SetLoopTo(P(1), Spec(lkWhile, "W", "x", "", "", "", "")),
         "Здесь нет цикла."),
      No("ADoUntilLoopBecomesAWhileLoopElevenColumnsWide",
         SetLoopTo(P(0), Spec(lkWhile, "U", "x", "", "", "", "")),
         "Схема не помещается в сетку блоков:\rчисло столбцов блоков 11\rбольше допустимого "
         "(10).",
         TenColumnsInADoUntilLoop()),
      // Delete.
      Ok("DeleteASimpleBlock", Delete(P(0)), Main({br, loop}), P(0)),
      Ok("DeleteABranchWithItsPaths", Delete(P(1)), Main({A("x"), loop}), P(1)),
      Ok("DeleteALoopWithItsBody", Delete(P(2)), Main({A("x"), br}), P(2)),
      Ok("DeleteTheOnlyBlockOfAPath", Delete(In(1, Arm::Yes, 0)),
         Main({A("x"), BranchBlock("c"), loop}), In(1, Arm::Yes, 0)),
      No("DeleteTheBegin", Delete(P(-1)), "Блоки начала и конца схемы удалить нельзя."),
      No("DeleteTheEnd", Delete(P(3)), "Блоки начала и конца схемы удалить нельзя."),
      No("DeleteInAnEmptyPath", Delete(In(1, Arm::No, 0)), kNoBlock),
      // Move.
      Ok("MoveUp", Move(P(1), -1), Main({br, A("x"), loop}), P(0)),
      Ok("MoveDown", Move(P(1), 1), Main({A("x"), loop, br}), P(2)),
      Ok("MoveUpInALoopBody", Move(In(2, Arm::Body, 1), -1),
         Main({A("x"), br, Loop(kW, {A("b2"), A("b")})}), In(2, Arm::Body, 0)),
      No("MoveTheFirstBlockUp", Move(P(0), -1), "Этот блок уже первый в своей цепочке блоков."),
      No("MoveTheLastBlockDown", Move(P(2), 1), "Этот блок уже последний в своей цепочке блоков."),
      No("MoveTheLastBlockOfABodyDown", Move(In(2, Arm::Body, 1), 1),
         "Этот блок уже последний в своей цепочке блоков."),
      No("MoveTheBegin", Move(P(-1), 1), "Блоки начала и конца схемы переместить нельзя."),
      No("MoveTheEnd", Move(P(3), -1), "Блоки начала и конца схемы переместить нельзя."),
      No("MoveALoopToTheEndOfAPathBeyondFiftyRows", Move(In(43, Arm::Yes, 0), 1), kRows51,
         FiftyRowsWithALoopOnAPath()),
      // Move to an insertion point, given as it stands before the block leaves.
      Ok("MoveToALaterPointOfTheSameSequence", MoveTo(P(0), P(3)), Main({br, loop, A("x")}), P(2)),
      Ok("MoveToAnEarlierPointOfTheSameSequence", MoveTo(P(2), P(0)),
         Main({loop, A("x"), br}), P(0)),
      Ok("MoveRightBeforeItselfChangesNothing", MoveTo(P(1), P(1)), Base(), P(1)),
      Ok("MoveRightAfterItselfChangesNothing", MoveTo(P(1), P(2)), Base(), P(1)),
      Ok("MoveALoopWithItsBodyIntoAPathBelowALaterBlock", MoveTo(P(0), In(2, Arm::Body, 1)),
         Main({br, Loop(kW, {A("b"), A("x"), A("b2")})}), In(1, Arm::Body, 1)),
      Ok("MoveALoopWithItsBodyIntoAnEarlierPath", MoveTo(P(2), In(1, Arm::No, 0)),
         Main({A("x"), BranchBlock("c", {A("a")}, {loop})}), In(1, Arm::No, 0)),
      Ok("MoveOutOfABodyToTheMainSequence", MoveTo(In(2, Arm::Body, 0), P(0)),
         Main({A("b"), A("x"), br, Loop(kW, {A("b2")})}), P(0)),
      Ok("MoveTheOnlyBlockOfAPathAfterItsBranch", MoveTo(In(1, Arm::Yes, 0), P(2)),
         Main({A("x"), BranchBlock("c"), A("a"), loop}), P(2)),
      No("MoveALoopIntoItsOwnBody", MoveTo(P(2), In(2, Arm::Body, 1)),
         "Блок нельзя переместить внутрь него самого."),
      No("MoveABranchIntoAPathOfItsOwn", MoveTo(P(1), In(1, Arm::No, 0)),
         "Блок нельзя переместить внутрь него самого."),
      No("MoveToNoPlace", MoveTo(P(0), In(0, Arm::Yes, 0)), kNoPlace),
      No("MoveTheBeginTo", MoveTo(P(-1), P(2)), "Блоки начала и конца схемы переместить нельзя."),
      No("MoveNoBlockTo", MoveTo(In(1, Arm::No, 0), P(0)), kNoBlock),
      No("MoveOutOfAShorterPathBeyondFiftyRows", MoveTo(In(43, Arm::No, 0), P(0)), kRows51,
         FiftyRowsWithABlockOnTheShorterPath()),
  };
}

class EditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTable, GivesANewStructureOrARefusal) {
  const EditCase& c = GetParam();
  // A base that does not lay out would make the case itself wrong, so this check stops the test
  // first.
  ASSERT_TRUE(LayOut(c.base).Ok) << "the base fits";
  // The copy shows that the edit leaves its input untouched.
  const Structure before = c.base;
  const EditResult r = c.edit(c.base);
  EXPECT_EQ(c.base, before) << "the structure edited stays as it was";
  EXPECT_EQ(r.Ok, c.ok);
  if (!c.ok) {
    // Messages are compared in UTF-8. A refusal ends the checks here.
    EXPECT_EQ(U8(r.Message), c.message);
    return;
  }
  EXPECT_EQ(r.Scheme, c.want);
  EXPECT_EQ(r.At, c.at);
  EXPECT_TRUE(r.Message.empty());
  // An accepted result must lay out, and reading its grid back must give the same structure.
  const LayoutResult lay = LayOut(r.Scheme);
  ASSERT_TRUE(lay.Ok) << U8(lay.Message);
  const ReadResult back = ReadStructure(lay.Grid);
  ASSERT_TRUE(back.Ok) << U8(back.Message);
  EXPECT_EQ(back.Scheme, r.Scheme);
}

INSTANTIATE_TEST_SUITE_P(Structure, EditTable, ::testing::ValuesIn(EditCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StructureEdit, DeleteCountsTheBlockAndAllItHolds) {
  const Structure s = Main({A("x"), BranchBlock("c", {A("a"), Loop(kW, {A("b")})}, {A("d")})});
  // The count includes the block itself. The begin, the end and a place without a block give 0.
  EXPECT_EQ(DeleteCount(s, P(0)), 1);
  EXPECT_EQ(DeleteCount(s, P(1)), 5);  // the branch, a, the loop, b, d
  // The loop at index 1 of the "да" path together with its body b.
  EXPECT_EQ(DeleteCount(s, In(1, Arm::Yes, 1)), 2);
  EXPECT_EQ(DeleteCount(s, P(-1)), 0);
  EXPECT_EQ(DeleteCount(s, P(2)), 0);  // the end
  EXPECT_EQ(DeleteCount(s, In(0, Arm::Yes, 0)), 0);
}

}  // namespace
