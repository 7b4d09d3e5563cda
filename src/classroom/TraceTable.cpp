/*
 * Shows the run log in a window with the controls for moving through the run. TraceTableModel
 * gives one row per logged step, built on request from the RunLog's records, with a prediction
 * column while any step holds a prediction. TraceTableWindow stacks that view with a
 * SchoolTableModel view. Its Follow, called by the owner after the log or the run's state changes,
 * brings both models, the slider, the step label and the selection up to date. While Follow and
 * ShowSchool set widgets, following_ is true, so the widgets' change signals are not sent out as
 * the user's requests. Copying and CSV export use the layout that is shown.
 */
#include "classroom/TraceTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/OutputFiles.h"
#include "platform/Platform.h"
#include "studio/StudioMessages.h"

namespace {

QString U(const std::string& cp1251) { return QString::fromStdString(ToUtf8(cp1251)); }

// Several traces or changes of one step share a cell, joined by "; ".
QString Joined(const std::vector<std::string>& texts) {
  QStringList parts;
  for (const std::string& t : texts) parts << U(t);
  return parts.join(QStringLiteral("; "));
}

// A CSV field: quoted when it holds a comma, a quote or a line break; quotes doubled.
QString CsvField(QString s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
      !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
    return s;
  s.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// Shared by the CSV and tab forms: the headers, then every reached step, including one still open.
// `line` formats and ends each row.
QString Lines(const RunLog& log, const std::function<QString(const QStringList&)>& line) {
  QString out = line(TraceTableHeaders() + ExtraTraceHeaders(log));
  for (int k = 0; k < log.Reached(); ++k)
    out += line(TraceTableRow(k + 1, log.Steps()[k]) + ExtraTraceCells(log, log.Steps()[k]));
  return out;
}

}  // namespace

QStringList TraceTableHeaders() {
  return {QStringLiteral("№"), QStringLiteral("Блок"), QStringLiteral("Что произошло"),
          QStringLiteral("Изменённые значения")};
}

// The four base cells in header order; the first step is numbered 1.
QStringList TraceTableRow(int step, const StepRecord& record) {
  return {QString::number(step), U(record.Block), Joined(record.Traces), Joined(record.Changes)};
}

QStringList ExtraTraceHeaders(const RunLog& log) {
  // The column appears only while some reached step holds a prediction, so the column count can
  // change during a run.
  if (!log.HasPredictions()) return {};
  return {QStringLiteral("Предсказание")};
}

QStringList ExtraTraceCells(const RunLog& log, const StepRecord& record) {
  if (!log.HasPredictions()) return {};
  return {U(record.Prediction)};
}

QString TraceTableCsv(const RunLog& log) {
  return Lines(log, [](const QStringList& cells) {
    QStringList fields;
    for (const QString& c : cells) fields << CsvField(c);
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  });
}

QString TraceTableText(const RunLog& log) {
  return Lines(log, [](const QStringList& cells) {
    QStringList fields;
    for (QString c : cells) fields << c.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
  });
}

// ---- the model -----------------------------------------------------------------------------

int TraceTableModel::rowCount(const QModelIndex& parent) const {
  // shown_ is the row count given to views; it lags behind log_.Reached() until Follow.
  return parent.isValid() ? 0 : shown_;
}

int TraceTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant TraceTableModel::data(const QModelIndex& index, int role) const {
  // Rows the log no longer holds give nothing, even before Follow removes them.
  if (!index.isValid() || index.row() >= log_.Reached()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return (TraceTableRow(index.row() + 1, log_.Steps()[index.row()]) +
            ExtraTraceCells(log_, log_.Steps()[index.row()]))
        .value(index.column());
  if (role == Qt::TextAlignmentRole && index.column() == 0)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // Row k shows step k+1, so with Current() 3, rows 3 and on, meaning steps 4 and on, are greyed.
  if (role == Qt::ForegroundRole && index.row() >= log_.Current())
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  return {};
}

QVariant TraceTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole)
    return (TraceTableHeaders() + ExtraTraceHeaders(log_)).value(section);
  return {};
}

