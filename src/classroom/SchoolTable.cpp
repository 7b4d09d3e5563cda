/*
 * Builds the board-style table one step at a time from the log's ended steps and serves it to a
 * view. SchoolTableBuilder::Add first inserts columns for names new to the run: variables go after
 * "Шаг" and the earlier variables, conditions go at the right end. It then writes a row from
 * carried_, the values standing so far, and marks the cells the step changed or checked.
 * BuildSchoolTable runs a fresh builder over a log for copying and export. SchoolTableModel keeps
 * one builder and feeds it only the steps ended since its last Follow, rebuilding it when the
 * log's Forgotten count changes.
 */
#include "classroom/SchoolTable.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <map>

#include "platform/Platform.h"

namespace {

QString U(const std::string& cp1251) { return QString::fromStdString(ToUtf8(cp1251)); }

// The truth a step found for its condition: the trace under the condition says it.
QString Outcome(const StepRecord& r) {
  // A step with no condition, that is not a branch or loop, has no outcome even if one of its
  // traces reads like one.
  if (r.Condition.empty()) return {};
  for (const std::string& t : r.Traces) {
    // The first truth trace found decides.
    if (t == W("- Истина")) return QStringLiteral("да");
    if (t == W("- Ложь")) return QStringLiteral("нет");
  }
  return {};
}

// Quoted when it holds a comma, a quote or a line break, with quotes doubled: a"b becomes "a""b".
QString CsvField(QString s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
      !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
    return s;
  s.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace

SchoolTableBuilder::SchoolTableBuilder() {
  t_.Headers << QStringLiteral("Шаг");
  // carried_ has one cell per column, in the same order as Headers, so the "Шаг" column has a slot
  // too.
  carried_ << QString();
}

// Headers, carried_, every row and every mark row each gain the same cell, so all of them keep the
// length of Headers. Rows above get an empty cell.
void SchoolTableBuilder::InsertColumn(int at, const QString& header) {
  t_.Headers.insert(at, header);
  carried_.insert(at, QString());
  for (QStringList& row : t_.Rows) row.insert(at, QString());
  for (std::vector<bool>& m : t_.Marked) m.insert(m.begin() + at, false);
}

void SchoolTableBuilder::Add(int step, const StepRecord& r) {
  for (const std::string& c : r.Changes) {
    // The column name is the text before " = ": "B[3] = 7" gives "B[3]".
    const QString name = U(c.substr(0, c.find(" = ")));
    if (varAt_.count(name)) continue;
    varAt_[name] = t_.Variables;
    // A variable goes right after "Шаг" and the earlier variables, ahead of every condition
    // column. A third variable lands at index 3 and pushes the conditions right, so condition
    // columns are found by offset from Variables.
    InsertColumn(1 + t_.Variables, name);
    ++t_.Variables;
  }
  const QString outcome = Outcome(r);
  const QString cond = U(r.Condition);
  if (!outcome.isEmpty() && !condAt_.count(cond)) {
    // Numbered among the conditions in the order first checked; the column is added at the current
    // right end.
    condAt_[cond] = static_cast<int>(condAt_.size());
    InsertColumn(static_cast<int>(t_.Headers.size()), cond);
  }
  const int width = static_cast<int>(t_.Headers.size());
  // An assignment that left its variable as it was is still written down, as by hand.
  const auto same = r.Changes.empty() && !r.Assigned.empty() ? varAt_.find(U(r.Assigned))
                                                              : varAt_.end();
  // Matched by the target's text as written, so only a target that is also a column name, such as
  // "S", finds a cell. That variable must also already carry a value.
  const bool rewritten = same != varAt_.end() && !carried_[1 + same->second].isEmpty();
  // A step that changed nothing, checked no condition and rewrote nothing gets no row.
  if (r.Changes.empty() && outcome.isEmpty() && !rewritten) return;
  std::vector<bool> marked(static_cast<size_t>(width), false);
  if (rewritten) marked[static_cast<size_t>(1 + same->second)] = true;
  for (const std::string& c : r.Changes) {
    const size_t eq = c.find(" = ");
    const int col = 1 + varAt_[U(c.substr(0, eq))];
    // The value is the text after " = "; a change without " = " leaves the cell empty.
    carried_[col] = eq == std::string::npos ? QString() : U(c.substr(eq + 3));
    marked[static_cast<size_t>(col)] = true;
  }
  // The row starts as a copy of carried_, so unchanged variables repeat their last value.
  // Condition cells in carried_ stay empty because outcomes are written only into this row.
  QStringList row = carried_;
  row[0] = QString::number(step);
  if (!outcome.isEmpty()) {
    const int col = 1 + t_.Variables + condAt_[cond];
    row[col] = outcome;
    marked[static_cast<size_t>(col)] = true;
  }
  t_.Steps.push_back(step);
  t_.Rows.push_back(row);
  t_.Marked.push_back(std::move(marked));
}

// Stops at the first step that has not ended, so an open last step is left out. An upTo past
// Reached is clamped.
SchoolTable BuildSchoolTable(const RunLog& log, int upTo) {
  SchoolTableBuilder b;
  const int n = std::min(upTo, log.Reached());
  for (int k = 0; k < n && log.Steps()[static_cast<size_t>(k)].Done; ++k)
    b.Add(k + 1, log.Steps()[static_cast<size_t>(k)]);
  return b.Table();
}

QString SchoolTableCsv(const SchoolTable& table) {
  // Every cell is quoted through CsvField as needed, then the cells are joined with commas.
  auto line = [](const QStringList& cells) {
    QStringList fields;
    for (const QString& c : cells) fields << CsvField(c);
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  };
  QString out = line(table.Headers);
  for (const QStringList& r : table.Rows) out += line(r);
  return out;
}

QString SchoolTableText(const SchoolTable& table) {
  auto line = [](const QStringList& cells) {
    QStringList fields;
    // Tabs inside a cell become blanks so they cannot split a column; nothing else in a cell is
    // changed.
    for (QString c : cells) fields << c.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
  };
  QString out = line(table.Headers);
  for (const QStringList& r : table.Rows) out += line(r);
  return out;
}

// ---- the model -----------------------------------------------------------------------------

int SchoolTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: an index with a parent has no children.
  return parent.isValid() ? 0 : rows_;
}

int SchoolTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant SchoolTableModel::data(const QModelIndex& index, int role) const {
  const SchoolTable& t = builder_.Table();
  // Bounded by rows_ and cols_, the counts the views were given, not by the builder's present
  // size.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const size_t r = static_cast<size_t>(index.row()), c = static_cast<size_t>(index.column());
  const bool marked = t.Marked[r][c];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return t.Rows[r].value(index.column());
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
    case Qt::FontRole:
      if (marked) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::BackgroundRole:
      // A changed or checked cell gets a pale yellow background as well as bold text.
      if (marked) return QBrush(QColor(255, 246, 200));
      return {};
    case Qt::ForegroundRole:
      // The rows past the step shown, as in the step log.
      if (t.Steps[r] > log_.Current())
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
      return {};
    default: return {};
  }
}

