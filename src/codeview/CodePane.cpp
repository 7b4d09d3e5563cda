/*
 * Keeps a code window in step with the studio. The constructor connects the View menu item, the
 * editor's undo history and selection, the run controls, the classroom and the zoom to this
 * object, and each change either regenerates the program or re-marks its lines. Regenerate
 * rebuilds the text from every edited scheme and records each scheme's block marks, which RunBlock
 * later matches against the run's current cell. The window is made lazily by Window; while it is
 * hidden, Regenerate only sets stale_, and Show catches up. Run signals go through Later, which
 * merges them into one deferred FollowRun and FollowSelection.
 */
#include "codeview/CodePane.h"

#include <QTimer>
#include <QUndoStack>

#include "classroom/Classroom.h"
#include "edit/SchemeEditor.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "structure/SchemeGrid.h"
#include "studio/StudioForm.h"
#include "window/Zoom.h"

namespace {

constexpr const char* kLanguageKey = "code/language";
constexpr const char* kHiddenKey = "code/hidden";

QString Shown(const std::string& cp1251) { return QString::fromStdString(ToUtf8(cp1251)); }

}  // namespace

CodePane::CodePane(TStudioForm& studio, Classroom* classroom, QSettings& settings)
    : QObject(&studio), studio_(studio), settings_(settings) {
  setObjectName(QStringLiteral("CodePane"));
  // With the hidden setting the constructor returns before menu_ and action_ are set. Available is
  // then false, Window and Show do nothing, and none of the connections below is made.
  if (settings_.value(QLatin1String(kHiddenKey), false).toBool()) return;

  // The item joins the studio's own " Вид ".
  menu_ = studio_.Menus().View;
  menu_->addSeparator();
  action_ = menu_->addAction(QStringLiteral("Код"));
  action_->setObjectName(QStringLiteral("CodeOpt"));
  action_->setCheckable(true);
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  action_->setToolTip(QStringLiteral("Программа по схеме (Ctrl+K)"));
  connect(action_, &QAction::triggered, this, [this](bool on) { Show(on); });
  connect(menu_, &QMenu::aboutToShow, this,
          [this] { action_->setChecked(window_ && window_->isVisible()); });

  // The schemes change: a task installed, an edit, its undo and redo.
  connect(&studio_, &TStudioForm::taskInstalled, this, [this] { Regenerate(); });
  // A change of the undo stack's index covers an edit, an undo and a redo alike, so this one
  // connection serves all three.
  connect(&studio_.Editor().History(), &QUndoStack::indexChanged, this, [this] { Regenerate(); });
  connect(&studio_.Editor(), &SchemeEditor::selectionChanged, this, [this] { FollowSelection(); });
  // The run moves: a step, the run's commands, a step back or the slider.
  connect(&studio_, &TStudioForm::stepStarted, this, [this] { Later(); });
  // A control is connected only if the studio has an action for it; a missing one is passed over.
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn, Ctl::StartOpt,
                Ctl::DesignOpt, Ctl::DebugOpt})
    if (QAction* a = studio_.Action(c)) connect(a, &QAction::triggered, this, [this] { Later(); });
  if (classroom) connect(classroom, &Classroom::stepShown, this, [this] { Later(); });
  if (auto* zoom = studio_.findChild<WindowZoom*>())
    connect(zoom, &WindowZoom::zoomChanged, this, [this](int percent) {
      if (window_) window_->SetZoom(percent);
    });
}

CodeWindow* CodePane::Window() {
  if (!action_) return nullptr;
  if (!window_) {
    window_ = new CodeWindow(&studio_);
    // Pascal is the starting value handed to CodeLangOfName, which may replace it with the
    // language of the stored name.
    CodeLang lang = CodeLang::Pascal;
    CodeLangOfName(settings_.value(QLatin1String(kLanguageKey)).toString().toStdString(), lang);
    window_->SetLanguage(lang);
    if (auto* zoom = studio_.findChild<WindowZoom*>()) window_->SetZoom(zoom->Percent());
    connect(window_, &CodeWindow::languageChosen, this,
            [this](CodeLang l) { LanguageChosen(l); });
    connect(window_, &CodeWindow::blockClicked, this,
            [this](const CodeBlock& b) { SelectBlock(b); });
    // A new window has shown nothing yet, so it is marked stale for Show to regenerate.
    stale_ = true;
  }
  return window_;
}

void CodePane::Show(bool show) {
  if (!action_) return;
  if (show) {
    CodeWindow* w = Window();
    // The window is placed beside the studio only the first time it is shown; after that, its
    // position is left as it is.
    if (!placed_) {
      w->PlaceBeside(studio_);
      placed_ = true;
    }
    w->show();
    w->raise();
    // Regeneration comes after show() because Regenerate only sets stale_ while the window is not
    // visible.
    if (stale_) Regenerate();
  } else if (window_) {
    window_->hide();
  }
  action_->setChecked(show);
}