void TraceTableModel::Follow() {
  // The four base columns plus the prediction column when it is shown.
  const int columns = 4 + static_cast<int>(ExtraTraceHeaders(log_).size());
  // When the column count changes, the model is reset with the new row count at once, so the row
  // removal and insertion below find nothing to do.
  if (columns != columns_) {
    beginResetModel();
    columns_ = columns;
    shown_ = log_.Reached();
    endResetModel();
  }
  const int n = log_.Reached();
  // The log shrinks when a new step follows a step back, or when it is cleared or begun anew; the
  // rows past Reached are removed.
  if (n < shown_) {
    beginRemoveRows({}, n, shown_ - 1);
    shown_ = n;
    endRemoveRows();
  } else if (n > shown_) {
    beginInsertRows({}, shown_, n - 1);
    shown_ = n;
    endInsertRows();
  }
  // The last rows may have ended, and the greyed steps past the one shown have moved.
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, columns_ - 1));
}

// ---- the window ----------------------------------------------------------------------------

TraceTableWindow::TraceTableWindow(const RunLog& log, QWidget* owner)
    : QWidget(owner), log_(log) {
  setObjectName(QStringLiteral("TraceTable"));
  setWindowTitle(QStringLiteral("Трассировочная таблица"));
  // The path question is a replaceable function, so the export can run without a dialog; ExportCsv
  // calls it.
  askCsvPath = [this](const QString& suggested) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить таблицу"), suggested,
                                        QStringLiteral("Таблицы CSV (*.csv)"));
  };

  back_ = new QToolButton(this);
  back_->setObjectName(QStringLiteral("StepBack"));
  back_->setText(QStringLiteral("Шаг назад"));
  back_->setToolTip(QStringLiteral("Шаг назад (Ctrl+F10)"));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("StepSlider"));
  slider_->setTracking(false);  // the run is replayed where the slider is let go
  slider_->setPageStep(10);
  slider_->setToolTip(QStringLiteral("Перейти к уже пройденному шагу"));
  stepLabel_ = new QLabel(this);
  stepLabel_->setObjectName(QStringLiteral("StepLabel"));
  // Wide enough for a five-digit step and total, so the label does not widen the layout as the
  // numbers grow.
  stepLabel_->setMinimumWidth(stepLabel_->fontMetrics().horizontalAdvance(
      QStringLiteral("Шаг 00000 из 00000")));
  play_ = new QToolButton(this);
  play_->setObjectName(QStringLiteral("Play"));
  play_->setCheckable(true);
  play_->setText(QStringLiteral("Пуск"));
  play_->setToolTip(QStringLiteral("Автоматическое исполнение (Ctrl+F5)"));
  speed_ = new QDoubleSpinBox(this);
  speed_->setObjectName(QStringLiteral("Speed"));
  // The speed runs from 0.5 to 20 steps a second, in half steps.
  speed_->setRange(0.5, 20.0);
  speed_->setSingleStep(0.5);
  speed_->setDecimals(1);
  speed_->setSuffix(QStringLiteral(" шаг/с"));
  speed_->setToolTip(QStringLiteral("Скорость автоматического исполнения: шагов в секунду"));
  accept_ = new QCheckBox(QStringLiteral("Принимать предложенные значения"), this);
  accept_->setObjectName(QStringLiteral("AcceptProposed"));
  auto* copy = new QToolButton(this);
  copy->setObjectName(QStringLiteral("Copy"));
  copy->setText(QStringLiteral("Копировать"));
  copy->setToolTip(QStringLiteral("Копировать таблицу в буфер обмена"));
  auto* csv = new QToolButton(this);
  csv->setObjectName(QStringLiteral("SaveCsv"));
  csv->setText(QStringLiteral("Сохранить CSV…"));

  model_ = new TraceTableModel(log_, this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("Steps"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Fixed pixel widths for the number, block and event columns; the changes column stretches to
  // the edge.
  table_->setColumnWidth(0, 44);
  table_->setColumnWidth(1, 190);
  table_->setColumnWidth(2, 170);

  schoolModel_ = new SchoolTableModel(log_, this);
  school_ = new QTableView(this);
  school_->setObjectName(QStringLiteral("SchoolTable"));
  school_->setModel(schoolModel_);
  school_->setSelectionBehavior(QAbstractItemView::SelectRows);
  school_->setSelectionMode(QAbstractItemView::SingleSelection);
  school_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  school_->setWordWrap(false);
  school_->verticalHeader()->hide();
  school_->verticalHeader()->setDefaultSectionSize(school_->fontMetrics().height() + 6);
  // Columns fit their contents, since the board table's columns come and go with the run.
  school_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  views_ = new QStackedWidget(this);
  views_->addWidget(table_);
  views_->addWidget(school_);
  logLayout_ = new QRadioButton(QStringLiteral("Журнал шагов"), this);
  logLayout_->setObjectName(QStringLiteral("LogLayout"));
  logLayout_->setToolTip(QStringLiteral("Каждый шаг: блок, что произошло, изменённые значения"));
  schoolLayout_ = new QRadioButton(QStringLiteral("Таблица значений"), this);
  schoolLayout_->setObjectName(QStringLiteral("SchoolLayout"));
  schoolLayout_->setToolTip(
      QStringLiteral("Как на доске: столбец для каждой переменной и каждого условия"));
  logLayout_->setChecked(true);

  auto* top = new QHBoxLayout;
  top->addWidget(back_);
  top->addWidget(slider_, 1);
  top->addWidget(stepLabel_);
  auto* second = new QHBoxLayout;
  second->addWidget(play_);
  second->addWidget(speed_);
  second->addWidget(accept_);
  second->addStretch(1);
  auto* third = new QHBoxLayout;
  third->addWidget(logLayout_);
  third->addWidget(schoolLayout_);
  third->addStretch(1);
  // Here rather than beside "Пуск": the panel may then be as narrow as a third of the screen.
  third->addWidget(copy);
  third->addWidget(csv);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(4, 4, 4, 4);
  all->addLayout(top);
  all->addLayout(second);
  all->addLayout(third);
  all->addWidget(views_, 1);

  connect(back_, &QToolButton::clicked, this, [this] { emit backPressed(); });
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    // following_ filters out the valueChanged caused by Follow's own setValue. With tracking off,
    // a drag sends one value when the slider is let go.
    if (!following_) emit stepChosen(v);
  });
  connect(play_, &QToolButton::clicked, this, [this](bool on) { emit playToggled(on); });
  connect(speed_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!following_) emit speedChanged(v);
  });
  connect(accept_, &QCheckBox::toggled, this, [this](bool on) {
    if (!following_) emit acceptToggled(on);
  });
  connect(copy, &QToolButton::clicked, this, [this] { CopyToClipboard(); });
  connect(csv, &QToolButton::clicked, this, [this] { ExportCsv(); });
  connect(table_, &QTableView::activated, this, [this](const QModelIndex& i) {
    // In the step log layout, row k is step k+1.
    if (!following_ && i.isValid()) emit stepChosen(i.row() + 1);
  });
  connect(school_, &QTableView::activated, this, [this](const QModelIndex& i) {
    // In the board layout, a row's step comes from Steps, because steps without a row are skipped.
    if (!following_ && i.isValid() && i.row() < static_cast<int>(schoolModel_->Table().Steps.size()))
      emit stepChosen(schoolModel_->Table().Steps[static_cast<size_t>(i.row())]);
  });
  connect(schoolLayout_, &QRadioButton::toggled, this, [this](bool on) {
    // Only the user's choice is passed on as layoutChosen. ShowSchool sets both buttons itself.
    if (following_) return;
    ShowSchool(on);
    emit layoutChosen(on);
  });
}

