/*
 * Builds the modal dialogs that edit a block. For most kinds this is one text field under its
 * prompt; for a loop head it is a choice of kind, a name, and either a condition or the four
 * counting fields. A separate dialog assembles a procedure header from a name, inputs and outputs.
 * Every edit rebuilds the draft from the fields and runs the matching checker, whose message or
 * warning fills a label under the fields. Dialogs opened for a block are placed beside its screen
 * rectangle and run through RunDialog, which also hands each shown dialog to the current modal
 * hook.
 */
#include "edit/BlockDialog.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "edit/TextCheck.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "task/TopicRules.h"
#include "views/ViewKit.h"

namespace {

// Prompt above the single text field. Loop heads have no such field, so they and any unlisted kind
// get an empty string.
QString Prompt(int kind) {
  switch (kind) {
    case bkInput: return QStringLiteral("Список ввода (имена через запятую):");
    case bkOutput: return QStringLiteral("Список вывода (имена через запятую):");
    case bkAssign: return QStringLiteral("Присваивание (имя := формула):");
    case bkVarDecl: return QStringLiteral("Описание переменных, например:  Цел  N, F;  Вещ  x");
    case bkTableDecl:
      return QStringLiteral("Описание таблиц, например:  Цел  B[1..16];  Вещ  A[1..3,1..4]");
    case bkCall:
      return QStringLiteral("Вызов процедуры, например:  MaxMin(Вход: Цел 7, A  Выход: Цел Mx, Mn)");
    case bkFork: return QStringLiteral("Условие:");
    default: return QString();
  }
}

QLineEdit* Field(QWidget* parent, const char* name, const std::string& text) {
  auto* f = new QLineEdit(Q(text), parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFont(TkFont("Courier New", 15, false));
  f->setMinimumWidth(420);
  return f;
}

QLabel* Label(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setFont(TkFont("Times New Roman", 13, true));
  return l;
}

// Rows of labelled fields in a part of the dialog shown or hidden as a whole.
QFormLayout* RowsOf(QWidget* part) {
  auto* form = new QFormLayout(part);
  form->setContentsMargins(0, 0, 0, 0);
  return form;
}

// A reader's message is red; a warning (the text reads, the run takes it, but it will not do
// what it seems meant to) is dark blue, under a heading of its own, so that the two are told
// apart by more than the colour.
constexpr uint32_t ErrorColour = clRed;
constexpr uint32_t WarningColour = 0x800000;  // $BBGGRR: navy

// Colour goes through the palette, and the check label is recoloured on every check because one
// label alternates between error and warning.
void Colour(QLabel* label, uint32_t colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, TkColor(colour));
  label->setPalette(pal);
}

// The label under the fields where a reader's message is shown.
QLabel* CheckLabel(QWidget* parent) {
  auto* check = new QLabel(parent);
  check->setObjectName(QStringLiteral("CheckLabel"));
  check->setFont(TkFont("Courier New", 14, true));
  check->setTextFormat(Qt::PlainText);
  check->setWordWrap(true);
  // Room for four lines is kept even while the label is empty.
  check->setMinimumHeight(QFontMetrics(check->font()).lineSpacing() * 4);
  check->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Colour(check, ErrorColour);
  return check;
}

// The reader's message as its box shows it (a formula's message ends with the formula marked
// by "?"), its empty lines left out; else the warning under "Внимание!"; nothing when the text
// reads well and there is nothing to warn of.
void ShowCheck(QLabel* label, const TextCheck& c) {
  if (!c.Ok) {
    Colour(label, ErrorColour);
    // The message's lines are split on '\r' and empty pieces are dropped, so 'a', '\r', '\r', 'b'
    // shows as two lines, a and b.
    label->setText(
        Q(c.Message).split(QLatin1Char('\r'), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
  } else if (!c.Warning.empty()) {
    Colour(label, WarningColour);
    label->setText(QStringLiteral("Внимание!\n") + Q(c.Warning));
  } else {
    label->clear();
  }
}

// OK and "Отмена" centred at the foot; returns OK.
QPushButton* AddOkCancel(QDialog* dialog, QVBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* ok = MakeOkButton(dialog);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), dialog);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  // Cancel copies OK's font and size so that the pair match.
  cancel->setFont(ok->font());
  cancel->setFixedSize(ok->size());
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

// Shown modally beside the block (when one is given) and handed to the modal hook once shown.
int RunDialog(QDialog& dialog, const QRect& beside) {
  KeepFromMinimising(dialog);
  // With an empty rectangle no placing is done at all.
  if (!beside.isEmpty()) {
    // adjustSize comes first because PlaceBeside works from the window's current size.
    dialog.adjustSize();
    PlaceBeside(dialog, beside);
    // Again once the frame is known: the window's own size is then what the screen sees.
    WhenOnScreen(dialog, [&dialog, beside] { PlaceBeside(dialog, beside); });
  }
  // A zero-delay timer fires only after exec has started its event loop, so the hook gets a dialog
  // that is already shown. The visibility test skips the hook if the dialog closed before then.
  QTimer::singleShot(0, &dialog, [&dialog] {
    if (const ModalHook& hook = CurrentModalHook(); hook && dialog.isVisible()) hook(dialog);
  });
  return dialog.exec();
}

}  // namespace

// Topic 7 with lastUsed lkFor keeps lkFor. Topic 7 with a lastUsed outside lkWhile..lkFor gives
// lkWhile, and so does any topic up to 3.
int StartLoopKind(int topic, int lastUsed) {
  // Topics 3 to 5 each bring a kind of their own; later ones leave the choice to the learner.
  if (topic == 4) return lkUntil;
  if (topic == 5) return lkFor;
  if (topic >= 6 && lastUsed >= lkWhile && lastUsed <= lkFor) return lastUsed;
  return lkWhile;
}

void PlaceBeside(QWidget& window, const QRect& block) {
  // The room comes from the screen under the block's centre, failing that from the window's own
  // screen, and failing both it is a 1024 by 768 area.
  const QScreen* screen = QGuiApplication::screenAt(block.center());
  if (!screen) screen = window.screen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The frame's extra size is measured from the window once it is visible, with negative parts
  // raised to zero; before that, LastFrameExtra supplies it.
  const QSize extra = window.isVisible()
                          ? (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0))
                          : LastFrameExtra();
  const QSize whole = window.size() + extra;
  constexpr int kGap = 12;
  // QRect's right() is the last pixel inside, hence the + 1. Example with room 0..1919, block
  // 1500..1679 and a whole width of 400: right = 1692 overflows because 1692 + 400 = 2092, while
  // left = 1500 - 12 - 400 = 1088 fits, so x = 1088.
  const int right = block.right() + 1 + kGap, left = block.left() - kGap - whole.width();
  int x;
  if (right + whole.width() <= room.right() + 1) {
    x = right;
  } else if (left >= room.left()) {
    x = left;
  } else {
    // No side has room for the whole window: the side with more room, against the screen's edge.
    x = room.right() + 1 - block.right() - 1 >= block.left() - room.left()
            ? room.right() + 1 - whole.width()
            : room.left();
  }
  // Keeps the whole window on the screen. The max stops the upper bound from falling below the
  // lower one, so a window wider than the room is pinned to the room's left edge.
  x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - whole.width()));
  // The window's top starts level with the block's top and moves only as far as it must to fit.
  const int y = std::clamp(block.top(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - whole.height()));
  window.move(x, y);  // a top-level window's position is its frame's
}

