// The dialog of a block: one text field for an input or output list, an assignment, a
// declaration, a call or a branch's condition; for a loop its kind ("ПОКА", "ДО", "ДЛЯ"), its
// name and its condition or its parameter, from, to and step. The text is checked as it is
// typed (TextCheck.h) and the reader's message, with the formula marked by "?", is shown under
// the fields in red; a warning (a counting loop that makes no pass or never ends) is shown
// there in dark blue under "Внимание!". OK is allowed with either (the run will show what
// happens). Esc or "Отмена" cancels. A loop offers the kinds its topic teaches
// (task/TopicRules.h), and the kind it already has.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QVBoxLayout>
#include <string>

#include "edit/TextCheck.h"
#include "structure/Structure.h"

// What the dialog edits: a simple block's or a branch's text, or a loop.
struct BlockDraft {
  int Kind = bkAssign;  // bkInput .. bkCall, bkFork or bkLoopHead
  std::string Text;     // Windows-1251
  LoopSpec Loop;
};

// The kind a new loop's dialog starts on: the kind the topic brings ("ПОКА" in topic 3, "ДО" in
// 4, "ДЛЯ" in 5); in topics 6 and 7 the kind used last (`lastUsed`, 0 when none: "ПОКА").
int StartLoopKind(int topic, int lastUsed);

class BlockDialog : public QDialog {
  Q_OBJECT
public:
  // scheme: the scheme the block stands in (its declarations make names known).
  BlockDialog(const Structure& scheme, const BlockDraft& draft, QWidget* owner);
  BlockDraft Draft() const;
  // The message or the warning under the fields, as shown (empty when there is neither).
  QString CheckText() const { return check_->text(); }

private:
  void Recheck();
  void ShowKind();

  const Structure& scheme_;
  int kind_;
  QLineEdit* text_ = nullptr;
  QRadioButton* loopKinds_[3] = {};
  QLineEdit* name_ = nullptr;
  QLineEdit* cond_ = nullptr;
  QLineEdit* param_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLineEdit* step_ = nullptr;
  QWidget* condRow_ = nullptr;
  QWidget* forRows_ = nullptr;
  QLabel* check_ = nullptr;
};

// The pieces of the editor's dialogs, for the studio's windows in the same look: a text field
// ("Courier New" 15, `name` its object name), a field's label ("Times New Roman" 13 bold), the
// label under the fields where a reader's message (red) or a warning (navy, under "Внимание!")
// is shown, OK and "Отмена" centred at the foot (OK returned), and a dialog run modally and
// handed to the modal hook once shown.
QLineEdit* DialogField(QWidget* parent, const char* name, const std::string& text);
QLabel* DialogLabel(QWidget* parent, const QString& text);
QLabel* DialogCheckLabel(QWidget* parent);
void ShowDialogCheck(QLabel* label, const TextCheck& check);
QPushButton* AddDialogButtons(QDialog* dialog, QVBoxLayout* layout);
int RunEditDialog(QDialog& dialog);

// The dialog shown modally (and handed to the modal hook once shown); true on OK, with `draft`
// then holding what was entered. `beside`: the block's place on the screen, which the dialog
// keeps clear where the screen has room beside it (empty: centred on its owner).
bool AskBlock(QWidget* owner, const Structure& scheme, BlockDraft& draft, QRect beside = {});
// The window caption of a kind's dialog ("Присваивание", "Цикл", ...).
QString BlockDialogTitle(int kind);

// "Новая процедура ": the name, the inputs and the outputs, joined into a header
// ("MaxMin(Вход: Цел n; B[1..n] Выход: Цел Max)") and checked by the header reader as typed.
// True on OK, with `header` (Windows-1251) then the header.
// The fields start with name, inputs and outputs.
bool AskProcedureHeader(QWidget* owner, std::string& header, const std::string& name = {},
                        const std::string& inputs = {}, const std::string& outputs = {},
                        QRect beside = {});
// A window moved beside `block` (global coordinates): to its right, else to its left, where the
// screen has room for the whole window; else where it covers the least of it. Top edge level
// with the block's, the window kept on the screen.
void PlaceBeside(QWidget& window, const QRect& block);
// The header of a name and its two parts, as AskProcedureHeader joins them.
std::string JoinProcedureHeader(const std::string& name, const std::string& inputs,
                                const std::string& outputs);
