// "Трассировочная таблица": a panel of the studio's main window (Classroom docks it beside or
// below the scheme) in two layouts, switched in the panel: "Журнал шагов", one row per executed
// step (№, the block with its kind and text, what happened: the trace texts of the step, and
// the values the step changed), and "Таблица значений", the table as a teacher draws it
// (SchoolTable.h). Both follow the run; the row of the step shown is selected, and choosing a
// row goes to that step. Above the table: "Шаг назад", the step slider (any step
// already reached), automatic stepping with its speed and "Принимать предложенные значения".
// The layout shown is copied to the clipboard (tab-separated, with the header) and saved as CSV
// (UTF-8 with a byte order mark, comma-separated, quoted where needed, a header row).
#pragma once

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "classroom/RunLog.h"
#include "classroom/SchoolTable.h"

// The columns' headers.
QStringList TraceTableHeaders();
// The row of a step (UTF-8 texts): number, block, what happened, changed values.
QStringList TraceTableRow(int step, const StepRecord& record);
// The columns a log adds to those: "Предсказание" when some step holds a prediction.
QStringList ExtraTraceHeaders(const RunLog& log);
QStringList ExtraTraceCells(const RunLog& log, const StepRecord& record);
// The whole table as CSV text (header row first; lines end with CR LF).
QString TraceTableCsv(const RunLog& log);
// ... and as tab-separated text for the clipboard.
QString TraceTableText(const RunLog& log);

class TraceTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TraceTableModel(const RunLog& log, QObject* parent = nullptr)
      : QAbstractTableModel(parent), log_(log) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // The rows follow the log (rows added, forgotten, the last one ended).
  void Follow();

private:
  const RunLog& log_;
  int shown_ = 0;
  int columns_ = 4;
};

class TraceTableWindow : public QWidget {  // the panel's contents
  Q_OBJECT
public:
  TraceTableWindow(const RunLog& log, QWidget* owner);

  TraceTableModel* Model() const { return model_; }
  QTableView* Table() const { return table_; }
  SchoolTableModel* SchoolModel() const { return schoolModel_; }
  QTableView* SchoolView() const { return school_; }
  // The layout shown: the step log (false) or the teacher's table (true).
  bool SchoolShown() const { return schoolShown_; }
  void ShowSchool(bool school);
  QSlider* StepSlider() const { return slider_; }
  QToolButton* BackButton() const { return back_; }
  QToolButton* PlayButton() const { return play_; }
  QDoubleSpinBox* SpeedBox() const { return speed_; }
  QCheckBox* AcceptBox() const { return accept_; }

  // The file the CSV goes to; the default asks with a file window. Tests answer it.
  std::function<QString(const QString& suggested)> askCsvPath;
  // Copies the layout shown to the clipboard; saves it as CSV (asks for the file). False when nothing
  // was saved (cancelled, or the file could not be written: the reason is shown).
  void CopyToClipboard();
  bool ExportCsv();
  bool WriteCsv(const QString& path);

  // The table, the slider and the buttons as the log and the run stand.
  void Follow(bool mayStepBack, bool playing);

signals:
  void stepChosen(int step);
  void backPressed();
  void playToggled(bool play);
  void speedChanged(double stepsPerSecond);
  void acceptToggled(bool accept);
  void layoutChosen(bool school);

private:
  const RunLog& log_;
  TraceTableModel* model_;
  QTableView* table_;
  SchoolTableModel* schoolModel_;
  QTableView* school_;
  QStackedWidget* views_;
  QRadioButton* logLayout_;
  QRadioButton* schoolLayout_;
  bool schoolShown_ = false;
  bool lastMayStepBack_ = false, lastPlaying_ = false;
  QSlider* slider_;
  QLabel* stepLabel_;
  QToolButton* back_;
  QToolButton* play_;
  QDoubleSpinBox* speed_;
  QCheckBox* accept_;
  bool following_ = false;
};
