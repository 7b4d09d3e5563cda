// The window "Код": the program of the current task's schemes in the language chosen, beside the
// scheme. The lines of the block being executed are marked as the run goes (step back included),
// and the lines of the block selected in the editor are marked in another colour; a click on a
// line asks for its block to be selected. "Копировать" puts the program on the clipboard,
// "Сохранить…" writes it to a file (UTF-8). The text follows the studio's zoom.
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "codegen/Codegen.h"

// A block of one of the program's schemes: 0 the main scheme, k the k-th procedure.
struct CodeBlock {
  int Scheme = 0;
  Place At;
  bool operator==(const CodeBlock&) const = default;
};

class CodeWindow : public QWidget {
  Q_OBJECT
public:
  explicit CodeWindow(QWidget* owner);

  // The program shown, in the language chosen (the choice is the combo box's).
  void SetCode(GeneratedCode code, CodeLang lang);
  // A note in place of a program (no task, a scheme without a structure).
  void SetNote(const QString& note);
  CodeLang Language() const;
  void SetLanguage(CodeLang lang);

  // The block being executed and the part of it (a loop's foot is its own step); none: no run.
  void MarkRun(const std::optional<CodeBlock>& block, bool foot);
  // The block selected in the editor; none: no selection.
  void MarkSelected(const std::optional<CodeBlock>& block);
  // The 0-based lines marked for the run and for the selection, as shown.
  const std::vector<int>& RunLines() const { return runLines_; }
  const std::vector<int>& SelectedLines() const { return selectedLines_; }
  // The block of a 0-based line; none for the prelude and the lines of no block.
  std::optional<CodeBlock> BlockOfLine(int line) const;
  // A click on a line (as a click in the text does).
  void ClickLine(int line);

  // The text at `percent` of its size.
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }

  QPlainTextEdit* Text() const { return text_; }
  QComboBox* LanguageBox() const { return language_; }
  QString ProgramText() const;

  // The file "Сохранить…" writes to; the default asks with a file window. Tests answer it.
  std::function<QString(const QString& suggested)> askSavePath;
  void CopyToClipboard();
  // False when nothing was saved (cancelled, or the file could not be written: said).
  bool SaveProgram();
  bool WriteProgram(const QString& path);

  // Placed beside `main` (to its left when the screen has room, else over its left edge).
  void PlaceBeside(const QWidget& main);

signals:
  void languageChosen(CodeLang lang);
  void blockClicked(const CodeBlock& block);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::vector<int> LinesOf(const CodeBlock& block, bool foot) const;
  void ShowMarks();

  QComboBox* language_ = nullptr;
  QToolButton* copy_ = nullptr;
  QToolButton* save_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  GeneratedCode code_;
  bool hasCode_ = false;
  std::vector<int> runLines_;
  std::vector<int> selectedLines_;
  int zoom_ = 100;
  int basePointSize_ = 10;
};
