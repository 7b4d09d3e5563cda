// The scheme editor of the studio's main window.
//
// " Разработка " enters editing: the scheme is drawn, the block buttons the topic allows,
// "Удалить блок" and "Редактировать блок" come alive and the run commands rest; " Отладка "
// leaves it for the run commands (as " Начать " does). While a run or a procedure visit goes
// on, editing cannot be entered.
//
// Inserting: a block button stays down and the scheme shows its insertion points, small
// circles on the flow lines (the one under the pointer highlighted); a click on one opens the
// block's dialog, and OK inserts the block there. Esc, a click beside the points or the button
// pressed again cancels; a button pressed with Shift (or with "Кнопка блока остаётся нажатой"
// on) stays down for one insertion after another until Esc. Selecting: a click on a block frames it; "Редактировать блок", a double
// click or Enter opens its dialog, "Удалить блок" or Delete removes it (asking first when a
// branch or loop takes blocks with it).
//
// By keyboard alone: Ctrl+E and Ctrl+D enter and leave editing, Ctrl+1..Ctrl+8 press the block
// buttons (their tips name the keys); Tab, Shift+Tab, Down and Up walk the blocks along the
// flow, or the insertion points while a button is down (from the point after the selected
// block), stopping at either end with the bell; Enter inserts at the point or opens the block.
// The focus is the selection's frame or the highlighted point.
//
// Every edit is a change of the structure, laid out anew and put into the program's grid and
// into the task's scheme lines, so that what runs and what is saved is what is shown; every
// edit can be undone and redone (" Правка ": "Отменить …" Ctrl+Z, "Вернуть …" Ctrl+Y).
//
// A selected block (a branch or loop with all it holds) is cut or copied to the clipboard
// (Ctrl+X, Ctrl+C; BlockClipboard.h), and Ctrl+V shows the insertion points for pasting it,
// in this task or another. It moves one place up or down its sequence (Alt+Up, Alt+Down), or
// anywhere when dragged onto an insertion point.
//
// Procedures (topic 7): while editing, " Процедуры " → "Новая процедура " (a dialog for the
// name, inputs and outputs, checked by the header reader), "Процедура из файла" (the procedures
// of a task, example or scheme file), "Сохранить процедуру" (the procedure edited, as a scheme
// file), "Удалить процедуру"; "Главный алгоритм" and `Procedure1`..`Procedure4` switch the
// scheme edited. A task holds at most four procedures. Leaving the editor after procedures have
// changed installs the task anew, so that the run calls them as they now are.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/BlockDialog.h"
#include "structure/Layout.h"
#include "task/Task.h"
#include "window/Commands.h"
#include "window/MainClient.h"

class EditOverlay;

// A scheme as the editor keeps it for undo: the structure, the grid (shared by the snapshots
// where it did not change) and the task's lines. A scheme that cannot be read as a structure
// is kept as it is and cannot be edited.
struct EditedScheme {
  Structure Scheme;
  std::shared_ptr<const SchemeGrid> Grid;
  std::vector<std::string> Lines;
  bool Readable = true;
  std::string Why;  // why not (Windows-1251)
};

// The main scheme and the procedures of the task, and the one shown.
struct EditedTask {
  std::vector<EditedScheme> Schemes;  // [0] the main scheme, [1..4] the procedures
  int Current = 0;
};

class SchemeEditor : public QObject {
  Q_OBJECT
public:
  // What the editor asks of the window it works in.
  struct Hooks {
    std::function<Task&()> CurrentTask;                   // whose schemes are edited
    std::function<bool(const QString&)> Ask;              // a question: true for "Да"
    std::function<int(const QString&)> AskSave;           // "Сохранить" 1, "Не сохранять" 0, "Отмена" -1
    std::function<void(const QString&)> Error;            // an error message
    std::function<bool()> Save;                           // "Сохранить"; true when saved
    std::function<void()> Changed;                        // the scheme has changed
    std::function<void()> Reinstall;                      // the task installed anew
    std::function<QString()> AskProcedureFile;            // a file to take procedures from
    std::function<QString(const QString&)> AskProcedureSavePath;  // where to save one
  };

