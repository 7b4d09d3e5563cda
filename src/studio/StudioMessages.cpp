#include "studio/StudioMessages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "views/ViewKit.h"

namespace {

int RunBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  KeepFromMinimising(box);
  QTimer::singleShot(0, &box, [&box] {
    if (const ModalHook& hook = CurrentModalHook(); hook && box.isVisible()) hook(box);
  });
  return box.exec();
}

}  // namespace

void ShowStudioError(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), text, QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setDefaultButton(QMessageBox::Ok);
  RunBox(box);
}

bool AskYesNo(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Вопрос"), text,
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setObjectName(QStringLiteral("QuestionBox"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
  box.setDefaultButton(QMessageBox::No);
  return RunBox(box) == QMessageBox::Yes;
}
