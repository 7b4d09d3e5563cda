// "Трассировочная таблица": a window beside the studio's main window with one row per executed
// step (№, the block with its kind and text, what happened: the trace texts of the step, and
// the values the step changed), following the run; the row of the step shown is selected, and
// choosing a row goes to that step. Above the table: "Шаг назад", the step slider (any step
// already reached), automatic stepping with its speed and "Принимать предложенные значения".
// The table is copied to the clipboard (tab-separated, with the header) and saved as CSV
// (UTF-8 with a byte order mark, comma-separated, quoted where needed, a header row).
#pragma once

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "classroom/RunLog.h"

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

class TraceTableWindow : public QWidget {
  Q_OBJECT
public:
  TraceTableWindow(const RunLog& log, QWidget* owner);

  TraceTableModel* Model() const { return model_; }
  QTableView* Table() const { return table_; }
  QSlider* StepSlider() const { return slider_; }
  QToolButton* BackButton() const { return back_; }
  QToolButton* PlayButton() const { return play_; }
  QDoubleSpinBox* SpeedBox() const { return speed_; }
  QCheckBox* AcceptBox() const { return accept_; }

  // The file the CSV goes to; the default asks with a file window. Tests answer it.
  std::function<QString(const QString& suggested)> askCsvPath;
  // Copies the table to the clipboard; saves it as CSV (asks for the file). False when nothing
  // was saved (cancelled, or the file could not be written: the reason is shown).
  void CopyToClipboard();
  bool ExportCsv();
  bool WriteCsv(const QString& path);

  // The table, the slider and the buttons as the log and the run stand.
  void Follow(bool mayStepBack, bool playing);
  // Placed beside `main` (to its right when the screen has room, else over its right edge).
  void PlaceBeside(const QWidget& main);

signals:
  void stepChosen(int step);
  void backPressed();
  void playToggled(bool play);
  void speedChanged(double stepsPerSecond);
  void acceptToggled(bool accept);

private:
  const RunLog& log_;
  TraceTableModel* model_;
  QTableView* table_;
  QSlider* slider_;
  QLabel* stepLabel_;
  QToolButton* back_;
  QToolButton* play_;
  QDoubleSpinBox* speed_;
  QCheckBox* accept_;
  bool following_ = false;
};
