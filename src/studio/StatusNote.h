// A short note over the guidance field ("Задача сохранена: ..."), gone after a few seconds or
// at the next note. It lies over the field without touching what the field shows, so that the
// guidance of a run is there again as it was.
#pragma once

#include <QLabel>
#include <QTimer>

class StatusNote : public QLabel {
  Q_OBJECT
public:
  // field: the widget the note lies over (at its lower right corner).
  explicit StatusNote(QWidget* field);
  // Shows text for `milliseconds`.
  void Show(const QString& text, int milliseconds = 4000);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Place();
  QTimer timer_;
};
