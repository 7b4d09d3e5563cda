// The prediction logs: a record written and read back is the same; a hostile or broken line is
// skipped, never trusted; the summary of a class over a fixture of three logs gives the table
// the teacher expects, in the terminal, the CSV file and the HTML page (every learner's text
// escaped), and with the task the page shows the scheme coloured by the share answered right.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/Predictions.h"
#include "core/Runner.h"
#include "predict/PredictionLog.h"
#include "support/TestSupport.h"

namespace {

// The fixture paths start from SKHEMY_SOURCE_DIR and not from the current directory. The
// TempWorkDir tests change the current directory and write their CSV and HTML output there.
const std::string kData = std::string(SKHEMY_SOURCE_DIR) + "/tests/predict/data/";

// The three logs are listed by file name. The summary orders its learners by its own rule, not by
// this order: the expected table puts the script-named learner first and Иванова Анна last.
std::vector<std::string> Fixture() {
  return {kData + "ivanova.predictions.jsonl", kData + "petrov.predictions.jsonl",
          kData + "sidorov.predictions.jsonl"};
}

// Builds a summary the way the runner would, from the records of each log. Lines that are no
// record are dropped here without a count. Each learner's name is taken from the file name.
ClassSummary FixtureSummary() {
  std::vector<std::vector<PredictionRecord>> logs;
  std::vector<std::string> names;
  for (const std::string& path : Fixture()) {
    logs.push_back(ReadPredictionLog(ReadFileBytes(path)).Records);
    // Keeps the file name between the last slash and the first dot after it. For
    // ".../data/petrov.predictions.jsonl" that is "petrov". The dot search starts at the slash, so
    // dots in directory names are not counted.
    names.push_back(path.substr(path.find_last_of('/') + 1, path.find('.', path.find_last_of('/')) -
                                                                 path.find_last_of('/') - 1));
  }
  // The logs and the names are matched by index, so both vectors must keep the same order.
  return SummariseClass(logs, names);
}

// Every field is set to a value that stresses the encoding: quotes, a tab, a backslash, a line
// break, a lone control byte, and a millisecond count above 32 bits.
TEST(PredictionLog, ARecordReadsBackAsWritten) {
  PredictionRecord r;
  r.Task = "Факториал \"с кавычками\"";
  r.Learner = "Иванова\tАнна\\";
  r.Run = "2026-12-13T10:00:00Z";
  r.Step = 12;
  r.Proc = 2;
  r.Row = 7;
  r.Col = 3;
  r.Block = "Присваивание: F := F*R\n";
  r.Kind = AskKind::Next;
  r.Answer = "Ветвление: B[i] > MaxB";
  // The explicit length keeps the single 0x01 byte, which JSON can only carry escaped.
  r.Right = std::string("\x01", 1);
  r.Correct = false;
  r.First = false;
  r.Why = Mistake::UntilAsWhile;
  // 123456789012 is larger than 2^31, so the round trip also checks that Ms is stored as a 64-bit
  // value.
  r.Ms = 123456789012LL;
  const std::string line = PredictionLine(r);
  // The line break in Block must come out escaped. Otherwise one record would span two lines of
  // the JSONL log.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  PredictionRecord back;
  ASSERT_TRUE(ReadPredictionLine(line, back));
  // Writing the read-back record gives the same bytes. This shows that every field survived the
  // round trip, not only the four checked below.
  EXPECT_EQ(PredictionLine(back), line);
  EXPECT_EQ(back.Learner, r.Learner);
  EXPECT_EQ(back.Right, r.Right);
  EXPECT_EQ(back.Why, Mistake::UntilAsWhile);
  EXPECT_EQ(back.Kind, AskKind::Next);
}

TEST(PredictionLog, ALineThatIsNoRecordIsSkipped) {
  const char* bad[] = {
      "",
      "[]",
      "{\"kind\":\"value\"",                         // not closed
      "{\"row\":7}",                                 // no kind
      "{\"kind\":\"value\",\"row\":\"7\"}",          // a number as text
      "{\"kind\":\"value\",\"row\":-1}",             // out of range
      "{\"kind\":\"value\",\"row\":7.5}",            // not whole
      "{\"kind\":\"value\",\"row\":1234567890123456789}",
      "{\"kind\":\"value\",\"correct\":1}",          // not a boolean
      "{\"kind\":\"value\",\"answer\":{\"a\":1}}",   // nested
      "{\"kind\":\"value\",\"kind\":\"next\"}",      // a key twice
      "{\"kind\":\"value\"} {}",                     // more after the object
      "{\"kind\":\"value\",\"block\":\"\\ud800\\q\"}",  // a bad escape
      "{\"kind\":\"value\",\"block\":\"\xff\xfe\"}",    // not UTF-8
      "{\"kind\":\"value\",\"block\":\"a\nb\"}",        // a raw line break
  };
  for (const char* line : bad) {
    PredictionRecord r;
    // Every entry must be refused as a whole. Streaming the line names the entry that slipped
    // through.
    EXPECT_FALSE(ReadPredictionLine(line, r)) << line;
  }
  PredictionRecord r;
  // The value alone is kMaxLogLine characters long, so the whole line is longer than the limit and
  // must be refused.
  EXPECT_FALSE(ReadPredictionLine("{\"kind\":\"value\",\"block\":\"" + std::string(kMaxLogLine, 'x') + "\"}", r));
  // An unknown mistake is no mistake; an unknown key is left alone.
  ASSERT_TRUE(ReadPredictionLine("{\"kind\":\"value\",\"mistake\":\"telepathy\",\"extra\":true}", r));
  EXPECT_EQ(r.Why, Mistake::None);
}

TEST(PredictionLog, AReadingIsBounded) {
  const std::string line = "{\"kind\":\"value\",\"row\":1}\n";
  std::string many;
  // Five lines more than kMaxLogLines are given. Reading stops at the limit and reports Truncated
  // instead of refusing the input.
  for (size_t k = 0; k < kMaxLogLines + 5; ++k) many += line;
  LogReading r = ReadPredictionLog(many);
  EXPECT_TRUE(r.Truncated);
  EXPECT_EQ(r.Records.size(), kMaxLogLines);
  // A single line of blanks ten bytes past kMaxLogBytes trips the byte limit, so no records are
  // kept.
  r = ReadPredictionLog(std::string(kMaxLogBytes + 10, ' '));
  EXPECT_TRUE(r.Truncated);
  EXPECT_TRUE(r.Records.empty());
  // The input has CRLF endings, a line of blanks and a last record ending in "\r\n". It still
  // gives two records, with no skips and no truncation.
  r = ReadPredictionLog(line + "\r\n   \n" + line.substr(0, line.size() - 1) + "\r\n");
  EXPECT_FALSE(r.Truncated);
  EXPECT_EQ(r.Records.size(), 2u);
  EXPECT_EQ(r.Skipped, 0);
}

TEST(PredictionSummary, TheFixtureGivesTheExpectedTable) {
  const ClassSummary s = FixtureSummary();
  ASSERT_EQ(s.Learners.size(), 3u);
  struct Row {
    const char* name;
    // kinds holds {right, asked} for each kind in the order Next, Condition, Value. This matches
    // the columns Переходы, Условия, Значения in the runner's table.
    int right, asked, kinds[3][2];
  };
  const Row learners[] = {
      {"<script>alert(1)</script>", 0, 1, {{0, 0}, {0, 0}, {0, 1}}},
      {"petrov", 1, 4, {{0, 0}, {0, 1}, {1, 3}}},
      {"Иванова Анна", 4, 5, {{1, 1}, {1, 1}, {2, 3}}},  // the question asked again not counted
  };
  for (size_t k = 0; k < 3; ++k) {
    const LearnerSummary& l = s.Learners[k];
    SCOPED_TRACE(learners[k].name);
    EXPECT_EQ(l.Learner, learners[k].name);
    EXPECT_EQ(l.All.Right, learners[k].right);
    EXPECT_EQ(l.All.Asked, learners[k].asked);
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_EQ(l.Kinds[kind].Right, learners[k].kinds[kind][0]);
      EXPECT_EQ(l.Kinds[kind].Asked, learners[k].kinds[kind][1]);
    }
  }
  // The blocks are expected in row order: 6, 7, 8.
  ASSERT_EQ(s.Blocks.size(), 3u);
  EXPECT_EQ(s.Blocks[0].Row, 6);
  EXPECT_EQ(s.Blocks[0].All.Right, 1);
  EXPECT_EQ(s.Blocks[0].All.Asked, 2);
  EXPECT_TRUE(s.Blocks[0].Mistakes.empty());
  EXPECT_EQ(s.Blocks[1].Block, "Присваивание: F := F*R");
  EXPECT_EQ(s.Blocks[1].All.Right, 2);
  EXPECT_EQ(s.Blocks[1].All.Asked, 6);
  // The mistakes are listed from the most frequent down.
  EXPECT_EQ(s.Blocks[1].Mistakes,
            (std::vector<std::pair<Mistake, int>>{
                {Mistake::PassEarlier, 2}, {Mistake::Before, 1}, {Mistake::SlashAsDiv, 1}}));
  // Share is the right answers over the answers given. The block at row 8 has 2 of 2 right, so its
  // share is 1.0.
  EXPECT_DOUBLE_EQ(s.Blocks[2].Share(), 1.0);
}

