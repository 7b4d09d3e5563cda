/*
 * Implements the new-task dialog: seven exclusive radio buttons, one per topic, with the starting
 * topic checked. AskNewTaskTopic runs the dialog and turns OK into the chosen topic number and
 * cancel into 0.
 */
#include "studio/NewTaskDialog.h"

#include <QButtonGroup>
#include <QVBoxLayout>
#include <algorithm>

#include "edit/BlockDialog.h"
#include "scheme/DataBlSch.h"
#include "views/ViewKit.h"

NewTaskDialog::NewTaskDialog(int topic, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("NewTaskDialog"));
  setWindowTitle(QStringLiteral("Новая задача"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* all = new QVBoxLayout(this);
  all->addWidget(DialogLabel(this, QStringLiteral("Тема задачи (она задаёт блоки схемы):")));
  auto* group = new QButtonGroup(this);
  for (int t = 1; t <= 7; ++t) {
    auto* b = new QRadioButton(QStringLiteral("%1.  ").arg(t) + Q(TopicName(t)), this);
    b->setObjectName(QStringLiteral("Topic%1").arg(t));
    b->setFont(TkFont("Times New Roman", 15, true));
    // The button's id in the group is its topic number, 1 to 7.
    group->addButton(b, t);
    all->addWidget(b);
    topics_[t - 1] = b;
  }
  // The starting topic is clamped into 1..7 before indexing, so 0 checks topic 1 and 9 checks
  // topic 7.
  topics_[std::clamp(topic, 1, 7) - 1]->setChecked(true);
  AddDialogButtons(this, all);
}

int NewTaskDialog::Topic() const {
  for (int t = 1; t <= 7; ++t)
    if (topics_[t - 1]->isChecked()) return t;
  // This is reached only when no button is checked.
  return 1;
}

int AskNewTaskTopic(QWidget* owner, int topic) {
  NewTaskDialog dialog(topic, owner);
  return RunEditDialog(dialog) == QDialog::Accepted ? dialog.Topic() : 0;
}
