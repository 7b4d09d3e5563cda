// The studio's help: a window with the contents on the left and the text on the right. The text
// (src/studio/help/help.html, UTF-8) is one HTML document; its h2 and h3 headings with an anchor
// are the sections and subsections of the contents, and its pictures of blocks and loops are
// drawn by the block drawing when the window is made.
//
// The studio opens it from " Справка ":
//
//   ShowHelpWindow(mainWindow);                        // where the reader left it
//   ShowHelpWindow(mainWindow, HelpSection::Keys);     // at a section
#pragma once

#include <QHash>
#include <QImage>
#include <QTextBrowser>
#include <QWidget>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// Anchors of the sections of the help text.
namespace HelpSection {
inline constexpr char Start[] = "start";
inline constexpr char Formulas[] = "formulas";
inline constexpr char Functions[] = "functions";
inline constexpr char Data[] = "data";
inline constexpr char Blocks[] = "blocks";
inline constexpr char Loops[] = "loops";
inline constexpr char Tests[] = "tests";
inline constexpr char TaskFile[] = "taskfile";
inline constexpr char Editing[] = "editing";
inline constexpr char Classroom[] = "classroom";
inline constexpr char Predict[] = "predict";
inline constexpr char Access[] = "access";
inline constexpr char Keys[] = "keys";
}  // namespace HelpSection

// The text side: a browser that takes its pictures from the block drawing.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
public:
  explicit HelpBrowser(QWidget* parent);
  // The picture of an address "picture:NAME", drawn once; a null image for another address.
  QImage Picture(const QUrl& address) const;

protected:
  QVariant loadResource(int type, const QUrl& name) override;

private:
  QHash<QString, QImage> pictures_;
};

class HelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Scrolls the text to the section or subsection with this anchor and selects it in the
  // contents; false (and nothing moves) when the text has no such section.
  bool GoToSection(const QString& anchor);
  // The anchor of the section whose text is at the top of the view.
  QString CurrentSection() const;

  // Size of the text: one step larger or smaller (within 8 to 36 points), or back to normal.
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();

  HelpBrowser* Browser() const { return browser_; }
  QTreeWidget* Contents() const { return contents_; }

private:
  struct Heading {
    QString Anchor;
    int Position;  // of its block in the document
    QTreeWidgetItem* Item;
  };

  void LoadText();
  void BuildContents();
  void ContentsClicked(QTreeWidgetItem* item);
  void FollowScroll();
  const Heading* HeadingAtTop() const;

  QTreeWidget* contents_ = nullptr;
  HelpBrowser* browser_ = nullptr;
  std::vector<Heading> headings_;
  bool navigating_ = false;
  int basePointSize_ = 12;
};

// The help window of `parent` (made on first use and kept with it), shown, raised and activated;
// with a section anchor it opens at that section.
HelpWindow* ShowHelpWindow(QWidget* parent, const QString& section = QString());
