/*
 * Renders a graded class as a terminal table, JSON lines, a CSV sheet and an HTML page, and reads
 * test results, coverage and scheme snapshots back from JSON. Stored texts pass through U8 into
 * UTF-8 when written. File names go through NameText, so that hidden or direction-turning
 * characters show as escapes. The readers bound what they take (message count and length, obtained
 * values, blocks, grid size), so a stored result holds no more than a run itself would. The
 * writers share the helpers for answer groups, unreached blocks, copy groups and marks, so the
 * terminal, CSV and HTML agree on counts and marks.
 */
#include "core/GradeReport.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "core/GradeCharts.h"
#include "core/GradeGroups.h"
#include "grade/Russian.h"
#include "platform/Platform.h"

using json = nlohmann::ordered_json;

namespace {

std::string U8(const std::string& cp1251) { return ToUtf8(cp1251); }

// The length of the UTF-8 sequence that starts at s[i]; 0 when none starts there.
size_t SequenceLength(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: below 0x80 means one byte, 110xxxxx two, 1110xxxx
  // three and 11110xxx four. A lead of 0xC0 or 0xC1 is refused, and so is a sequence cut off by
  // the string's end or one whose later bytes are not 10xxxxxx.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Valid UTF-8: a broken sequence becomes U+FFFD; with `controls` a control character too.
std::string CleanUtf8(const std::string& s, const char* controls) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceLength(s, i);
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A two-byte form that starts with 0xC2 and has a second byte from 0x80 to 0x9F is one of
    // U+0080 to U+009F. These and the one-byte controls are replaced only when controls is given.
    const bool control =
        (n == 1 && (c < 0x20 || c == 0x7F)) || (n == 2 && c == 0xC2 && (s[i + 1] & 0xE0) == 0x80);
    if (n == 0)
      out += controls ? controls : "\xEF\xBF\xBD";
    else if (control && controls)
      out += controls;
    else
      out.append(s, i, n);
    // A broken byte is replaced on its own and the next byte is tried as a new start, so one bad
    // byte costs exactly one replacement.
    i += n == 0 ? 1 : n;
  }
  return out;
}

