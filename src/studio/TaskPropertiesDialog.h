// " Файл " → "Свойства задачи…": what a teacher writes about a task besides its scheme, in
// three tabs.
//
//   "Задача"   the title, the topic, and the problem in a field of several lines with the
//              problem field beside it as the window will show it (a line break typed becomes a
//              blank: the problem is one line of the task file);
//   "Тесты"    the test line, and the control lines in a list (added, removed, moved up and
//              down) with the line chosen edited below it;
//   "Таблицы"  the task's table files: each name and its lines.
//
// Every test line is read as it is typed, by the reader the run uses, with the dialog's
// tables; the reader's message with the line marked by "?" is shown under the field in red, as
// in the block dialogs. A line naming an input or a result that the scheme does not declare is
// warned of in navy under "Внимание!" (the scheme may come later). A control line that does not
// read is shown red in the list.
//
// A topic that lacks blocks the scheme holds is refused: the blocks are listed under the topic
// and OK stays dead until another topic is chosen. So does a text with a character that
// Windows-1251 lacks, or a table without a proper file name.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "structure/Structure.h"
#include "task/Task.h"

class TaskPropertiesDialog : public QDialog {
  Q_OBJECT
public:
  // task: the task as it stands; its scheme and procedures stay as they are. scheme: the main
  // scheme as a structure, whose declarations make names known (null: none is known).
  TaskPropertiesDialog(const Task& task, const Structure* scheme, QWidget* owner);

  // The task with what the dialog holds now.
  Task Result() const;
  // Why OK is dead (UTF-8, the first reason), empty when it is not.
  QString Refusal() const { return refusal_; }

  QTabWidget* Tabs() const { return tabs_; }
  QLineEdit* TitleEdit() const { return title_; }
  QComboBox* TopicBox() const { return topic_; }
  QLabel* TopicCheck() const { return topicCheck_; }
  QPlainTextEdit* ProblemEdit() const { return problem_; }
  QTextEdit* Preview() const { return preview_; }
  QLineEdit* TestEdit() const { return test_; }
  QLabel* TestCheck() const { return testCheck_; }
  QListWidget* ControlList() const { return controls_; }
  QLineEdit* ControlEdit() const { return control_; }
  QLabel* ControlCheck() const { return controlCheck_; }
  QPushButton* Button(const char* objectName) const;
  QListWidget* TableList() const { return tables_; }
  QLineEdit* TableNameEdit() const { return tableName_; }
  QPlainTextEdit* TableLinesEdit() const { return tableLines_; }
  QLabel* TableCheck() const { return tableCheck_; }
  QPushButton* OkButton() const { return ok_; }

private:
  QWidget* TaskTab();
  QWidget* TestsTab();
  QWidget* TablesTab();
  void Recheck();
  void RecheckTest();
  void RecheckControl();
  void ShowPreview(const std::string& invitation);
  void ControlChosen();
  void TableChosen();
  void MoveControl(int by);

  Task task_;  // the task as given: its scheme, procedures and identity
  Structure scheme_;
  bool haveScheme_ = false;
  std::vector<TaskTable> tableData_;

  QTabWidget* tabs_ = nullptr;
  QLineEdit* title_ = nullptr;
  QComboBox* topic_ = nullptr;
  QLabel* topicCheck_ = nullptr;
  QPlainTextEdit* problem_ = nullptr;
  QTextEdit* preview_ = nullptr;
  QLineEdit* test_ = nullptr;
  QLabel* testCheck_ = nullptr;
  QListWidget* controls_ = nullptr;
  QLineEdit* control_ = nullptr;
  QLabel* controlCheck_ = nullptr;
  QListWidget* tables_ = nullptr;
  QLineEdit* tableName_ = nullptr;
  QPlainTextEdit* tableLines_ = nullptr;
  QLabel* tableCheck_ = nullptr;
  QLabel* textCheck_ = nullptr;
  QPushButton* ok_ = nullptr;
  QString refusal_;
  bool filling_ = false;  // the fields are being filled from the data: no edit of it
};

// The dialog shown modally (and handed to the modal hook once shown); true on OK, with `result`
// then the task with the properties entered.
bool AskTaskProperties(QWidget* owner, const Task& task, const Structure* scheme, Task& result);

// The text of a plain-text field as a task keeps it: line breaks as blanks, Windows-1251. bad
// gets the first character that Windows-1251 lacks (empty when there is none).
std::string TaskText1251(const QString& text, QString* bad = nullptr);
