#include "classroom/ValueEntry.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/Platform.h"
#include "scheme/Names.h"

StudioInputForm::StudioInputForm(const ValueEntryContent& content, QWidget* owner,
                                 ModalZoom zoom)
    : TInputForm(content, owner, std::move(zoom)), editable_(content.FieldEnabled) {
  if (editable_) EditVar()->setReadOnly(false);
}

bool StudioInputForm::Activate() {
  if (!editable_) return TInputForm::Activate();
  // The focus goes to the field, not to OK: what the learner types replaces the proposed value.
  SelectField();
  return false;
}

void StudioInputForm::SelectField() {
  EditVar()->setFocus(Qt::OtherFocusReason);
  EditVar()->selectAll();
}

bool StudioInputForm::Readable() {
  std::string text = Trim(FieldText());
  if (text.empty()) {
    ShowError(W("Введите значение."));
    return false;
  }
  if (DecimalSeparator() != '.') std::replace(text.begin(), text.end(), DecimalSeparator(), '.');
  long double value = 0;
  return StrToRealChecked(text, value) == 0;  // a text that does not read says where
}

void StudioInputForm::accept() {
  if (editable_ && !Readable()) {
    SelectField();
    return;
  }
  TInputForm::accept();
}

bool StudioInputForm::eventFilter(QObject* watched, QEvent* event) {
  if (editable_ && watched == EditVar()) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The keys of a presenter's remote press OK as in every modal window: Enter, Space and
      // Page Down always (no number holds a blank), Right while the proposed value stands
      // untouched and selected (afterwards it moves the cursor).
      const QLineEdit* field = EditVar();
      const bool untouched = !field->isModified() && field->selectedText() == field->text();
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
          key->key() == Qt::Key_Space || key->key() == Qt::Key_PageDown ||
          (key->key() == Qt::Key_Right && untouched)) {
        accept();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      return false;  // the text is checked once, when the window is to close
    }
  }
  return TInputForm::eventFilter(watched, event);
}
