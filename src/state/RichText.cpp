/*
 * Flattens rich text to plain text: each paragraph's runs joined, paragraphs separated by carriage
 * returns.
 */
#include "state/RichText.h"

std::string Paragraph::PlainText() const {
  std::string s;
  for (const auto& r : Runs) s += r.Text;
  return s;
}

std::string RichText::PlainText() const {
  std::string s;
  for (size_t i = 0; i < Paragraphs.size(); ++i) {
    if (i) s += '\r';
    s += Paragraphs[i].PlainText();
  }
  return s;
}
