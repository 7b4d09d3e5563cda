/*
 * A modal dialog that edits a copy of a task on three tabs: title and topic with a live preview of
 * the problem, the test line and control tests, and the table files. The texts live in the
 * widgets, while the tables live in tableData_, kept index-aligned with the tables_ list. The flag
 * filling_ silences change handlers while code loads fields. Every edit runs Recheck, which
 * records the first reason to refuse (a topic lacking the scheme's blocks, a character outside
 * Windows-1251, a bad or repeated table name), colours the control lines by CheckTestLine against
 * Result(), and enables OK only while no reason is recorded. AskTaskProperties runs the dialog and
 * returns Result() when it is accepted.
 */
#include "studio/TaskPropertiesDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "demo/Guidance.h"
#include "edit/BlockDialog.h"
#include "edit/TextCheck.h"
#include "grade/RunState.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "task/TopicRules.h"
#include "views/ViewKit.h"
#include "window/RichTextField.h"

namespace {

// Text colours for control-list items: red for a line CheckTestLine rejects, black for one it
// accepts.
constexpr uint32_t kErrorColour = clRed;
constexpr uint32_t kOkColour = clBlack;

// The problem field as the window shows it for a problem and a test invitation: made by the
// engine's own rule, in a state of its own.
RichText ProblemFieldOf(const std::string& problem, const std::string& invitation) {
  SeparateRunState state;
  ProblemText = problem;
  TestInvitation = invitation;
  ShowProblem();
  // The return copies ProblemField before state's destructor runs at the closing brace.
  return ProblemField;
}

QPushButton* SmallButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(TkFont("Times New Roman", 13, true));
  // Push buttons in a dialog are auto-default and would take Enter when focused; switching that
  // off leaves Enter to the dialog's default button.
  b->setAutoDefault(false);
  return b;
}

QPlainTextEdit* TextArea(QWidget* parent, const char* name, const char* font, int pixels) {
  auto* e = new QPlainTextEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setFont(TkFont(font, pixels, false));
  // Tab moves the focus instead of inserting a tab character.
  e->setTabChangesFocus(true);
  return e;
}

void SetColour(QListWidgetItem* item, uint32_t colour) { item->setForeground(TkColor(colour)); }

QString Joined(const std::vector<std::string>& names) {
  QStringList list;
  for (const std::string& n : names) list << QString::fromStdString(n);
  return list.join(QStringLiteral(", "));
}

std::vector<std::string> Lines1251(const QString& text) {
  std::vector<std::string> lines;
  for (const QString& l : text.split(QLatin1Char('\n'))) lines.push_back(FromQ(l));
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  return lines;
}

QString LinesText(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& l : lines) list << Q(l);
  return list.join(QLatin1Char('\n'));
}

}  // namespace

// Flattens a text to one line, by turning line breaks, Unicode line and paragraph separators and
// tabs into spaces ("a\tb" gives "a b"), then converts it with FromQ. When `bad` is given, it
// receives the first character Cp1251Byte rejects, or stays empty.
std::string TaskText1251(const QString& text, QString* bad) {
  QString flat = text;
  for (QChar& c : flat)
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || c == QLatin1Char('\t'))
      c = QLatin1Char(' ');
  if (bad) {
    bad->clear();
    // toUcs4 yields whole code points, so a character outside the basic plane is reported as one
    // character, not as two surrogates.
    for (char32_t u : flat.toUcs4())
      if (Cp1251Byte(u) < 0) {
        *bad = QString::fromUcs4(&u, 1);
        break;
      }
  }
  return FromQ(flat);
}