  SchemeEditor(QMainWindow& window, TMainClient& client, WindowCommands& commands, Hooks hooks);
  ~SchemeEditor() override;

  // A task has been installed: its scheme is taken as it stands, the history emptied, editing
  // left and " Разработка " made live.
  void TaskInstalled();
  // The engine has changed command states: " Разработка " follows the run state.
  void CommandsChanged();
  // The same at once, for a caller that has set every state itself (a replayed step).
  void CommandsSet() { UpdateDesignOpt(); }
  // Before another task replaces this one or the window closes: unsaved changes are offered for
  // saving. False when the learner cancels or they could not be saved (nothing may replace them
  // then).
  bool MayDiscard();
  // The task has been saved.
  void Saved();
  bool Modified() const;

  // ---- editing ----
  bool Editing() const { return editing_; }
  // False (with a message) when the scheme cannot be read as a structure.
  bool EnterEditing();
  void LeaveEditing();

  const Structure& Scheme() const { return Shown().Scheme; }
  // The scheme shown as the editor holds it (whether it reads as a structure, and why not).
  const EditedScheme& ShownScheme() const { return Shown(); }
  // The faults seen before the run (SchemeCheck.h).
  class SchemeCheck* Check() const { return check_; }
  const EditedTask& Edited() const { return now_; }
  // The scheme shown: 0 the main scheme, k the k-th procedure.
  int Current() const { return now_.Current; }
  void Show(int k);
  const LayoutResult& Layout() const { return layout_; }
  QUndoStack& History() { return history_; }
  QAction* UndoAction() const { return undo_; }
  QAction* RedoAction() const { return redo_; }

  // The kind a pressed block button inserts (bkInput .. bkCall, bkFork, bkLoopHead); 0 when no
  // button is down.
  int Inserting() const { return inserting_; }
  // `keepDown`: the button stays down after an insertion (else as the setting says).
  void PressBlockButton(Ctl control, bool keepDown = false);
  void CancelInsert();
  bool KeepsButtonDown() const { return keepDown_; }
  QAction* KeepButtonDownAction() const { return keepDownSetting_; }

  std::optional<Place> Selected() const { return selected_; }
  void Select(const std::optional<Place>& place);
  void EditSelected();
  void DeleteSelected();

  // ---- the clipboard and moves ----
  void CutSelected();
  void CopySelected();
  // Ctrl+V: the insertion points shown for the block on the clipboard (Pasting()).
  void StartPaste();
  bool Pasting() const { return inserting_ == kPasting; }
  // The block on the clipboard inserted at `at`; its loops renamed where their names are taken.
  bool PasteAt(const Place& at);
  // The selected block one place up (-1) or down (+1) its sequence.
  void MoveSelected(int delta);
  // The selected block moved to an insertion point (as the scheme stands before it leaves).
  bool MoveSelectedTo(const Place& to);
  // Dragging the selected block: its insertion points shown, then dropped at p (or not moved
  // when p is beside them).
  void StartDrag();
  bool Dragging() const { return inserting_ == kDragging; }
  void Drop(QPoint p);

  // ---- the view: places in the scheme's paint box ----
  // A pixel of the scheme picture (x from the scheme's left edge) in the view, at the zoom, and
  // back.
  QPoint ViewPixel(int x, int y) const;
  double Zoom() const;
  QPoint SchemePixel(QPoint view) const;
  QPoint PointPixel(const PointMark& point) const;
  QRect BlockRect(const BlockMark& mark) const;
  // The insertion point within reach of p, or -1.
  int PointAt(QPoint p) const;
  // A click (double: a double click) at p in the paint box.
  void Click(QPoint p, bool doubleClick);
  int Hovered() const { return hovered_; }
  // The selection and the insertion points in the colours of the high-contrast look.
  void SetHighContrast(bool on);
  bool HighContrast() const { return highContrast_; }
  void Hover(QPoint p);

