// Reading a scheme's text: the lines classified one by one (TextLines.cpp), then the blocks
// nested by their indentation.
#include "platform/Platform.h"
#include "schemetext/SchemeText.h"
#include "schemetext/TextLines.h"

namespace {

// One line that is neither blank nor a comment, with where its content starts; Classified always
// sets Column to Indent + 1.
struct TextLine {
  int Number = 0;  // 1-based in the lines given
  int Indent = 0;  // blanks before the content
  int Column = 0;  // 1-based column of the content
  // What MeaningOfLine made of the right-trimmed content; Reader decides by its Kind.
  LineMeaning Meaning;
};

// A fault ends the reading at once; it is caught in ReadSchemeText.
struct Stop {
  // The fault with its line, column and message arguments, handed out unchanged as the Error of
  // TextReadResult.
  TextError Error;
};

// Every check in Classified and Reader ends the whole reading through this throw; column 0 stands
// where no column applies, as for an end expected past the last line.
[[noreturn]] void Fail(TextFault fault, int line, int column,
                       std::vector<std::string> args = {}) {
  throw Stop{TextError{fault, line, column, std::move(args)}};
}

// Keeps the 1-based numbers of the raw lines, so faults point into the text as given: the lines
// "начало", "", "    x := 1" give two TextLines, numbered 1 and 3, the second with Indent 4 and
// Column 5.
std::vector<TextLine> Classified(const std::vector<std::string>& lines) {
  std::vector<TextLine> out;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& raw = lines[n];
    const int number = static_cast<int>(n) + 1;
    size_t indent = 0;
    while (indent < raw.size() && static_cast<unsigned char>(raw[indent]) <= ' ') ++indent;
    const std::string content = TrimRight(raw.substr(indent));
    // Blank lines are skipped before the tab check, so a line of only tabs passes.
    if (content.empty()) continue;
    for (size_t k = 0; k < indent; ++k)
      if (raw[k] != ' ') Fail(TextFault::TabInIndent, number, static_cast<int>(k) + 1);
    TextLine t;
    t.Number = number;
    t.Indent = static_cast<int>(indent);
    t.Column = t.Indent + 1;
    t.Meaning = MeaningOfLine(content);
    // Comment lines are dropped here, after the tab check, so the Reader never meets one.
    if (t.Meaning.Kind != LineKind::Comment) out.push_back(std::move(t));
  }
  return out;
}

// Walks the classified lines with the cursor next_; Seq and Children call each other, one level of
// indentation per call.
class Reader {
public:
  explicit Reader(std::vector<TextLine> lines) : lines_(std::move(lines)) {}

  // `lastLine` is the number of raw lines, used only when no line is left to point at.
  Structure Read(SchemeRole role, int lastLine) {
    if (lines_.empty()) Fail(TextFault::ExpectedBegin, lastLine > 0 ? lastLine : 1, 0);
    const TextLine& first = lines_[0];
    base_ = first.Indent;
    Structure s;
    switch (first.Meaning.Kind) {
      case LineKind::Begin:
        if (role == SchemeRole::Procedure)
          Fail(TextFault::ExpectedProcBegin, first.Number, first.Column);
        break;
      case LineKind::ProcBegin:
        if (role == SchemeRole::Main)
          Fail(TextFault::ExpectedMainBegin, first.Number, first.Column);
        s.Procedure = true;
        s.Header = first.Meaning.Text;
        break;
      default:
        // A first line spoiled only by text after its keyword is reported as that, at the column
        // of the extra text; any other first line as a missing begin.
        if (first.Meaning.Kind == LineKind::Fault && first.Meaning.Fault == TextFault::ExtraText)
          Fail(TextFault::ExtraText, first.Number, first.Column + first.Meaning.FaultAt,
               first.Meaning.Args);
        Fail(TextFault::ExpectedBegin, first.Number, first.Column);
    }
    // Checked once up front, so inside Seq a less indented line always means a return to an
    // enclosing level, never a line below the base.
    for (const TextLine& t : lines_)
      if (t.Indent < base_) Fail(TextFault::BadDedent, t.Number, t.Column);
    next_ = 1;
    // Seq stops at an end line at the base indent without consuming it, or when the lines run out.
    s.Main = Seq(base_);
    const char* endWord = s.Procedure ? "конец процедуры" : "конец";
    // The lines ran out without an end line: reported after the last line, naming the end word
    // expected.
    if (next_ >= lines_.size()) {
      const TextLine& last = lines_.back();
      Fail(TextFault::ExpectedEnd, last.Number, 0, {endWord});
    }
    const TextLine& end = lines_[next_];
    // A procedure must close with the procedure end and a main scheme with the plain end; the
    // fault names the expected word.
    if ((end.Meaning.Kind == LineKind::ProcEnd) != s.Procedure)
      Fail(TextFault::WrongEnd, end.Number, end.Column, {endWord});
    // The end line must be the last classified line; blanks and comments after it were already
    // dropped, so they pass.
    if (++next_ < lines_.size())
      Fail(TextFault::TextAfterEnd, lines_[next_].Number, lines_[next_].Column);
    return s;
  }

private:
  // The blocks at `indent` from the next line on, up to a line less indented or the end line.
  BlockSeq Seq(int indent) {
    BlockSeq seq;
    while (next_ < lines_.size()) {
      const TextLine& t = lines_[next_];
      // A shallower line closes this sequence and is left for the caller, where Children checks
      // that it lands on an enclosing level.
      if (t.Indent < indent) return seq;
      // Deeper lines are taken only right after an if, else or loop head, by Children.
      if (t.Indent > indent) Fail(TextFault::UnexpectedIndent, t.Number, t.Column);
      const LineMeaning& m = t.Meaning;
      switch (m.Kind) {
        case LineKind::End:
        case LineKind::ProcEnd:
          // An end line inside a branch or loop body is a fault; at the base level it ends the
          // main sequence, left for Read to check.
          if (indent != base_) Fail(TextFault::EndInside, t.Number, t.Column);
          return seq;
        case LineKind::Begin:
        case LineKind::ProcBegin:
          // Fail never returns, so these cases need no break.
          Fail(TextFault::BeginInside, t.Number, t.Column);
        case LineKind::Else:
          Fail(TextFault::ElseWithoutIf, t.Number, t.Column);
        case LineKind::Until:
          Fail(TextFault::UntilWithoutLoop, t.Number, t.Column);
        case LineKind::Fault:
          Fail(m.Fault, t.Number, t.Column + m.FaultAt, m.Args);
        case LineKind::Comment:  // left out when the lines were classified
          ++next_;
          break;
        case LineKind::Simple:
          ++next_;
          seq.push_back(SimpleBlock(m.Block, m.Text));
          break;
        case LineKind::If: {
          ++next_;
          // The yes branch is the lines indented below the if; an else line at the if's own indent
          // right after them opens the no branch.
          StructBlock b = BranchBlock(m.Text, Children(indent));
          if (next_ < lines_.size() && lines_[next_].Indent == indent &&
              lines_[next_].Meaning.Kind == LineKind::Else) {
            ++next_;
            b.No = Children(indent);
          }
          seq.push_back(std::move(b));
          break;
        }
        case LineKind::Loop: {
          ++next_;
          LoopSpec loop = m.Loop;
          StructBlock b = LoopBlock(loop, Children(indent));
          // A do-until loop must be followed, at the loop's own indent, by its until line, whose
          // text becomes the loop's condition; the fault names the loop.
          if (loop.Kind == lkUntil) {
            if (next_ >= lines_.size() || lines_[next_].Indent != indent ||
                lines_[next_].Meaning.Kind != LineKind::Until)
              Fail(TextFault::MissingUntil, t.Number, t.Column, {ToUtf8(loop.Name)});
            b.Loop.Cond = lines_[next_].Meaning.Text;
            ++next_;
          }
          seq.push_back(std::move(b));
          break;
        }
      }
    }
    return seq;
  }

