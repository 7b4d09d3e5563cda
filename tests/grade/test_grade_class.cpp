// skhemy-run --grade over the fixture class: the table, JSON Lines, the CSV file and the HTML
// page (from the program itself, pictures included when it draws), the faults that stop a
// grading, and the watch over the learners' processes.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "GradeFixture.h"
#include "core/Grade.h"
#include "core/GradeReport.h"
#include "demo/RunnerRun.h"
#include "support/TestSupport.h"

namespace {

using namespace grade_fixture;

// Each learner of the class with the verdict keys of its four tests; an unread file has one
// verdict for all.
const std::vector<std::pair<std::string, std::string>> kVerdicts = {
    {"class/ivanov.skh", "right right right right"},
    {"class/kozlov.txt", "unread"},
    {"class/kuznetsov.skh", "step_limit step_limit step_limit step_limit"},
    {"class/lebedev.txt", "unread"},
    {"class/morozov.skh", "error error error error"},
    {"class/novikov.skh", "not_output not_output not_output not_output"},
    {"class/petrov.skh", "wrong wrong right wrong"},
    {"class/popov.skh", "unread"},
    {"class/sidorov.skh", "wrong wrong wrong wrong"},
    {"class/smirnov.skh", "error error error error"},
    {"class/sokolov.skh", "not_output not_output not_output not_output"},
    {"class/vasiliev.skh", "error error error error"},
    {"class/volkov.txt", "right right right right"},
};

const char kTable[] =
    "Задача: factorial.skh «Факториал», 4 теста\n"
    "\n"
    "Файл                 Пройдено  Первый непройденный тест\n"
    "class/ivanov.skh     4 из 4    -\n"
    "class/kozlov.txt     0 из 4    файл не прочитан: строка 2: управляющий символ U+001A в "
    "тексте\n"
    "class/kuznetsov.skh  0 из 4    тест задачи (N = 5): схема не завершилась за 2000 шагов\n"
    "class/lebedev.txt    0 из 4    файл не прочитан: файл пуст\n"
    "class/morozov.skh    0 из 4    тест задачи (N = 5): ошибка: Ошибка в формуле ! Недопустимый "
    "аргумент или имя функции. F*T?[R]\n"
    "class/novikov.skh    0 из 4    тест задачи (N = 5): не выведено: F\n"
    "class/petrov.skh     1 из 4    тест задачи (N = 5): неверно; F: ожидалось 120, получено 24\n"
    "class/popov.skh      0 из 4    файл не прочитан: строка 9: рядов блоков в разделе — 10, а "
    "в строке «#LastBlRow = 11» указано 11\n"
    "class/sidorov.skh    0 из 4    тест задачи (N = 5): неверно; F: ожидалось 120, получено 0\n"
    "class/smirnov.skh    0 из 4    тест задачи (N = 5): ошибка: Ошибка в формуле ! Ошибка в "
    "записи арафметического выражения. F*K?\n"
    "class/sokolov.skh    0 из 4    тест задачи (N = 5): не выведено: F\n"
    "class/vasiliev.skh   0 из 4    тест задачи (N = 5): ошибка: Ошибка! Отсутствует процедура с "
    "именем Fact.\n"
    "class/volkov.txt     4 из 4    -\n"
    "\n"
    "Итого: 13 файлов, прошли все тесты: 2 схемы\n"
    "\n"
    // kuznetsov's run never reaches its output; volkov hands in ivanov's scheme as an example file.
    "Блоки, которые не выполнил ни один тест:\n"
    "  «F» — 1 ученик\n"
    "\n"
    "Одинаковые схемы (с точностью до имён и расположения блоков):\n"
    "  class/ivanov.skh, class/volkov.txt\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The fields of one CSV row (quoted fields with "" for a quote; no line break inside).
std::vector<std::string> CsvFields(const std::string& row) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

#ifdef SKHEMY_RUN_DRAWS
// The pictures of the page: PNG bytes in base 64.
std::string Base64Decoded(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t v = 0;
  int bits = 0;
  for (char c : text) {
    const size_t d = digits.find(c);
    if (d == std::string::npos) break;
    v = (v << 6) | static_cast<uint32_t>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  return out;
}

uint32_t BigEndian(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(s[at + k]);
  return v;
}
#endif

class GradeClass : public CoreTest {
protected:
  PrivateTmp tmp;
  InFolder here{kData};
};

// ---- the reports ---------------------------------------------------------------------------

TEST_F(GradeClass, TheTableJsonAndCsvOfTheClass) {
  const std::string csv = (fs::path(tmp.Path()).parent_path() /
                           ("grade-" + std::to_string(getpid()) + ".csv")).string();
  const RunResult table = RunIt({"--grade", "factorial.skh", "--max-steps", "2000", "--jobs", "3",
                                 "--csv", csv, "class"});
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.out, kTable);
  EXPECT_TRUE(tmp.Empty()) << "every learner's folder is removed";

  // CSV: a header, then a row per learner with its verdict texts.
  const std::string bytes = ReadFileBytes(csv);
  std::remove(csv.c_str());
  ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "a byte order mark for the spreadsheet";
  std::vector<std::string> rows;
  for (size_t p = 3, e; p < bytes.size(); p = e + 2) {
    e = bytes.find("\r\n", p);
    ASSERT_NE(e, std::string::npos) << "rows end in CR LF";
    rows.push_back(bytes.substr(p, e - p));
  }
  ASSERT_EQ(rows.size(), kVerdicts.size() + 1);
  EXPECT_EQ(rows[0], "Ученик,Оценка,Процент,Файл,Пройдено,Всего,тест задачи,контрольный тест 1,контрольный тест 2,"
                     "контрольный тест 3,Первый непройденный тест");
  EXPECT_EQ(rows[7], "petrov,25,25,class/petrov.skh,1,4,неверно,неверно,верно,неверно,"
                     "\"тест задачи (N = 5): неверно; F: ожидалось 120, получено 24\"");
  EXPECT_EQ(rows[2], "kozlov,0,0,class/kozlov.txt,0,4,файл не прочитан,файл не прочитан,файл не прочитан,"
                     "файл не прочитан,файл не прочитан: строка 2: управляющий символ U+001A в "
                     "тексте");
  EXPECT_EQ(rows[3], "kuznetsov,0,0,class/kuznetsov.skh,0,4,схема не завершилась,схема не завершилась,"
                     "схема не завершилась,схема не завершилась,тест задачи (N = 5): схема не "
                     "завершилась за 2000 шагов");
  for (size_t k = 0; k < kVerdicts.size(); ++k) {
    const std::vector<std::string> f = CsvFields(rows[k + 1]);
    ASSERT_EQ(f.size(), 11u) << rows[k + 1];
    EXPECT_EQ(f[3], kVerdicts[k].first);
    EXPECT_EQ(f[5], "4");
    const size_t right = std::count(f.begin() + 6, f.begin() + 10, "верно");
    EXPECT_EQ(f[4], std::to_string(right)) << rows[k + 1];
    // Without a scale the mark is the percent; the identity is the file's name alone.
    EXPECT_EQ(f[1], std::to_string(right * 25)) << rows[k + 1];
    EXPECT_EQ(f[2], f[1]);
    EXPECT_EQ("class/" + f[0] + f[3].substr(f[3].size() - 4), f[3]);
  }

  // JSON Lines: one object per learner and test, in order.
  const RunResult json = RunIt({"--grade=factorial.skh", "--json", "--max-steps=2000", "class"});
  EXPECT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> lines = Lines(json.out);
  ASSERT_EQ(lines.size(), 4 * kVerdicts.size());
  std::map<std::string, std::string> verdicts;
  for (size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json j = nlohmann::json::parse(lines[i]);
    const std::string learner = j.at("learner");
    EXPECT_EQ(learner, kVerdicts[i / 4].first);
    EXPECT_EQ(j.at("test"), static_cast<int>(i % 4));
    std::string& v = verdicts[learner];
    v += (v.empty() ? "" : " ") + j.at("verdict").get<std::string>();
  }
  for (const auto& [learner, v] : kVerdicts) {
    const std::string expected = v == "unread" ? "unread unread unread unread" : v;
    EXPECT_EQ(verdicts[learner], expected) << learner;
  }
  EXPECT_EQ(lines[25],  // petrov, control 1
            R"({"learner":"class/petrov.skh","test":1,"test_name":"контрольный тест 1",)"
            R"("spec":"N(цел) = 7; -> F(цел) = 5040;",)"
            R"("inputs":[{"name":"N","type":"цел","value":"7"}],)"
            R"("expected":[{"name":"F","type":"цел","value":"5040"}],)"
            R"("outputs":[{"name":"F","type":"цел","expected":"5040","obtained":"720",)"
            R"("match":false,"missing":false}],"verdict":"wrong","verdict_text":"неверно",)"
            R"("reason":"","steps":31,"max_steps":2000,"time_limit":10,"messages":[],)"
            R"("message_count":0,"identity":"petrov","mark":25,"percent":25})");
  EXPECT_TRUE(tmp.Empty());
}

// The page, made by the program itself: every learner in order with the verdict of each test,
// the first failing test, and the picture of the scheme as a PNG inside the page.
TEST_F(GradeClass, TheHtmlPage) {
  const std::string page = tmp.Path() + "/../grade-" + std::to_string(getpid()) + ".html";
  const std::string command = std::string("'") + SKHEMY_RUN_PROGRAM +
                              "' --grade factorial.skh --max-steps 2000 --html '" + page +
                              "' class > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string html = ReadFileBytes(page);
  std::remove(page.c_str());
  EXPECT_TRUE(tmp.Empty());
  ASSERT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(html.find("src=\"http"), std::string::npos) << "nothing from outside the page";

  const std::regex sectionStart("<section class=\"learner\" id=\"learner(\\d+)\" data-file=\"([^\"]*)\">");
  std::vector<std::pair<size_t, std::string>> sections;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), sectionStart);
       it != std::sregex_iterator(); ++it)
    sections.push_back({static_cast<size_t>(it->position()), (*it)[2]});
  ASSERT_EQ(sections.size(), kVerdicts.size());
  const std::regex verdict("data-verdict=\"([a-z_]+)\"");
  for (size_t k = 0; k < sections.size(); ++k) {
    SCOPED_TRACE(kVerdicts[k].first);
    const size_t end = k + 1 < sections.size() ? sections[k + 1].first : html.size();
    const std::string section = html.substr(sections[k].first, end - sections[k].first);
    EXPECT_EQ(sections[k].second, kVerdicts[k].first);
    std::string v;
    for (auto it = std::sregex_iterator(section.begin(), section.end(), verdict);
         it != std::sregex_iterator(); ++it)
      v += (v.empty() ? "" : " ") + (*it)[1].str();
    EXPECT_EQ(v, kVerdicts[k].second);
    const bool passed = kVerdicts[k].second.find_first_not_of("right ") == std::string::npos;
    EXPECT_EQ(section.find("Первый непройденный тест: ") != std::string::npos,
              !passed && kVerdicts[k].second != "unread");
    const std::string uri = "src=\"data:image/png;base64,";
    const size_t at = section.find(uri);
    const bool hasPicture = at != std::string::npos;
#ifdef SKHEMY_RUN_DRAWS
    ASSERT_EQ(hasPicture, kVerdicts[k].second != "unread");
    if (!hasPicture) continue;
    const size_t start = at + uri.size();
    const std::string bytes = Base64Decoded(section.substr(start, section.find('"', start) - start));
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // The columns of the scheme, the gap and the trace column, beside its rows: two columns
    // and eleven rows, or the begin and end blocks of the untouched exercise.
    const bool exercise = kVerdicts[k].first == "class/sokolov.skh";
    EXPECT_EQ(BigEndian(bytes, 16), (exercise ? 1u : 2u) * 180 + 2 + 3 + 141);
    EXPECT_EQ(BigEndian(bytes, 20), (exercise ? 2u : 11u) * 70 + 2);
    const std::string caption = passed ? "Схема и трассировка в конце теста задачи<"
                                       : " — первого непройденного</figcaption>";
    EXPECT_NE(section.find(caption), std::string::npos);
#else
    EXPECT_FALSE(hasPicture);
    EXPECT_EQ(section.find("Рисунка схемы нет: skhemy-run собран без рисунков.") != std::string::npos,
              kVerdicts[k].second != "unread");
#endif
  }
  EXPECT_NE(html.find("<p class=\"total\">Пройдено 1 из 4 тестов</p>"), std::string::npos);
}

