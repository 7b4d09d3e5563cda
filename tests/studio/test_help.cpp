// The studio's help window and "О программе": every section in the contents and reachable from
// it, every standard function of the function library described, the run-time messages quoted as
// the program shows them, the block pictures drawn by the block drawing.
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <map>
#include <set>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "expr/StdFuncs.h"
#include "platform/Version.h"
#include "scheme/DataBlSch.h"
#include "studio/AboutDialog.h"
#include "studio/HelpPictures.h"
#include "studio/HelpWindow.h"
#include "support/TestSupport.h"
#include "views/ViewKit.h"
#include "window/WindowFixture.h"

namespace {

QString Utf8(const char* s) { return QString::fromUtf8(s); }

// Every anchor of the document with the block it stands in.
std::map<QString, QTextBlock> Anchors(const QTextDocument& doc) {
  std::map<QString, QTextBlock> anchors;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      // Each anchor name of each fragment maps to its block; if a name occurs twice, the later
      // block wins.
      for (const QString& name : it.fragment().charFormat().anchorNames()) anchors[name] = b;
    }
  }
  return anchors;
}

// The top-level headings (h2) in document order: anchor and position.
std::vector<std::pair<QString, int>> Sections(const QTextDocument& doc) {
  std::vector<std::pair<QString, int>> sections;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // Only level-2 headings count, each by its first anchor; a heading without an anchor is not a
    // section.
    if (b.blockFormat().headingLevel() != 2) continue;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QStringList names = it.fragment().charFormat().anchorNames();
      if (!names.isEmpty()) {
        sections.emplace_back(names.first(), b.position());
        break;
      }
    }
  }
  return sections;
}

// The text of one section: from its heading to the next top-level heading.
QString SectionText(const QTextDocument& doc, const QString& anchor) {
  const auto sections = Sections(doc);
  for (size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].first != anchor) continue;
    // QTextCursor needs a non-const document, but only the selection is read from it.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(sections[i].second);
    // The selection runs to the next section's start or, for the last section, to
    // characterCount()-1, which leaves out the final paragraph separator; an unknown anchor gives
    // an empty string.
    c.setPosition(i + 1 < sections.size() ? sections[i + 1].second : doc.characterCount() - 1,
                  QTextCursor::KeepAnchor);
    return c.selection().toPlainText();
  }
  return QString();
}

// Whether the heading block lies wholly inside the text's view.
bool HeadingInView(HelpWindow& w, const QTextBlock& block) {
  const QRectF r = w.Browser()->document()->documentLayout()->blockBoundingRect(block);
  // The block's rectangle is in document coordinates, so the scroll value is subtracted; a top of
  // 500 with the bar at 450, a height of 30 and a viewport of 100 gives 50, and 80 ≤ 100, so the
  // heading is in view.
  const int top = static_cast<int>(r.top()) - w.Browser()->verticalScrollBar()->value();
  return top >= 0 && top + r.height() <= w.Browser()->viewport()->height();
}

class HelpTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApp(); }
  void SetUp() override {
    // A shown owner widget is the parent given to every help window the tests open.
    owner_ = std::make_unique<QWidget>();
    owner_->resize(400, 300);
    owner_->show();
  }
  HelpWindow& Open(const QString& section = QString()) {
    HelpWindow* w = ShowHelpWindow(owner_.get(), section);
    EXPECT_TRUE(w->isVisible());
    return *w;
  }
  MessageRecorder messages_;
  std::unique_ptr<QWidget> owner_;
};

// ---- sections and contents -----------------------------------------------------------------

