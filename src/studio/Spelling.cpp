/*
 * Replaces the table's misspelt words in plain strings and in every run of a rich text.
 */
#include "studio/Spelling.h"

#include "platform/Platform.h"

const std::vector<std::pair<const char*, const char*>>& SpellingTable() {
  static const std::vector<std::pair<const char*, const char*>> table = {
      {"Выпоняется", "Выполняется"},
      {"Проверяеется", "Проверяется"},
      {"арафметического", "арифметического"},
      {"\"Дадее\"", "\"Далее\""},
      {"совпадаeт", "совпадает"},  // a Latin "e" in the word
  };
  return table;
}

std::string CorrectSpelling(const std::string& text) {
  // The table is converted through W once, on the first call, and kept for the rest of the
  // process.
  static const std::vector<std::pair<std::string, std::string>> table = [] {
    std::vector<std::pair<std::string, std::string>> t;
    for (const auto& [wrong, right] : SpellingTable()) t.emplace_back(W(wrong), W(right));
    return t;
  }();
  std::string s = text;
  for (const auto& [wrong, right] : table)
    for (size_t p = s.find(wrong); p != std::string::npos; p = s.find(wrong, p + right.size()))
      s.replace(p, wrong.size(), right);
  return s;
}

RichText CorrectSpelling(const RichText& field) {
  RichText shown = field;
  for (Paragraph& p : shown.Paragraphs)
    for (TextRun& r : p.Runs) r.Text = CorrectSpelling(r.Text);
  return shown;
}
