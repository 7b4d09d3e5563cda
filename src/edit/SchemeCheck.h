// The faults of the scheme shown, before it runs: each block whose text the run's readers
// refuse is framed by a red dashed line in the scheme view (in the editor and out of it), with
// its message as the block's tool tip; " Правка " → "Проверить схему" lists every faulty block
// (a click selects it in the editor) and what keeps the scheme from being read as a structure.
#pragma once

#include <QAction>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "edit/SchemeFaults.h"

class QMenu;
class SchemeEditor;
class TMainClient;

class SchemeCheck : public QObject {
  Q_OBJECT
public:
  SchemeCheck(SchemeEditor& editor, TMainClient& client, QMenu* menu);

  // The faulty blocks of the scheme shown, as last found.
  const std::vector<BlockFault>& Faults() const { return faults_; }
  // Whether the frames are drawn now: the view shows the scheme the editor holds.
  bool Framed() const;
  // The fault of the block under a point of the scheme's paint box; null when none.
  const BlockFault* FaultAt(QPoint point) const;
  // The lines "Проверить схему" lists: a layout fault first, then each faulty block.
  QStringList ListLines() const;
  QAction* CheckAction() const { return action_; }
  // "Проверить схему": the list, in a window; a click on a block's line selects the block.
  void ShowList();
  // The faults found anew (the scheme shown has changed).
  void Refresh();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  SchemeEditor& editor_;
  TMainClient& client_;
  QAction* action_ = nullptr;
  QWidget* frames_ = nullptr;
  std::vector<BlockFault> faults_;
};
