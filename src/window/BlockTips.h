// Tool tips of the scheme view: a block whose text its shape cuts shows the whole text under the
// pointer, one line for each cut text; a block that shows all its text has no tool tip.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class TMainClient;

class BlockTips : public QObject {
  Q_OBJECT
public:
  // Installed on the scheme's paint box of `client`, which owns it.
  explicit BlockTips(TMainClient& client);

  // The tool tip for a point of the scheme's paint box; empty when the block there shows all its
  // text (or no block is there).
  QString TipAt(QPoint point) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TMainClient& client_;
};
