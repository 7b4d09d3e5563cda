/*
 * Writes each judged prediction as a one-line JSON object and reads such logs back for a class
 * summary. ReadPredictionLog splits the text into lines under byte and line limits. Each line goes
 * through FlatObject, a strict parser for flat objects of strings, integers and booleans, and
 * ReadPredictionLine then checks types, ranges and encoding before it accepts a record.
 * SummariseClass merges many logs by learner and by block, counting only first answers.
 */
#include "predict/PredictionLog.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

using JsonValue = std::variant<std::string, long long, bool>;

// A flat object of strings, whole numbers and booleans; nothing else is accepted.
class FlatObject {
public:
  // The parser keeps a reference, so the text must outlive it; p_ is the read position.
  explicit FlatObject(const std::string& text) : t_(text) {}

  bool Read(std::map<std::string, JsonValue>& out) {
    Blank();
    if (!Eat('{')) return false;
    Blank();
    if (Eat('}')) return End();
    for (;;) {
      std::string key;
      Blank();
      if (!String(key)) return false;
      Blank();
      if (!Eat(':')) return false;
      Blank();
      JsonValue v;
      // The first character or word picks the value: a quote starts a string, true or false gives
      // a boolean, and anything else must be an integer. Null, fractions ("1.5" stops at the dot),
      // arrays and nested objects fail.
      if (Peek() == '"') {
        std::string s;
        if (!String(s)) return false;
        v = s;
      } else if (t_.compare(p_, 4, "true") == 0) {
        p_ += 4;
        v = true;
      } else if (t_.compare(p_, 5, "false") == 0) {
        p_ += 5;
        v = false;
      } else {
        long long n = 0;
        if (!Number(n)) return false;
        v = n;
      }
      if (out.count(key)) return false;  // a key twice: which one would be meant?
      out[key] = v;
      Blank();
      if (Eat('}')) return End();
      if (!Eat(',')) return false;
    }
  }

private:
  char Peek() const { return p_ < t_.size() ? t_[p_] : '\0'; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++p_;
    return true;
  }
  // Only spaces and tabs are blanks, so a newline inside the object fails it.
  void Blank() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t')) ++p_;
  }
  // Nothing but blanks may follow the closing brace.
  bool End() {
    Blank();
    return p_ == t_.size();
  }
  bool Number(long long& n) {
    const bool minus = Eat('-');
    size_t digits = 0;
    n = 0;
    while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') {
      // At most 15 digits keeps n well within long long. A lone "-" or a sixteenth digit fails.
      if (++digits > 15) return false;
      n = n * 10 + (t_[p_++] - '0');
    }
    if (minus) n = -n;
    return digits > 0;
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool String(std::string& s) {
    if (!Eat('"')) return false;
    while (p_ < t_.size()) {
      const char c = t_[p_++];
      if (c == '"') return true;
      // Raw control bytes inside a string fail; they must come escaped.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        s += c;
        continue;
      }
      if (p_ >= t_.size()) return false;
      const char e = t_[p_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'u': {
          if (p_ + 4 > t_.size()) return false;
          unsigned u = 0;
          for (int k = 0; k < 4; ++k) {
            const int h = Hex(t_[p_++]);
            if (h < 0) return false;
            u = u * 16 + static_cast<unsigned>(h);
          }
          // Characters of the Basic Multilingual Plane only; a surrogate stands for "?".
          if (u >= 0xD800 && u <= 0xDFFF) u = '?';
          if (u < 0x80) {
            s += static_cast<char>(u);
          } else if (u < 0x800) {
            s += static_cast<char>(0xC0 | (u >> 6));
            s += static_cast<char>(0x80 | (u & 0x3F));
          } else {
            s += static_cast<char>(0xE0 | (u >> 12));
            s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (u & 0x3F));
          }
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  const std::string& t_;
  size_t p_ = 0;
};

// A text that is valid UTF-8 (the logs come from anyone; what is shown must be text).
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
    // four. Any other lead byte, a sequence running past the end, or a follower not of the form
    // 10xxxxxx fails.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

}  // namespace

std::string PredictionLine(const PredictionRecord& r) {
  auto num = [](long long n) { return std::to_string(n); };
  // Keys are written in a fixed order. A None mistake is written as its empty id and reads back as
  // None.
  return "{\"task\":" + JsonString(r.Task) + ",\"learner\":" + JsonString(r.Learner) +
         ",\"run\":" + JsonString(r.Run) + ",\"step\":" + num(r.Step) + ",\"proc\":" +
         num(r.Proc) + ",\"row\":" + num(r.Row) + ",\"col\":" + num(r.Col) +
         ",\"block\":" + JsonString(r.Block) + ",\"kind\":" + JsonString(AskKindId(r.Kind)) +
         ",\"answer\":" + JsonString(r.Answer) + ",\"right\":" + JsonString(r.Right) +
         ",\"correct\":" + (r.Correct ? "true" : "false") + ",\"first\":" +
         (r.First ? "true" : "false") + ",\"mistake\":" + JsonString(MistakeId(r.Why)) +
         ",\"ms\":" + num(r.Ms) + "}";
}