void CodePane::LanguageChosen(CodeLang lang) {
  settings_.setValue(QLatin1String(kLanguageKey), QString::fromLatin1(CodeLangName(lang)));
  Regenerate();
}

void CodePane::Regenerate() {
  // A hidden window is brought up to date when it is shown.
  if (!window_ || !window_->isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  // marks_ is rebuilt in scheme order, so entry k belongs to scheme k: 0 is the main scheme, then
  // the procedures.
  marks_.clear();
  if (!studio_.HasTask()) {
    window_->SetNote(QStringLiteral("Задача не открыта."));
    return;
  }
  const EditedTask& edited = studio_.Editor().Edited();
  ProgramSchemes program;
  program.Title = studio_.CurrentTask().Title;
  for (size_t k = 0; k < edited.Schemes.size(); ++k) {
    const EditedScheme& e = edited.Schemes[k];
    // The first edited scheme is the main one and every later one is a procedure; the role is
    // passed to the loose reading.
    const SchemeRole role = k == 0 ? SchemeRole::Main : SchemeRole::Procedure;
    Structure s = e.Scheme;
    std::vector<BlockMark> marks;
    if (e.Readable) {
      const LayoutResult lay = LayOut(s);
      // A failed layout still yields code, but with empty marks, so the run never finds a block in
      // that scheme.
      if (lay.Ok) marks = lay.BlockMarks;
    } else {
      // A scheme drawn by hand against the layout rules still has the program its flow gives.
      SchemeGrid grid;
      ReadResult r;
      if (GridOfSchemeLines(e.Lines, grid)) r = ReadStructureLoosely(grid, role);
      // One scheme that cannot be read stops the whole program: a note replaces the text, and
      // marks_ keeps only the schemes before it.
      if (!r.Ok) {
        window_->SetNote(QStringLiteral("Программу по схеме составить нельзя: по схеме нельзя "
                                        "пройти.\n") +
                         Shown(r.Message));
        return;
      }
      s = std::move(r.Scheme);
    }
    // A loosely read scheme pushes an empty list, so its blocks are never matched to the run's
    // cell.
    marks_.push_back(std::move(marks));
    if (k == 0)
      program.Main = std::move(s);
    else
      program.Procedures.push_back(std::move(s));
  }
  window_->SetCode(GenerateCode(program, window_->Language()), window_->Language());
  // Both marks are reapplied because SetCode clears them.
  FollowSelection();
  FollowRun();
}

std::optional<CodeBlock> CodePane::RunBlock(bool& foot) const {
  foot = false;
  // The run's cell is (CurRow, CurCol), in procedure CurProc when InProc is set and in the main
  // scheme otherwise; a row or column of zero or less gives no block.
  if (!Running || CurRow <= 0 || CurCol <= 0) return std::nullopt;
  const int scheme = InProc ? CurProc : 0;
  if (scheme < 0 || scheme >= static_cast<int>(marks_.size())) return std::nullopt;
  const std::vector<BlockMark>& marks = marks_[static_cast<size_t>(scheme)];
  for (const BlockMark& m : marks)
    if (m.Col == CurCol && m.Row == CurRow) return CodeBlock{scheme, m.At};
  // Not a block's first cell: a loop's foot, the one other cell a step executes.
  for (const BlockMark& m : marks)
    if (m.Col == CurCol && m.LastRow == CurRow && m.LastRow != m.Row) {
      foot = true;
      return CodeBlock{scheme, m.At};
    }
  return std::nullopt;
}

void CodePane::FollowRun() {
  if (!window_ || !window_->isVisible()) return;
  bool foot = false;
  const auto block = RunBlock(foot);
  window_->MarkRun(block, foot);
}

void CodePane::FollowSelection() {
  if (!window_ || !window_->isVisible()) return;
  const SchemeEditor& editor = studio_.Editor();
  const auto place = editor.Editing() ? editor.Selected() : std::nullopt;
  window_->MarkSelected(place ? std::optional<CodeBlock>(CodeBlock{editor.Current(), *place})
                              : std::nullopt);
}

void CodePane::Later() {
  // Several signals come with one step; the marks follow once the engine's call has returned.
  if (pending_) return;
  // Until the timer fires, further calls return at once, so the several signals of one step give a
  // single update. The zero-delay timer runs that update once control is back in the event loop.
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    FollowRun();
    FollowSelection();
  });
}

void CodePane::SelectBlock(const CodeBlock& block) {
  SchemeEditor& editor = studio_.Editor();
  if (Running || InProc) return;  // a run shows its own block
  if (!editor.Editing()) {
    QAction* design = studio_.Action(Ctl::DesignOpt);
    if (!design || !design->isEnabled()) return;
    // The design command is triggered as a user would trigger it, and selection goes on only if
    // that actually entered editing.
    design->trigger();
    if (!editor.Editing()) return;
  }
  if (block.Scheme != editor.Current()) editor.Show(block.Scheme);
  // The scheme is checked again because editor.Show may not have switched to the requested scheme.
  if (editor.Current() == block.Scheme) editor.Select(block.At);
}
