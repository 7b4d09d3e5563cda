/*
 * Shows the studio's modal message boxes: an error with OK, and questions whose buttons are
 * relabelled in Russian. Every box goes through RunBox, which makes it plain text, applies
 * KeepFromMinimising and hands it to the current modal hook once its event loop is running. The
 * question functions map the pressed button to 1, 0 or -1, or to a bool.
 */
#include "studio/StudioMessages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "views/ViewKit.h"

namespace {

int RunBox(QMessageBox& box) {
  // Plain text, so a message containing "<" or "&" is shown as written rather than read as rich
  // text.
  box.setTextFormat(Qt::PlainText);
  KeepFromMinimising(box);
  // A zero-delay timer fires only after exec has shown the box and started its loop; the box as
  // context cancels the timer if it is destroyed first, and the hook is skipped when none is set
  // or the box is already hidden.
  QTimer::singleShot(0, &box, [&box] {
    if (const ModalHook& hook = CurrentModalHook(); hook && box.isVisible()) hook(box);
  });
  return box.exec();
}

// A question with "Да" and "Нет", and "Отмена" when asked for.
int Question(QWidget* owner, const QString& text, bool cancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (cancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Вопрос"), text, buttons, owner);
  box.setObjectName(QStringLiteral("QuestionBox"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
  if (cancel) box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  // Enter on a plain question declines.
  box.setDefaultButton(QMessageBox::No);
  const int answer = RunBox(box);
  // Any other result, such as Cancel or the close box, gives -1.
  return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

}  // namespace

void ShowStudioError(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), text, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setDefaultButton(QMessageBox::Ok);
  RunBox(box);
}

// Anything but "Да" gives false.
bool AskYesNo(QWidget* owner, const QString& text) { return Question(owner, text, false) == 1; }

int AskYesNoCancel(QWidget* owner, const QString& text) { return Question(owner, text, true); }

int AskSaveChanges(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Вопрос"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setObjectName(QStringLiteral("QuestionBox"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Сохранить"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Не сохранять"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  // Enter keeps the work, as Enter does everywhere else in the program; Escape cancels.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  const int answer = RunBox(box);
  return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

bool AskRestoreBackup(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Вопрос"), text,
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setObjectName(QStringLiteral("QuestionBox"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Восстановить"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Не восстанавливать"));
  // Enter keeps the work; only a deliberate answer throws it away.
  box.setDefaultButton(QMessageBox::Yes);
  // Any answer other than "Восстановить", including closing the box, gives false.
  return RunBox(box) == QMessageBox::Yes;
}
