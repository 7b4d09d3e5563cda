/*
 * Builds a window's print and export menu items and turns each click into a handout. The
 * constructor inserts and wires the items and leaves them disabled until SetAvailable(true); Print
 * and Export do nothing while the print item is disabled. Content gathers the view, title, trace
 * pictures, problem text and name line from the client and the source when the command runs, and
 * Print and ExportTo hand it to the Handout functions. askPrinter and askPath start as real
 * dialogs on window_ and can be replaced after construction.
 */
#include "handout/HandoutCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QPrintDialog>
#include <QTextEdit>

#include "scheme/DataBlSch.h"
#include "window/MainClient.h"

namespace {

QString Suffix(HandoutFormat format) {
  return format == HandoutFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("png");
}

QString Filter(HandoutFormat format) {
  return format == HandoutFormat::Pdf ? QStringLiteral("Документы PDF (*.pdf)")
                                      : QStringLiteral("Рисунки PNG (*.png)");
}

// A title as a file name: without the characters a file name cannot hold.
QString FileNameOf(QString title) {
  title = title.trimmed();
  // Slashes and control characters become '_'. A leading dot gets a '_' in front, so the file is
  // not hidden: "../a/b" becomes "_.._a_b". A title that is empty after trimming gives "схема".
  for (QChar& ch : title)
    if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 32)
      ch = QLatin1Char('_');
  if (title.startsWith(QLatin1Char('.'))) title.prepend(QLatin1Char('_'));
  return title.isEmpty() ? QStringLiteral("схема") : title;
}

}  // namespace

HandoutCommands::HandoutCommands(QWidget* window, TMainClient* client, QMenu* menu,
                                 QAction* before, HandoutSource source)
    : QObject(window), window_(window), client_(client), source_(std::move(source)) {
  menu->insertSeparator(before);
  print_ = new QAction(QStringLiteral("Печать…"), menu);
  print_->setObjectName(QStringLiteral("PrintHandout"));
  print_->setShortcut(QKeySequence::Print);
  menu->insertAction(before, print_);
  export_ = new QMenu(QStringLiteral("Экспорт"), menu);
  export_->setObjectName(QStringLiteral("ExportMenu"));
  export_->menuAction()->setObjectName(QStringLiteral("ExportMenu"));
  pdf_ = export_->addAction(QStringLiteral("Документ PDF…"));
  pdf_->setObjectName(QStringLiteral("ExportPdf"));
  png_ = export_->addAction(QStringLiteral("Рисунок PNG…"));
  png_->setObjectName(QStringLiteral("ExportPng"));
  menu->insertMenu(before, export_);
  layout_ = new QMenu(QStringLiteral("Оформление листа"), menu);
  layout_->setObjectName(QStringLiteral("HandoutLayoutMenu"));
  layout_->menuAction()->setObjectName(QStringLiteral("HandoutLayoutMenu"));
  nameLine_ = layout_->addAction(QStringLiteral("Строка для имени и даты"));
  nameLine_->setObjectName(QStringLiteral("HandoutNameLine"));
  nameLine_->setCheckable(true);
  noBackground_ = layout_->addAction(QStringLiteral("Без фона"));
  noBackground_->setObjectName(QStringLiteral("HandoutNoBackground"));
  noBackground_->setCheckable(true);
  menu->insertMenu(before, layout_);

  connect(print_, &QAction::triggered, this, [this] { Print(); });
  connect(pdf_, &QAction::triggered, this, [this] { Export(HandoutFormat::Pdf); });
  connect(png_, &QAction::triggered, this, [this] { Export(HandoutFormat::Png); });
  // SetAvailable never touches the "Оформление листа" menu, so its two choices stay usable while
  // the commands are off.
  SetAvailable(false);

  askPrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, window_);
    dialog.setWindowTitle(QStringLiteral("Печать схемы"));
    // Every page is printed: the pages follow from the scheme, not from a range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
  };
  askPath = [this](const QString& suggested, HandoutFormat format) {
    return QFileDialog::getSaveFileName(window_, QStringLiteral("Экспорт схемы"), suggested,
                                        Filter(format));
  };
}