// Public names for the private helpers, so that other edit dialogs share the same fields, labels,
// checks, buttons and running.
QLineEdit* DialogField(QWidget* parent, const char* name, const std::string& text) {
  return Field(parent, name, text);
}
QLabel* DialogLabel(QWidget* parent, const QString& text) { return Label(parent, text); }
QLabel* DialogCheckLabel(QWidget* parent) { return CheckLabel(parent); }
void ShowDialogCheck(QLabel* label, const TextCheck& check) { ShowCheck(label, check); }
QPushButton* AddDialogButtons(QDialog* dialog, QVBoxLayout* layout) {
  return AddOkCancel(dialog, layout);
}
// No rectangle is given, so the dialog is not placed beside anything.
int RunEditDialog(QDialog& dialog) { return RunDialog(dialog, {}); }

// One title per block kind; an unlisted kind gets an empty title.
QString BlockDialogTitle(int kind) {
  switch (kind) {
    case bkInput: return QStringLiteral("Ввод данных");
    case bkOutput: return QStringLiteral("Вывод данных");
    case bkAssign: return QStringLiteral("Присваивание");
    case bkVarDecl: return QStringLiteral("Описание переменных");
    case bkTableDecl: return QStringLiteral("Описание таблиц");
    case bkCall: return QStringLiteral("Вызов процедуры");
    case bkFork: return QStringLiteral("Ветвление");
    case bkLoopHead: return QStringLiteral("Цикл");
    default: return QString();
  }
}

