// The program beside the scheme in the studio: " Вид " → "Код" (Ctrl+K) shows a window of its
// own (CodeWindow) beside the studio's, so that the studio's fixed layout stays as it is. The
// program is made anew from the schemes as the editor keeps them (every edit, undo and redo, a
// task installed), in the language last chosen (setting "code/language"). While a run goes on,
// the lines of the block being executed are marked, after a step back or a move of the step
// slider too; the block selected in the editor marks its lines, and a click on a line selects
// its block in the editor (entering editing when no run goes on). The window follows the
// studio's zoom.
//
// A teacher hides the program for a lesson with the setting "code/hidden" = true: the item and
// the window are then not there.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSettings>
#include <optional>
#include <vector>

#include "codeview/CodeWindow.h"
#include "structure/Layout.h"

class TStudioForm;
class Classroom;

class CodePane : public QObject {
  Q_OBJECT
public:
  // Made once the studio's window (and its classroom, if any) is built; lives as its child.
  CodePane(TStudioForm& studio, Classroom* classroom, QSettings& settings);

  // False when the setting hides the program.
  bool Available() const { return action_ != nullptr; }
  QAction* ShowAction() const { return action_; }
  QMenu* Menu() const { return menu_; }
  // The window, made at its first use (null when the program is hidden).
  CodeWindow* Window();
  void Show(bool show);

  // The program made anew from the editor's schemes, in the window's language.
  void Regenerate();
  // The run's block (from the program state) and the editor's selection marked in the window.
  void FollowRun();
  void FollowSelection();
  // The block the run is at: the scheme (0 main, k procedure k) and whether it is a loop's foot.
  std::optional<CodeBlock> RunBlock(bool& foot) const;

private:
  void LanguageChosen(CodeLang lang);
  void SelectBlock(const CodeBlock& block);
  void Later();

  TStudioForm& studio_;
  QSettings& settings_;
  QMenu* menu_ = nullptr;
  QAction* action_ = nullptr;
  CodeWindow* window_ = nullptr;
  bool placed_ = false;
  bool pending_ = false;
  bool stale_ = true;  // the schemes changed while the window was hidden
  // The blocks of each scheme as they stand on the grid that runs (empty for a scheme read as
  // its flow goes: its grid is not the one laid out).
  std::vector<std::vector<BlockMark>> marks_;
};