TaskPropertiesDialog::TaskPropertiesDialog(const Task& task, const Structure* scheme,
                                           QWidget* owner)
    : QDialog(owner), task_(task), haveScheme_(scheme != nullptr), tableData_(task.Tables) {
  if (scheme) scheme_ = *scheme;
  setObjectName(QStringLiteral("TaskPropertiesDialog"));
  setWindowTitle(QStringLiteral("Свойства задачи"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* all = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("Tabs"));
  tabs_->setFont(TkFont("Times New Roman", 13, true));
  tabs_->addTab(TaskTab(), QStringLiteral("Задача"));
  tabs_->addTab(TestsTab(), QStringLiteral("Тесты"));
  tabs_->addTab(TablesTab(), QStringLiteral("Таблицы"));
  all->addWidget(tabs_);
  textCheck_ = DialogCheckLabel(this);
  textCheck_->setObjectName(QStringLiteral("TextCheck"));
  textCheck_->setMinimumHeight(0);
  all->addWidget(textCheck_);
  ok_ = AddDialogButtons(this, all);

  // The loaded values must not run the editors' handlers; the Recheck connections for these fields
  // are made only further down.
  filling_ = true;
  title_->setText(Q(task.Title));
  // The combo holds topics 1 to 7 at indices 0 to 6, so an out-of-range topic is clamped first: 0
  // selects index 0, and 9 selects index 6.
  topic_->setCurrentIndex(std::clamp(task.Topic, 1, 7) - 1);
  problem_->setPlainText(Q(task.Problem));
  test_->setText(Q(task.Test));
  for (const std::string& c : task.Controls) controls_->addItem(Q(c));
  for (const TaskTable& t : tableData_) tables_->addItem(Q(t.Name));
  filling_ = false;
  if (controls_->count() > 0) controls_->setCurrentRow(0);
  if (tables_->count() > 0) tables_->setCurrentRow(0);
  // Called directly because selecting a row fires no signal when a list is empty, and the editors
  // and buttons must still match the selection.
  ControlChosen();
  TableChosen();

  for (QLineEdit* f : {title_, test_})
    connect(f, &QLineEdit::textChanged, this, [this] { Recheck(); });
  connect(problem_, &QPlainTextEdit::textChanged, this, [this] { Recheck(); });
  connect(topic_, &QComboBox::currentIndexChanged, this, [this] { Recheck(); });
  // One pass so that the check labels, colours, preview and OK reflect the task as loaded.
  Recheck();
}

QWidget* TaskPropertiesDialog::TaskTab() {
  auto* tab = new QWidget(this);
  auto* v = new QVBoxLayout(tab);
  auto* form = new QFormLayout;
  title_ = DialogField(tab, "TitleEdit", std::string());
  form->addRow(DialogLabel(tab, QStringLiteral("Название:")), title_);
  topic_ = new QComboBox(tab);
  topic_->setObjectName(QStringLiteral("TopicBox"));
  topic_->setFont(TkFont("Times New Roman", 13, true));
  for (int t = 1; t <= 7; ++t)
    topic_->addItem(QStringLiteral("%1.  ").arg(t) + Q(TopicName(t)));
  form->addRow(DialogLabel(tab, QStringLiteral("Тема:")), topic_);
  v->addLayout(form);
  topicCheck_ = DialogCheckLabel(tab);
  topicCheck_->setObjectName(QStringLiteral("TopicCheck"));
  topicCheck_->setMinimumHeight(0);
  v->addWidget(topicCheck_);
  v->addWidget(DialogLabel(tab, QStringLiteral("Условие задачи (слева) и как его покажет окно "
                                               "(справа):")));
  auto* side = new QHBoxLayout;
  problem_ = TextArea(tab, "ProblemEdit", "Times New Roman", 15);
  problem_->setMinimumSize(360, 170);
  side->addWidget(problem_, 1);
  preview_ = MakeRichTextField(tab, "ProblemPreview", 0);
  preview_->setMinimumSize(360, 170);
  side->addWidget(preview_, 1);
  v->addLayout(side, 1);
  return tab;
}

QWidget* TaskPropertiesDialog::TestsTab() {
  auto* tab = new QWidget(this);
  auto* v = new QVBoxLayout(tab);
  v->addWidget(DialogLabel(tab, QStringLiteral("Тест (его данные предлагаются при вводе):")));
  test_ = DialogField(tab, "TestEdit", std::string());
  v->addWidget(test_);
  testCheck_ = DialogCheckLabel(tab);
  testCheck_->setObjectName(QStringLiteral("TestCheck"));
  v->addWidget(testCheck_);

  v->addWidget(DialogLabel(tab, QStringLiteral("Контрольные тесты:")));
  auto* row = new QHBoxLayout;
  controls_ = new QListWidget(tab);
  controls_->setObjectName(QStringLiteral("ControlList"));
  controls_->setFont(TkFont("Courier New", 15, false));
  controls_->setMinimumHeight(110);
  row->addWidget(controls_, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton* add = SmallButton(tab, "AddControl", QStringLiteral("Добавить"));
  QPushButton* remove = SmallButton(tab, "RemoveControl", QStringLiteral("Удалить"));
  QPushButton* up = SmallButton(tab, "ControlUp", QStringLiteral("Выше"));
  QPushButton* down = SmallButton(tab, "ControlDown", QStringLiteral("Ниже"));
  for (QPushButton* b : {add, remove, up, down}) buttons->addWidget(b);
  buttons->addStretch(1);
  row->addLayout(buttons);
  v->addLayout(row);
  v->addWidget(DialogLabel(tab, QStringLiteral("Контрольный тест, выбранный в списке:")));
  control_ = DialogField(tab, "ControlEdit", std::string());
  v->addWidget(control_);
  controlCheck_ = DialogCheckLabel(tab);
  controlCheck_->setObjectName(QStringLiteral("ControlCheck"));
  v->addWidget(controlCheck_);

  connect(controls_, &QListWidget::currentRowChanged, this, [this] { ControlChosen(); });
  connect(control_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Edits typed in control_ are copied into the selected list item; the filling_ guard stops
    // ControlChosen's own setText from writing back.
    if (filling_) return;
    if (QListWidgetItem* item = controls_->currentItem()) item->setText(text);
    Recheck();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    // A new line starts as the test line, whose items it most likely shares.
    controls_->addItem(test_->text());
    // Selecting the new row fires currentRowChanged, and ControlChosen loads its text into
    // control_.
    controls_->setCurrentRow(controls_->count() - 1);
    control_->setFocus();
    control_->selectAll();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    const int row = controls_->currentRow();
    if (row < 0) return;
    // takeItem only detaches the item, so it is deleted here; ControlChosen then follows whatever
    // row became current.
    delete controls_->takeItem(row);
    ControlChosen();
    Recheck();
  });
  connect(up, &QPushButton::clicked, this, [this] { MoveControl(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveControl(1); });
  return tab;
}

QWidget* TaskPropertiesDialog::TablesTab() {
  auto* tab = new QWidget(this);
  auto* v = new QVBoxLayout(tab);
  v->addWidget(DialogLabel(tab, QStringLiteral("Файлы таблиц, которые называют тесты:")));
  auto* row = new QHBoxLayout;
  tables_ = new QListWidget(tab);
  tables_->setObjectName(QStringLiteral("TableList"));
  tables_->setFont(TkFont("Courier New", 15, false));
  tables_->setMaximumHeight(110);
  row->addWidget(tables_, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton* add = SmallButton(tab, "AddTable", QStringLiteral("Добавить"));
  QPushButton* remove = SmallButton(tab, "RemoveTable", QStringLiteral("Удалить"));
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  row->addLayout(buttons);
  v->addLayout(row);
  auto* form = new QFormLayout;
  tableName_ = DialogField(tab, "TableNameEdit", std::string());
  form->addRow(DialogLabel(tab, QStringLiteral("Имя файла:")), tableName_);
  v->addLayout(form);
  v->addWidget(DialogLabel(tab, QStringLiteral("Строки файла (после строки «@» по строке на "
                                               "элемент или строку матрицы, в конце «@»):")));
  tableLines_ = TextArea(tab, "TableLinesEdit", "Courier New", 15);
  tableLines_->setMinimumHeight(150);
  v->addWidget(tableLines_, 1);
  tableCheck_ = DialogCheckLabel(tab);
  tableCheck_->setObjectName(QStringLiteral("TableCheck"));
  tableCheck_->setMinimumHeight(0);
  v->addWidget(tableCheck_);

  connect(tables_, &QListWidget::currentRowChanged, this, [this] { TableChosen(); });
  connect(tableName_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const int row = tables_->currentRow();
    if (filling_ || row < 0) return;
    // The name is stored and shown trimmed; edits are ignored while loading or when no table is
    // selected.
    tableData_[static_cast<size_t>(row)].Name = FromQ(text.trimmed());
    tables_->item(row)->setText(text.trimmed());
    Recheck();
  });
  connect(tableLines_, &QPlainTextEdit::textChanged, this, [this] {
    const int row = tables_->currentRow();
    if (filling_ || row < 0) return;
    // The stored lines are rebuilt from the whole editor text on each change.
    tableData_[static_cast<size_t>(row)].Lines = Lines1251(tableLines_->toPlainText());
    Recheck();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    std::string name;
    // Picks the first unused name "T<k>.arr", starting from k = count + 1: with T1.arr and T3.arr
    // present, T3.arr is taken and cleared, so the result is T4.arr.
    for (int k = static_cast<int>(tableData_.size()) + 1; name.empty(); ++k) {
      name = "T" + std::to_string(k) + ".arr";
      for (const TaskTable& t : tableData_)
        if (t.Name == name) name.clear();
    }
    // A new table starts as the lines "@", "0", "@".
    tableData_.push_back({name, {"@", "0", "@"}});
    tables_->addItem(Q(name));
    tables_->setCurrentRow(tables_->count() - 1);
    tableName_->setFocus();
    tableName_->selectAll();
    Recheck();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    const int row = tables_->currentRow();
    if (row < 0) return;
    // Erasing at the same row in both tableData_ and the list keeps them index-aligned.
    tableData_.erase(tableData_.begin() + row);
    delete tables_->takeItem(row);
    TableChosen();
    Recheck();
  });
  return tab;
}

QPushButton* TaskPropertiesDialog::Button(const char* objectName) const {
  // Finds a button among all descendants by object name, or returns null.
  return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void TaskPropertiesDialog::ControlChosen() {
  QListWidgetItem* item = controls_->currentItem();
  filling_ = true;
  // Loaded under filling_, so the editor's textChanged handler does not write the text back to the
  // item.
  control_->setText(item ? item->text() : QString());
  filling_ = false;
  control_->setEnabled(item != nullptr);
  for (const char* name : {"RemoveControl", "ControlUp", "ControlDown"})
    if (QPushButton* b = Button(name)) b->setEnabled(item != nullptr);
  RecheckControl();
}

void TaskPropertiesDialog::MoveControl(int by) {
  const int row = controls_->currentRow(), to = row + by;
  // Out-of-range moves do nothing: row 0 moved by -1 gives to = -1, and the method returns.
  if (row < 0 || to < 0 || to >= controls_->count()) return;
  QListWidgetItem* item = controls_->takeItem(row);
  controls_->insertItem(to, item);
  // Changing the current row fires ControlChosen for the moved item.
  controls_->setCurrentRow(to);
}

void TaskPropertiesDialog::TableChosen() {
  const int row = tables_->currentRow();
  // The row is also checked against tableData_, since the list and the data are read separately
  // here.
  const bool chosen = row >= 0 && row < static_cast<int>(tableData_.size());
  filling_ = true;
  tableName_->setText(chosen ? Q(tableData_[static_cast<size_t>(row)].Name) : QString());
  tableLines_->setPlainText(chosen ? LinesText(tableData_[static_cast<size_t>(row)].Lines)
                                   : QString());
  filling_ = false;
  tableName_->setEnabled(chosen);
  tableLines_->setEnabled(chosen);
  if (QPushButton* b = Button("RemoveTable")) b->setEnabled(chosen);
}

Task TaskPropertiesDialog::Result() const {
  // Starting from task_ keeps every field the dialog does not edit; each edited text goes through
  // TaskText1251, so it is one line.
  Task t = task_;
  t.Title = TaskText1251(title_->text());
  t.Topic = topic_->currentIndex() + 1;
  t.Problem = TaskText1251(problem_->toPlainText());
  t.Test = TaskText1251(test_->text());
  t.Controls.clear();
  for (int k = 0; k < controls_->count(); ++k)
    t.Controls.push_back(TaskText1251(controls_->item(k)->text()));
  t.Tables = tableData_;
  // Another title or topic is another task: a new identity is made when it is saved.
  if (t.Topic != task_.Topic || Trim(t.Title) != Trim(task_.Title)) t.Identity.clear();
  return t;
}

void TaskPropertiesDialog::Recheck() {
  // refuse keeps only the first reason, so the order of the checks below decides which one is
  // recorded; only whether refusal_ is empty is read in this method.
  if (filling_) return;
  refusal_.clear();
  const auto refuse = [this](const QString& why) {
    if (refusal_.isEmpty()) refusal_ = why;
  };

  // The topic: every block of the scheme must be one it allows.
  const int topic = topic_->currentIndex() + 1;
  // Checked against task_, the task as it was opened.
  const std::vector<std::string> lacks = BlocksTopicLacks(task_, topic);
  if (lacks.empty()) {
    topicCheck_->clear();
  } else {
    const QString why = QStringLiteral("В схеме есть блоки, которых нет в этой теме: %1.\nТема не "
                                       "сменится, пока они в схеме.").arg(Joined(lacks));
    ShowDialogCheck(topicCheck_, TextCheck{false, FromQ(why), {}, {}});
    refuse(why);
  }

  // Texts the task file could not hold.
  QString bad;
  QString where;
  const std::pair<QString, QString> texts[] = {
      {title_->text(), QStringLiteral("в названии")},
      {problem_->toPlainText(), QStringLiteral("в условии")},
      {test_->text(), QStringLiteral("в тесте")}};
  // Stops at the first bad character: `where` is set after each call, and once a call fills `bad`,
  // every later check is skipped, so `where` names the text that held it.
  for (const auto& [text, place] : texts)
    if (bad.isEmpty()) {
      TaskText1251(text, &bad);
      where = place;
    }
  for (int k = 0; k < controls_->count() && bad.isEmpty(); ++k) {
    TaskText1251(controls_->item(k)->text(), &bad);
    where = QStringLiteral("в контрольном тесте %1").arg(k + 1);
  }
  for (int k = 0; k < tables_->count() && bad.isEmpty(); ++k) {
    TaskText1251(tables_->item(k)->text(), &bad);
    where = QStringLiteral("в имени таблицы");
  }
  // Only the selected table's lines are checked, as they are the only ones in the editor.
  if (bad.isEmpty() && tables_->currentRow() >= 0) {
    TaskText1251(tableLines_->toPlainText(), &bad);
    where = QStringLiteral("в строках таблицы");
  }
  if (bad.isEmpty()) {
    textCheck_->clear();
  } else {
    const QString why = QStringLiteral("Символа «%1» (%2) нет в кодировке Windows-1251: его "
                                       "нельзя записать в задачу.")
                            .arg(bad, where);
    textCheck_->setText(why);
    refuse(why);
  }

  // The tables: each a proper file name, none twice.
  QString tableWhy;
  for (size_t k = 0; k < tableData_.size() && tableWhy.isEmpty(); ++k) {
    const std::string& name = tableData_[k].Name;
    if (!IsTaskTableName(name))
      tableWhy = QStringLiteral("Имя таблицы «%1» не годится для файла: без папки, без знаков "
                                "/ \\ : * ? \" < > |, не с точки, до 64 знаков.")
                     .arg(Q(name));
    // Each name is compared only with earlier ones, so names a, b, a are reported at the third.
    for (size_t j = 0; j < k && tableWhy.isEmpty(); ++j)
      if (tableData_[j].Name == name)
        tableWhy = QStringLiteral("Таблица «%1» названа дважды.").arg(Q(name));
  }
  if (tableWhy.isEmpty()) {
    tableCheck_->clear();
  } else {
    ShowDialogCheck(tableCheck_, TextCheck{false, FromQ(tableWhy), {}, {}});
    refuse(tableWhy);
  }

  RecheckTest();
  // Each control line as the tables now are: the ones that do not read in red.
  const Task now = Result();
  for (int k = 0; k < controls_->count(); ++k) {
    QListWidgetItem* item = controls_->item(k);
    const TextCheck c = CheckTestLine(now, scheme_, FromQ(item->text()));
    SetColour(item, c.Ok ? kOkColour : kErrorColour);
  }
  // Repeats the check for the selected line, to refresh its label as well.
  RecheckControl();
  ok_->setEnabled(refusal_.isEmpty());
}

void TaskPropertiesDialog::RecheckTest() {
  std::string invitation;
  const TextCheck c = CheckTestLine(Result(), scheme_, FromQ(test_->text()), &invitation);
  ShowDialogCheck(testCheck_, c);
  // The preview shows the invitation only when the test line is accepted; otherwise the problem is
  // shown without one.
  ShowPreview(c.Ok ? invitation : std::string());
}

void TaskPropertiesDialog::RecheckControl() {
  QListWidgetItem* item = controls_->currentItem();
  // With no selected control line, the label is cleared and nothing is coloured.
  if (!item) {
    controlCheck_->clear();
    return;
  }
  const TextCheck c = CheckTestLine(Result(), scheme_, FromQ(item->text()));
  ShowDialogCheck(controlCheck_, c);
  SetColour(item, c.Ok ? kOkColour : kErrorColour);
}

void TaskPropertiesDialog::ShowPreview(const std::string& invitation) {
  ShowRichText(preview_, ProblemFieldOf(TaskText1251(problem_->toPlainText()), invitation));
}

bool AskTaskProperties(QWidget* owner, const Task& task, const Structure* scheme, Task& result) {
  TaskPropertiesDialog dialog(task, scheme, owner);
  // When the dialog is not accepted, `result` is left untouched.
  if (RunEditDialog(dialog) != QDialog::Accepted) return false;
  result = dialog.Result();
  return true;
}