TEST_F(HelpTest, EverySectionTheStudioNeedsIsInTheContents) {
  HelpWindow& w = Open();
  const auto anchors = Anchors(*w.Browser()->document());
  std::set<QString> topLevel;
  for (int i = 0; i < w.Contents()->topLevelItemCount(); ++i)
    topLevel.insert(w.Contents()->topLevelItem(i)->data(0, Qt::UserRole).toString());
  for (const char* section : {HelpSection::Start, HelpSection::Formulas, HelpSection::Functions,
                              HelpSection::Data, HelpSection::Blocks, HelpSection::Loops,
                              HelpSection::Tests, HelpSection::TaskFile, HelpSection::Editing,
                              HelpSection::Classroom, HelpSection::Predict,
                              HelpSection::Access, HelpSection::Keys}) {
    SCOPED_TRACE(section);
    EXPECT_TRUE(anchors.count(QString::fromLatin1(section)));
    EXPECT_TRUE(topLevel.count(QString::fromLatin1(section)));
    // A section must hold more than 200 characters of text, not just its heading.
    EXPECT_GT(SectionText(*w.Browser()->document(), QString::fromLatin1(section)).size(), 200);
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(HelpTest, EveryEntryOfTheContentsScrollsTheTextToItsHeading) {
  HelpWindow& w = Open();
  // Expanding every entry gives nested items a real rectangle to click.
  w.Contents()->expandAll();
  const auto anchors = Anchors(*w.Browser()->document());
  QScrollBar* bar = w.Browser()->verticalScrollBar();
  // The text must be able to scroll; otherwise no scroll position could hide a heading.
  ASSERT_GT(bar->maximum(), 0);
  int entries = 0;
  for (QTreeWidgetItemIterator it(w.Contents()); *it; ++it, ++entries) {
    QTreeWidgetItem* item = *it;
    const QString anchor = item->data(0, Qt::UserRole).toString();
    SCOPED_TRACE(anchor.toStdString());
    ASSERT_TRUE(anchors.count(anchor));
    const QTextBlock heading = anchors.at(anchor);
    // Start from the end of the text that does not show the heading.
    bar->setValue(bar->minimum());
    // The test starts at the top and jumps to the bottom if the heading shows there, so that the
    // click is what brings the heading into view.
    if (HeadingInView(w, heading)) bar->setValue(bar->maximum());
    ASSERT_FALSE(HeadingInView(w, heading));

    w.Contents()->scrollToItem(item);
    const QRect place = w.Contents()->visualItemRect(item);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the item's
    // centre.
    QTest::mouseClick(w.Contents()->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());

    EXPECT_TRUE(HeadingInView(w, heading));
    EXPECT_EQ(w.Contents()->currentItem(), item);
    // With the bar at its maximum, a late heading cannot reach the top and an earlier section may
    // still count as current, so the section is checked only below the maximum.
    if (bar->value() < bar->maximum()) {
      EXPECT_EQ(w.CurrentSection(), anchor);
    }
  }
  // The iterator visits nested entries as well; at least ten are expected.
  EXPECT_GT(entries, 9);
}

TEST_F(HelpTest, OpensAtTheSectionAskedAndKeepsOneWindow) {
  HelpWindow& w = Open(QString::fromLatin1(HelpSection::Keys));
  const auto anchors = Anchors(*w.Browser()->document());
  EXPECT_TRUE(HeadingInView(w, anchors.at(QStringLiteral("keys"))));
  EXPECT_EQ(w.CurrentSection(), QStringLiteral("keys"));

  HelpWindow& again = Open(QString::fromLatin1(HelpSection::Functions));
  // A second request returns the same window and moves it to the new section.
  EXPECT_EQ(&again, &w);
  EXPECT_EQ(w.CurrentSection(), QStringLiteral("functions"));

  const int before = w.Browser()->verticalScrollBar()->value();
  // An unknown anchor returns false and leaves the scroll position unchanged.
  EXPECT_FALSE(w.GoToSection(QStringLiteral("no-such-section")));
  EXPECT_EQ(w.Browser()->verticalScrollBar()->value(), before);
}

TEST_F(HelpTest, ScrollingTheTextSelectsItsSectionInTheContents) {
  HelpWindow& w = Open();
  const auto anchors = Anchors(*w.Browser()->document());
  const QRectF loops =
      w.Browser()->document()->documentLayout()->blockBoundingRect(anchors.at("loops"));
  // The view is scrolled to ten pixels below the top of the loops heading; the contents must
  // follow with the loops entry.
  w.Browser()->verticalScrollBar()->setValue(static_cast<int>(loops.top()) + 10);
  ASSERT_NE(w.Contents()->currentItem(), nullptr);
  EXPECT_EQ(w.Contents()->currentItem()->data(0, Qt::UserRole).toString(),
            QStringLiteral("loops"));
}

// ---- functions and messages ----------------------------------------------------------------

TEST_F(HelpTest, EveryStandardFunctionIsDescribedAndNoOther) {
  HelpWindow& w = Open();
  QTextDocument& doc = *w.Browser()->document();
  const auto anchors = Anchors(doc);
  const auto sections = Sections(doc);
  const auto functions = std::find_if(sections.begin(), sections.end(),
                                      [](const auto& s) { return s.first == "functions"; });
  ASSERT_NE(functions, sections.end());
  const int begin = functions->second;
  // The section ends where the next one begins or, for the last section, at the document's
  // character count.
  const int end = functions + 1 != sections.end() ? (functions + 1)->second : doc.characterCount();

  std::set<std::string> described;
  for (const auto& [anchor, block] : anchors) {
    // An anchor "fn_" + name marks a described function; comparing the sets catches both
    // undescribed and unknown names.
    if (anchor.startsWith("fn_")) described.insert(anchor.mid(3).toStdString());
  }
  std::set<std::string> library;
  // Library functions are numbered 0..NStdFuncs-1.
  for (int no = 0; no < NStdFuncs; ++no) library.insert(StdFuncName(no));
  EXPECT_EQ(described, library);

  for (const std::string& name : library) {
    SCOPED_TRACE(name);
    const QString anchor = QString::fromStdString("fn_" + name);
    ASSERT_TRUE(anchors.count(anchor));
    const QTextBlock block = anchors.at(anchor);
    EXPECT_GE(block.position(), begin);
    EXPECT_LT(block.position(), end);
    EXPECT_TRUE(block.text().startsWith(QString::fromStdString(name) + "("));
    // A row of the function table: the name, what it gives, and its argument.
    QTextCursor c(block);
    // A cursor at the anchor's block finds no table if the description is not a table row, and the
    // assertion stops there.
    QTextTable* table = c.currentTable();
    ASSERT_NE(table, nullptr);
    const int row = table->cellAt(c).row();
    ASSERT_GE(table->columns(), 3);
    // Column 0 holds the name, checked above; every later cell in the row must contain non-blank
    // text, which is read by selecting from its first to its last cursor position.
    for (int col = 1; col < table->columns(); ++col) {
      QTextCursor first = table->cellAt(row, col).firstCursorPosition();
      QTextCursor last = table->cellAt(row, col).lastCursorPosition();
      first.setPosition(last.position(), QTextCursor::KeepAnchor);
      EXPECT_FALSE(first.selectedText().trimmed().isEmpty()) << "column " << col;
    }
  }
}

TEST_F(HelpTest, RunTimeMessagesAreQuotedAsTheProgramShowsThem) {
  HelpWindow& w = Open();
  const QString functions = SectionText(*w.Browser()->document(), "functions");
  // Every code from reDivZero through reDiv inclusive is checked.
  for (int code = reDivZero; code <= reDiv; ++code) {
    const QString text = QString::fromStdString(U8(RunTimeErrText(code)));
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(functions.contains(text));
  }
  // The heading line of the message, as the message box shows it.
  const std::string message = U8(RunTimeErrMessage(reLnNeg, -2));
  // The heading is the text up to the first '\r'; with no '\r', npos makes substr take the whole
  // message.
  const std::string heading = message.substr(0, message.find('\r'));
  EXPECT_TRUE(functions.contains(QString::fromStdString(heading)));
}

// ---- pictures ------------------------------------------------------------------------------

TEST_F(HelpTest, EveryPictureOfTheTextIsDrawnAndEveryBlockKindHasOne) {
  HelpWindow& w = Open();
  QTextDocument& doc = *w.Browser()->document();
  std::set<QString> shown;
  // Table cells are blocks of the document too, so this walk reaches images inside tables.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat()) shown.insert(f.toImageFormat().name());
    }
  }
  // Tables hold most pictures: their cells are blocks of the document too, reached above.
  ASSERT_FALSE(shown.empty());

  std::set<int> kinds;
  // The grey picture of a marked block is no piece of a scheme (TheMarkedBlockIsShownInGrey).
  EXPECT_TRUE(shown.erase(HelpPictureAddress("marked")));
  for (const QString& address : shown) {
    SCOPED_TRACE(address.toStdString());
    const HelpPicture* picture = nullptr;
    for (const HelpPicture& p : HelpPictures())
      if (HelpPictureAddress(p.Name) == address) picture = &p;
    ASSERT_NE(picture, nullptr) << "a picture the program does not draw";
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(address));
    ASSERT_TRUE(resource.canConvert<QImage>());
    const QImage image = resource.value<QImage>();
    ASSERT_FALSE(image.isNull());
    // A picture must be exactly Cols × CellWidth wide and Rows × CellHeight high.
    EXPECT_EQ(image.size(), QSize(picture->Cols * CellWidth, picture->Rows * CellHeight));
    // Outline, fill and background at least: the picture is not blank.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    EXPECT_GE(colours.size(), 3u);
    EXPECT_TRUE(colours.count(qRgb(224, 224, 224) & 0xFFFFFF)) << "the scheme's background";

    for (const HelpCell& cell : picture->Cells) {
      kinds.insert(cell.Kind);
      // These kinds are still counted in kinds but are not compared pixel by pixel.
      if (cell.Kind == bkProcBegin || cell.Kind == bkProcEnd) continue;  // drawn from a header
      // The cell as the scheme view draws it.
      Canvas alone(CellWidth, CellHeight);
      ClearBitmap(alone, clSchemeBack);
      BlockElem block;
      block.BlKind = static_cast<BlockKind>(cell.Kind);
      block.BlText = U(cell.Text);
      block.BlArrow = static_cast<ArrowCode>(cell.Arrow);
      block.BlLevel = cell.Level;
      DrawBlock(alone, block, clWhite, clSchemeBack, "");
      const QImage part = image.copy((cell.Col - 1) * CellWidth, (cell.Row - 1) * CellHeight,
                                     CellWidth, CellHeight);
      // Both images are converted to RGB32 so that a difference in format alone cannot fail the
      // comparison.
      EXPECT_EQ(part.convertToFormat(QImage::Format_RGB32),
                alone.Image().convertToFormat(QImage::Format_RGB32))
          << "cell " << cell.Row << "," << cell.Col;
    }
  }
  // Across all pictures, each listed block kind must appear in at least one cell.
  for (int kind : {bkBegin, bkEnd, bkInput, bkOutput, bkAssign, bkTableDecl, bkVarDecl, bkCall,
                   bkPlaceholder, bkFork, bkForkDown, bkLoopHead, bkLoopFoot, bkProcBegin,
                   bkProcEnd, bkExitDown, bkExitBack, bkExitPass})
    EXPECT_TRUE(kinds.count(kind)) << "no picture shows block kind " << kind;
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(HelpTest, DrawingThePicturesLeavesTheStateOfARunAsItWas) {
  // Run-time globals get non-default values before rendering; each must be unchanged afterwards,
  // and every picture's corner must still be the scheme grey despite BackColor.
  BackColor = 0xFFF0E0;  // a procedure being visited
  ProcName = U("Proc1");
  ProcInPart = U(" Цел a");
  LoopKind = lkFor;
  LoopName = "Outer";
  LoopParam = "k";
  for (const HelpPicture& p : HelpPictures()) {
    const QImage image = RenderHelpPicture(p);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, qRgb(224, 224, 224) & 0xFFFFFF) << p.Name;
  }
  EXPECT_EQ(BackColor, 0xFFF0E0u);
  EXPECT_EQ(ProcName, U("Proc1"));
  EXPECT_EQ(ProcInPart, U(" Цел a"));
  EXPECT_EQ(LoopKind, lkFor);
  EXPECT_EQ(LoopName, "Outer");
  EXPECT_EQ(LoopParam, "k");
  // The globals are reset here so that later tests do not inherit these values.
  BackColor = clSchemeBack;
  ProcName.clear();
  ProcInPart.clear();
  LoopName.clear();
  LoopParam.clear();
}