TEST(PredictionSummary, TheRunnerWritesTheTableTheCsvAndAnEscapedPage) {
  TempWorkDir dir;
  std::vector<std::string> args = {"--predictions"};
  for (const std::string& f : Fixture()) args.push_back(f);
  for (const char* a : {"--csv", "class.csv", "--html", "class.html"}) args.push_back(a);
  std::ostringstream out, err;
  // The run still succeeds although the sidorov log holds broken lines. Those lines only produce a
  // warning on err.
  ASSERT_EQ(RunSkhemy(args, out, err), 0) << err.str();
  EXPECT_NE(err.str().find("sidorov.predictions.jsonl: 5 line(s) that are no record skipped"),
            std::string::npos)
      << err.str();
  const std::string table = out.str();
  // The columns are padded by characters, not by bytes. "Ученик" is 6 characters plus 21 blanks,
  // "<script>alert(1)</script>" is 25 plus 2, and "Иванова Анна" is 12 plus 15, so every name
  // column is 27 characters wide.
  EXPECT_EQ(table.substr(0, table.find("\n\n")),
            "Ученик                     Верно       Переходы    Условия     Значения\n"
            "<script>alert(1)</script>  0 из 1      0 из 0      0 из 0      0 из 1\n"
            "petrov                     1 из 4      0 из 0      0 из 1      1 из 3\n"
            "Иванова Анна               4 из 5      1 из 1      1 из 1      2 из 3");
  EXPECT_NE(table.find("Иванова Анна               4 из 5      1 из 1      1 из 1      2 из 3\n"),
            std::string::npos)
      << table;
  // The block understood worst first, with its mistakes.
  EXPECT_NE(table.find("Блоки, от понятых хуже всего:\n33 %    2 из 6      Присваивание: F := F*R "
                       "(ряд 7, столбец 1): значение на проход раньше (2); значение до шага (1); "
                       "«/» принято за DIV (1)\n"),
            std::string::npos)
      << table;

  // The CSV starts with a UTF-8 byte order mark and ends its lines with CRLF. An empty line
  // separates the learners from the blocks. Blocks appear in row order here, not worst first, and
  // a block without mistakes ends in an empty field.
  EXPECT_EQ(ReadFileBytes("class.csv"),
            "\xEF\xBB\xBFУченик,Верно,Всего,Переходы верно,Переходы всего,Условия верно,"
            "Условия всего,Значения верно,Значения всего\r\n"
            "<script>alert(1)</script>,0,1,0,0,0,0,0,1\r\n"
            "petrov,1,4,0,0,0,1,1,3\r\n"
            "Иванова Анна,4,5,1,1,1,1,2,3\r\n"
            "\r\n"
            "Процедура,Ряд,Столбец,Блок,Верно,Всего,Ошибки\r\n"
            "0,6,1,Начало цикла: пока R <= N,1,2,\r\n"
            "0,7,1,Присваивание: F := F*R,2,6,значение на проход раньше (2); значение до шага (1); "
            "«/» принято за DIV (1)\r\n"
            "0,8,1,Присваивание: R := R + 1,2,2,\r\n");
  const std::string html = ReadFileBytes("class.html");
  // No raw "<script>" may appear anywhere, so the learner's text is escaped. The next check
  // confirms the escaped form sits in a table cell.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
  // Block texts are escaped too: the "<=" in the loop condition becomes "&lt;=".
  EXPECT_NE(html.find("R &lt;= N"), std::string::npos);
  // Each block's cell in the colour of its share: a third right is between red and yellow.
  EXPECT_NE(html.find("<td style=\"background:" + ShareColour(2.0 / 6) + "\">Присваивание: F := F*R"),
            std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos) << "no task, no picture";
}