// What a learner controls (a file name here) reaches the page escaped, every report with its
// control characters and the marks that turn text written out, and a spreadsheet as a text.
TEST_F(GradeClass, LearnersTextsAreEscaped) {
  ClassGrade g;
  g.TaskData.Title = U("Факториал");
  g.TaskShown = "task\x07.skh";
  LearnerGrade l;
  l.Shown = "<b>&\"x\x1b[31m\x07\xE2\x80\xAEtxt.exe";  // ESC, BEL, U+202E
  l.Results.push_back(UnrunTest(g.TaskData, 0, Verdict::Unread, U("файл пуст")));
  g.Learners.push_back(l);
  const std::string html = GradeHtml(g);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;x\\x1B[31m\\x07\\u202Etxt.exe"), std::string::npos);
  EXPECT_NE(html.find("task\\x07.skh"), std::string::npos);
  std::ostringstream table;
  WriteGradeTable(g, table);
  EXPECT_NE(table.str().find("<b>&\"x\\x1B[31m\\x07\\u202Etxt.exe"), std::string::npos);
  EXPECT_NE(table.str().find("Задача: task\\x07.skh"), std::string::npos);
  const std::string csv = GradeCsv(g);
  EXPECT_NE(csv.find("\\x1B[31m\\x07\\u202Etxt.exe"), std::string::npos) << csv;
  for (const std::string& report : {html, table.str(), csv}) {
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
    EXPECT_EQ(report.find('\x07'), std::string::npos);
    EXPECT_EQ(report.find("\xE2\x80\xAE"), std::string::npos);
  }
  // A spreadsheet takes no formula from a learner.
  l.Shown = "=HYPERLINK(\"x\")";
  g.Learners = {l};
  EXPECT_NE(GradeCsv(g).find("\r\n\"'=HYPERLINK(\"\"x\"\")\",0,0,\"'=HYPERLINK(\"\"x\"\")\",0,1,"),
            std::string::npos);
}

// ---- faults that stop the grading ----------------------------------------------------------

TEST_F(GradeClass, BadArgumentsAndTasksEndWithStatusTwo) {
  WriteFileBytes((fs::path(tmp.Path()) / "bad.skh").string(),
                 "[task]\ntopic = 3\ntest = $V(цел)[3] = V3.arr; -> s(цел) = 15;\n");
  const std::string bad = (fs::path(tmp.Path()) / "bad.skh").string();
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the first line
  } cases[] = {
      {{"--grade"}, "skhemy-run: option --grade needs a value"},
      {{"--grade", "factorial.skh"}, "skhemy-run: no learner's FILE or DIR given"},
      {{"--grade", "none.skh", "class"}, "skhemy-run: none.skh: no such file"},
      {{"--grade", "class/popov.skh", "class"},
       "skhemy-run: class/popov.skh: line 9: expected 11 row(s) of blocks, as \"#LastBlRow = "
       "11\" says, but the section has 10"},
      {{"--grade", bad, "class"}, "skhemy-run: " + bad + ": a test of the task cannot be read"},
      {{"--grade", "factorial.skh", "--jobs", "0", "class"},
       "skhemy-run: --jobs needs a whole number from 1 to 64, not \"0\""},
      {{"--grade", "factorial.skh", "--time-limit=x", "class"},
       "skhemy-run: --time-limit needs a whole number from 1 to 3600, not \"x\""},
      {{"--grade", "factorial.skh", "--test", "1", "class"},
       "skhemy-run: option --test does not go with --grade"},
      {{"--grade", "factorial.skh", "--json=yes", "class"},
       "skhemy-run: option --json takes no value"},
      {{"--grade", "factorial.skh", "--csv", "no/such/folder.csv", "class/ivanov.skh"},
       "skhemy-run: --csv: no/such/folder.csv: its folder does not exist"},
      {{"--grade", "factorial.skh", "--jobs", "1", "-2+3.skh"},
       "skhemy-run: option -2+3.skh does not go with --grade"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunIt(c.args);
    EXPECT_EQ(r.status, kRunBadInput) << c.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
  }
  std::remove(bad.c_str());
  EXPECT_TRUE(tmp.Empty());
}

// A file that cannot be read is graded so, and the rest of the class goes on; a file named
// twice is graded once; a folder hands in only its task and example files.
TEST_F(GradeClass, WhatIsGraded) {
  const RunResult r = RunIt({"--grade", "factorial.skh", "--json", "class/ivanov.skh", "missing.skh",
                             "class/../class/ivanov.skh", "class/petrov.skh"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> seen;
  for (const std::string& line : Lines(r.out)) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.at("test") == 0)
      seen.push_back(j.at("learner").get<std::string>() + " " + j.at("verdict_text").get<std::string>());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"class/ivanov.skh верно",
                                            "missing.skh файл не прочитан: файл не найден",
                                            "class/petrov.skh неверно"}));
  const RunResult table = RunIt({"--grade", "factorial.skh", "--max-steps", "10", "class"});
  EXPECT_EQ(table.out.find("notes.md"), std::string::npos);
  EXPECT_EQ(table.out.find("factorial.skh  "), std::string::npos) << "the task is not a learner";
}