BlockDialog::BlockDialog(const Structure& scheme, const BlockDraft& draft, QWidget* owner)
    : QDialog(owner), scheme_(scheme), kind_(draft.Kind) {
  setObjectName(QStringLiteral("BlockDialog"));
  setWindowTitle(BlockDialogTitle(kind_));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* all = new QVBoxLayout(this);
  // Only non-loop kinds get text_, and Draft uses that to tell the two layouts apart.
  if (kind_ != bkLoopHead) {
    all->addWidget(Label(this, Prompt(kind_)));
    text_ = Field(this, "TextEdit", draft.Text);
    all->addWidget(text_);
    connect(text_, &QLineEdit::textChanged, this, [this] { Recheck(); });
  } else {
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(Label(this, QStringLiteral("Вид цикла:")));
    auto* group = new QButtonGroup(this);
    const char* names[] = {"KindWhile", "KindUntil", "KindFor"};
    const char* captions[] = {"ПОКА", "ДО", "ДЛЯ"};
    for (int k = 0; k < 3; ++k) {
      loopKinds_[k] = new QRadioButton(QString::fromUtf8(captions[k]), this);
      loopKinds_[k]->setObjectName(QString::fromLatin1(names[k]));
      loopKinds_[k]->setFont(TkFont("Times New Roman", 13, true));
      // Button k carries id k + 1. Draft writes the same number into Loop.Kind, and
      // loopKinds_[kind - 1] reads it back.
      group->addButton(loopKinds_[k], k + 1);
      kinds->addWidget(loopKinds_[k]);
    }
    kinds->addStretch(1);
    all->addLayout(kinds);
    // A draft kind outside lkWhile..lkFor opens as lkWhile.
    const int kind = draft.Loop.Kind >= lkWhile && draft.Loop.Kind <= lkFor ? draft.Loop.Kind : lkWhile;
    loopKinds_[kind - 1]->setChecked(true);
    // The kinds the topic teaches; a loop already of another kind keeps its own.
    for (int k = lkWhile; k <= lkFor; ++k)
      loopKinds_[k - 1]->setEnabled(k == kind || TopicAllowsLoop(TopicNo, k));

    auto* form = new QFormLayout;
    name_ = Field(this, "NameEdit", draft.Loop.Name);
    form->addRow(Label(this, QStringLiteral("Имя цикла:")), name_);
    all->addLayout(form);

    // The condition row and the four counting rows each sit in a widget of their own, so ShowKind
    // hides one set and shows the other as a whole.
    condRow_ = new QWidget(this);
    QFormLayout* condForm = RowsOf(condRow_);
    cond_ = Field(condRow_, "CondEdit", draft.Loop.Cond);
    condForm->addRow(Label(condRow_, QStringLiteral("Условие:")), cond_);
    all->addWidget(condRow_);

    forRows_ = new QWidget(this);
    QFormLayout* forForm = RowsOf(forRows_);
    param_ = Field(forRows_, "ParamEdit", draft.Loop.Param);
    from_ = Field(forRows_, "FromEdit", draft.Loop.From);
    to_ = Field(forRows_, "ToEdit", draft.Loop.To);
    // An empty step opens as 1.
    step_ = Field(forRows_, "StepEdit", draft.Loop.Step.empty() ? "1" : draft.Loop.Step);
    forForm->addRow(Label(forRows_, QStringLiteral("Параметр:")), param_);
    forForm->addRow(Label(forRows_, QStringLiteral("Начальное значение:")), from_);
    forForm->addRow(Label(forRows_, QStringLiteral("Конечное значение:")), to_);
    forForm->addRow(Label(forRows_, QStringLiteral("Шаг:")), step_);
    all->addWidget(forRows_);

    for (QLineEdit* f : {name_, cond_, param_, from_, to_, step_})
      connect(f, &QLineEdit::textChanged, this, [this] { Recheck(); });
    // A change of kind swaps the rows first, so the check that follows runs against the newly
    // chosen kind.
    connect(group, &QButtonGroup::idClicked, this, [this] {
      ShowKind();
      Recheck();
    });
  }

  // Recheck writes into check_, so the first ShowKind and Recheck must wait until check_ exists.
  // The fields got their text before their signals were connected, so no check has run yet.
  check_ = CheckLabel(this);
  all->addWidget(check_);
  AddOkCancel(this, all);

  if (kind_ == bkLoopHead) ShowKind();
  Recheck();
}

void BlockDialog::ShowKind() {
  const bool counting = loopKinds_[lkFor - 1]->isChecked();
  condRow_->setVisible(!counting);
  forRows_->setVisible(counting);
  // The dialog is resized because hiding one set of rows changes the room it needs.
  adjustSize();
}

