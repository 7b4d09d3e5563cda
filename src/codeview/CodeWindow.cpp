/*
 * Shows generated program text read-only and marks its lines by block. The entries of code_.Lines
 * are indexed by text line, and each names the scheme and place it came from, so a block maps to
 * line numbers (LinesOf, MarkSelected) and a line maps back to a block (BlockOfLine). SetCode and
 * SetNote replace the text and clear both marks. MarkRun and MarkSelected fill runLines_ and
 * selectedLines_, and ShowMarks repaints both as full-width backgrounds. Clicks reach ClickLine
 * through an event filter on the text's viewport, and copying and saving act only while hasCode_
 * is set.
 */
#include "codeview/CodeWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "studio/StudioMessages.h"

namespace {

// The run's lime, as the scheme marks the block being executed; the selection's blue, as the
// editor's frame.
const QColor kRunColour(0xC0, 0xFF, 0x80);
const QColor kSelectedColour(0xC8, 0xDC, 0xFF);

// The combo box lists these in this order, each with its enum value as item data; Language reads
// the value back from there.
const CodeLang kLanguages[] = {CodeLang::Pascal, CodeLang::Python, CodeLang::Cpp,
                               CodeLang::School};

QString LanguageCaption(CodeLang lang) {
  switch (lang) {
    case CodeLang::Pascal: return QStringLiteral("Паскаль");
    case CodeLang::Python: return QStringLiteral("Python");
    case CodeLang::Cpp: return QStringLiteral("C++");
    case CodeLang::School: return QStringLiteral("Школьный алгоритмический язык");
  }
  // Reached only for a value outside the named cases, which gives an empty caption.
  return {};
}

}  // namespace

