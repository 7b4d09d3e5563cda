// The trace table as a teacher draws it on the board: one column per variable (and per table
// element) the run changed, in the order the run first changed them, then one column per
// condition of the scheme, in the order first checked; one row per step that changed a value or
// checked a condition (an assignment that gave its variable the value it had counts: the
// teacher writes it down again). Each variable's cell carries its value down from the row where it last
// changed, as the table is written by hand; the cells a step changed are marked. A condition's
// cell holds "да" or "нет" in the row that checked it and stays empty elsewhere: its truth
// belongs to the moment of the check, and carried down it would contradict the values beside it.
// The first column is the step's number, the row of the step log it stands for.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "classroom/RunLog.h"

struct SchoolTable {
  QStringList Headers;                 // "Шаг", the variables, the conditions (UTF-8)
  int Variables = 0;                   // how many of the columns after "Шаг" are variables
  std::vector<int> Steps;              // each row's step (1..)
  std::vector<QStringList> Rows;       // the cells, "Шаг" first
  std::vector<std::vector<bool>> Marked;  // the cells the row's step changed or checked
};

// The table grown one step at a time, as the run goes (a column for a variable comes in before
// the conditions' columns, empty in the rows above).
class SchoolTableBuilder {
public:
  SchoolTableBuilder();
  // Step `step` (1..) of the log, ended.
  void Add(int step, const StepRecord& record);
  const SchoolTable& Table() const { return t_; }

private:
  void InsertColumn(int at, const QString& header);
  SchoolTable t_;
  std::map<QString, int> varAt_, condAt_;  // among the variables, among the conditions
  QStringList carried_;                    // each column's value as it stands
};

// The table of the log's ended steps 1..upTo (upTo past the log: all it holds).
SchoolTable BuildSchoolTable(const RunLog& log, int upTo);
// The table as CSV text (header row first; lines end with CR LF) and as tab-separated text.
QString SchoolTableCsv(const SchoolTable& table);
QString SchoolTableText(const SchoolTable& table);

class SchoolTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit SchoolTableModel(const RunLog& log, QObject* parent = nullptr)
      : QAbstractTableModel(parent), log_(log) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  const SchoolTable& Table() const { return builder_.Table(); }
  // Grown by the steps ended since, or built anew when the log forgot steps.
  void Follow();
  // The row of the step shown: the last row at or before it; -1 when none.
  int RowOfStep(int step) const;

private:
  const RunLog& log_;
  SchoolTableBuilder builder_;
  int added_ = 0;       // the log's steps in the table
  int forgotten_ = -1;  // the log's count of forgetting when they were added
  int rows_ = 0, cols_ = 0;  // as the views know them
};