// Whose task a learner's file is. A file of another task is named and not graded; a file whose
// tests were changed is graded on the teacher's tests and flagged; a copy that holds fewer
// control lines is no change. Identities decide where both files have one, the topic and the
// title where one of them was saved before identities.
TEST_F(GradeClass, AFileOfAnotherTaskOrWithChangedTestsIsSaidSo) {
  Task teacher, work;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile("factorial.skh", teacher, error));
  ASSERT_TRUE(ReadTaskFile("class/ivanov.skh", work, error));  // a right scheme
  ASSERT_TRUE(teacher.Identity.empty() && work.Identity.empty());
  const fs::path dir = fs::path(tmp.Path()) / "handed";
  fs::create_directories(dir / "class");
  const auto save = [&](const std::string& name, const Task& t) {
    TaskError e;
    ASSERT_TRUE(WriteTaskFile((dir / name).string(), t, e)) << TaskErrorText(e, TaskLang::English);
  };
  const std::string id = MakeTaskIdentity(teacher);
  Task other = work, edited = work, fewer = work, sameId = work, otherId = work;
  other.Title = U("Сумма цифр");
  edited.Test = U("N(цел) = 3; -> F(цел) = 6;");
  fewer.Controls = {teacher.Controls[1], U(" ") + teacher.Test};
  sameId.Identity = id;
  sameId.Title = U("Факториал (моё решение)");
  otherId.Identity = "0000000000000000";
  save("class/a-old.skh", work);
  save("class/b-other.skh", other);
  save("class/c-edited.skh", edited);
  save("class/d-fewer.skh", fewer);
  save("class/e-same-id.skh", sameId);
  save("class/f-other-id.skh", otherId);
  Task teacherWithId = teacher;
  teacherWithId.Identity = id;
  save("task-id.skh", teacherWithId);
  save("task.skh", teacher);
  // The tables the teacher's task names stay beside it.
  InFolder inDir(dir);

  // verdict of the first test, and the flag, per learner.
  const auto graded = [](const std::string& taskFile) {
    const RunResult r = RunIt({"--grade", taskFile, "--json", "class"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> seen;
    for (const std::string& line : Lines(r.out)) {
      const nlohmann::json j = nlohmann::json::parse(line);
      std::string& v = seen[j.at("learner").get<std::string>()];
      if (j.at("test") == 0) v = j.at("verdict_text").get<std::string>();
      if (j.value("tests_changed", false) && v.find(" +") == std::string::npos) v += " +changed";
    }
    return seen;
  };
  // The teacher's task has no identity: the topic and the title decide.
  EXPECT_EQ(graded("task.skh"),
            (std::map<std::string, std::string>{
                {"class/a-old.skh", "верно"},
                {"class/b-other.skh", "другая задача: «Сумма цифр»"},
                {"class/c-edited.skh", "верно +changed"},
                {"class/d-fewer.skh", "верно"},
                {"class/e-same-id.skh", "другая задача: «Факториал (моё решение)»"},
                {"class/f-other-id.skh", "верно"}}));
  // With an identity: the learners' identities decide where they have one.
  EXPECT_EQ(graded("task-id.skh"),
            (std::map<std::string, std::string>{
                {"class/a-old.skh", "верно"},
                {"class/b-other.skh", "другая задача: «Сумма цифр»"},
                {"class/c-edited.skh", "верно +changed"},
                {"class/d-fewer.skh", "верно"},
                {"class/e-same-id.skh", "верно"},
                {"class/f-other-id.skh", "другая задача: «Факториал»"}}));

  // The table and the CSV file say so where the first failing test stands.
  const std::string csv = (dir / "class.csv").string();
  const RunResult table = RunIt({"--grade", "task-id.skh", "--csv", csv, "class"});
  EXPECT_NE(table.out.find("class/b-other.skh     0 из 4    другая задача: «Сумма цифр»\n"),
            std::string::npos) << table.out;
  EXPECT_NE(table.out.find("class/c-edited.skh    4 из 4    тесты изменены\n"), std::string::npos)
      << table.out;
  const std::string bytes = ReadFileBytes(csv);
  EXPECT_NE(bytes.find("\r\nb-other,0,0,class/b-other.skh,0,4,другая задача,другая задача,другая задача,"
                       "другая задача,другая задача: «Сумма цифр»\r\n"),
            std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\nc-edited,100,100,class/c-edited.skh,4,4,верно,верно,верно,верно,тесты изменены\r\n"),
            std::string::npos) << bytes;
}

// A folder's links and a link named on the command line are reported, never followed; "--"
// ends the options, so that a file may begin with "-"; an example file in UTF-8 (an editor's
// default), with or without a byte order mark, is graded as skhemy-run runs it, and one whose
// encoding cannot be read is not read, for that reason.
TEST_F(GradeClass, LinksUtf8FilesAndNamesThatLookLikeOptions) {
  TempWorkDir dir;
  fs::create_directory("class");
  const std::string right = ReadFileBytes((kClass / "volkov.txt").string());
  const std::string utf8 = ToUtf8(right);
  ASSERT_NE(utf8, right) << "the file holds Russian letters";
  WriteFileBytes("class/utf8.txt", utf8);
  WriteFileBytes("class/bom.txt", "\xEF\xBB\xBF" + utf8);
  std::string snowman = utf8;
  snowman.replace(snowman.find("Вещ"), 0, "☃");
  WriteFileBytes("class/snowman.txt", snowman);
  WriteFileBytes("-2+3.skh", ReadFileBytes((kClass / "ivanov.skh").string()));
  // Outside the class: a right scheme that must not be graded through a link.
  WriteFileBytes("outside.txt", right);
  fs::create_symlink(fs::absolute("outside.txt"), "class/link.txt");
  fs::create_symlink(fs::absolute("outside.txt"), "named.txt");
  const RunResult r = RunIt({"--grade", kTeacher.string(), "--json", "class", "named.txt", "--",
                             "-2+3.skh"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> seen;
  for (const std::string& line : Lines(r.out)) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.at("test") == 0)
      seen.push_back(j.at("learner").get<std::string>() + " " + j.at("verdict_text").get<std::string>());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "class/bom.txt верно",
                      "class/link.txt файл не прочитан: ссылка, не проверяется",
                      "class/snowman.txt файл не прочитан: строка 4: символ «?» (U+2603) отсутствует "
                      "в кодировке Windows-1251",
                      "class/utf8.txt верно",
                      "named.txt файл не прочитан: ссылка, не проверяется",
                      "-2+3.skh верно",
                  }));
}

