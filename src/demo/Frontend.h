// What the demonstration engine asks of the window (or of the headless runner, or of a test).
// The engine decides, the front end shows: every call carries plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- rich text of the problem and guidance fields ------------------------------------------

struct TextRun {
  std::string Text;            // Windows-1251
  std::string Font = "Times New Roman";
  int Size = 9;                // points
  bool Bold = true;
  bool Underline = false;
  uint32_t Color = 0x000000;   // $BBGGRR
  int Charset = 1;
};

struct Paragraph {
  std::vector<TextRun> Runs;
  int FirstIndent = 0;  // points, first line from the margin
  int Offset = 0;       // points, following lines relative to the first line
  std::string PlainText() const;
};

struct RichText {
  std::vector<Paragraph> Paragraphs;
  // The paragraphs' texts joined with "\r".
  std::string PlainText() const;
};

class Frontend {
public:
  virtual ~Frontend() = default;

  // The guidance field below the scheme and the problem field at the top have changed.
  virtual void ShowGuidance(const RichText& field) = 0;
  virtual void ShowProblemField(const RichText& field) = 0;
};

// The front end the engine talks to; null until one is set (calls are then dropped).
Frontend* CurrentFrontend();
void SetFrontend(Frontend* frontend);
