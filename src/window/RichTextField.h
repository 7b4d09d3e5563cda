// The problem and guidance fields: read-only rich-text fields that show the paragraphs the engine
// keeps (demo/Guidance.h) with their fonts, sizes, styles, colours and indents.
#pragma once

#include <QString>
#include <QTextEdit>
#include <QTextFormat>

#include "demo/Frontend.h"

// A read-only field with an arrow cursor, on the tool tip colour, whose default font is
// "Times New Roman" 12 pixels bold in the given colour ($BBGGRR).
QTextEdit* MakeRichTextField(QWidget* parent, const char* objectName, uint32_t textColour);

// Replaces the field's content by the paragraphs of text. Sizes and indents are points, shown as
// a 96 dpi screen shows them. A run in the "Symbol" font shows its "-" as that font draws it:
// a minus sign. At a zoom other than 1 every size and indent is that many times larger.
void ShowRichText(QTextEdit* field, const RichText& text, double zoom = 1.0);

// The text the field shows, paragraphs joined with "\r", with the Symbol font's minus signs read
// back as "-" (Windows-1251).
std::string FieldPlainText(const QTextEdit* field);

// The character the "Symbol" font shows for "-", and the font that draws it here.
constexpr char16_t SymbolMinus = u'\u2212';
constexpr const char* SymbolStandIn = "Times New Roman";
// Each run keeps the name of the font it asked for ("Times New Roman", "Symbol") in this
// property of its character format.
constexpr int FontNameProperty = QTextFormat::UserProperty + 1;
