// The panel of the prediction mode under the studio's guidance: the question, its answers
// ("да" and "нет"; four values and a field to type one), the line that judges the last answer
// and the score of the run. It only shows and reports; PredictMode decides.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class PredictPanel : public QWidget {
  Q_OBJECT
public:
  explicit PredictPanel(QWidget* parent = nullptr);

  // No question: the answers are hidden; during a run the line says how the next one comes.
  void ShowNoQuestion(bool running);
  void AskNext(const QString& question);
  void AskCondition(const QString& question);
  // Four answers to choose among, or one typed.
  void AskValue(const QString& question, const QStringList& four);
  void ShowFeedback(const QString& line, bool right);
  void ShowScore(const QString& line);
  // A line under the question: what the keys do, or why the answer was not taken.
  void ShowHint(const QString& line);

  QLabel* Question() const { return question_; }
  QLabel* Feedback() const { return feedback_; }
  QLabel* Score() const { return score_; }
  QLabel* Hint() const { return hint_; }
  QPushButton* YesButton() const { return yes_; }
  QPushButton* NoButton() const { return no_; }
  QPushButton* ChoiceButton(int k) const { return choices_[static_cast<size_t>(k)]; }
  QLineEdit* ValueField() const { return field_; }
  QPushButton* AnswerButton() const { return answer_; }
  // The text sizes follow the studio's zoom.
  void SetZoom(double zoom);

signals:
  void conditionAnswered(bool yes);
  void choiceAnswered(int index);  // 0..3
  void valueTyped(const QString& text);

private:
  QLabel* question_;
  QLabel* hint_;
  QPushButton* yes_;
  QPushButton* no_;
  std::array<QPushButton*, 4> choices_{};
  QLineEdit* field_;
  QPushButton* answer_;
  QLabel* feedback_;
  QLabel* score_;
  QWidget* conditionRow_;
  QWidget* valueRow_;
};