// The section on following a run without colour shows the block being executed as a grey
// picture: no pixel with a hue, and the frame's thick dark band around the middle block.
TEST_F(HelpTest, TheMarkedBlockIsShownInGrey) {
  HelpWindow& w = Open();
  const QImage image = w.Browser()->Picture(QUrl(HelpPictureAddress("marked")));
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(SectionText(*w.Browser()->document(), QStringLiteral("access")).size() > 200);
  int hued = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // A pixel is hued when its red, green and blue differ; the bool is added to the count.
      hued += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
    }
  EXPECT_EQ(hued, 0);
  // Three dark rows at the frame's top, across the block's width, in the middle cell only.
  auto darkRow = [&](int y) {
    // A row counts as dark when every pixel from x = 30 to 149 has a grey level of 60 or less.
    for (int x = 30; x < 150; ++x)
      if (qGray(image.pixel(x, y)) > 60) return false;
    return true;
  };
  int bands = 0;
  for (int y = 0; y < image.height(); ++y) bands += darkRow(y);
  // The frame's top and bottom bands have three dark rows each, so at least six are expected.
  EXPECT_GE(bands, 6);  // the top and the bottom of the frame, three rows each
  // Row 20 of the first cell and row 20 of the third cell must not be dark.
  EXPECT_FALSE(darkRow(20));
  EXPECT_FALSE(darkRow(2 * CellHeight + 20));
}