// ---- the reports' files --------------------------------------------------------------------

// The fixture class copied into a folder of the test's own, the current folder meanwhile.
class GradeCopy : public CoreTest {
protected:
  GradeCopy() {
    fs::copy(kTeacher, "factorial.skh");
    fs::copy(kClass, "class", fs::copy_options::recursive);
  }
  TempWorkDir dir;  // under the real $TMPDIR, so that tmp sees only what grading makes
  PrivateTmp tmp;
};

// A report never replaces what is graded or read, is never written through a link or into
// anything but a regular file, and two reports never share one; all of it is found before a
// single learner is graded.
TEST_F(GradeCopy, ReportsThatCannotBeWrittenAreRefusedBeforeGrading) {
  const std::string petrov = ReadFileBytes("class/petrov.skh");
  const std::string task = ReadFileBytes("factorial.skh");
  WriteFileBytes("elsewhere.html", "kept");
  fs::create_symlink(fs::absolute("elsewhere.html"), "link.html");
  ASSERT_EQ(mkfifo("pipe.html", 0600), 0);
  fs::create_directory("folder.csv");
  const std::string input = ": one of the files read; an output never replaces an input";
  struct Case {
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {{"--html", "class/petrov.skh"}, "skhemy-run: --html: class/petrov.skh" + input},
      {{"--csv", "factorial.skh"}, "skhemy-run: --csv: factorial.skh" + input},
      {{"--csv", "class/../factorial.skh"}, "skhemy-run: --csv: class/../factorial.skh" + input},
      {{"--html", "link.html"},
       "skhemy-run: --html: link.html: a symbolic link; nothing is written through a link"},
      {{"--html", "pipe.html"},
       "skhemy-run: --html: pipe.html: not a regular file (a folder, a pipe or a device)"},
      {{"--csv", "folder.csv"},
       "skhemy-run: --csv: folder.csv: not a regular file (a folder, a pipe or a device)"},
      {{"--html", "r.html", "--csv", "./r.html"},
       "skhemy-run: --csv and --html name the same file r.html"},
      {{"--html", ""}, "skhemy-run: --html: an empty file name"},
      {{"--csv=", "--json"}, "skhemy-run: --csv: an empty file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--grade", "factorial.skh"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("class");
    const RunResult r = RunIt(args);
    EXPECT_EQ(r.status, kRunBadInput) << c.err;
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(r.out, "") << "nobody was graded";
  }
  EXPECT_EQ(ReadFileBytes("class/petrov.skh"), petrov);
  EXPECT_EQ(ReadFileBytes("factorial.skh"), task);
  EXPECT_EQ(ReadFileBytes("elsewhere.html"), "kept");
  EXPECT_TRUE(fs::is_symlink("link.html"));
  EXPECT_FALSE(fs::exists("r.html"));
  EXPECT_TRUE(tmp.Empty()) << "no learner's folder was made";
}

// A temporary folder that cannot be made is named with the reason, before any test is read.
TEST_F(GradeCopy, ATemporaryFolderThatCannotBeMadeIsNamed) {
  const std::string missing = tmp.Path() + "/missing";
  setenv("TMPDIR", missing.c_str(), 1);
  const RunResult r = RunIt({"--grade", "factorial.skh", "class"});
  EXPECT_EQ(r.status, kRunBadInput);
  EXPECT_EQ(r.err, "skhemy-run: cannot make a temporary working folder in " + missing +
                       ": No such file or directory\n");
  EXPECT_EQ(r.out, "");
  // The control test names it too, in Russian.
  Task task;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile("factorial.skh", task, error));
  std::vector<std::string> faults;
  EXPECT_FALSE(TaskTestsRead(task, faults));
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(U8(faults[0]), "тест задачи: N(цел) = 5; -> F(цел) = 120; | не удалось создать "
                           "временную папку в " + missing + ": нет такого файла или папки");
  setenv("TMPDIR", tmp.Path().c_str(), 1);
}