QVariant SchoolTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section < cols_)
    return builder_.Table().Headers.value(section);
  return {};
}

void SchoolTableModel::Follow() {
  // Step by step the table only grows: it is built anew only when the log forgot steps, so that
  // a long run shown to its end costs one step's work per step.
  const bool anew = log_.Forgotten() != forgotten_ || log_.Reached() < added_;
  if (anew) {
    builder_ = SchoolTableBuilder();
    added_ = 0;
    forgotten_ = log_.Forgotten();
  }
  // Only ended steps are added, in order; an open step waits for a later call.
  while (added_ < log_.Reached() && log_.Steps()[static_cast<size_t>(added_)].Done) {
    builder_.Add(added_ + 1, log_.Steps()[static_cast<size_t>(added_)]);
    ++added_;
  }
  const SchoolTable& t = builder_.Table();
  const int rows = static_cast<int>(t.Rows.size()), cols = static_cast<int>(t.Headers.size());
  // A new column shifts the cells of existing rows, because variables go in ahead of the
  // conditions, so any change of column count resets the model. Otherwise only the appended rows
  // are announced.
  if (anew || cols != cols_) {
    beginResetModel();
    rows_ = rows;
    cols_ = cols;
    endResetModel();
  } else if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  }
  // The rows greyed past the step shown have moved.
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

int SchoolTableModel::RowOfStep(int step) const {
  int row = -1;
  const SchoolTable& t = builder_.Table();
  // Rows go in rising step order and steps without a row are skipped. With rows for steps 2, 5 and
  // 9, step 7 gives row 1.
  for (size_t k = 0; k < static_cast<size_t>(rows_) && t.Steps[k] <= step; ++k)
    row = static_cast<int>(k);
  return row;
}