void HandoutCommands::SetAvailable(bool available) {
  print_->setEnabled(available);
  export_->setEnabled(available);
  pdf_->setEnabled(available);
  png_->setEnabled(available);
}

HandoutContent HandoutCommands::Content(bool forPages) const {
  // The view as the window drew it last; before the first drawing, the scheme as installed.
  SchemeView view = client_->ShownView();
  // No grid or no rows means the window has not drawn a scheme yet, so the installed scheme is
  // taken instead.
  if (!view.Grid || view.LastRow < 1) view = CurrentSchemeView();
  // A task without a title is headed by the window's caption (its topic).
  QString title = source_.Title().trimmed();
  if (title.isEmpty()) title = window_->windowTitle().trimmed();
  QImage trace = client_->TracePicture();
  // Only pages use the sharp trace; a PNG stays at screen pixels and would never read it.
  QImage sharp = forPages ? client_->TracePictureAt(HandoutPageScale) : QImage();
  // "Без фона" replaces both the background colour and the trace pictures, and the sharp trace is
  // redrawn on white at the page scale, so no grey from the window remains.
  if (noBackground_->isChecked()) {
    view.Back = clWhite;
    trace = client_->TracePictureOn(1, clWhite);
    sharp = forPages ? client_->TracePictureOn(HandoutPageScale, clWhite) : QImage();
  }
  HandoutContent content =
      MakeHandout(title, client_->ProblREdit()->document(), view, trace, sharp);
  if (nameLine_->isChecked())
    content.NameLine = HandoutNameLine(source_.Learner ? source_.Learner() : QString());
  return content;
}

bool HandoutCommands::Print() {
  if (!print_->isEnabled()) return false;
  const HandoutContent content = Content(true);
  QPrinter printer(QPrinter::HighResolution);
  // The layout is set before the dialog so that it offers A4 and the orientation the picture
  // needs; PaintHandout then draws on whatever the learner chose there.
  printer.setPageLayout(HandoutPageLayout(content));
  printer.setDocName(content.Title);
  // A cancelled dialog returns false and shows no error.
  if (!askPrinter(printer)) return false;
  if (!PaintHandout(printer, content)) {
    source_.ShowError(QStringLiteral("Схема не напечатана: принтер не принял страницы."));
    return false;
  }
  return true;
}

bool HandoutCommands::Export(HandoutFormat format) {
  if (!print_->isEnabled()) return false;
  QString path = askPath(SuggestedPath(format), format);
  if (path.isEmpty()) return false;
  // A suffix is added only when the path has none: "/home/a/task" becomes "/home/a/task.pdf",
  // while "task.txt" is kept as it is.
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + Suffix(format);
  return ExportTo(path, format);
}

bool HandoutCommands::ExportTo(const QString& path, HandoutFormat format) {
  // Only a PDF has pages, so only a PDF gets the sharp picture.
  const HandoutContent content = Content(format == HandoutFormat::Pdf);
  QString why;
  const bool written = format == HandoutFormat::Pdf ? WriteHandoutPdf(path, content, &why)
                                                    : WriteHandoutPng(path, content, &why);
  if (!written)
    source_.ShowError(QStringLiteral("Файл «%1» не записан:\n%2").arg(path, why));
  return written;
}

QString HandoutCommands::SuggestedPath(HandoutFormat format) const {
  const QString file = source_.File();
  const QString ext = QLatin1Char('.') + Suffix(format);
  if (!file.isEmpty()) {
    const QFileInfo info(file);
    // completeBaseName drops only the last suffix: "/x/lab.v2.sch" gives "/x/lab.v2.pdf".
    return QDir(info.absolutePath()).filePath(info.completeBaseName() + ext);
  }
  // A task without a file is offered in the start folder under its title, cleaned by FileNameOf.
  return QDir(source_.StartFolder()).filePath(FileNameOf(source_.Title()) + ext);
}