void TraceTableWindow::ShowSchool(bool school) {
  schoolShown_ = school;
  // following_ stops the buttons' toggled signals, raised by the setChecked calls below, from
  // coming back into this method.
  following_ = true;
  schoolLayout_->setChecked(school);
  logLayout_->setChecked(!school);
  following_ = false;
  views_->setCurrentWidget(school ? school_ : table_);
  // Refreshes with the last arguments given to Follow, so a board table just shown catches up now;
  // while hidden it was not followed.
  Follow(lastMayStepBack_, lastPlaying_);
}

void TraceTableWindow::Follow(bool mayStepBack, bool playing) {
  // Kept for ShowSchool, which refreshes without new arguments.
  lastMayStepBack_ = mayStepBack;
  lastPlaying_ = playing;
  following_ = true;
  model_->Follow();
  // The teacher's table is built from the whole log: only while it is the layout shown.
  if (schoolShown_) {
    schoolModel_->Follow();
    // The selected row is the last board row at or before the step shown; if there is none,
    // nothing is selected.
    const int row = schoolModel_->RowOfStep(log_.Current());
    if (row >= 0) {
      const QModelIndex at = schoolModel_->index(row, 0);
      school_->selectionModel()->setCurrentIndex(
          at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      school_->scrollTo(at);
    } else {
      school_->clearSelection();
    }
  }
  // The slider runs from 0, the state right after the run began, to the farthest step reached.
  slider_->setRange(0, log_.Reached());
  slider_->setValue(log_.Current());
  // Stepping back needs the caller's permission. The slider also needs some step reached, and the
  // back button needs a step after step 0.
  slider_->setEnabled(mayStepBack && log_.Reached() > 0);
  back_->setEnabled(mayStepBack && log_.Current() > 0);
  // Once the log overflowed, the label says so instead of a step count; with no run, it is empty.
  if (log_.Overflowed())
    stepLabel_->setText(
        QStringLiteral("Больше %L1 шагов: таблица очищена и до конца исполнения не ведётся")
            .arg(RunLog::kMaxSteps));
  else if (log_.Active())
    stepLabel_->setText(QStringLiteral("Шаг %1 из %2").arg(log_.Current()).arg(log_.Reached()));
  else
    stepLabel_->clear();
  play_->setChecked(playing);
  play_->setText(playing ? QStringLiteral("Пауза") : QStringLiteral("Пуск"));
  // Step k is row k-1 of the step log; at step 0 no row is selected.
  if (log_.Current() > 0) {
    const QModelIndex row = model_->index(log_.Current() - 1, 0);
    table_->selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(row);
  } else {
    table_->clearSelection();
  }
  // Cleared only after every widget is set, so none of the signals raised above went out as the
  // user's.
  following_ = false;
}

void TraceTableWindow::CopyToClipboard() {
  // The board table is built anew over the whole log for copying, apart from the model, and copied
  // as tab-separated text.
  QApplication::clipboard()->setText(
      schoolShown_ ? SchoolTableText(BuildSchoolTable(log_, log_.Reached())) : TraceTableText(log_));
}

bool TraceTableWindow::ExportCsv() {
  const QString suggested =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
      QStringLiteral("/трассировка.csv");
  // With no path function set, or an empty path from a cancelled dialog, nothing is written and
  // false is returned.
  const QString path = askCsvPath ? askCsvPath(suggested) : QString();
  if (path.isEmpty()) return false;
  return WriteCsv(path);
}

bool TraceTableWindow::WriteCsv(const QString& path) {
  // The text starts with a UTF-8 byte order mark, which lets programs reading the file recognise
  // its encoding.
  QByteArray bytes("\xEF\xBB\xBF");
  bytes += (schoolShown_ ? SchoolTableCsv(BuildSchoolTable(log_, log_.Reached()))
                         : TraceTableCsv(log_))
               .toUtf8();
  const OutputProblem problem =
      WriteOutputFile(path.toLocal8Bit().toStdString(), bytes.toStdString());
  // A failed write shows the path and the reason to the user and returns false.
  if (problem) {
    ShowStudioError(this, QStringLiteral("Таблица не сохранена в файл «%1».\n%2")
                              .arg(QDir::toNativeSeparators(path),
                                   QString::fromStdString(OutputReasonRu(problem))));
    return false;
  }
  return true;
}
