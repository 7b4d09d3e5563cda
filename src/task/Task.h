// A task: what the learner reads, the data the scheme is tested with, the scheme (if any), its
// procedures and its tables, as one value; and the task file (".skh") that carries it.
//
// The task file is UTF-8 text, lines ending in LF or CR LF (a byte order mark at the start is
// skipped). Sections start with a line in brackets:
//
//   [task]               topic = 1..7, title = ..., task = ..., learner = ..., problem = ...,
//                        test = ..., control = ..., hidden = 2, 3, max_steps = N, seconds = N,
//                        random = N, range = ...
//   [scheme]             the main scheme, as a scheme file ("#LastBlRow = N", ...)
//   [procedure NAME]     a procedure's scheme, at most four of them
//   [algorithm]          the main scheme as text (schemetext/SchemeText.h), in place of [scheme]
//   [algorithm NAME]     a procedure's scheme as text, in place of [procedure NAME]
//   [table NAME]         a table file's lines, NAME being its file name
//
// Outside the scheme sections a line whose first non-blank character is "#" is a comment, and
// blank lines are passed over. A scheme given as text is laid out on the grid as the editor lays
// it out; the task keeps both the grid's lines and the text as written. In [task] a line is "key = value": the value is everything after
// the "=" and one blank, trailing blanks included. Scheme and table lines are kept as they
// stand; blank lines that end a section are not part of it.
//
// Inside the Task every text is Windows-1251, as everywhere in the core; a character that code
// page lacks is refused on reading. Messages about a file are UTF-8 (they name characters
// Windows-1251 cannot hold) and come in Russian for the windows and in English for a terminal.
#pragma once

#include <cstddef>
#include <array>
#include <string>
#include <vector>

// Limits of a task file.
constexpr size_t kTaskMaxFileBytes = 4u * 1024u * 1024u;  // the whole file
constexpr size_t kTaskMaxLineBytes = 64u * 1024u;         // one line, without its end
constexpr int kTaskMaxLines = 65536;                      // lines of the file
constexpr int kTaskMaxProcedures = 4;                     // the program holds four procedures
constexpr long long kTaskMaxSteps = 2147483647;           // "max_steps = " at most
constexpr int kTaskMaxSeconds = 3600;                     // "seconds = " at most
constexpr int kTaskMaxRandom = 1000;                      // "random = " at most

struct TaskProcedure {
  std::string Name;                 // the procedure's name, as in its header
  std::vector<std::string> Lines;   // its scheme file's lines
  bool operator==(const TaskProcedure&) const = default;
};

struct TaskTable {
  std::string Name;                 // the table file's name, without a folder ("B16.arr")
  std::vector<std::string> Lines;   // the table file's lines
  bool operator==(const TaskTable&) const = default;
};

struct Task {
  int Topic = 1;                        // 1..7
  std::string Title;
  std::string Identity;                 // "task = ": the task a learner's copy was made from
  std::string Learner;                  // "learner = ": who saved the work ("Иванова Анна")
  std::string Problem;                  // shown after "Задача:"
  std::string Test;                     // the test specification proposed at input blocks
  std::vector<std::string> Controls;    // further test specifications, in file order
  std::string Predict;                  // "predict = ": what the prediction mode asks; empty: all
  // "hidden = 2, 3": control lines (1-based, ascending, each once) whose inputs and expected
  // values the learner's window never shows; the teacher's reports show them whole.
  std::vector<int> Hidden;
  long long MaxSteps = 0;               // "max_steps = ": steps of one test; 0: not given
  int Seconds = 0;                      // "seconds = ": seconds of one test; 0: not given
  // "random = N": tests made at grading from one "range = " line per input, after the control
  // lines, their expected values given by the task's own scheme.
  int Random = 0;
  std::vector<std::string> Ranges;      // "N(цел) 0..10", "$B(цел)[16] -50..50", in file order
  std::vector<std::string> Scheme;      // the main scheme's lines; empty: an exercise
  std::vector<TaskProcedure> Procedures;
  std::vector<TaskTable> Tables;
  // The form the task file gives the schemes in: grids, or text ([algorithm] sections) as soon
  // as one scheme is text. The texts as read, with their comments: the main scheme's, and one
  // per procedure in the order of Procedures (empty for a scheme read as a grid).
  bool SchemesAsText = false;
  std::vector<std::string> SchemeText;
  std::vector<std::vector<std::string>> ProcedureTexts;

  bool IsExercise() const { return Scheme.empty(); }
  // Whether control line k (1-based) is hidden from the learner.
  bool IsHidden(int control) const;
  bool operator==(const Task&) const = default;
};

// ---- faults --------------------------------------------------------------------------------

