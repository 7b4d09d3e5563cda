// The learner's name, "Фамилия и имя": asked once, when the studio first saves a task, and
// changed in " Файл " → "Ученик…". It is kept in the settings, written into every task saved
// ("learner = ..."), shown in the window's caption and offered in the file name ("Иванова Анна —
// Факториал.skh"), so that a class hands in files that say whose they are. A teacher leaves it
// empty.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QString>

class LearnerDialog : public QDialog {
  Q_OBJECT
public:
  LearnerDialog(const QString& name, QWidget* owner);
  // The name as entered, blanks around it and doubled inside dropped.
  QString Name() const;
  QLineEdit* NameEdit() const { return edit_; }
  QLabel* Check() const { return check_; }
  QPushButton* OkButton() const { return ok_; }

private:
  void Recheck();
  QLineEdit* edit_ = nullptr;
  QLabel* check_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The dialog shown modally; true on OK with `name` then the name (empty: none).
bool AskLearnerName(QWidget* owner, QString& name);

// The name kept in the settings ("learner/name") and whether it has been asked
// ("learner/asked").
QString LearnerName(const QSettings& settings);
bool LearnerAsked(const QSettings& settings);
void SetLearnerName(QSettings& settings, const QString& name);

// The file name a learner's work is offered under: "Иванова Анна — Факториал.skh"; without a
// name "Факториал.skh"; without a title "задача". Characters a file name cannot hold become "_".
QString LearnerFileName(const QString& learner, const QString& title);