// A report replaces its old file as a whole, with the old file's permissions, and leaves no
// file of its own beside it.
TEST_F(GradeCopy, AReportReplacesTheOldFileWhole) {
  WriteFileBytes("report.csv", "old");
  ASSERT_EQ(chmod("report.csv", 0640), 0);
  const RunResult r = RunIt({"--grade", "factorial.skh", "--csv", "report.csv",
                             "class/ivanov.skh"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string csv = ReadFileBytes("report.csv");
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFУченик,Оценка,Процент,Файл,Пройдено,Всего,", 0), 0u) << csv;
  EXPECT_NE(csv.find("ivanov,100,100,class/ivanov.skh,4,4,"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat("report.csv", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"class", "factorial.skh", "report.csv"}));
}

// A table or JSON lines that do not reach their reader (a full disk, a closed output) end the
// grading with status 2, as a transcript does; so do the usage and the version.
TEST_F(GradeCopy, OutputThatCannotBeWrittenIsNoSuccess) {
  class FullDisk : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  } full;
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--grade", "factorial.skh", "class/ivanov.skh"}, "skhemy-run: cannot write the table\n"},
      {{"--grade", "factorial.skh", "--json", "class/ivanov.skh"},
       "skhemy-run: cannot write the JSON lines\n"},
      {{"--grade", "factorial.skh", "--help"}, "skhemy-run: cannot write the usage\n"},
      {{"--help"}, "skhemy-run: cannot write the usage\n"},
      {{"--version"}, "skhemy-run: cannot write the version\n"},
  };
  for (const auto& c : cases) {
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunSkhemy(c.args, out, err), kRunBadInput) << c.err;
    EXPECT_EQ(err.str(), c.err);
  }
  EXPECT_TRUE(tmp.Empty());
}

