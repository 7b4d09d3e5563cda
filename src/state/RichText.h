// The rich text of the problem and guidance fields as plain data: paragraphs of runs, each run
// with its font, size, style, colour and character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextRun {
  std::string Text;            // Windows-1251
  std::string Font = "Times New Roman";
  int Size = 9;                // points
  bool Bold = true;
  bool Underline = false;
  uint32_t Color = 0x000000;   // $BBGGRR
  int Charset = 1;
  bool operator==(const TextRun&) const = default;
};

struct Paragraph {
  std::vector<TextRun> Runs;
  int FirstIndent = 0;  // points, first line from the margin
  int Offset = 0;       // points, following lines relative to the first line
  std::string PlainText() const;
  bool operator==(const Paragraph&) const = default;
};

struct RichText {
  std::vector<Paragraph> Paragraphs;
  // The paragraphs' texts joined with "\r".
  std::string PlainText() const;
  bool operator==(const RichText&) const = default;
};