BlockDraft BlockDialog::Draft() const {
  BlockDraft d;
  d.Kind = kind_;
  if (text_) {
    d.Text = FromQ(text_->text());
    return d;
  }
  for (int k = 0; k < 3; ++k)
    if (loopKinds_[k]->isChecked()) d.Loop.Kind = k + 1;
  d.Loop.Name = FromQ(name_->text());
  // Only the fields of the chosen kind are copied. A counting loop leaves Cond empty, and the
  // other kinds leave the four counting fields empty, whatever the hidden fields hold.
  if (d.Loop.Kind == lkFor) {
    d.Loop.Param = FromQ(param_->text());
    d.Loop.From = FromQ(from_->text());
    d.Loop.To = FromQ(to_->text());
    d.Loop.Step = FromQ(step_->text());
  } else {
    d.Loop.Cond = FromQ(cond_->text());
  }
  return d;
}

void BlockDialog::Recheck() {
  const BlockDraft d = Draft();
  // CheckLoop is used for a loop head and CheckBlockText with the kind for every other block; both
  // see the scheme the dialog was opened on.
  const TextCheck c =
      kind_ == bkLoopHead ? CheckLoop(scheme_, d.Loop) : CheckBlockText(scheme_, kind_, d.Text);
  ShowCheck(check_, c);
}

bool AskBlock(QWidget* owner, const Structure& scheme, BlockDraft& draft, QRect beside) {
  BlockDialog dialog(scheme, draft, owner);
  // draft is overwritten only on OK; on cancel or close it keeps what the caller passed in.
  if (RunDialog(dialog, beside) != QDialog::Accepted) return false;
  draft = dialog.Draft();
  return true;
}

std::string JoinProcedureHeader(const std::string& name, const std::string& inputs,
                                const std::string& outputs) {
  // Each non-empty list follows its label, the two are joined by one space and bracketed after the
  // trimmed name. With both lists blank the result is the name alone, so " P " gives "P".
  const std::string in = Trim(inputs), out = Trim(outputs);
  std::string params;
  if (!in.empty()) params += W("Вход: ") + in;
  if (!out.empty()) params += (params.empty() ? "" : " ") + W("Выход: ") + out;
  return Trim(name) + (params.empty() ? std::string() : "(" + params + ")");
}

bool AskProcedureHeader(QWidget* owner, std::string& header, const std::string& name0,
                        const std::string& inputs0, const std::string& outputs0, QRect beside) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("HeaderDialog"));
  // A header being edited has its name; a new procedure starts from empty fields.
  dialog.setWindowTitle(name0.empty() ? QStringLiteral("Новая процедура")
                                      : QStringLiteral("Заголовок процедуры"));
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  auto* all = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  QLineEdit* name = Field(&dialog, "NameEdit", name0);
  // The lists are trimmed before they are shown, so a header built from untouched fields carries
  // no stray spaces.
  QLineEdit* in = Field(&dialog, "InEdit", Trim(inputs0));
  QLineEdit* out = Field(&dialog, "OutEdit", Trim(outputs0));
  form->addRow(Label(&dialog, QStringLiteral("Имя процедуры:")), name);
  form->addRow(Label(&dialog, QStringLiteral("Вход, например:  Цел n; X[1..n]")), in);
  form->addRow(Label(&dialog, QStringLiteral("Выход, например:  Цел Max, Min")), out);
  all->addLayout(form);
  auto* shown = new QLabel(&dialog);
  shown->setObjectName(QStringLiteral("HeaderLabel"));
  shown->setFont(TkFont("Courier New", 14, true));
  all->addWidget(shown);
  QLabel* check = CheckLabel(&dialog);
  all->addWidget(check);
  QPushButton* ok = AddOkCancel(&dialog, all);
  // These lambdas capture locals by reference. They run only while exec runs, and their
  // connections are tied to the dialog, which ends with this function.
  auto joined = [&] {
    return JoinProcedureHeader(FromQ(name->text()), FromQ(in->text()), FromQ(out->text()));
  };
  auto recheck = [&] {
    const std::string h = joined();
    shown->setText(Q(h));
    // A blank name is not checked at all; it only disables OK, so a new procedure opens with no
    // error shown.
    const TextCheck c = Trim(FromQ(name->text())).empty() ? TextCheck{} : CheckHeader(h);
    ShowCheck(check, c);
    ok->setEnabled(!Trim(FromQ(name->text())).empty());
  };
  for (QLineEdit* f : {name, in, out}) QObject::connect(f, &QLineEdit::textChanged, &dialog, recheck);
  recheck();
  if (RunDialog(dialog, beside) != QDialog::Accepted) return false;
  // The header is rebuilt from the final fields; on cancel, header is left untouched.
  header = joined();
  return true;
}
