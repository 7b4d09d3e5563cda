/*
 * Reads the learners' prediction logs named on the command line, sums them up per learner and per
 * block with SummariseClass, and writes a table to the terminal, plus a CSV file and an HTML page
 * when asked. RunPredictions parses the arguments first and checks the output paths against the
 * logs and the task with CheckOutputPaths before it reads any log. It then reads each log through
 * ReadLog and names each learner after its file. When both --task and --html are given, the task's
 * main scheme is read in a private folder and a state of its own, and drawn through the
 * PictureSink with each block shaded by ShareColour. The page embeds that PNG as base64 under a
 * content security policy that allows only inline style and data: images.
 */
#include "core/Predictions.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "core/GradeReport.h"
#include "core/Runner.h"
#include "grade/RunState.h"
#include "grade/Snapshot.h"
#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "scheme/SchemeFile.h"
#include "task/Task.h"

namespace {

// Column headings for the three kinds, indexed 0..2 in the same order as LearnerSummary::Kinds in
// the table below.
const char* const kKindWords[] = {"Переходы", "Условия", "Значения"};

// NameText runs first, so control and direction marks are already made visible. Quotes are escaped
// as well as angle brackets, so the result fits both element text and quoted attribute values.
std::string Html(const std::string& utf8) {
  std::string out;
  for (char c : NameText(utf8)) {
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

// A CSV field: a text a spreadsheet would take for a formula is kept as text.
std::string Csv(const std::string& utf8) {
  // A field starting with = + - or @ gets a leading apostrophe, e.g. "=SUM(A1)" becomes
  // "'=SUM(A1)". Only fields holding a comma, quote, CR or LF are quoted, with inner quotes
  // doubled: a"b becomes "a""b".
  std::string s = NameText(utf8);
  if (!s.empty() && std::string("=+-@").find(s[0]) != std::string::npos) s = "'" + s;
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Right out of Asked in words, e.g. Right 3, Asked 5 gives "3 из 5".
std::string Of(const KindScore& k) {
  return std::to_string(k.Right) + " из " + std::to_string(k.Asked);
}

// Zero asked gives "-" instead of dividing by zero. Otherwise the share is rounded to a whole
// percent: 2 of 3 is 66.67, shown as "67 %".
std::string Percent(const KindScore& k) {
  if (k.Asked == 0) return "-";
  return std::to_string(static_cast<int>(std::lround(100.0 * k.Right / k.Asked))) + " %";
}

// "значение на проход раньше (3); значение до шага (1)": the mistakes named, most first.
std::string MistakesText(const BlockSummary& b) {
  std::string s;
  for (const auto& [m, n] : b.Mistakes)
    s += (s.empty() ? "" : "; ") + std::string(MistakeShort(m)) + " (" + std::to_string(n) + ")";
  return s;
}

std::string OrDash(const std::string& s) { return s.empty() ? "-" : s; }

// Proc 0 is the main scheme and gets no procedure prefix; Proc 2, row 4, column 1 reads "процедура
// 2, ряд 4, столбец 1".
std::string Where(const BlockSummary& b) {
  std::string w = "ряд " + std::to_string(b.Row) + ", столбец " + std::to_string(b.Col);
  if (b.Proc > 0) w = "процедура " + std::to_string(b.Proc) + ", " + w;
  return w;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is, code points.
// "Ученик" is 12 bytes but width 6, so Cyrillic columns line up.
size_t Width(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Pads with spaces and never cuts, so a text wider than the column pushes the rest of the row
// right.
std::string Pad(const std::string& s, size_t width) {
  const size_t w = Width(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

// A learner's file, read bounded: what is not a regular file is refused before it is opened.
bool ReadLog(const std::string& path, std::string& bytes, std::string& why) {
  // stat follows a symbolic link, so a link to a regular file is accepted, while a FIFO or device
  // is turned away before it could be opened.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    why = "no such file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be opened";
    return false;
  }
  // One byte more than kMaxLogBytes is asked for. A file longer than the limit therefore leaves
  // bytes larger than kMaxLogBytes, and a shorter file is read whole.
  bytes.assign(kMaxLogBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}

// The learner of a log that names none: its file name without the folder and the ending.
std::string NameOfFile(const std::string& path) {
  // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole path is kept. The
  // longer ending is tried first: "ivanov.predictions.jsonl" gives "ivanov", not
  // "ivanov.predictions". A name that is only the ending is kept as it is, never emptied.
  std::string name = path.substr(path.find_last_of('/') + 1);
  for (const char* end : {".predictions.jsonl", ".jsonl"})
    if (name.size() > std::string(end).size() && name.ends_with(end)) {
      name.resize(name.size() - std::string(end).size());
      break;
    }
  return name;
}

// The main scheme of a task as the engine keeps it, read in a folder and a state of its own.
bool TaskSnapshot(const std::string& taskPath, SchemeSnapshot& snapshot, std::string& why) {
  Task task;
  TaskError error;
  if (!ReadTaskFile(taskPath, task, error)) {
    why = TaskErrorText(error, TaskLang::English);
    return false;
  }
  // A task without a [scheme] section has nothing to shade, so it is refused.
  if (task.Scheme.empty()) {
    why = taskPath + ": the task holds no scheme";
    return false;
  }
  PrivateWorkFolder folder;
  if (!folder.Entered()) {
    why = ToUtf8(folder.Fault());
    return false;
  }
  // Reader messages are only counted here, not shown: any message at all makes the scheme
  // unreadable.
  SeparateRunState state;
  int faults = 0;
  SetMessageHandler([&faults](const std::string&) { ++faults; });
  TextFile f;
  if (!f.OpenWrite("scheme.txt")) {
    why = "cannot write a working file";
    return false;
  }
  for (const std::string& line : task.Scheme) f.WriteLine(line);
  f.Close();
  // ReadScheme reads a file by path, so the task's scheme lines are first written to a file inside
  // the private folder.
  ReadScheme("scheme.txt");
  CurRow = CurCol = 0;
  // The snapshot is taken even when messages came, but then false is returned and the caller drops
  // it.
  snapshot = SchemeSnapshot::OfGrid();
  if (faults > 0) {
    why = taskPath + ": the scheme cannot be read";
    return false;
  }
  return true;
}

// Each 3 bytes form a 24-bit value cut into four 6-bit digits. A short last group emits n + 1
// digits and pads with '=': the single byte 'M' (0x4D) gives "TQ==".
std::string Base64(const std::string& bytes) {
  static const char* const digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Turns "#RRGGBB" into 0xRRGGBB. It is fed only ShareColour's output, whose six hex digits always
// follow the '#'.
uint32_t Rgb(const std::string& hex) {
  return static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
}

}  // namespace

// Share 0 gives #FF7878, 0.5 gives #FFFF78 (green 120 + 135 = 255), and 1 gives #78FF78 (red 255 -
// 135 = 120). Clamping keeps every channel in 120..255, so the text always fits the 8-byte buffer.
std::string ShareColour(double share) {
  share = std::clamp(share, 0.0, 1.0);
  // Red to yellow to green, pale enough for the block's text to stay readable.
  const int r = share < 0.5 ? 255 : static_cast<int>(std::lround(255 - (share - 0.5) * 2 * 135));
  const int g = share < 0.5 ? static_cast<int>(std::lround(120 + share * 2 * 135)) : 255;
  const int b = 120;
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b);
  return buf;
}

// The name column is as wide as the widest learner name after TerminalText, or the heading if
// wider. The last kind column is not padded.
void WritePredictionsTable(const ClassSummary& s, std::ostream& out) {
  const std::string learner = "Ученик", all = "Верно";
  size_t nameWidth = Width(learner);
  for (const LearnerSummary& l : s.Learners) nameWidth = std::max(nameWidth, Width(TerminalText(l.Learner)));
  out << Pad(learner, nameWidth) << "  " << Pad(all, 10);
  for (int k = 0; k < 3; ++k) out << "  " << (k < 2 ? Pad(kKindWords[k], 10) : kKindWords[k]);
  out << "\n";
  for (const LearnerSummary& l : s.Learners) {
    out << Pad(TerminalText(l.Learner), nameWidth) << "  " << Pad(Of(l.All), 10);
    for (int k = 0; k < 3; ++k) out << "  " << (k < 2 ? Pad(Of(l.Kinds[k]), 10) : Of(l.Kinds[k]));
    out << "\n";
  }
  out << "\nБлоки, от понятых хуже всего:\n";
  std::vector<const BlockSummary*> blocks;
  for (const BlockSummary& b : s.Blocks) blocks.push_back(&b);
  // stable_sort keeps SummariseClass's order among blocks with equal shares.
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const BlockSummary* x, const BlockSummary* y) { return x->Share() < y->Share(); });
  for (const BlockSummary* b : blocks)
    out << Pad(Percent(b->All), 6) << "  " << Pad(Of(b->All), 10) << "  " << TerminalText(b->Block)
        << " (" << Where(*b) << "): " << OrDash(MistakesText(*b)) << "\n";
}

std::string PredictionsCsv(const ClassSummary& s) {
  // The byte order mark lets a spreadsheet read the text as UTF-8. Rows end in CR LF, and a blank
  // row separates the learners' table from the blocks' table. Only texts go through Csv; numbers
  // are written as they are.
  std::string csv = "\xEF\xBB\xBF";
  csv += "Ученик,Верно,Всего,Переходы верно,Переходы всего,Условия верно,Условия всего,"
         "Значения верно,Значения всего\r\n";
  for (const LearnerSummary& l : s.Learners) {
    csv += Csv(l.Learner) + "," + std::to_string(l.All.Right) + "," + std::to_string(l.All.Asked);
    for (const KindScore& k : l.Kinds) csv += "," + std::to_string(k.Right) + "," + std::to_string(k.Asked);
    csv += "\r\n";
  }
  csv += "\r\nПроцедура,Ряд,Столбец,Блок,Верно,Всего,Ошибки\r\n";
  for (const BlockSummary& b : s.Blocks)
    csv += std::to_string(b.Proc) + "," + std::to_string(b.Row) + "," + std::to_string(b.Col) + "," +
           Csv(b.Block) + "," + std::to_string(b.All.Right) + "," + std::to_string(b.All.Asked) + "," +
           Csv(MistakesText(b)) + "\r\n";
  return csv;
}

std::string PredictionsHtml(const ClassSummary& s, const std::string& title,
                            const std::string& picture) {
  // The policy blocks scripts and external loads. img-src data: lets the embedded PNG show, and
  // 'unsafe-inline' covers the style element and the cells' background attributes. Where, Of and
  // Percent hold only digits and fixed words, so they are not escaped.
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
      "style-src 'unsafe-inline'\">"
      "<title>Предсказания: " + Html(title) + "</title><style>"
      "body{font-family:sans-serif}table{border-collapse:collapse}"
      "td,th{border:1px solid #888;padding:2px 8px;text-align:left}"
      "img{border:1px solid #888;max-width:100%}</style></head><body>\n"
      "<h1>Предсказания: " + Html(title) + "</h1>\n<h2>Ученики</h2>\n"
      "<table><tr><th>Ученик</th><th>Верно</th><th>Переходы</th><th>Условия</th>"
      "<th>Значения</th></tr>\n";
  for (const LearnerSummary& l : s.Learners) {
    h += "<tr><td>" + Html(l.Learner) + "</td><td>" + Of(l.All) + "</td>";
    for (const KindScore& k : l.Kinds) h += "<td>" + Of(k) + "</td>";
    h += "</tr>\n";
  }
  h += "</table>\n<h2>Блоки схемы</h2>\n";
  if (!picture.empty())
    h += "<figure><img alt=\"Схема: блоки окрашены по доле верных ответов\" "
         "src=\"data:image/png;base64," + Base64(picture) + "\"><figcaption>Зелёный — все ответили "
         "верно, жёлтый — половина, красный — никто.</figcaption></figure>\n";
  h += "<table><tr><th>Блок</th><th>Где</th><th>Верно</th><th>Доля</th><th>Ошибки</th></tr>\n";
  for (const BlockSummary& b : s.Blocks)
    h += "<tr><td style=\"background:" + ShareColour(b.Share()) + "\">" + Html(b.Block) + "</td><td>" +
         Where(b) + "</td><td>" + Of(b.All) + "</td><td>" + Percent(b.All) + "</td><td>" +
         Html(OrDash(MistakesText(b))) + "</td></tr>\n";
  return h + "</table>\n</body></html>\n";
}

bool IsPredictionsCall(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--predictions") != args.end();
}

std::string PredictionsUsage() {
  return "Prediction logs:\n"
         "  --predictions LOG...  the learners' logs (.predictions.jsonl): per learner the\n"
         "                     answers right by kind, per block the share right and the\n"
         "                     mistakes most named\n"
         "  --task TASK.skh    the task the logs were made on: the HTML report shows its\n"
         "                     scheme with each block coloured by the share right\n"
         "  --html FILE        a report page; --csv FILE  the two tables for a spreadsheet\n";
}

int RunPredictions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   PictureSink* pictures) {
  std::vector<std::string> logs;
  std::string html, csv, task;
  bool htmlGiven = false, csvGiven = false;
  // take consumes the next argument; a repeated --html or --csv keeps the last file. --task has no
  // flag: an empty task name counts as not given. A lone "-" is taken as a log, not an option.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto take = [&](std::string& into, bool* given) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      if (given) *given = true;
      return true;
    };
    if (a == "--predictions") continue;
    if (a == "--html" || a == "--csv" || a == "--task") {
      if (!take(a == "--html" ? html : a == "--csv" ? csv : task,
                a == "--html" ? &htmlGiven : a == "--csv" ? &csvGiven : nullptr)) {
        err << "skhemy-run: " << a << " needs a file\n" << PredictionsUsage();
        return kRunBadInput;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      err << "skhemy-run: unknown option " << TerminalText(a) << " with --predictions\n"
          << PredictionsUsage();
      return kRunBadInput;
    } else {
      logs.push_back(a);
    }
  }
  if (logs.empty()) {
    err << "skhemy-run: --predictions needs at least one log\n" << PredictionsUsage();
    return kRunBadInput;
  }
  std::vector<std::string> outputs, inputs = logs;
  if (!task.empty()) inputs.push_back(task);
  if (htmlGiven) outputs.push_back(html);
  if (csvGiven) outputs.push_back(csv);
  OutputProblem problem;
  // The index returned picks the refused path in outputs, which is why outputs is built in the
  // same order it is checked.
  if (const int refused = CheckOutputPaths(outputs, inputs, problem); refused >= 0) {
    err << "skhemy-run: " << OutputProblemText(problem, outputs[static_cast<size_t>(refused)]) << "\n";
    return kRunBadInput;
  }

  std::vector<std::vector<PredictionRecord>> records;
  std::vector<std::string> names;
  for (const std::string& path : logs) {
    std::string bytes, why;
    // One unreadable log stops the whole run, while skipped lines and a cut-off log only warn.
    if (!ReadLog(path, bytes, why)) {
      err << "skhemy-run: " << TerminalText(path) << ": " << why << "\n";
      return kRunBadInput;
    }
    LogReading r = ReadPredictionLog(bytes);
    if (r.Skipped > 0)
      err << "skhemy-run: " << TerminalText(path) << ": " << r.Skipped
          << " line(s) that are no record skipped\n";
    if (r.Truncated)
      err << "skhemy-run: " << TerminalText(path) << ": too long; only its beginning was read\n";
    records.push_back(std::move(r.Records));
    names.push_back(NameOfFile(path));
  }
  const ClassSummary summary = SummariseClass(records, names);

  // The title is the Task of the first record of the first non-empty log that names one; otherwise
  // "класс".
  std::string picture, title = "класс";
  for (const auto& log : records)
    if (!log.empty() && !log.front().Task.empty()) {
      title = log.front().Task;
      break;
    }
  if (!task.empty() && htmlGiven) {
    SchemeSnapshot snapshot;
    std::string why;
    if (!TaskSnapshot(task, snapshot, why)) {
      err << "skhemy-run: " << TerminalText(why) << "\n";
      return kRunBadInput;
    }
    std::vector<CellShade> shades;
    // Only blocks with Proc 0 are shaded, because the snapshot holds the task's main scheme alone.
    for (const BlockSummary& b : summary.Blocks)
      if (b.Proc == 0) shades.push_back({b.Row, b.Col, Rgb(ShareColour(b.Share()))});
    // A null sink or an empty drawing leaves the page without a picture; only a warning is
    // written.
    if (pictures) picture = pictures->ShadedScheme(snapshot, shades);
    if (picture.empty()) err << "skhemy-run: the scheme could not be drawn; the report has no picture\n";
  }

  // The table comes first and its result sets the status. A failed file write sets kRunBadInput
  // but does not stop the other file; the CSV is written before the HTML.
  WritePredictionsTable(summary, out);
  int status = OutputWritten(out, "the table", err);
  auto write = [&](const std::string& path, const std::string& text) {
    const OutputProblem p = WriteOutputFile(path, text);
    if (!p) return;
    err << "skhemy-run: " << OutputProblemText(p, path) << "\n";
    status = kRunBadInput;
  };
  if (csvGiven) write(csv, PredictionsCsv(summary));
  if (htmlGiven) write(html, PredictionsHtml(summary, title, picture));
  return status;
}