// Whether a character changes how the text around it is shown rather than showing itself:
// the control characters, and the marks that turn the direction of the text or hide in it.
bool IsHiddenControl(char32_t u) {
  return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0x061C ||
         (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) ||
         (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF;
}

// Columns a UTF-8 text takes on a terminal: one per character.
size_t Width(const std::string& utf8) {
  size_t w = 0;
  // Counts the bytes that are not 10xxxxxx continuations: "Файл" takes 8 bytes but 4 columns.
  for (unsigned char c : utf8) w += (c & 0xC0) != 0x80 ? 1 : 0;
  return w;
}

std::string Pad(const std::string& utf8, size_t width) {
  const size_t w = Width(utf8);
  // Never truncates. A text wider than width comes back unchanged and pushes the later columns to
  // the right.
  return w >= width ? utf8 : utf8 + std::string(width - w, ' ');
}

std::string Joined(const std::vector<TestItem>& items) {
  std::string s;
  for (const TestItem& item : items) s += (s.empty() ? "" : ", ") + U8(item.Text());
  return s;
}

std::string ObtainedText(const TestResult& r) {
  std::string s;
  for (const OutputCheck& c : r.Outputs) s += (s.empty() ? "" : ", ") + U8(c.Name + " = " + c.Actual);
  return s;
}

json ItemsJson(const std::vector<TestItem>& items) {
  json a = json::array();
  for (const TestItem& item : items) {
    json j = {{"name", U8(item.Name)}, {"type", U8(item.Type)}};
    // size is written only for tables, which is why ItemsFromJson reads it with a default of
    // empty.
    if (item.IsTable()) j["size"] = U8(item.Size);
    j["value"] = U8(item.Value);
    a.push_back(j);
  }
  return a;
}

std::vector<TestItem> ItemsFromJson(const nlohmann::json& a) {
  std::vector<TestItem> items;
  for (const auto& j : a)
    items.push_back({W(j.at("name").get<std::string>()), W(j.at("type").get<std::string>()),
                     W(j.value("size", std::string())), W(j.at("value").get<std::string>())});
  return items;
}

Verdict VerdictOfKey(const std::string& key) {
  // Tries every verdict numbered from 0 through NotOutput. A key matching none of them throws,
  // which ends the reading of that result.
  for (int k = 0; k <= static_cast<int>(Verdict::NotOutput); ++k)
    if (key == VerdictKey(static_cast<Verdict>(k))) return static_cast<Verdict>(k);
  throw std::runtime_error("unknown verdict " + key);
}

// ---- HTML ----------------------------------------------------------------------------------

std::string Html(const std::string& utf8) {
  std::string out;
  // Cleaning with no control replacement turns only broken sequences into U+FFFD. The five escapes
  // then let the text stand both in element content and in attribute values quoted with either
  // mark.
  for (char c : CleanUtf8(utf8, nullptr)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// A message with its line breaks ("\r") as <br>.
std::string HtmlLines(const std::string& cp1251) {
  std::string out = Html(U8(cp1251));
  // Runs after escaping, so the inserted "<br>" is not escaped itself. Searching again from p
  // works because "<br>" holds no \r.
  for (size_t p = out.find('\r'); p != std::string::npos; p = out.find('\r', p)) out.replace(p, 1, "<br>");
  return out;
}

std::string Base64(const std::string& bytes) {
  static const char* const digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each started group of three bytes yields four digits.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k)
      out += k <= n ? digits[(v >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

const char kStyle[] =
    "body{font-family:'Liberation Sans',Arial,sans-serif;margin:24px;color:#222}"
    "h1{font-size:22px}h2{font-size:18px;margin-top:32px;border-top:1px solid #bbb;"
    "padding-top:12px}table{border-collapse:collapse;margin:8px 0}"
    "th,td{border:1px solid #bbb;padding:4px 8px;text-align:left;vertical-align:top}"
    "th{background:#eee}.right{background:#dff0d8}.fail{background:#f8d7da}"
    ".first td{font-weight:bold}.messages{color:#800;font-size:90%}"
    "figure{margin:12px 0}img{border:1px solid #888;max-width:100%}"
    "figcaption{font-size:90%;color:#555}.grid th{cursor:pointer}"
    ".charts svg{margin:8px 24px 8px 0;vertical-align:top}";

void HtmlLearner(const LearnerGrade& l, size_t index, std::string& h) {
  const TestResult* first = l.FirstFailing();
  const std::string shown = Html(NameText(l.Shown));
  // The id learnerN uses index + 1 and is the target of the summary links and copy-group links in
  // GradeHtml. Both sides must count learners from the same list in the same order.
  h += "<section class=\"learner\" id=\"learner" + std::to_string(index + 1) + "\" data-file=\"" +
       shown + "\">\n<h2>" + shown + "</h2>\n<p class=\"total\">" +
       Html(U8(PassedText(l.Passed(), static_cast<int>(l.Results.size())))) + "</p>\n";
  if (l.TestsChanged)
    h += "<p class=\"fail\" data-note=\"tests_changed\">" + Html(U8(TestsChangedNote())) +
         ": проверено на тестах задачи</p>\n";
  // For these two verdicts only the verdict line is shown, in place of the tests table.
  if (first && (first->Kind == Verdict::Unread || first->Kind == Verdict::OtherTask)) {
    h += std::string("<p class=\"fail\" data-verdict=\"") + VerdictKey(first->Kind) + "\">" +
         Html(U8(VerdictText(*first))) + "</p>\n";
  } else {
    h += "<table class=\"tests\">\n<tr><th>Тест</th><th>Входные данные</th><th>Ожидается</th>"
         "<th>Получено</th><th>Итог</th></tr>\n";
    for (const TestResult& r : l.Results) {
      // Compares addresses, so the bold row is exactly the result that FirstFailing returned.
      const bool isFirst = &r == first;
      h += std::string("<tr") + (isFirst ? " class=\"first\"" : "") + "><td>" +
           Html(U8(TestName(r.Test))) + "</td><td>" + Html(Joined(r.Inputs)) + "</td><td>" +
           Html(Joined(r.Expected)) + "</td><td>" + Html(ObtainedText(r)) + "</td><td class=\"" +
           (r.Passed() ? "right" : "fail") + "\" data-verdict=\"" + VerdictKey(r.Kind) + "\">" +
           HtmlLines(VerdictText(r, "\r")) + "</td></tr>\n";
      if (r.MessageCount > 0) {
        h += "<tr><td></td><td colspan=\"4\" class=\"messages\">Сообщения (" +
             std::to_string(r.MessageCount) + "):";
        for (const std::string& m : RunMessageLines(r)) h += "<br>\n" + HtmlLines(m);
        h += "</td></tr>\n";
      }
    }
    h += "</table>\n";
    if (first)
      h += "<p>Первый непройденный тест: " + Html(FirstFailingText(l)) + "</p>\n";
  }
  const std::vector<SchemeCoverage::Block> unreached = UnreachedBlocks(l);
  if (!unreached.empty()) {
    h += "<p class=\"unreached\">Не выполнил ни один тест: ";
    for (size_t k = 0; k < unreached.size(); ++k)
      h += (k ? ", " : "") + std::string("«") + Html(U8(unreached[k].Text)) + "» (ряд " +
           std::to_string(unreached[k].Row) + ", столбец " + std::to_string(unreached[k].Col) + ")";
    h += "</p>\n";
  }
  if (!l.Png.empty()) {
    // The test named as the caption's sentence needs it: "в конце контрольного теста 2".
    std::string when = l.PictureTest == 0 ? std::string("теста задачи")
                                          : "контрольного теста " + std::to_string(l.PictureTest);
    if (first && first->Test == l.PictureTest) when += " — первого непройденного";
    h += "<figure><img alt=\"Схема " + shown + "\" src=\"data:image/png;base64," +
         Base64(l.Png) + "\"><figcaption>Схема и трассировка в конце " + when +
         "</figcaption></figure>\n";
  } else if (!l.PictureNote.empty()) {
    h += "<p class=\"nopicture\">" + Html(l.PictureNote) + "</p>\n";
  }
  h += "</section>\n";
}

// ---- CSV -----------------------------------------------------------------------------------

// A field of RFC 4180, quoted when it must be. A text that a spreadsheet would take for a
// formula (it begins with "=", "+", "-", "@" or a tab) is kept a text by a leading "'".
std::string Csv(const std::string& utf8) {
  std::string s = CleanUtf8(utf8, nullptr);
  // A leading formula character gets a "'" in front: "=A1" is written as "'=A1". With no comma,
  // quote or line break it stays unquoted.
  if (!s.empty() && std::string("=+-@\t\r").find(s[0]) != std::string::npos) s = "'" + s;
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  // Inner quotes are doubled, so a"b is written as "a""b".
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// What a learner's process answers is kept bounded, however it came to be: the texts its run
// can make long are cut as the run cuts them, and no more messages are kept than it keeps. The
// values obtained are at most a 10 x 10 table's; the bound only guards against nonsense.
constexpr size_t kMaxObtainedChars = 8192;

// substr on a shorter text returns all of it, so only texts over kMaxObtainedChars are cut.
std::string BoundedObtained(const std::string& text) { return text.substr(0, kMaxObtainedChars); }

}  // namespace

// ---- results -------------------------------------------------------------------------------

const TestResult* LearnerGrade::FirstFailing() const {
  // Returns the first result in stored order that did not pass, or null when all passed or there
  // are none.
  for (const TestResult& r : Results)
    if (!r.Passed()) return &r;
  return nullptr;
}

json ResultJson(const TestResult& r) {
  json outputs = json::array();
  for (const OutputCheck& c : r.Outputs)
    outputs.push_back({{"name", U8(c.Name)},
                       {"type", U8(c.Type)},
                       {"expected", U8(c.Expected)},
                       {"obtained", U8(c.Actual)},
                       {"match", c.Match},
                       {"missing", c.Missing}});
  json messages = json::array();
  for (const RunMessage& m : r.Messages)
    messages.push_back({{"text", U8(m.Text)}, {"length", m.Length}, {"count", m.Count}});
  // These keys are the ones ResultFromJson reads with at(), so a renamed key must change in both,
  // or reading throws.
  return {{"test", r.Test},
          {"test_name", U8(TestName(r.Test))},
          {"spec", U8(r.Spec)},
          {"inputs", ItemsJson(r.Inputs)},
          {"expected", ItemsJson(r.Expected)},
          {"outputs", outputs},
          {"verdict", VerdictKey(r.Kind)},
          {"verdict_text", U8(VerdictText(r))},
          {"reason", U8(r.Reason)},
          {"steps", r.Steps},
          {"max_steps", r.MaxSteps},
          {"time_limit", r.TimeLimitSeconds},
          {"messages", messages},
          {"message_count", r.MessageCount}};
}

TestResult ResultFromJson(const nlohmann::json& j) {
  TestResult r;
  r.Test = j.at("test").get<int>();
  r.Spec = W(j.at("spec").get<std::string>());
  r.Inputs = ItemsFromJson(j.at("inputs"));
  r.Expected = ItemsFromJson(j.at("expected"));
  for (const auto& o : j.at("outputs"))
    r.Outputs.push_back({W(o.at("name").get<std::string>()), W(o.at("type").get<std::string>()),
                         W(o.at("expected").get<std::string>()),
                         BoundedObtained(W(o.at("obtained").get<std::string>())), o.at("match").get<bool>(),
                         o.at("missing").get<bool>()});
  r.Kind = VerdictOfKey(j.at("verdict").get<std::string>());
  // The reason is cut the way a run cuts message texts.
  r.Reason = CutMessageText(W(j.at("reason").get<std::string>()));
  r.Steps = j.at("steps").get<long long>();
  r.MaxSteps = j.at("max_steps").get<long long>();
  r.TimeLimitSeconds = j.at("time_limit").get<long long>();
  long long kept = 0;
  for (const auto& m : j.at("messages")) {
    // Keeps at most kMaxKeptMessages entries, however many the JSON holds.
    if (r.Messages.size() >= static_cast<size_t>(kMaxKeptMessages)) break;
    RunMessage one;
    const std::string text = W(m.at("text").get<std::string>());
    one.Text = text.substr(0, kMaxMessageChars);
    // length keeps the full text's length, so it is never below the size read, even after the text
    // is cut to kMaxMessageChars.
    one.Length = std::max<long long>(m.at("length").get<long long>(),
                                     static_cast<long long>(text.size()));
    // A count below 1 becomes 1, so each kept message counts at least once.
    one.Count = std::max<long long>(1, m.at("count").get<long long>());
    kept += one.Count;
    r.Messages.push_back(std::move(one));
  }
  // The total is at least the sum of the kept counts: counts 3 and 2 with a stored message_count
  // of 4 give 5.
  r.MessageCount = std::max(kept, j.at("message_count").get<long long>());
  return r;
}

json CoverageJson(const SchemeCoverage& c) {
  json a = json::array();
  // Each block is a five-element array of row, col, kind, text and reached, in the order
  // CoverageFromJson reads by index.
  for (const SchemeCoverage::Block& b : c.Blocks) a.push_back({b.Row, b.Col, b.Kind, U8(b.Text), b.Reached});
  return a;
}

std::vector<SchemeCoverage::Block> CoverageFromJson(const nlohmann::json& j) {
  std::vector<SchemeCoverage::Block> blocks;
  for (const auto& b : j) {
    // Keeps no more blocks than a full grid of MaxBlRows by MaxBlCols holds.
    if (blocks.size() >= static_cast<size_t>(MaxBlRows * MaxBlCols)) break;
    blocks.push_back({b.at(0).get<int>(), b.at(1).get<int>(), b.at(2).get<int>(),
                      CutMessageText(W(b.at(3).get<std::string>())), b.at(4).get<int>()});
  }
  return blocks;
}

json SnapshotJson(const SchemeSnapshot& s) {
  json cells = json::array(), trace = json::array();
  for (const BlockElem& b : s.Cells) cells.push_back({b.BlKind, U8(b.BlText), b.BlArrow, b.BlLevel});
  for (const TraceLine& l : s.Trace) trace.push_back({l.Row, l.Y, l.Colour, l.Underline, U8(l.Text)});
  return {{"rows", s.LastBlRow}, {"cols", s.LastBlCol}, {"cur_row", s.CurRow},
          {"cur_col", s.CurCol},  {"back", s.BackColor}, {"cells", cells},
          {"trace", trace}};
}

SchemeSnapshot SnapshotFromJson(const nlohmann::json& j) {
  SchemeSnapshot s;
  s.LastBlRow = j.at("rows").get<int>();
  s.LastBlCol = j.at("cols").get<int>();
  s.CurRow = j.at("cur_row").get<int>();
  s.CurCol = j.at("cur_col").get<int>();
  s.BackColor = j.at("back").get<uint32_t>();
  const auto& cells = j.at("cells");
  // Each side must lie within the grid maximum, and the cells must fill rows*cols exactly, or
  // reading throws. For example, rows 3, cols 4 needs 12 cells.
  if (s.LastBlRow < 0 || s.LastBlRow > MaxBlRows || s.LastBlCol < 0 || s.LastBlCol > MaxBlCols ||
      cells.size() != static_cast<size_t>(s.LastBlRow * s.LastBlCol))
    throw std::runtime_error("a grid of another size");
  for (const auto& c : cells)
    s.Cells.push_back({static_cast<BlockKind>(c.at(0).get<uint8_t>()),
                       W(c.at(1).get<std::string>()),
                       static_cast<ArrowCode>(c.at(2).get<uint8_t>()), c.at(3).get<uint8_t>()});
  for (const auto& l : j.at("trace"))
    s.Trace.push_back({l.at(0).get<int>(), l.at(1).get<int>(), l.at(2).get<uint32_t>(),
                       l.at(3).get<bool>(), W(l.at(4).get<std::string>())});
  return s;
}

std::string FirstFailingText(const LearnerGrade& l) {
  const TestResult* f = l.FirstFailing();
  if (!f) return "-";
  const std::string verdict = U8(VerdictText(*f));
  // These verdicts concern the whole file, so no test name or inputs are added.
  if (f->Kind == Verdict::Unread || f->Kind == Verdict::OtherTask) return verdict;
  std::string s = U8(TestName(f->Test));
  if (!f->Inputs.empty()) s += " (" + Joined(f->Inputs) + ")";
  s += ": " + verdict;
  // Only these verdicts compare values, so only here are the outputs that did not match listed
  // with their expected and obtained values.
  if (f->Kind == Verdict::Wrong || f->Kind == Verdict::NoValue)
    for (const OutputCheck& c : f->Outputs)
      if (!c.Match)
        s += "; " + U8(c.Name) + ": ожидалось " + U8(c.Expected) + ", получено " + U8(c.Actual);
  return s;
}

// For the terminal, broken sequences and control characters, both the one-byte ones and those from
// U+0080 to U+009F, each become "?".
std::string TerminalText(const std::string& text) { return CleanUtf8(text, "?"); }

std::string NameText(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = SequenceLength(utf8, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Rebuilds the code point. The lead byte keeps its low bits (0x7F >> n) and each continuation
    // byte adds 6 bits, so E2 80 AE gives U+202E.
    char32_t u = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) u = (u << 6) | (utf8[i + k] & 0x3F);
    if (IsHiddenControl(u)) {
      char code[16];
      snprintf(code, sizeof code, u < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(u));
      out += code;
    } else {
      out.append(utf8, i, n);
    }
    i += n;
  }
  return out;
}

// ---- marks ---------------------------------------------------------------------------------

std::string RandomTestsNote(const ClassGrade& g) {
  if (g.RandomCount <= 0) return "";
  const std::string seed = std::to_string(g.Seed);
  // With RandomFrom 5, RandomCount 20 and Seed 123, the note names control tests 5–24 and --seed
  // 123.
  return "Случайные тесты — контрольные " + std::to_string(g.RandomFrom) + "–" +
         std::to_string(g.RandomFrom + g.RandomCount - 1) + ", зерно " + seed + ": --seed " +
         seed + " повторит их";
}

std::string LearnerIdentity(const LearnerGrade& l) {
  if (!l.Name.empty()) return l.Name;
  // Without a stored name, takes the part after the last "/" (the whole text when there is none,
  // since npos + 1 is 0) and drops its last extension. "a/b.c.alg" gives "b.c", while ".alg" keeps
  // its dot because dot is 0.
  std::string name = l.Shown.substr(l.Shown.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int LearnerPercent(const LearnerGrade& l) {
  return PercentPassed(l.Passed(), static_cast<int>(l.Results.size()));
}

int LearnerMark(const ClassGrade& g, const LearnerGrade& l) {
  return MarkOf(g.Marks, l.Passed(), static_cast<int>(l.Results.size()));
}

// ---- reports -------------------------------------------------------------------------------

namespace {

// The first failing test (`none` when every test passed), after "тесты изменены" for a file
// whose tests were changed.
std::string NotedFailingText(const LearnerGrade& l, const std::string& none) {
  const std::string failing = l.FirstFailing() ? FirstFailingText(l) : none;
  if (!l.TestsChanged) return failing;
  // With changed tests the note comes first, and the failing test follows only when one fails;
  // none is then not used.
  return U8(TestsChangedNote()) + (l.FirstFailing() ? "; " + failing : "");
}

}  // namespace

namespace {

// The terminal shows at most this many answer groups and unreached blocks. The HTML page lists
// every answer group and up to 20 blocks.
constexpr size_t kMostGroupsShown = 10;

// The common wrong answers, the blocks most often never reached and the schemes that look
// copied, each under its heading when there is any.
void WriteClassFindings(const ClassGrade& g, std::ostream& out) {
  const std::vector<AnswerGroup> answers = CommonWrongAnswers(g, g.Reference);
  if (!answers.empty()) out << "\nЧастые неверные ответы:\n";
  for (size_t k = 0; k < answers.size() && k < kMostGroupsShown; ++k)
    out << "  " << TerminalText(AnswerGroupText(g, answers[k])) << "\n";
  const auto unreached = ClassUnreached(g, kMostGroupsShown);
  if (!unreached.empty()) out << "\nБлоки, которые не выполнил ни один тест:\n";
  for (const auto& [text, learners] : unreached)
    out << "  «" << TerminalText(text) << "» — "
        << U8(Counted(learners, "ученик", "ученика", "учеников")) << "\n";
  const auto copies = CopyGroups(g);
  if (!copies.empty()) out << "\nОдинаковые схемы (с точностью до имён и расположения блоков):\n";
  for (const auto& group : copies) {
    std::string names;
    for (size_t k : group) names += (names.empty() ? "" : ", ") + NameText(g.Learners[k].Shown);
    out << "  " << TerminalText(names) << "\n";
  }
}

}  // namespace

void WriteGradeTable(const ClassGrade& g, std::ostream& out) {
  // The task's own test plus each control line.
  const int total = static_cast<int>(g.TaskData.Controls.size()) + 1;
  out << "Задача: " << NameText(g.TaskShown);
  if (!g.TaskData.Title.empty()) out << " «" << TerminalText(U8(g.TaskData.Title)) << "»";
  out << ", " << U8(Counted(total, "тест", "теста", "тестов")) << "\n";
  if (g.RandomCount > 0) out << RandomTestsNote(g) << "\n";
  out << "\n";
  const std::string file = "Файл", passed = "Пройдено", first = "Первый непройденный тест";
  // With a scale of marks each count is followed by its mark ("3 из 4    4"); the percent the
  // count already says.
  const std::string markHead = g.Marks.Given() ? "Оценка  " : "";
  // Each column is as wide as its widest cell or heading, measured in characters rather than
  // bytes.
  size_t fileWidth = Width(file), passedWidth = Width(passed);
  std::vector<std::string> names, counts;
  for (const LearnerGrade& l : g.Learners) {
    names.push_back(NameText(l.Shown));
    counts.push_back(std::to_string(l.Passed()) + " из " + std::to_string(l.Results.size()));
    fileWidth = std::max(fileWidth, Width(names.back()));
    passedWidth = std::max(passedWidth, Width(counts.back()));
  }
  out << Pad(file, fileWidth) << "  " << Pad(passed, passedWidth) << "  " << markHead << first
      << "\n";
  int all = 0;
  for (size_t k = 0; k < g.Learners.size(); ++k) {
    const LearnerGrade& l = g.Learners[k];
    // Counts the learners with no failing test.
    all += l.FirstFailing() ? 0 : 1;
    out << Pad(names[k], fileWidth) << "  " << Pad(counts[k], passedWidth) << "  "
        << (markHead.empty() ? "" : Pad(std::to_string(LearnerMark(g, l)), Width(markHead)))
        << TerminalText(NotedFailingText(l, "-")) << "\n";
  }
  out << "\nИтого: " << U8(Counted(static_cast<long long>(g.Learners.size()), "файл", "файла", "файлов"))
      << ", прошли все тесты: " << U8(Counted(all, "схема", "схемы", "схем")) << "\n";
  WriteClassFindings(g, out);
}

void WriteGradeJson(const ClassGrade& g, std::ostream& out) {
  for (const LearnerGrade& l : g.Learners)
    for (const TestResult& r : l.Results) {
      // One JSON object per line for each result of each learner. learner comes first, and the
      // result's fields are added after it by update.
      json j = {{"learner", l.Shown}};
      j.update(ResultJson(r));
      if (l.TestsChanged) j["tests_changed"] = true;
      j["identity"] = LearnerIdentity(l);
      j["mark"] = LearnerMark(g, l);
      j["percent"] = LearnerPercent(l);
      // Test 0 is the task's own test and is never marked hidden.
      if (r.Test > 0 && g.TaskData.IsHidden(r.Test)) j["hidden"] = true;
      if (g.RandomCount > 0) j["seed"] = g.Seed;
      if (g.IsRandom(r.Test)) j["random"] = true;
      json unreached = json::array();
      for (const SchemeCoverage::Block& b : UnreachedBlocks(l)) unreached.push_back(U8(b.Text));
      if (!unreached.empty()) j["unreached"] = unreached;
      // replace turns any invalid UTF-8 left in a string into U+FFFD instead of throwing.
      out << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    }
}

std::string GradeCsv(const ClassGrade& g) {
  const int total = static_cast<int>(g.TaskData.Controls.size()) + 1;
  std::string csv = "\xEF\xBB\xBF";  // a spreadsheet then reads the file as UTF-8
  csv += "Ученик,Оценка,Процент,Файл,Пройдено,Всего";
  // One column per test, numbered 0 to total - 1, matching the order of each learner's results
  // below.
  for (int n = 0; n < total; ++n) csv += "," + Csv(U8(TestName(n)));
  csv += ",Первый непройденный тест\r\n";
  for (const LearnerGrade& l : g.Learners) {
    csv += Csv(NameText(LearnerIdentity(l))) + "," + std::to_string(LearnerMark(g, l)) + "," +
           std::to_string(LearnerPercent(l)) + ",";
    csv += Csv(NameText(l.Shown)) + "," + std::to_string(l.Passed()) + "," + std::to_string(l.Results.size());
    for (const TestResult& r : l.Results) csv += "," + Csv(U8(VerdictWord(r.Kind)));
    // Each row ends in \r\n, as RFC 4180 asks.
    csv += "," + Csv(NotedFailingText(l, "")) + "\r\n";
  }
  return csv;
}

std::string GradeHtml(const ClassGrade& g) {
  const int total = static_cast<int>(g.TaskData.Controls.size()) + 1;
  const std::string title =
      "Проверка схем: " + Html(NameText(g.TaskShown)) +
      (g.TaskData.Title.empty() ? "" : " «" + Html(U8(g.TaskData.Title)) + "»");
  // The title is escaped once and used both in title and in h1.
  std::string h = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                  title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
                  title + "</h1>\n<p>" + Html(U8(Counted(total, "тест", "теста", "тестов"))) +
                  "; тест останавливается после " +
                  Html(U8(Counted(g.MaxSteps, "шага", "шагов", "шагов"))) + " или " +
                  Html(U8(Counted(g.Seconds, "секунды", "секунд", "секунд"))) + ".</p>\n";
  if (g.RandomCount > 0) h += "<p class=\"random\">" + Html(RandomTestsNote(g)) + ".</p>\n";
  h += "<div class=\"charts\">" + MarksChartSvg(g) + PassRateChartSvg(g) + "</div>\n";
  h += "<table class=\"summary grid\">\n<tr><th title=\"упорядочить\">Файл</th>"
       "<th title=\"упорядочить\">Оценка</th><th title=\"упорядочить\">Пройдено</th>";
  for (int n = 0; n < total; ++n) h += "<th title=\"упорядочить\">" + Html(U8(TestName(n))) + "</th>";
  h += "</tr>\n";
  for (size_t k = 0; k < g.Learners.size(); ++k) {
    const LearnerGrade& l = g.Learners[k];
    const std::string mark = std::to_string(LearnerMark(g, l));
    // data-key holds what GridSortScript sorts a column by: the shown name, the mark, the passed
    // count, or 1 and 0 for each test.
    h += "<tr><td data-key=\"" + Html(NameText(l.Shown)) + "\"><a href=\"#learner" +
         std::to_string(k + 1) + "\">" + Html(NameText(l.Shown)) + "</a></td><td data-key=\"" +
         mark + "\">" + mark + (g.Marks.Given() ? "" : "%") + "</td><td data-key=\"" +
         std::to_string(l.Passed()) + "\">" + std::to_string(l.Passed()) + " из " +
         std::to_string(l.Results.size()) + "</td>";
    for (const TestResult& r : l.Results)
      h += std::string("<td data-key=\"") + (r.Passed() ? "1" : "0") + "\" class=\"" +
           (r.Passed() ? "right" : "fail") + "\" title=\"" +
           Html(U8(VerdictText(r))) + "\">" + Html(U8(VerdictWord(r.Kind))) + "</td>";
    h += "</tr>\n";
  }
  h += "</table>\n";
  const std::vector<AnswerGroup> answers = CommonWrongAnswers(g, g.Reference);
  if (!answers.empty()) {
    h += "<h2>Частые неверные ответы</h2>\n<ul class=\"answers\">\n";
    for (const AnswerGroup& a : answers) h += "<li>" + Html(AnswerGroupText(g, a)) + "</li>\n";
    h += "</ul>\n";
  }
  const auto unreached = ClassUnreached(g, 20);
  if (!unreached.empty()) {
    h += "<h2>Блоки, которые не выполнил ни один тест</h2>\n<ul class=\"unreached\">\n";
    for (const auto& [text, learners] : unreached)
      h += "<li>«" + Html(text) + "» — " +
           Html(U8(Counted(learners, "ученик", "ученика", "учеников"))) + "</li>\n";
    h += "</ul>\n";
  }
  const auto copies = CopyGroups(g);
  if (!copies.empty()) {
    h += "<h2>Одинаковые схемы</h2>\n<p>С точностью до имён переменных и расположения блоков; "
         "решает учитель.</p>\n<ul class=\"copies\">\n";
    for (const auto& group : copies) {
      std::string names;
      for (size_t k : group)
        names += (names.empty() ? "" : ", ") + std::string("<a href=\"#learner") +
                 std::to_string(k + 1) + "\">" + Html(NameText(g.Learners[k].Shown)) + "</a>";
      h += "<li>" + names + "</li>\n";
    }
    h += "</ul>\n";
  }
  // The learner sections come last, each with the id that the links above point to.
  for (size_t k = 0; k < g.Learners.size(); ++k) HtmlLearner(g.Learners[k], k, h);
  h += GridSortScript();
  h += "</body>\n</html>\n";
  return h;
}
