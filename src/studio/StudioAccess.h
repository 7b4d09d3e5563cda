// The studio as a screen reader meets it: every part of the window named, the scheme view a
// list of its blocks ("Блок 5 из 12: присваивание F := F*R, текущий; след: F = 24"), the trace
// column a list of its rows, and the guidance field announcing its new text on each step.
//
// The scheme view and the trace column are painted pictures: their interfaces (installed by a
// factory, for the studio's window only) read the picture's grid and the trace written, as
// the window shows them. The demonstrations' windows get nothing of this.
#pragma once

#include <QAccessible>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "scheme/DataBlSch.h"

class TStudioForm;

// The accessibility factory installed once in the process (a studio window makes the call).
void InstallStudioAccessibility();
// Names and descriptions for the parts of the studio's window that have no text of their own.
void NameStudioParts(TStudioForm& studio);

// What a screen reader says of the block of cell (row, col) of the view: its kind and text
// and, for the block being executed, "текущий". Empty for a cell without a block.
QString BlockSpeech(const SchemeView& view, int row, int col);
// The cells with a block of their own, row by row (the order of the list).
std::vector<std::pair<int, int>> BlockCells(const SchemeView& view);

// Every accessibility event the studio sends of its own goes to Qt through here, and to the
// listener when one is set (a test, a log). Qt passes events on only while a screen reader (or
// the platform) has made accessibility active; the listener hears them either way.
using AccessEventListener = std::function<void(QAccessibleEvent*)>;
void SetAccessEventListener(AccessEventListener listener);
void SendAccessEvent(QAccessibleEvent* event);

// The guidance field's text changed from `before`: the change is announced (a text update of
// the field, and its description set to the new text).
void AnnounceGuidance(QTextEdit* field, const QString& before);