// ---- size of the text ----------------------------------------------------------------------

TEST_F(HelpTest, CtrlPlusAndMinusChangeTheTextSizeAndCtrl0ResetsIt) {
  HelpWindow& w = Open();
  w.activateWindow();
  // Key clicks reach the browser only once its window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const int normal = w.Browser()->font().pointSize();
  // Ctrl+= and Ctrl++ each enlarge the text by one point, giving normal + 2.
  QTest::keyClick(w.Browser(), Qt::Key_Equal, Qt::ControlModifier);
  QTest::keyClick(w.Browser(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(w.Browser()->font().pointSize(), normal + 2);
  QTest::keyClick(w.Browser(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(w.Browser()->font().pointSize(), normal + 1);
  QTest::keyClick(w.Browser(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(w.Browser()->font().pointSize(), normal);
  // Sixty steps each way show that the size stops at 36 points going up and 8 going down.
  for (int i = 0; i < 60; ++i) w.ZoomIn();
  EXPECT_EQ(w.Browser()->font().pointSize(), 36);
  for (int i = 0; i < 60; ++i) w.ZoomOut();
  EXPECT_EQ(w.Browser()->font().pointSize(), 8);
}

// ---- "О программе" -------------------------------------------------------------------------

TEST_F(HelpTest, AboutShowsNameVersionPurposeAndLicenceUncut) {
  // onShown runs while the dialog is modal, so the layout checks see the dialog as it is shown.
  ModalAnswerer answerer;
  std::vector<QString> lines;
  answerer.onShown = [&](QDialog& d) {
    auto* form = qobject_cast<TAboutForm*>(&d);
    ASSERT_NE(form, nullptr);
    const QRect client = form->rect();
    // Every label must show uncut: at least its size hint, inside its parent, and inside the
    // form's client area once mapped to form coordinates.
    for (QLabel* label : form->Lines()) {
      lines.push_back(label->text());
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_TRUE(label->isVisible());
      EXPECT_GE(label->width(), label->sizeHint().width());
      EXPECT_GE(label->height(), label->sizeHint().height());
      EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
      EXPECT_TRUE(client.contains(QRect(label->mapTo(form, QPoint(0, 0)), label->size())));
      EXPECT_EQ(label->font().family().toStdString(), ResolveFontFamily("Times New Roman"));
      EXPECT_TRUE(label->font().bold());
    }
    EXPECT_TRUE(client.contains(form->OkButton()->geometry()));
  };
  ShowAboutDialog(owner_.get());

  // Exactly one modal window must appear, and it must be the about form.
  ASSERT_EQ(answerer.Kinds(), std::vector<std::string>{"TAboutForm"});
  const ShownWindow& shown = answerer.Shown().front();
  EXPECT_EQ(shown.Title, "О программе");
  EXPECT_TRUE(shown.FocusOnOk);
  EXPECT_TRUE(shown.PointerOnOk);
  // There must be five lines: the name, "Версия " with the version, and the licence identifier in
  // the fourth.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], Utf8("Схемы алгоритмов"));
  EXPECT_EQ(lines[1], Utf8("Версия ") + QString::fromLatin1(SkhemyVersion()));
  EXPECT_TRUE(lines[3].contains("GPL-3.0-or-later"));
}

}  // namespace
