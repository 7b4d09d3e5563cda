// The marks over the studio's scheme view (draw/Marks.h): the block being executed framed and
// pointed at, whatever the colours, so that a learner who cannot tell the lime from the white
// follows the run. The picture beneath is the demonstrations' own; the marks are a transparent
// layer over it that lets the mouse through to what lies under it (the editor).
//
// The block being executed is the lime cell of the picture last drawn (its CurRow, CurCol), so
// the frame goes wherever the lime goes and nowhere else: a block that a condition sent the run
// past is never framed. Further kinds of marks (a block with a fault, a learner's prediction)
// are added to Marks() and drawn by PaintBlockMark like this one.
#pragma once

#include <QWidget>
#include <vector>

#include "draw/Marks.h"
#include "window/MainClient.h"

class SchemeMarks : public QWidget {
public:
  explicit SchemeMarks(TMainClient& client);

  struct Mark {
    int Row = 0, Col = 0;
    BlockMarkKind Kind = BlockMarkKind::Current;
  };
  // The marks as they stand: the block being executed, when the picture shows one.
  std::vector<Mark> Marks() const;
  // A cell's frame in the paint box's pixels, as the view shows it (scrolled, zoomed).
  QRectF FrameInView(int row, int col) const;

  void SetHighContrast(bool on);
  bool HighContrast() const { return high_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

private:
  TMainClient& client_;
  bool high_ = false;
};