bool ReadPredictionLine(const std::string& line, PredictionRecord& r) {
  // Over-long lines are refused before any parsing.
  if (line.size() > kMaxLogLine) return false;
  std::map<std::string, JsonValue> o;
  if (!FlatObject(line).Read(o)) return false;
  // Fields are filled in a copy, so `r` is left untouched when any check fails.
  PredictionRecord out;
  // A missing key is allowed unless required. A key with the wrong type, or whose bytes are not
  // UTF-8, fails the whole line.
  auto str = [&o](const char* key, std::string& into, bool required) {
    const auto it = o.find(key);
    if (it == o.end()) return !required;
    const std::string* s = std::get_if<std::string>(&it->second);
    if (!s || !ValidUtf8(*s)) return false;
    into = *s;
    return true;
  };
  // A missing number keeps the record's default, while one outside [lo, hi] fails the line: a step
  // of 1000001 rejects it. Keys the record does not use are ignored.
  auto num = [&o](const char* key, auto& into, long long lo, long long hi) {
    const auto it = o.find(key);
    if (it == o.end()) return true;
    const long long* n = std::get_if<long long>(&it->second);
    if (!n || *n < lo || *n > hi) return false;
    into = static_cast<std::remove_reference_t<decltype(into)>>(*n);
    return true;
  };
  auto flag = [&o](const char* key, bool& into) {
    const auto it = o.find(key);
    if (it == o.end()) return true;
    const bool* b = std::get_if<bool>(&it->second);
    if (!b) return false;
    into = *b;
    return true;
  };
  std::string kind, mistake;
  if (!str("task", out.Task, false) || !str("learner", out.Learner, false) ||
      !str("run", out.Run, false) || !str("block", out.Block, false) ||
      !str("answer", out.Answer, false) || !str("right", out.Right, false) ||
      !str("kind", kind, true) || !str("mistake", mistake, false))
    return false;
  if (!num("step", out.Step, 0, 1000000) || !num("proc", out.Proc, 0, 100) ||
      !num("row", out.Row, 0, 1000) || !num("col", out.Col, 0, 1000) ||
      !num("ms", out.Ms, 0, 1000000000000LL) || !flag("correct", out.Correct) ||
      !flag("first", out.First))
    return false;
  const std::optional<AskKind> k = AskKindFromId(kind);
  if (!k) return false;
  out.Kind = *k;
  // An unknown mistake id is read as None rather than rejecting the line.
  out.Why = MistakeFromId(mistake);
  r = std::move(out);
  return true;
}

LogReading ReadPredictionLog(const std::string& text) {
  LogReading reading;
  const size_t end = std::min(text.size(), kMaxLogBytes);
  // Only the first kMaxLogBytes bytes are read, and a line crossing that limit is cut at it.
  reading.Truncated = text.size() > kMaxLogBytes;
  size_t lines = 0;
  for (size_t p = 0; p < end;) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos || e > end) e = end;
    std::string line = text.substr(p, e - p);
    p = e + 1;
    // A trailing carriage return from CRLF line ends is dropped. Blank lines are skipped and not
    // counted against kMaxLogLines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // Past the line limit, reading stops and the result is marked truncated. Lines that fail to
    // parse are counted in Skipped and not kept.
    if (++lines > kMaxLogLines) {
      reading.Truncated = true;
      break;
    }
    PredictionRecord r;
    if (ReadPredictionLine(line, r))
      reading.Records.push_back(std::move(r));
    else
      ++reading.Skipped;
  }
  return reading;
}

ClassSummary SummariseClass(const std::vector<std::vector<PredictionRecord>>& logs,
                            const std::vector<std::string>& fallbackNames) {
  std::map<std::string, LearnerSummary> learners;
  std::map<std::tuple<int, int, int>, BlockSummary> blocks;
  std::map<std::tuple<int, int, int>, std::map<Mistake, int>> mistakes;
  for (size_t i = 0; i < logs.size(); ++i)
    for (const PredictionRecord& r : logs[i]) {
      // Only first answers count, as in PredictionScore, so a question asked again after a step
      // back is left out.
      if (!r.First) continue;
      const std::string name =
          r.Learner.empty() && i < fallbackNames.size() ? fallbackNames[i] : r.Learner;
      LearnerSummary& l = learners[name];
      l.Learner = name;
      KindScore& k = l.Kinds[static_cast<size_t>(r.Kind)];
      ++k.Asked;
      ++l.All.Asked;
      if (r.Correct) {
        ++k.Right;
        ++l.All.Right;
      }
      const auto at = std::make_tuple(r.Proc, r.Row, r.Col);
      BlockSummary& b = blocks[at];
      b.Proc = r.Proc;
      b.Row = r.Row;
      b.Col = r.Col;
      // The block text comes from the first record seen at that place.
      if (b.Block.empty()) b.Block = r.Block;
      ++b.All.Asked;
      if (r.Correct) ++b.All.Right;
      // Only wrong answers with a named mistake are tallied per block.
      if (!r.Correct && r.Why != Mistake::None) ++mistakes[at][r.Why];
    }
  ClassSummary s;
  // Learners come out sorted by name and blocks by (proc, row, col), the order of their maps.
  for (auto& [name, l] : learners) s.Learners.push_back(std::move(l));
  for (auto& [at, b] : blocks) {
    for (const auto& [m, n] : mistakes[at]) b.Mistakes.emplace_back(m, n);
    // The most frequent mistake comes first, and the stable sort keeps ties in Mistake order as
    // the map yields them: Before 3, PassLater 5 and OtherBranch 3 come out PassLater, Before,
    // OtherBranch.
    std::stable_sort(b.Mistakes.begin(), b.Mistakes.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });
    s.Blocks.push_back(std::move(b));
  }
  return s;
}
