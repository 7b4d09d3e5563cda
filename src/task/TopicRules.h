// What the topic of a task lets its scheme hold: the block buttons of the topic's window (1 the
// declarations of variables, input, output and assignment; 2 also the branch; 3 to 6 also the
// declaration of tables and the loop; 7 also the call and procedures), and of the loops the
// kinds the topics teach up to it (3 "ПОКА", 4 also "ДО", 5 to 7 also "ДЛЯ").
//
// The editor offers only what the topic allows, and a topic that a scheme already goes beyond
// is refused (BlocksTopicLacks names what stands in the way).
#pragma once

#include <string>
#include <vector>

#include "task/Task.h"

// kind: a block kind (state/SchemeRecords.h); a loop is allowed when some loop kind is.
bool TopicAllowsBlock(int topic, int kind);
// loopKind: lkWhile, lkUntil or lkFor.
bool TopicAllowsLoop(int topic, int loopKind);
// The blocks of the task's scheme and procedures that `topic` does not allow, each named once in
// the order they first stand ("Ветвление", "Цикл ДЛЯ", "Описание таблиц", "Вызов процедуры",
// "Процедуры"), UTF-8. Empty when the topic allows the whole scheme.
std::vector<std::string> BlocksTopicLacks(const Task& task, int topic);
