// The handout commands of a main window's " Файл " menu: "Печать…" (Ctrl+P) and "Экспорт"
// with "Документ PDF…" and "Рисунок PNG…". Each takes what the window shows now: the scheme as
// the view last drew it (the block being executed lime) with the trace column and the problem
// text; when the view shows no scheme yet (before " Начать "), the scheme as it is installed.
//
// The commands are live once SetAvailable(true) says a task is installed. The print dialog and
// the file window can be replaced (tests answer them without a window).
//
// "Оформление листа" holds two choices for a class set (the window keeps them as settings):
// "Строка для имени и даты" puts a line for the learner's name (written in when the source
// knows it) and the date on the first page, and "Без фона" draws the scheme and its trace on
// white instead of the grey of the window.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPrinter>
#include <QString>
#include <functional>

#include "handout/Handout.h"

class TMainClient;

enum class HandoutFormat { Pdf, Png };

// Where the commands take their texts from, and how they report a fault.
struct HandoutSource {
  std::function<QString()> Title;        // the task's title, for the header and the file name
  std::function<QString()> File;         // the task's file, absolute; empty for none
  std::function<QString()> StartFolder;  // where a file is offered when the task has none
  std::function<void(const QString&)> ShowError;
  std::function<QString()> Learner;      // the learner's name for the name line; null: none
};

class HandoutCommands : public QObject {
  Q_OBJECT
public:
  // The items are inserted into `menu` before `before` (at its end when null), after a
  // separator; `window` owns the dialogs.
  HandoutCommands(QWidget* window, TMainClient* client, QMenu* menu, QAction* before,
                  HandoutSource source);

  void SetAvailable(bool available);

  QAction* PrintAction() const { return print_; }
  QMenu* ExportMenu() const { return export_; }
  QAction* ExportAction(HandoutFormat format) const {
    return format == HandoutFormat::Pdf ? pdf_ : png_;
  }
  QMenu* LayoutMenu() const { return layout_; }
  QAction* NameLineAction() const { return nameLine_; }
  QAction* NoBackgroundAction() const { return noBackground_; }

  // What a handout of the window shows now; `forPages` adds the sharp picture that printed and
  // PDF pages draw (a PNG shows the picture at screen size and needs none).
  HandoutContent Content(bool forPages = true) const;
  // "Печать…": the print dialog, then the pages. False when nothing was printed.
  bool Print();
  // "Экспорт": the file window, then ExportTo.
  bool Export(HandoutFormat format);
  // The handout written to path in the format; a fault is shown and false returned.
  bool ExportTo(const QString& path, HandoutFormat format);
  // The file offered by the file window: beside the task's file with its name, or in the start
  // folder named after the title.
  QString SuggestedPath(HandoutFormat format) const;

  // The print dialog on a printer set up for the handout: true to print. The file window:
  // the path chosen, empty when the learner cancels.
  std::function<bool(QPrinter&)> askPrinter;
  std::function<QString(const QString& suggested, HandoutFormat format)> askPath;

private:
  QWidget* window_;
  TMainClient* client_;
  HandoutSource source_;
  QAction* print_ = nullptr;
  QMenu* export_ = nullptr;
  QAction* pdf_ = nullptr;
  QAction* png_ = nullptr;
  QMenu* layout_ = nullptr;
  QAction* nameLine_ = nullptr;
  QAction* noBackground_ = nullptr;
};