// A share of 0 gives red, 0.5 gives yellow and 1 gives green. Shares outside 0 to 1 take the
// colour of the nearer end.
TEST(PredictionSummary, ShareColoursGoFromRedThroughYellowToGreen) {
  EXPECT_EQ(ShareColour(0), "#FF7878");
  EXPECT_EQ(ShareColour(0.5), "#FFFF78");
  EXPECT_EQ(ShareColour(1), "#78FF78");
  EXPECT_EQ(ShareColour(-3), ShareColour(0));
  EXPECT_EQ(ShareColour(7), ShareColour(1));
}

TEST(PredictionSummary, WhatCannotBeReadOrWrittenIsRefused) {
  TempWorkDir dir;
  // A directory stands for a path that exists but is not a regular file.
  mkdir("folder", 0700);
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--predictions"}, "needs at least one log"},
      {{"--predictions", "missing.jsonl"}, "missing.jsonl: no such file"},
      {{"--predictions", "folder"}, "folder: not a regular file"},
      {{"--predictions", Fixture()[0], "--csv", Fixture()[0]}, "ivanova.predictions.jsonl"},
      {{"--predictions", Fixture()[0], "--html"}, "--html needs a file"},
      {{"--predictions", Fixture()[0], "--sum"}, "unknown option --sum"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    // Each case must end with kRunBadInput and print its own message on err.
    EXPECT_EQ(RunSkhemy(c.args, out, err), kRunBadInput) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  // The first log still begins with its JSON "task" key after all the refused runs.
  EXPECT_EQ(ReadFileBytes(Fixture()[0]).substr(0, 9), "{\"task\":\"") << "the log is untouched";
}

#if defined(SKHEMY_RUN_PROGRAM) && defined(SKHEMY_RUN_DRAWS)
// This test runs the built program through the shell. It is only compiled when both the program
// path and drawing support are defined.
TEST(PredictionSummary, WithTheTaskThePageShowsTheSchemeColouredByTheShareRight) {
  TempWorkDir dir;
  std::string command = std::string(SKHEMY_RUN_PROGRAM) + " --predictions";
  for (const std::string& f : Fixture()) command += " '" + f + "'";
  command += " --task '" + std::string(SKHEMY_SOURCE_DIR) +
             "/tests/grade/data/factorial.skh' --html class.html >out.txt 2>err.txt";
  // std::system returns 0 only when the command's exit status is 0. err.txt is shown to explain a
  // failure.
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes("err.txt");
  const std::string html = ReadFileBytes("class.html");
  // The picture is embedded as a data URI. "iVBORw0KGgo" is the base64 form of the PNG signature,
  // so it shows that a real PNG image follows.
  const size_t img = html.find("<img alt=\"Схема: блоки окрашены по доле верных ответов\" "
                               "src=\"data:image/png;base64,iVBORw0KGgo");
  EXPECT_NE(img, std::string::npos) << ReadFileBytes("err.txt");
}
#endif

}  // namespace
