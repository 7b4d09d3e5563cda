// The words the studio's window shows spelt correctly. The texts of the demonstrations keep
// their spelling byte for byte (the demonstrations, skhemy-run's transcripts and reports, the
// golden files); the studio, read by learners every day, shows them through this one table,
// applied where its front end shows a text: the guidance and problem fields, the message boxes.
//
// Texts are Windows-1251.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "state/RichText.h"

// The pairs of the table: the text as the engine has it, as the studio shows it (UTF-8).
const std::vector<std::pair<const char*, const char*>>& SpellingTable();
// Every word of the table in `text` put right.
std::string CorrectSpelling(const std::string& text);
// The same for each run of a field.
RichText CorrectSpelling(const RichText& field);
