/*
 * Implements the learner-name dialog and the helpers around it. The dialog rechecks the name on
 * every edit and keeps OK disabled while the name holds a character the task file's Windows-1251
 * text cannot take. AskLearnerName runs it and hands back the simplified name. The settings
 * helpers store the name and the "asked" flag together. LearnerFileName builds the offered file
 * name from the learner and the title.
 */
#include "studio/LearnerDialog.h"

#include <QVBoxLayout>

#include "edit/BlockDialog.h"
#include "platform/Platform.h"
#include "studio/TaskPropertiesDialog.h"
#include "views/ViewKit.h"

LearnerDialog::LearnerDialog(const QString& name, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("LearnerDialog"));
  setWindowTitle(QStringLiteral("Ученик"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* all = new QVBoxLayout(this);
  all->addWidget(DialogLabel(this, QStringLiteral("Фамилия и имя:")));
  edit_ = DialogField(this, "NameEdit", std::string());
  edit_->setText(name);
  edit_->setMaxLength(64);
  all->addWidget(edit_);
  auto* note = DialogLabel(this, QStringLiteral(
      "Имя записывается в сохраняемые задачи и предлагается в имени файла, чтобы учитель видел, "
      "чья это работа. Учитель может оставить поле пустым."));
  note->setWordWrap(true);
  note->setFont(TkFont("Times New Roman", 13, false));
  all->addWidget(note);
  check_ = DialogCheckLabel(this);
  check_->setMinimumHeight(0);
  all->addWidget(check_);
  ok_ = AddDialogButtons(this, all);
  connect(edit_, &QLineEdit::textChanged, this, [this] { Recheck(); });
  // The first check runs here so that a stored name which cannot be encoded disables OK from the
  // start.
  Recheck();
}

QString LearnerDialog::Name() const { return edit_->text().simplified(); }

void LearnerDialog::Recheck() {
  QString bad;
  // TaskText1251 writes a character it cannot encode into bad, and leaves bad empty when the whole
  // text can be encoded.
  TaskText1251(edit_->text(), &bad);
  if (bad.isEmpty()) {
    check_->clear();
  } else {
    check_->setText(QStringLiteral("Символа «%1» нет в кодировке Windows-1251: имя с ним "
                                   "нельзя записать в задачу.").arg(bad));
  }
  ok_->setEnabled(bad.isEmpty());
}

bool AskLearnerName(QWidget* owner, QString& name) {
  LearnerDialog dialog(name, owner);
  // On cancel, name is left as it was.
  if (RunEditDialog(dialog) != QDialog::Accepted) return false;
  name = dialog.Name();
  return true;
}

QString LearnerName(const QSettings& settings) {
  return settings.value(QStringLiteral("learner/name")).toString();
}

bool LearnerAsked(const QSettings& settings) {
  return settings.value(QStringLiteral("learner/asked"), false).toBool();
}

void SetLearnerName(QSettings& settings, const QString& name) {
  settings.setValue(QStringLiteral("learner/name"), name);
  // The flag is set even for an empty name. A teacher who leaves the field blank is therefore
  // recorded as asked.
  settings.setValue(QStringLiteral("learner/asked"), true);
}

QString LearnerFileName(const QString& learner, const QString& title) {
  QString name = title.simplified();
  if (name.isEmpty()) name = QStringLiteral("задача");
  // For example, learner "  Иванова   Анна " and title "Факториал" give "Иванова Анна — Факториал"
  // before the extension is added.
  if (!learner.simplified().isEmpty()) name = learner.simplified() + QStringLiteral(" — ") + name;
  for (QChar& c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 ||
        QStringLiteral(":*?\"<>|").contains(c))
      c = QLatin1Char('_');
  // A name starting with a dot gets a leading "_", so ".x" becomes "_.x.skh".
  if (name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
  return name + QStringLiteral(".skh");
}
