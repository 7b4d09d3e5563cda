/*
 * Builds the value entry dialog from a ValueEntryContent. The label shows the prompt, the
 * read-only field shows the proposed text, and OK accepts the dialog. An event filter on the field
 * checks whether its text reads as a number on Enter, and on leaving the field by Tab, Backtab or
 * mouse. When the text does not read as a number, the focus goes back to the field.
 */
#include "views/InputUnit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "platform/Platform.h"
#include "scheme/Names.h"

TInputForm::TInputForm(const ValueEntryContent& content, QWidget* owner, ModalZoom zoom)
    : TkDialog(owner, QStringLiteral("TInputForm"), false, std::move(zoom)), content_(content) {
  SetWindowSize(340, 130);
  labVar1_ = new QLabel(this);
  labVar1_->setObjectName(QStringLiteral("LabVar1"));
  labVar1_->setFont(TkFont("Times New Roman", Z(13), true));
  labVar1_->move(Z(16), Z(20));
  editVar_ = new QLineEdit(this);
  editVar_->setObjectName(QStringLiteral("EditVar"));
  editVar_->setFont(TkFont("Times New Roman", Z(13), false));
  editVar_->setGeometry(Z(QRect(16, 36, 300, 23)));
  editVar_->installEventFilter(this);
  ok_ = MakeOkButton(this, "OkBtn", Zoom());
  ok_->move(Z(133), Z(72));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  setWindowTitle(Q(content_.Title));
  labVar1_->setText(Q(content_.Prompt));
  labVar1_->adjustSize();
  editVar_->setText(Q(content_.FieldText));
  // Read-only, so the field holds only the text the content supplies.
  editVar_->setReadOnly(true);
  editVar_->setEnabled(content_.FieldEnabled);
}

std::string TInputForm::FieldText() const { return FromQ(editVar_->text()); }

bool TInputForm::Activate() {
  // After an index fault the prompt and the field are empty and the field is disabled; the
  // focus and the pointer stay where they are.
  return content_.FieldEnabled;
}

bool TInputForm::FieldConverts() {
  std::string text = Trim(FieldText());
  // An empty field passes the check.
  if (text.empty()) return true;
  // The local decimal separator becomes '.' before conversion, so "3,5" reads as 3.5 where the
  // separator is ','.
  if (DecimalSeparator() != '.') std::replace(text.begin(), text.end(), DecimalSeparator(), '.');
  long double value = 0;
  return StrToRealChecked(text, value) == 0;
}

bool TInputForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editVar_) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter is swallowed here and never presses OK. It only moves the focus to OK when the
        // text converts, and otherwise keeps it in the field.
        if (FieldConverts()) ok_->setFocus(Qt::OtherFocusReason);
        else editVar_->setFocus(Qt::OtherFocusReason);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the field for another control of the window (not for a message box).
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Only Tab, Backtab and mouse moves are checked. The refocus is posted with a zero timer, so
      // it runs after the current focus change has finished.
      if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason) &&
          !FieldConverts())
        QTimer::singleShot(0, editVar_, [this] { editVar_->setFocus(Qt::OtherFocusReason); });
    }
  }
  // All other events, including those of other objects, go on to TkDialog.
  return TkDialog::eventFilter(watched, event);
}
