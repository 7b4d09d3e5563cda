// The studio's message boxes: an error (error icon, OK) and a question (Да / Нет), in the look
// of the demonstrations' error box; texts are Qt strings, so a message may name any character.
// Like every modal window of ours they are handed to the modal hook once shown.
#pragma once

#include <QString>
#include <QWidget>

void ShowStudioError(QWidget* owner, const QString& text);
// True for "Да".
bool AskYesNo(QWidget* owner, const QString& text);
// "Да" 1, "Нет" 0, "Отмена" (or the close box) -1.
int AskYesNoCancel(QWidget* owner, const QString& text);
// The question before unsaved changes would go: "Сохранить" (the default: Enter) 1,
// "Не сохранять" 0, "Отмена" (Escape, the close box) -1.
int AskSaveChanges(QWidget* owner, const QString& text);
// Whether the changes a closed studio left in its backup come back: "Восстановить" (the
// default) or "Не восстанавливать".
bool AskRestoreBackup(QWidget* owner, const QString& text);