enum class TaskFault {
  NoSuchFile,
  CannotOpen,           // Args: the system's reason in English, in Russian
  NotRegularFile,
  FileTooLarge,
  CannotWrite,          // Args: the reason in English, in Russian (OutputFiles.h)
  LineTooLong,
  TooManyLines,
  NotUtf8,              // Args: the byte in hex
  NotInCp1251,          // Args: the character, its code ("U+2603")
  ControlCharacter,     // Args: its code
  ExpectedTaskSection,  // text before the first section
  BadSectionHeader,
  DuplicateSection,     // Args: the section, the line it was first given at
  TooManyProcedures,
  BadProcedureName,     // Args: the section's word ("procedure", "algorithm")
  BadTableName,
  ExpectedKeyValue,
  UnknownKey,           // Args: the key
  DuplicateKey,         // Args: the key, the line it was first given at
  BadTopic,
  BadPredict,
  BadHidden,
  NoSuchControl,        // Args: the number hidden
  BadMaxSteps,
  BadSeconds,
  BadRandom,
  RandomWithoutRange,
  NoTaskSection,
  NoTopic,
  ExpectedLastBlRow,
  ExpectedLastBlCol,
  BadSchemeRow,         // Args: the first character of the line
  RowCountDiffers,      // Args: the rows declared, the rows found
  TableTooLarge,
  WouldReadDifferently,
  AlgorithmText,        // Args: the text's fault in Russian, in English (Column: its column)
};

struct TaskError {
  TaskFault Fault = TaskFault::CannotOpen;
  std::string File;               // the file as the caller named it
  int Line = 0;                   // 1-based; 0 when the fault is the file's as a whole
  std::vector<std::string> Args;  // UTF-8 pieces of the message
  bool Writing = false;           // found when checking a task about to be written
  int Column = 0;                 // 1-based; 0 when the line as a whole is meant
};

enum class TaskLang { Russian, English };

// "task.skh: строка 12: ожидается «topic = 1..7»" / "task.skh: line 12: expected "topic =
// 1..7"", UTF-8. A fault found on writing reads "task.skh: задача не записана: строка 3: ...".
std::string TaskErrorText(const TaskError& error, TaskLang lang);
// The same without the file: "строка 12: ожидается «topic = 1..7»".
std::string TaskErrorWhat(const TaskError& error, TaskLang lang);

// "predict = off" or a list of "next", "condition", "value" (commas or blanks between): off, or
// which questions the prediction mode asks (next block, condition, value). An empty text asks
// all. False when the text is neither.
bool ReadPredictKey(const std::string& value, bool& off, std::array<bool, 3>& kinds);

// ---- reading and writing -------------------------------------------------------------------

// Reads a task file. Only a regular file of at most kTaskMaxFileBytes and kTaskMaxLines lines
// is read. On success task
// gets the whole task and true is returned; on a fault error says where and why, and task is
// left as it was.
bool ReadTaskFile(const std::string& path, Task& task, TaskError& error);
// The bytes of a regular file of at most kTaskMaxFileBytes; what is not a regular file (a
// folder, a device, a pipe) is refused before anything is read. False with the fault in error.
bool ReadBoundedFile(const std::string& path, std::string& bytes, TaskError& error);
// The same from the bytes of a file; fileName only names it in messages.
bool ReadTaskText(const std::string& bytes, const std::string& fileName, Task& task,
                  TaskError& error);

// The task file's bytes: [task] with topic, title, task, learner, problem, test (each but topic
// when not empty), the control lines, then hidden, max_steps, seconds and random when given,
// the range lines and predict when given, then [scheme] (unless an exercise), the procedures and
// the tables in order, a blank line between sections, LF line ends. With SchemesAsText the
// schemes are written as WithSchemeTexts gives them.
std::string TaskText(const Task& task);
// The task as its file will hold it. With SchemesAsText, each scheme is text: the text it was
// read with while that text still gives its grid (an unchanged scheme keeps its comments), else
// the text of its grid; a grid that breaks the layout rules, which no text gives, stays a grid
// (and with no text at all the task is one of grids). The grid lines of a scheme written as text
// are those its text reads as. Without SchemesAsText there are no texts.
Task WithSchemeTexts(const Task& task);
// Writes the task file as every output is written (platform/OutputFiles.h): a new file renamed
// over it, so a failed write leaves the old one; a link or what is not a regular file at path
// is refused. A task that would not read back the same is not written.
bool WriteTaskFile(const std::string& path, const Task& task, TaskError& error);

// A name a table file may have in a task: no folder, no character that a file name on another
// system could not hold, not hidden, at most 64 bytes.
bool IsTaskTableName(const std::string& name);
// A procedure's name: a Latin letter or "_", then Latin letters, digits and "_", at most 8.
bool IsTaskProcedureName(const std::string& name);

// ---- the task's identity -------------------------------------------------------------------
//
// A task is known by an identity that its copies keep: the learner who opens it, edits the
// scheme and saves it hands in a file with the same "task = " key. The identity is made once,
// when a task that has none is saved, from its topic, title and tests (16 hexadecimal digits);
// it stays when the scheme or the tests change, and goes when the title or the topic does (that
// is another task). A file saved before the key existed has none: it is known by its topic and
// title.

// The identity made from the task's topic, title, test and control lines.
std::string MakeTaskIdentity(const Task& task);