CodeWindow::CodeWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("CodeWindow"));
  setWindowTitle(QStringLiteral("Код"));
  // Saving asks for the path through this replaceable function; the default opens a save dialog
  // over this window, and an empty answer means nothing is saved.
  askSavePath = [this](const QString& suggested) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить программу"), suggested);
  };

  language_ = new QComboBox(this);
  language_->setObjectName(QStringLiteral("Language"));
  for (CodeLang l : kLanguages)
    language_->addItem(LanguageCaption(l), static_cast<int>(l));
  language_->setToolTip(QStringLiteral("Язык, на котором показана программа"));
  copy_ = new QToolButton(this);
  copy_->setObjectName(QStringLiteral("Copy"));
  copy_->setText(QStringLiteral("Копировать"));
  copy_->setToolTip(QStringLiteral("Копировать программу в буфер обмена"));
  save_ = new QToolButton(this);
  save_->setObjectName(QStringLiteral("Save"));
  save_->setText(QStringLiteral("Сохранить…"));
  save_->setToolTip(QStringLiteral("Сохранить программу в файл"));

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("Program"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // pointSize is -1 for a font sized in pixels, so 10 points is then used as the base that zoom
  // scales.
  basePointSize_ = font.pointSize() > 0 ? font.pointSize() : 10;
  text_->setFont(font);
  // The filter sits on the viewport because mouse events over the text arrive there, not at text_
  // itself.
  text_->viewport()->installEventFilter(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(language_);
  bar->addStretch(1);
  bar->addWidget(copy_);
  bar->addWidget(save_);
  auto* box = new QVBoxLayout(this);
  box->addLayout(bar);
  box->addWidget(text_, 1);
  resize(520, 640);

  connect(language_, &QComboBox::activated, this,
          [this](int) { emit languageChosen(Language()); });
  connect(copy_, &QToolButton::clicked, this, [this] { CopyToClipboard(); });
  connect(save_, &QToolButton::clicked, this, [this] { SaveProgram(); });
}

CodeLang CodeWindow::Language() const {
  return static_cast<CodeLang>(language_->currentData().toInt());
}

void CodeWindow::SetLanguage(CodeLang lang) {
  const int k = language_->findData(static_cast<int>(lang));
  // A language not in the box leaves the current choice unchanged.
  if (k >= 0) language_->setCurrentIndex(k);
}

void CodeWindow::SetCode(GeneratedCode code, CodeLang lang) {
  SetLanguage(lang);
  code_ = std::move(code);
  hasCode_ = true;
  // The scroll position is kept across setPlainText, which would otherwise jump to the top on
  // every regeneration.
  const int scroll = text_->verticalScrollBar()->value();
  text_->setPlainText(QString::fromStdString(ToUtf8(code_.Text())));
  text_->verticalScrollBar()->setValue(scroll);
  // The old marks name lines of the old text, so they are cleared; CodePane sets them again right
  // after SetCode.
  runLines_.clear();
  selectedLines_.clear();
  ShowMarks();
  copy_->setEnabled(true);
  save_->setEnabled(true);
}

void CodeWindow::SetNote(const QString& note) {
  code_ = {};
  hasCode_ = false;
  text_->setPlainText(note);
  runLines_.clear();
  selectedLines_.clear();
  ShowMarks();
  copy_->setEnabled(false);
  save_->setEnabled(false);
}

QString CodeWindow::ProgramText() const {
  return hasCode_ ? QString::fromStdString(ToUtf8(code_.Text())) : QString();
}

std::optional<CodeBlock> CodeWindow::BlockOfLine(int line) const {
  if (!hasCode_ || line < 0 || line >= static_cast<int>(code_.Lines.size())) return std::nullopt;
  const CodeLine& l = code_.Lines[static_cast<size_t>(line)];
  // A line whose entry has a negative Scheme, as the prelude's lines do, belongs to no block.
  if (l.Scheme < 0) return std::nullopt;
  return CodeBlock{l.Scheme, l.At};
}

std::vector<int> CodeWindow::LinesOf(const CodeBlock& block, bool foot) const {
  std::vector<int> all, part;
  for (size_t k = 0; k < code_.Lines.size(); ++k) {
    const CodeLine& l = code_.Lines[k];
    if (l.Scheme != block.Scheme || !(l.At == block.At)) continue;
    all.push_back(static_cast<int>(k));
    if ((l.Part == LinePart::Foot) == foot) part.push_back(static_cast<int>(k));
  }
  // A loop whose language writes nothing at its foot (Python) shows its head for the foot's step.
  return part.empty() ? all : part;
}

void CodeWindow::MarkRun(const std::optional<CodeBlock>& block, bool foot) {
  runLines_ = block && hasCode_ ? LinesOf(*block, foot) : std::vector<int>{};
  ShowMarks();
  if (!runLines_.empty()) {
    // The block being executed stays in view, as the scheme keeps it in view.
    QTextCursor c(text_->document()->findBlockByNumber(runLines_.back()));
    text_->setTextCursor(c);
    text_->ensureCursorVisible();
    c.setPosition(text_->document()->findBlockByNumber(runLines_.front()).position());
    text_->setTextCursor(c);
    text_->ensureCursorVisible();
  }
}

void CodeWindow::MarkSelected(const std::optional<CodeBlock>& block) {
  selectedLines_.clear();
  if (block && hasCode_) {
    for (size_t k = 0; k < code_.Lines.size(); ++k)
      if (code_.Lines[k].Scheme == block->Scheme && code_.Lines[k].At == block->At)
        selectedLines_.push_back(static_cast<int>(k));
  }
  ShowMarks();
}

void CodeWindow::ShowMarks() {
  QList<QTextEdit::ExtraSelection> marks;
  auto add = [&](const std::vector<int>& lines, const QColor& colour) {
    for (int line : lines) {
      QTextEdit::ExtraSelection s;
      s.format.setBackground(colour);
      // FullWidthSelection with an empty-selection cursor paints the whole width of the line, not
      // only its text.
      s.format.setProperty(QTextFormat::FullWidthSelection, true);
      s.cursor = QTextCursor(text_->document()->findBlockByNumber(line));
      s.cursor.clearSelection();
      marks.append(s);
    }
  };
  // The selection goes into the list first, so where both mark a line, the run's colour, added
  // later, covers it.
  add(selectedLines_, kSelectedColour);
  add(runLines_, kRunColour);  // over the selection: the run is what the class follows
  text_->setExtraSelections(marks);
}

void CodeWindow::ClickLine(int line) {
  if (const auto block = BlockOfLine(line)) emit blockClicked(*block);
}

bool CodeWindow::eventFilter(QObject* watched, QEvent* event) {
  // The release is checked rather than the press, so that a drag's selection already exists when
  // the check is made.
  if (watched == text_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* e = static_cast<QMouseEvent*>(event);
    // A drag selects text to copy; only a plain click chooses a block.
    if (e->button() == Qt::LeftButton && !text_->textCursor().hasSelection())
      ClickLine(text_->cursorForPosition(e->position().toPoint()).blockNumber());
  }
  return QWidget::eventFilter(watched, event);
}

void CodeWindow::SetZoom(int percent) {
  // The zoom is clamped to 50–400 percent and scales the base size: a base of 10 at 150 gives 15
  // points. Each size is computed from the base, so repeated zooms never compound.
  zoom_ = std::clamp(percent, 50, 400);
  QFont f = text_->font();
  f.setPointSizeF(basePointSize_ * zoom_ / 100.0);
  text_->setFont(f);
}

void CodeWindow::CopyToClipboard() {
  if (hasCode_) QApplication::clipboard()->setText(ProgramText());
}

bool CodeWindow::SaveProgram() {
  if (!hasCode_) return false;
  const QString suggested =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
      QStringLiteral("/программа") + QString::fromLatin1(CodeLangExtension(Language()));
  // Without a path function, nothing is asked and nothing is saved.
  const QString path = askSavePath ? askSavePath(suggested) : QString();
  if (path.isEmpty()) return false;
  return WriteProgram(path);
}

bool CodeWindow::WriteProgram(const QString& path) {
  // The path is converted with QFile::encodeName to the local file-name encoding, and the program
  // is written as UTF-8.
  const OutputProblem problem = WriteOutputFile(QFile::encodeName(path).toStdString(),
                                                ProgramText().toUtf8().toStdString());
  if (problem) {
    // The message names the path with native separators and gives the reason for the failure.
    ShowStudioError(this, QStringLiteral("Программа не сохранена в файл «%1».\n%2")
                              .arg(QDir::toNativeSeparators(path),
                                   QString::fromStdString(OutputReasonRu(problem))));
    return false;
  }
  return true;
}

void CodeWindow::PlaceBeside(const QWidget& main) {
  const QRect m = main.frameGeometry();
  const QScreen* screen = main.screen();
  // Without a screen, the bounds used are 1024 by 768 at the origin.
  const QRect s = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // This puts the window's right edge at the studio's left edge. With a studio at left 100 and a
  // 520-wide window, x would be -420, so it is pulled to the screen's left and the window overlaps
  // the studio. The top is the studio's, but never above the screen.
  int x = m.left() - frameGeometry().width();
  if (x < s.left()) x = s.left();
  move(x, std::max(s.top(), m.top()));
}
