/*
 * Builds the panel that puts a question: a bold question line, a yes/no row, a row of four choice
 * buttons with a field for a typed value, then a hint, the feedback and the score. Each Ask method
 * shows only the row its kind needs and hides the other, and ShowNoQuestion hides both. The panel
 * judges nothing: clicks and Enter become the signals conditionAnswered, choiceAnswered and
 * valueTyped, and the texts shown are set from outside.
 */
#include "predictpanel/PredictPanel.h"

#include <QFont>
#include <algorithm>
#include <QHBoxLayout>
#include <QVBoxLayout>

PredictPanel::PredictPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PredictPanel"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 4, 8, 4);
  box->setSpacing(4);

  question_ = new QLabel(this);
  question_->setObjectName(QStringLiteral("PredictQuestion"));
  question_->setWordWrap(true);
  QFont bold = question_->font();
  bold.setBold(true);
  question_->setFont(bold);
  box->addWidget(question_);

  conditionRow_ = new QWidget(this);
  auto* cond = new QHBoxLayout(conditionRow_);
  cond->setContentsMargins(0, 0, 0, 0);
  yes_ = new QPushButton(QStringLiteral("да (Д)"), conditionRow_);
  yes_->setObjectName(QStringLiteral("PredictYes"));
  no_ = new QPushButton(QStringLiteral("нет (Н)"), conditionRow_);
  no_->setObjectName(QStringLiteral("PredictNo"));
  for (QPushButton* b : {yes_, no_}) {
    // Without focus, a click on a button leaves keyboard focus where it was, so the mode's key
    // handling keeps working.
    b->setFocusPolicy(Qt::NoFocus);
    cond->addWidget(b);
  }
  cond->addStretch(1);
  connect(yes_, &QPushButton::clicked, this, [this] { emit conditionAnswered(true); });
  connect(no_, &QPushButton::clicked, this, [this] { emit conditionAnswered(false); });
  box->addWidget(conditionRow_);

  valueRow_ = new QWidget(this);
  auto* value = new QHBoxLayout(valueRow_);
  value->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < 4; ++k) {
    auto* b = new QPushButton(valueRow_);
    b->setObjectName(QStringLiteral("PredictChoice%1").arg(k + 1));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, k] { emit choiceAnswered(k); });
    choices_[static_cast<size_t>(k)] = b;
    value->addWidget(b);
  }
  value->addSpacing(16);
  value->addWidget(new QLabel(QStringLiteral("или введите:"), valueRow_));
  field_ = new QLineEdit(valueRow_);
  field_->setObjectName(QStringLiteral("PredictValue"));
  field_->setMaximumWidth(160);
  value->addWidget(field_);
  answer_ = new QPushButton(QStringLiteral("Ответить"), valueRow_);
  answer_->setObjectName(QStringLiteral("PredictAnswer"));
  answer_->setFocusPolicy(Qt::NoFocus);
  value->addWidget(answer_);
  value->addStretch(1);
  connect(answer_, &QPushButton::clicked, this, [this] { emit valueTyped(field_->text()); });
  connect(field_, &QLineEdit::returnPressed, this, [this] { emit valueTyped(field_->text()); });
  box->addWidget(valueRow_);

  hint_ = new QLabel(this);
  hint_->setObjectName(QStringLiteral("PredictHint"));
  hint_->setWordWrap(true);
  box->addWidget(hint_);

  feedback_ = new QLabel(this);
  feedback_->setObjectName(QStringLiteral("PredictFeedback"));
  feedback_->setWordWrap(true);
  box->addWidget(feedback_);
  score_ = new QLabel(this);
  score_->setObjectName(QStringLiteral("PredictScore"));
  box->addWidget(score_);
  // The panel starts with no question, no prompt and no buttons.
  ShowNoQuestion(false);
}

void PredictPanel::ShowNoQuestion(bool running) {
  // The prompt shows only while a run is going; any hint from the last question is cleared.
  question_->setText(running ? QStringLiteral("Нажмите «Исполнить следующий блок»: перед шагом будет вопрос.")
                             : QString());
  hint_->clear();
  conditionRow_->hide();
  valueRow_->hide();
}

void PredictPanel::AskNext(const QString& question) {
  question_->setText(question);
  // A next-block question has no buttons: the answer comes from the scheme or the keys.
  hint_->setText(QStringLiteral("Щёлкните блок на схеме или выберите его стрелками и нажмите Enter."));
  conditionRow_->hide();
  valueRow_->hide();
}

void PredictPanel::AskCondition(const QString& question) {
  question_->setText(question);
  hint_->clear();
  conditionRow_->show();
  valueRow_->hide();
}

void PredictPanel::AskValue(const QString& question, const QStringList& four) {
  question_->setText(question);
  hint_->setText(QStringLiteral("Клавиши 1–4 выбирают ответ."));
  for (int k = 0; k < 4; ++k)
    choices_[static_cast<size_t>(k)]->setText(QStringLiteral("%1)  %2").arg(k + 1).arg(four.value(k)));
  // The field is cleared, so a typed answer from an earlier question is not sent again.
  field_->clear();
  conditionRow_->hide();
  valueRow_->show();
}

void PredictPanel::ShowFeedback(const QString& line, bool right) {
  feedback_->setText(line);
  feedback_->setStyleSheet(right ? QStringLiteral("color: #006400;")
                                 : QStringLiteral("color: #A00000;"));
}

void PredictPanel::ShowScore(const QString& line) { score_->setText(line); }

void PredictPanel::ShowHint(const QString& line) { hint_->setText(line); }

// 10 points scaled by the zoom, never below 6: 50 % gives 6 rather than 5, 150 % gives 15. The
// question line was given a font of its own, so it would not follow the panel; its bold font is
// set again here.
void PredictPanel::SetZoom(double zoom) {
  QFont f = font();
  f.setPointSizeF(std::max(6.0, 10.0 * zoom));
  setFont(f);
  QFont b = f;
  b.setBold(true);
  question_->setFont(b);
}
