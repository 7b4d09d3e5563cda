// " Файл " → "Новая задача…": the topic of the task to write, one of the seven, each named as
// its window is. The task then starts from a begin block above an end block, in the editor.
#pragma once

#include <QDialog>
#include <QRadioButton>

class NewTaskDialog : public QDialog {
  Q_OBJECT
public:
  // topic: the topic chosen at first (1..7).
  NewTaskDialog(int topic, QWidget* owner);
  int Topic() const;
  QRadioButton* TopicButton(int topic) const { return topics_[topic - 1]; }

private:
  QRadioButton* topics_[7] = {};
};

// The dialog shown modally (and handed to the modal hook once shown): the topic chosen, 0 when
// the teacher cancels.
int AskNewTaskTopic(QWidget* owner, int topic);
