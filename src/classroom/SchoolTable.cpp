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
  if (r.Condition.empty()) return {};
  for (const std::string& t : r.Traces) {
    if (t == W("- Истина")) return QStringLiteral("да");
    if (t == W("- Ложь")) return QStringLiteral("нет");
  }
  return {};
}

QString CsvField(QString s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
      !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
    return s;
  s.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace

SchoolTable BuildSchoolTable(const RunLog& log, int upTo) {
  const int n = std::min(upTo, log.Reached());
  // The columns first, so that every row has them all.
  std::vector<QString> vars, conds;
  std::map<QString, int> varAt, condAt;
  for (int k = 0; k < n; ++k) {
    const StepRecord& r = log.Steps()[static_cast<size_t>(k)];
    for (const std::string& c : r.Changes) {
      const QString name = U(c.substr(0, c.find(" = ")));
      if (varAt.emplace(name, static_cast<int>(vars.size())).second) vars.push_back(name);
    }
    if (!Outcome(r).isEmpty()) {
      const QString cond = U(r.Condition);
      if (condAt.emplace(cond, static_cast<int>(conds.size())).second) conds.push_back(cond);
    }
  }
  SchoolTable t;
  t.Headers << QStringLiteral("Шаг");
  for (const QString& v : vars) t.Headers << v;
  for (const QString& c : conds) t.Headers << c;
  t.Variables = static_cast<int>(vars.size());
  const int width = static_cast<int>(t.Headers.size());

  QStringList carried;
  for (int c = 0; c < width; ++c) carried << QString();
  for (int k = 0; k < n; ++k) {
    const StepRecord& r = log.Steps()[static_cast<size_t>(k)];
    const QString outcome = Outcome(r);
    // An assignment that left its variable as it was is still written down, as by hand.
    const auto same = r.Changes.empty() && !r.Assigned.empty()
                          ? varAt.find(U(r.Assigned))
                          : varAt.end();
    const bool rewritten = same != varAt.end() && !carried[1 + same->second].isEmpty();
    if (r.Changes.empty() && outcome.isEmpty() && !rewritten) continue;
    std::vector<bool> marked(static_cast<size_t>(width), false);
    if (rewritten) marked[static_cast<size_t>(1 + same->second)] = true;
    for (const std::string& c : r.Changes) {
      const size_t eq = c.find(" = ");
      const int col = 1 + varAt[U(c.substr(0, eq))];
      carried[col] = eq == std::string::npos ? QString() : U(c.substr(eq + 3));
      marked[static_cast<size_t>(col)] = true;
    }
    QStringList row = carried;
    row[0] = QString::number(k + 1);
    for (int c = 1 + t.Variables; c < width; ++c) row[c].clear();
    if (!outcome.isEmpty()) {
      const int col = 1 + t.Variables + condAt[U(r.Condition)];
      row[col] = outcome;
      marked[static_cast<size_t>(col)] = true;
    }
    t.Steps.push_back(k + 1);
    t.Rows.push_back(row);
    t.Marked.push_back(std::move(marked));
  }
  return t;
}

QString SchoolTableCsv(const SchoolTable& table) {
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
    for (QString c : cells) fields << c.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
  };
  QString out = line(table.Headers);
  for (const QStringList& r : table.Rows) out += line(r);
  return out;
}

// ---- the model -----------------------------------------------------------------------------

int SchoolTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.Rows.size());
}

int SchoolTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.Headers.size());
}

QVariant SchoolTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const size_t r = static_cast<size_t>(index.row()), c = static_cast<size_t>(index.column());
  const bool marked = table_.Marked[r][c];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return table_.Rows[r].value(index.column());
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
    case Qt::FontRole:
      if (marked) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::BackgroundRole:
      if (marked) return QBrush(QColor(255, 246, 200));
      return {};
    case Qt::ForegroundRole:
      // The rows past the step shown, as in the step log.
      if (table_.Steps[r] > log_.Current())
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
      return {};
    default: return {};
  }
}

QVariant SchoolTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole) return table_.Headers.value(section);
  return {};
}

void SchoolTableModel::Follow() {
  beginResetModel();
  table_ = BuildSchoolTable(log_, log_.Reached());
  endResetModel();
}

int SchoolTableModel::RowOfStep(int step) const {
  int row = -1;
  for (size_t k = 0; k < table_.Steps.size() && table_.Steps[k] <= step; ++k)
    row = static_cast<int>(k);
  return row;
}
