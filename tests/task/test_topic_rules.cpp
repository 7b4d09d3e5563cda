// The topics' rules: which blocks and loop kinds each topic allows, and the blocks that stand in
// the way of a topic a scheme already goes beyond.
#include <filesystem>

#include "state/SchemeRecords.h"
#include "support/TestSupport.h"
#include "task/TaskExample.h"
#include "task/TopicRules.h"
#include "TaskTestData.h"

namespace {

// The course's own tasks keep to their topics: each worked example and solution has nothing its
// topic lacks.
TEST(TopicRules, TheCourseKeepsToItsTopics) {
  namespace fs = std::filesystem;
  const fs::path source = kData.parent_path().parent_path().parent_path();
  int checked = 0;
  for (const fs::path& dir : {source / "examples", source / "tests/course/solutions"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      Task t;
      TaskError e;
      ASSERT_TRUE(ReadTaskFile(entry.path().string(), t, e)) << entry.path();
      if (t.IsExercise()) continue;
      SCOPED_TRACE(entry.path().filename().string());
      EXPECT_EQ(BlocksTopicLacks(t, t.Topic), std::vector<std::string>{});
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(TopicRules, EachTopicAddsToTheOneBefore) {
  struct Row {
    int kind;
    int from;  // the first topic that allows it; 8: none
  };
  const Row blocks[] = {{bkVarDecl, 1}, {bkInput, 1},     {bkOutput, 1},   {bkAssign, 1},
                        {bkFork, 2},    {bkTableDecl, 3}, {bkLoopHead, 3}, {bkCall, 7}};
  const Row loops[] = {{lkWhile, 3}, {lkUntil, 4}, {lkFor, 5}, {0, 8}, {4, 8}};
  for (int topic = 1; topic <= 7; ++topic) {
    for (const Row& b : blocks)
      EXPECT_EQ(TopicAllowsBlock(topic, b.kind), topic >= b.from) << topic << " " << b.kind;
    for (const Row& l : loops)
      EXPECT_EQ(TopicAllowsLoop(topic, l.kind), topic >= l.from) << topic << " " << l.kind;
  }
}

// What a topic lacks is named once each, in the order it first stands, procedures included.
TEST(TopicRules, TheBlocksATopicLacksAreNamedOnceInOrder) {
  Task t;
  t.Topic = 7;
  // A counting loop holding a branch, a call, a second counting loop and a loop "ДО".
  t.Scheme = {"#LastBlRow = 3", "#LastBlCol = 3",
              U("1\\ \\ 0\\ 0\\\\  15\\ 3;Ц1;I;1;N;1\\ 0\\ 1\\\\  11\\ A>B\\ 0\\ 1\\\\"),
              U("8\\ P(Вход: A)\\ 0\\ 0\\\\  15\\ 3;Ц2;J;1;N;1\\ 0\\ 1\\\\  15\\ 2;Ц3;A>1\\ 0\\ 1\\\\"),
              "2\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\  0\\ \\ 0\\ 0\\\\"};
  t.Procedures = {{"P", {"#LastBlRow = 2", "#LastBlCol = 1", U("17\\ P(Вход: Цел A)\\ 0\\ 0\\\\"),
                         U("6\\ Цел B[1..3]\\ 0\\ 0\\\\")}}};
  EXPECT_EQ(BlocksTopicLacks(t, 7), std::vector<std::string>{});
  EXPECT_EQ(BlocksTopicLacks(t, 5),
            (std::vector<std::string>{"Вызов процедуры", "Процедуры"}));
  EXPECT_EQ(BlocksTopicLacks(t, 4),
            (std::vector<std::string>{"Цикл ДЛЯ", "Вызов процедуры", "Процедуры"}));
  EXPECT_EQ(BlocksTopicLacks(t, 3),
            (std::vector<std::string>{"Цикл ДЛЯ", "Вызов процедуры", "Цикл ДО", "Процедуры"}));
  EXPECT_EQ(BlocksTopicLacks(t, 1),
            (std::vector<std::string>{"Цикл ДЛЯ", "Ветвление", "Вызов процедуры", "Цикл ДО",
                                      "Процедуры", "Описание таблиц"}));
  // An exercise, and the begin and end of a new task, fit every topic.
  Task empty;
  for (int topic = 1; topic <= 7; ++topic) {
    EXPECT_TRUE(BlocksTopicLacks(empty, topic).empty());
    empty.Scheme = ExerciseSchemeLines();
    EXPECT_TRUE(BlocksTopicLacks(empty, topic).empty());
  }
}

}  // namespace