  // The blocks indented below the line just read (at `indent`): none when the next line is not
  // indented further.
  BlockSeq Children(int indent) {
    // An if at indent 4 followed by a line at indent 4 has an empty body.
    if (next_ >= lines_.size() || lines_[next_].Indent <= indent) return {};
    // The first child's indent sets the level of the whole body, however deep it is.
    const int inner = lines_[next_].Indent;
    BlockSeq seq = Seq(inner);
    // A line between the parent's indent and the body's is on no level: with the parent at 0 and
    // the body at 4, a line at 2 fails here, while a line at 0 goes back to the parent.
    if (next_ < lines_.size() && lines_[next_].Indent > indent && lines_[next_].Indent < inner)
      Fail(TextFault::BadDedent, lines_[next_].Number, lines_[next_].Column);
    return seq;
  }

  std::vector<TextLine> lines_;
  size_t next_ = 0;
  // Indent of the begin line; end lines count only at this indent.
  int base_ = 0;
};

}  // namespace

// Ok stays false and Error holds the fault when any check throws.
TextReadResult ReadSchemeText(const std::vector<std::string>& lines, SchemeRole role) {
  TextReadResult r;
  try {
    r.Scheme = Reader(Classified(lines)).Read(role, static_cast<int>(lines.size()));
    r.Ok = true;
  } catch (const Stop& stop) {
    r.Error = stop.Error;
  }
  return r;
}

bool GridOfSchemeText(const std::vector<std::string>& lines, SchemeRole role, SchemeGrid& grid,
                      TextError& error) {
  const TextReadResult r = ReadSchemeText(lines, role);
  if (!r.Ok) {
    error = r.Error;
    return false;
  }
  const LayoutSize size = MeasureLayout(r.Scheme);
  // Rows are checked first: a scheme of 60 rows and 12 columns gives TooManyRows with the argument
  // "60"; these faults have line and column 0.
  if (size.Rows > MaxBlRows || size.Cols > MaxBlCols) {
    error = TextError{size.Rows > MaxBlRows ? TextFault::TooManyRows : TextFault::TooManyCols, 0,
                      0, {std::to_string(size.Rows > MaxBlRows ? size.Rows : size.Cols)}};
    return false;
  }
  grid = LayOut(r.Scheme).Grid;
  return true;
}

// Reads the grid back into a structure and writes it as text; `lines` is left as it was when the
// grid cannot be read.
bool TextOfGrid(const SchemeGrid& grid, SchemeRole role, std::vector<std::string>& lines) {
  const ReadResult r = ReadStructure(grid, role);
  if (!r.Ok) return false;
  lines = SchemeTextLines(r.Scheme);
  return true;
}
