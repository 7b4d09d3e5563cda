// The value entry of the studio: the demonstrations' window with its field open for typing. The
// proposed value stands selected, so that a learner takes it with Enter (a presenter's remote
// with Space, Page Down or Right) or types another one over it and tries the scheme on other
// data. OK (or Enter in the field) takes the text only
// when it reads as a number; otherwise the reason is shown ("Ошибка ввода в позиции:  3", or
// "Введите значение." for an empty field) and the window stays open with the field selected.
// After an index fault the field stays disabled and OK closes the window, as in the
// demonstrations.
#pragma once

#include "views/InputUnit.h"

class StudioInputForm : public TInputForm {
  Q_OBJECT
public:
  StudioInputForm(const ValueEntryContent& content, QWidget* owner, ModalZoom zoom = {});

  void accept() override;

protected:
  bool Activate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The field's text reads as a number; shows why not otherwise.
  bool Readable();
  void SelectField();

  bool editable_;
};