  // ---- procedures ----
  // "Новая процедура ": false when refused or cancelled.
  bool NewProcedure();
  // A procedure with this header added (checked: a name, not taken, at most four); false with a
  // message otherwise.
  bool AddProcedure(const std::string& header);
  // "Процедура из файла": the procedures of the file added; false when none was.
  bool ProceduresFromFile(const QString& path);
  // "Сохранить процедуру": the procedure shown written as a scheme file.
  bool SaveProcedure(const QString& path);
  // "Удалить процедуру": the procedure shown removed (after a question).
  bool DeleteProcedure();

  // The snapshot a change puts in place (undo and redo), the selection then at `select`.
  void Apply(const EditedTask& snapshot, const std::optional<Place>& select);

  // ---- the task's own properties (title, topic, problem, tests, tables) ----
  // A change of them, made by `redo` now and undone and redone with the edits of the scheme
  // (each of the two puts its side in place and calls Reinstall).
  void PushTaskChange(const QString& name, std::function<void()> undo, std::function<void()> redo);
  // The task installed anew as it now stands, the edits and their history kept; editing goes
  // on where it went on.
  void Reinstall();

signals:
  // Select has been called (the selection may be none).
  void selectionChanged();
  // The scheme shown has been laid out anew (installed, edited, another one shown).
  void schemeLaidOut();

private:
  void BuildActions();
  const EditedScheme& Shown() const { return now_.Schemes[static_cast<size_t>(now_.Current)]; }
  void Push(const QString& name, const Structure& next, const std::optional<Place>& select);
  void PushTask(const QString& name, const EditedTask& next);
  void ShowCurrent();
  void UpdateProcItems();
  void VisitsFromMenu(bool on);
  void EditHeader();
  const char* HeaderFault(const std::string& header, int except) const;
  bool ProceduresChanged() const;
  void Insert(const Place& at);
  // Where a block dialog stands clear of: the insertion point or block at `at`, on the screen.
  QRect ScreenRectOf(const Place& at, bool point) const;
  // The keyboard: Enter inserts at the point in focus or opens the selected block's dialog;
  // Tab, Shift+Tab, Down and Up move the focus along the flow, never past either end.
  void EnterKey();
  void MoveFocus(int step);
  void ScrollTo(int row, int lastRow, int col);
  void ShowKeysInTips();
  void Redraw();
  void UpdateButtons();
  void UpdateDesignOpt();

  std::string FreeLoopName() const;

  QMainWindow& window_;
  TMainClient& client_;
  WindowCommands& commands_;
  Hooks hooks_;
  EditOverlay* overlay_ = nullptr;
  QMenu* menu_ = nullptr;
  class SchemeCheck* check_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  std::vector<QAction*> keys_;  // Enter, Delete, Esc while editing

  QUndoStack history_;
  EditedTask now_;
  std::vector<std::vector<std::string>> installedProcs_;  // the procedures the run knows
  bool reinstalling_ = false;
  bool visits_ = true;  // the procedure items visit the procedures (outside editing)
  QAction* mainItem_ = nullptr;  // "Главный алгоритм" in " Процедуры " while editing
  LayoutResult layout_;    // of the scheme shown
  bool laidOut_ = false;   // the grid is layout_.Grid
  bool installed_ = false;
  bool editing_ = false;
  bool updatePending_ = false;
  static constexpr int kPasting = -1, kDragging = -2;  // inserting_ for a paste, a drag
  int inserting_ = 0;
  bool keepDown_ = false;  // the pressed button stays down after an insertion
  QAction* keepDownSetting_ = nullptr;
  std::vector<QAction*> clipActions_;  // cut, copy, paste, up, down
  int lastLoopKind_ = 0;
  Ctl pressed_ = Ctl::Count_;
  int hovered_ = -1;
  bool highContrast_ = false;
  std::optional<Place> selected_;
};