// ---- the watch over the learners' processes ------------------------------------------------

// Each learner's process here plays a part: it answers, dies, hangs, talks nonsense or stops
// half-way. Every other learner is graded all the same.
TEST_F(GradeClass, ACrashOrAHangOfOneLearnerTakesNothingDown) {
  Task task;
  TaskError error;
  ASSERT_TRUE(ReadTaskFile("factorial.skh", task, error));
  auto answer = [&task](int fd, int test) {
    TestResult r = UnrunTest(task, test, Verdict::Right, "");
    const std::string line = ResultJson(r).dump() + "\n";
    return write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  };
  auto say = [](int fd, const std::string& text) {
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  };
  const LearnerBody body = [&](size_t k, int fd, const std::string& folder) {
    if (k == 3) return say(fd, "nonsense\n") ? 0 : 1;
    if (k == 5) {
      answer(fd, 2);  // out of order
      return 0;
    }
    answer(fd, 0);
    WriteFileBytes(folder + "/left.txt", "a file left in its folder");
    if (k == 1) raise(SIGKILL);
    if (k == 2) pause();
    if (k == 4) return 3;
    for (int n = 1; n < 4; ++n) answer(fd, n);
    return say(fd, "{\"done\":true}\n") ? 0 : 1;
  };
  LearnerProcesses how;
  how.Jobs = 3;
  how.AnswerTime = std::chrono::milliseconds(500);
  how.MaxSteps = 100;
  how.Seconds = 1;
  std::vector<LearnerGrade> grades(7);
  GradeInProcesses(task, how, tmp.Path(), body, grades);
  const char* expected[] = {
      "верно | верно | верно | верно",
      "верно | схема не проверена: проверка оборвалась: сигнал 9 | схема не проверена: "
      "проверка оборвалась: сигнал 9 | схема не проверена: проверка оборвалась: сигнал 9",
      "верно | схема не завершилась за 1 секунду | схема не проверена: предыдущий тест не "
      "завершился | схема не проверена: предыдущий тест не завершился",
      "схема не проверена: проверка дала ответ, который не удаётся прочитать | схема не "
      "проверена: проверка дала ответ, который не удаётся прочитать | схема не проверена: "
      "проверка дала ответ, который не удаётся прочитать | схема не проверена: проверка дала "
      "ответ, который не удаётся прочитать",
      "верно | схема не проверена: проверка оборвалась: код выхода 3 | схема не проверена: "
      "проверка оборвалась: код выхода 3 | схема не проверена: проверка оборвалась: код выхода 3",
      "схема не проверена: проверка дала ответ, который не удаётся прочитать | схема не "
      "проверена: проверка дала ответ, который не удаётся прочитать | схема не проверена: "
      "проверка дала ответ, который не удаётся прочитать | схема не проверена: проверка дала "
      "ответ, который не удаётся прочитать",
      "верно | верно | верно | верно",
  };
  for (size_t k = 0; k < grades.size(); ++k) {
    std::string v;
    for (const TestResult& r : grades[k].Results) v += (v.empty() ? "" : " | ") + U8(VerdictText(r));
    EXPECT_EQ(v, expected[k]) << "learner " << k;
  }
  EXPECT_TRUE(tmp.Empty()) << "every learner's folder is removed, whatever became of it";
}

}  // namespace
