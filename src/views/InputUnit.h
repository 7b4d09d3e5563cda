// The value entry window ("TInputForm"): one scalar item of an input list. It names the place to
// be filled, shows the proposed value in a read-only field and waits for OK. What it stores is
// the engine's business (StoreEntryValue); the window only shows the content it is given.
#pragma once

#include <QLabel>
#include <QLineEdit>

#include "demo/Frontend.h"
#include "views/ViewKit.h"

class TInputForm : public TkDialog {
  Q_OBJECT
public:
  // A fixed window of 340 x 130 pixels (at 100 %), centred on the screen, without close box or
  // system menu.
  TInputForm(const ValueEntryContent& content, QWidget* owner, ModalZoom zoom = {});

  QLabel* LabVar1() const { return labVar1_; }
  QLineEdit* EditVar() const { return editVar_; }
  // The field's text in Windows-1251.
  std::string FieldText() const;

protected:
  bool Activate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape does not close the window: OK is the only way out.
  void reject() override {}

private:
  // The field's text as a number; an empty field is not checked (it holds no proposed value).
  // A text that does not convert shows "Ошибка ввода в позиции:  " + position.
  bool FieldConverts();

  ValueEntryContent content_;
  QLabel* labVar1_;
  QLineEdit* editVar_;
};
