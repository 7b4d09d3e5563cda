// The modal windows on their own: sizes, places, fonts, grids, the cell drawing rule, the focus
// and the pointer on OK, and the error message box.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <functional>

#include "draw/Canvas.h"
#include "demo/ViewContent.h"
#include "scheme/DataBlSch.h"
#include "stmt/Statements.h"
#include "views/InputUnit.h"
#include "views/OutProcPar.h"
#include "views/OutTables.h"
#include "views/OutVariab.h"
#include "views/OutputUnit.h"
#include "window/WindowFixture.h"

namespace {

class ViewsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApp(); }
  void SetUp() override { ResetAllData(); }
  void TearDown() override { SetModalHook(nullptr); }

  // Shows the window modally; `check` runs once it is activated, then OK is clicked. Every
  // window has its outer size (frame included) and is centred on the screen.
  void ShowAndCheck(TkDialog& d, const std::function<void(TkDialog&)>& check) {
    bool checked = false;
    SetModalHook([&](QDialog&) {
      EXPECT_EQ(d.frameGeometry().size(), d.OuterSize()) << d.objectName().toStdString();
      const QRect screen = d.screen()->geometry();
      const QSize outer = d.OuterSize();
      EXPECT_EQ(d.frameGeometry().topLeft(),
                screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                          (screen.height() - outer.height()) / 2));
      check(d);
      checked = true;
      d.OkButton()->click();
    });
    d.RunModal();
    EXPECT_TRUE(checked);
  }
  void Declare(const char* text, bool table) {
    bool error = false;
    if (table) TableDeclBlock(W(text), error);
    else VarDeclBlock(W(text), error);
    ASSERT_FALSE(error) << text;
  }
  MessageRecorder messages;
};

std::string Text(const QLabel* l) { return l->text().toStdString(); }

bool PointerOn(const QWidget* w) {
  return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(QCursor::pos());
}

// ---- outer sizes ---------------------------------------------------------------------------

// The client area is the outer size less what frame and title bar take, but never smaller than
// the controls need.
TEST_F(ViewsTest, ClientSizeIsOuterSizeLessFrame) {
  struct Case {
    QSize outer, frame, minimum, client;
  };
  const Case cases[] = {
      {QSize(340, 130), QSize(0, 0), QSize(), QSize(340, 130)},
      {QSize(340, 130), QSize(2, 21), QSize(), QSize(338, 109)},
      {QSize(340, 130), QSize(8, 34), QSize(213, 101), QSize(332, 101)},
      {QSize(994, 738), QSize(4, 4), QSize(974, 700), QSize(990, 734)},
      {QSize(994, 738), QSize(40, 60), QSize(974, 700), QSize(974, 700)},
  };
  for (const Case& k : cases)
    EXPECT_EQ(ClientSizeFor(k.outer, k.frame, k.minimum), k.client)
        << k.frame.width() << "x" << k.frame.height();
}

// The fields' background is the tool tip colour, but never a dark one: their texts are dark.
TEST_F(ViewsTest, InfoTipColourStaysLight) {
  const QPalette saved = QToolTip::palette();
  const std::pair<QColor, QColor> cases[] = {
      {QColor(255, 255, 220), QColor(255, 255, 220)},
      {QColor(240, 240, 255), QColor(240, 240, 255)},
      {QColor(40, 40, 40), QColor(255, 255, 225)},
      {QColor(0, 0, 128), QColor(255, 255, 225)},
  };
  for (const auto& [tip, shown] : cases) {
    QPalette p = saved;
    p.setColor(QPalette::ToolTipBase, tip);
    QToolTip::setPalette(p);
    EXPECT_EQ(InfoTipColor(), shown) << tip.name().toStdString();
  }
  QToolTip::setPalette(saved);
}

// ---- value entry ---------------------------------------------------------------------------

TEST_F(ViewsTest, ValueEntryLayoutFocusAndPointer) {
  ValueEntryContent c;
  c.Title = W("   Ввод данных");
  c.Prompt = W("Введите значение элемента таблицы B[3]:");
  c.FieldText = "46";
  TInputForm form(c, nullptr);
  EXPECT_EQ(form.OuterSize(), QSize(340, 130));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(form.LabVar1()->pos(), QPoint(16, 20));
  EXPECT_EQ(form.LabVar1()->font().pixelSize(), 13);
  EXPECT_TRUE(form.LabVar1()->font().bold());
  EXPECT_EQ(form.EditVar()->geometry(), QRect(16, 36, 300, 23));
  EXPECT_FALSE(form.EditVar()->font().bold());
  EXPECT_EQ(form.OkButton()->geometry(), QRect(133, 72, 75, 25));
  EXPECT_EQ(form.OkButton()->text(), "OK");
  EXPECT_TRUE(form.OkButton()->font().bold());
  ShowAndCheck(form, [&](TkDialog&) {
    EXPECT_EQ(form.windowTitle().toStdString(), "   Ввод данных");
    EXPECT_EQ(Text(form.LabVar1()), "Введите значение элемента таблицы B[3]:");
    EXPECT_EQ(form.EditVar()->text().toStdString(), "46");
    EXPECT_TRUE(form.EditVar()->isReadOnly());
    EXPECT_EQ(form.focusWidget(), form.OkButton());
    EXPECT_TRUE(form.PointerMoved());
    EXPECT_TRUE(PointerOn(form.OkButton()));
    // Escape does not close the window: only OK does.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
  });
  EXPECT_FALSE(form.isVisible());
}

// After an index fault the prompt and the field are empty, the field is disabled, and the
// focus and the pointer are not moved.
TEST_F(ViewsTest, ValueEntryAfterIndexFault) {
  ValueEntryContent c;
  c.Title = W("   Ввод данных");
  c.FieldEnabled = false;
  QCursor::setPos(3, 3);
  TInputForm form(c, nullptr);
  ShowAndCheck(form, [&](TkDialog&) {
    EXPECT_EQ(Text(form.LabVar1()), "");
    EXPECT_EQ(form.EditVar()->text().toStdString(), "");
    EXPECT_FALSE(form.EditVar()->isEnabled());
    EXPECT_FALSE(form.PointerMoved());
    EXPECT_EQ(QCursor::pos(), QPoint(3, 3));
  });
}

// What the window shows is what OK stores: a proposed real is shown as it is and stored rounded
// in an integer variable, a tie going to the even neighbour.
TEST_F(ViewsTest, ValueEntryShowsProposedValueAndStoresWhatItShows) {
  struct Case {
    long double proposed;
    const char* shown;
    long double stored;
  };
  for (const Case& k : {Case{2.5L, "2.5", 2}, Case{3.5L, "3.5", 4}, Case{-7.25L, "-7.25", -7}}) {
    ResetAllData();
    Declare("Цел  n;  Вещ  ;", false);
    bool error = false;
    ParseIOBlock("n", error);
    ASSERT_FALSE(error);
    EntryPlace place;
    TInputForm form(BuildValueEntry(1, k.proposed, place), nullptr);
    ShowAndCheck(form, [&](TkDialog&) {
      EXPECT_EQ(Text(form.LabVar1()), "Введите значение переменной n:");
      EXPECT_EQ(form.EditVar()->text().toStdString(), k.shown);
    });
    long double value = 0;
    EXPECT_TRUE(StoreEntryValue(place, form.FieldText(), value));
    EXPECT_EQ(VarList[1].Value, k.stored) << k.shown;
  }
}

// Enter in the field checks its text: a text that is not a number shows the conversion's
// message and keeps the focus in the field; a number moves the focus to OK; an empty field (no
// proposed value) is not a fault.
TEST_F(ViewsTest, ValueEntryEnterChecksTheField) {
  struct Case {
    const char* text;
    std::vector<std::string> messages;
    bool focusOnOk;
  };
  const Case cases[] = {{"1x5", {"Ошибка ввода в позиции:  2"}, false},
                        {"12.5", {}, true},
                        {"", {}, true}};
  for (const Case& k : cases) {
    ValueEntryContent c;
    c.FieldText = W(k.text);
    TInputForm form(c, nullptr);
    messages.Clear();
    ShowAndCheck(form, [&](TkDialog&) {
      form.EditVar()->setFocus();
      QTest::keyClick(form.EditVar(), Qt::Key_Return);
      EXPECT_EQ(messages.MessagesUtf8(), k.messages) << k.text;
      EXPECT_EQ(form.focusWidget() == form.OkButton(), k.focusOnOk) << k.text;
      EXPECT_TRUE(form.isVisible());  // Enter in the field does not press OK
    });
  }
}

// ---- memory views --------------------------------------------------------------------------

TEST_F(ViewsTest, SingleTableViewOfSixteenIntegers) {
  Declare("Цел  B[1..16];", true);
  for (int i = 1; i <= 16; ++i) VectList[1].Elems[i] = 10 * i;
  bool error = false;
  ParseIOBlock("B", error);
  TOutPutForm form(BuildSingleTableView(1, W("Ввод.  Таблица  ")), nullptr);
  CellGrid* g = form.GridArr();
  EXPECT_EQ(g->size(), QSize(202, 154));
  EXPECT_EQ(Text(form.LabTable()), "Целый вектор  B[1..16]");
  EXPECT_EQ(form.OkButton()->objectName(), "OKBtn");
  EXPECT_EQ(form.windowTitle().toStdString(), "Ввод.  Таблица  \"B\"");
  const int lw = form.LabTable()->width();
  EXPECT_EQ(form.OuterSize(), QSize(std::max(202, lw) + 62, 154 + 113));
  EXPECT_EQ(form.Panel1()->geometry(), QRect(7, 5, std::max(202, lw) + 40, 154 + 45));
  EXPECT_EQ(form.OkButton()->pos(), QPoint((form.OuterSize().width() - 75) / 2, 154 + 56));
  EXPECT_EQ(form.Panel1()->palette().color(QPalette::Window), QColor(224, 255, 208));
  EXPECT_EQ(form.LabTable()->palette().color(QPalette::WindowText), QColor(0, 96, 0));
  ShowAndCheck(form, [&](TkDialog&) {
    EXPECT_TRUE(g->VertBar()->isVisible());
    EXPECT_FALSE(g->HorzBar()->isVisible());
    EXPECT_EQ(g->VisibleRows(), 5);
    EXPECT_EQ(g->Cell(16, 1), "160");
    // Scrolled to the end, the last row is shown whole under the header row.
    g->VertBar()->setValue(g->VertBar()->maximum());
    EXPECT_EQ(g->TopRow(), 12);
    EXPECT_FALSE(g->CellRect(16, 1).isEmpty());
    EXPECT_LE(g->CellRect(16, 1).bottom(), g->height() - CellGrid::BorderWidth - 1);
    EXPECT_TRUE(g->CellRect(11, 1).isEmpty());
    EXPECT_EQ(g->CellRect(0, 1).top(), CellGrid::BorderWidth);  // the header row stays
    EXPECT_TRUE(PointerOn(form.OkButton()));
  });
}

TEST_F(ViewsTest, TablesViewOfRealMatrixScrollsSideways) {
  Declare("Вещ  A[1..3,1..7];", true);
  MatrList[1].Elems[2][7] = 1234567.0L;
  TOutTablForm form(BuildTablesView(pkMatr, 1, vmResults), nullptr);
  CellGrid* g = form.GridArr();
  EXPECT_EQ(g->size(), QSize(380, 120));
  EXPECT_EQ(Text(form.LabTable()), "Вещественная матрица  A[1..3,1..7]");
  EXPECT_EQ(form.windowTitle().toStdString(), " Таблицы программы. Выходные значения");
  EXPECT_EQ(form.Panel1()->palette().color(QPalette::Window), QColor(255, 255, 221));
  EXPECT_EQ(form.LabTable()->palette().color(QPalette::WindowText), QColor(80, 80, 0));
  ShowAndCheck(form, [&](TkDialog&) {
    EXPECT_TRUE(g->HorzBar()->isVisible());
    EXPECT_FALSE(g->VertBar()->isVisible());
    EXPECT_EQ(g->Cell(0, 7), "7");
    EXPECT_EQ(g->Cell(2, 7), "1.23457E6");
    EXPECT_EQ(g->Cell(1, 1), "...");
    EXPECT_TRUE(g->CellRect(1, 7).isEmpty() ||
                g->CellRect(1, 7).right() > g->width() - CellGrid::BorderWidth);
    g->HorzBar()->setValue(g->HorzBar()->maximum());
    EXPECT_EQ(g->LeftCol(), 3);  // columns 3..7 fill the 5 visible places
    EXPECT_FALSE(g->CellRect(1, 0).isEmpty());  // the fixed column stays
  });
}

TEST_F(ViewsTest, TablesViewOfShortVectorIsAtLeast320Wide) {
  Declare("Цел  V[1..3];", true);
  TOutTablForm form(BuildTablesView(pkVect, 1, vmAllocation), nullptr);
  EXPECT_EQ(form.OuterSize().width(), 320);
  EXPECT_EQ(form.Panel1()->width(), std::max(298, std::max(form.LabTable()->width(), 186) + 40));
  EXPECT_EQ(form.windowTitle().toStdString(), " Таблицы программы. Выделение памяти");
  EXPECT_EQ(form.GridArr()->Cell(2, 1), "...");
  ShowAndCheck(form, [&](TkDialog&) {
    // Escape does not close a view: OK and the close box do.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
  });
}

TEST_F(ViewsTest, VariablesViewWithRealsOnly) {
  Declare("Цел  ;  Вещ  x, y;", false);
  VarList[1].Value = 2.0L / 3;
  TOutVarForm form(BuildVariablesView(vmResults), nullptr);
  EXPECT_TRUE(form.GridInt()->isHidden());
  EXPECT_FALSE(form.GridInt()->isEnabled());
  EXPECT_FALSE(form.LabInt()->isHidden());
  EXPECT_EQ(Text(form.LabInt()), "Целые");
  EXPECT_EQ(Text(form.LabReal()), "Вещественные");
  EXPECT_EQ(form.GridReal()->geometry(), QRect(22 + 186 + 14, 32, 186, 2 * 25 + 29));
  EXPECT_EQ(form.LabReal()->pos(), QPoint(22 + 186 + 14 + 32, 4));
  EXPECT_EQ(form.OuterSize(), QSize(186 + 186 + 62, 2 * 25 + 137));
  EXPECT_EQ(form.GridReal()->Cell(1, 1), "0.666667");
  EXPECT_EQ(form.GridReal()->Cell(2, 1), "...");
  const int panelHeight = 2 * 25 + 29 + 38;
  EXPECT_EQ(form.Panel1()->size(), QSize(186 + 186 + 40, panelHeight));
  EXPECT_EQ(form.OkButton()->pos(), QPoint((412 - 53) / 2, 5 + panelHeight + 7));
}

// Five variables of a kind (the first example declares five integers) fit the grid whole, with
// no scroll bar and no room kept for one; the sixth brings both.
TEST_F(ViewsTest, VariablesViewShowsFiveVariablesWithoutAScrollBar) {
  const struct {
    const char* declaration;
    int rows, gridWidth, visibleRows;
    bool scrolls;
  } cases[] = {
      {"Цел  MaxB, Nmax, MinB, Nmin;  Вещ  r;", 4, 186, 4, false},
      {"Цел  MaxB, Nmax, MinB, Nmin, i;  Вещ  r;", 5, 186, 5, false},
      {"Цел  MaxB, Nmax, MinB, Nmin, i, j;  Вещ  r;", 6, 202, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declaration);
    ResetAllData();
    Declare(c.declaration, false);
    for (int i = 1; i <= c.rows; ++i) VarList[i].Value = 10 * i;
    TOutVarForm form(BuildVariablesView(vmResults), nullptr);
    CellGrid* g = form.GridInt();
    const int gridHeight = c.visibleRows * 25 + 29;
    EXPECT_EQ(g->geometry(), QRect(22, 32, c.gridWidth, gridHeight));
    EXPECT_EQ(form.GridReal()->pos(), QPoint(22 + c.gridWidth + 14, 32));
    EXPECT_EQ(form.OuterSize(), QSize(c.gridWidth + 186 + 62, gridHeight + 108));
    ShowAndCheck(form, [&](TkDialog&) {
      EXPECT_EQ(g->VertBar()->isVisible(), c.scrolls);
      EXPECT_FALSE(g->HorzBar()->isVisible());
      EXPECT_EQ(g->VisibleRows(), c.visibleRows);
      // The last visible variable is drawn whole, its value column too.
      const QRect last = g->CellRect(c.visibleRows, 1);
      EXPECT_FALSE(last.isEmpty());
      EXPECT_LE(last.bottom(), g->height() - CellGrid::BorderWidth - 1);
      EXPECT_LE(last.right(), g->width() - CellGrid::BorderWidth - 1 -
                                  (c.scrolls ? g->VertBar()->width() : 0));
      EXPECT_EQ(g->Cell(c.rows, 1), std::to_string(10 * c.rows));
    });
  }
}

// ---- parameter table -----------------------------------------------------------------------

TEST_F(ViewsTest, ParameterTableWithSixRowsScrolls) {
  NFormIn = 6;
  for (int r = 1; r <= 6; ++r) {
    ParActText[r] = "a" + std::to_string(r);
    ParFormText[r] = "f" + std::to_string(r);
    ParValue[r] = r == 3 ? Undefined : r / 3.0L;
  }
  TOutProcParForm form(BuildParamTable(ptInputs), nullptr);
  EXPECT_EQ(form.OuterSize(), QSize(466, 5 * 25 + 146));
  EXPECT_EQ(form.Grid()->size(), QSize(382, 5 * 25 + 29));
  EXPECT_EQ(form.windowTitle().toStdString(), " Входные параметры процедуры ");
  EXPECT_EQ(form.Panel1()->palette().color(QPalette::Window), QColor(224, 240, 255));
  EXPECT_EQ(form.Grid()->Cell(0, 0), W("Фактические"));
  EXPECT_EQ(form.Grid()->Cell(3, 2), "   ");
  EXPECT_EQ(form.Grid()->Cell(1, 2), "0.333333333333333");
  ShowAndCheck(form, [&](TkDialog&) {
    EXPECT_TRUE(form.Grid()->VertBar()->isVisible());
    EXPECT_FALSE(form.Grid()->HorzBar()->isVisible());
    EXPECT_EQ(form.Grid()->VisibleRows(), 5);
    EXPECT_EQ(form.focusWidget(), form.OkButton());
    EXPECT_TRUE(PointerOn(form.OkButton()));
  });
}

// ---- cell drawing --------------------------------------------------------------------------

// Each cell's text is centred by the rule left + (width - text width) div 2, top + (height -
// text height) div 2; the fixed cells are drawn bold.
TEST_F(ViewsTest, CellTextsAreCentredAndClipped) {
  CellGrid g(nullptr);
  g.SetFixedCols(1);
  g.SetColWidths({90, 90});
  g.SetCells({{W("Имя"), W("Значение")}, {"Nmax", "14"}, {"x", "123456789012345678901234"}});
  g.resize(186, 2 * 25 + 29);
  EXPECT_TRUE(g.CellFont(1, 0).bold());
  EXPECT_FALSE(g.CellFont(1, 1).bold());
  EXPECT_TRUE(g.CellFont(0, 1).bold());
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      const QRect cell = g.CellRect(row, col);
      const QFontMetrics fm(g.CellFont(row, col));
      const int tw = fm.horizontalAdvance(ToQString(g.Cell(row, col)));
      EXPECT_EQ(g.TextOrigin(row, col),
                QPoint(cell.left() + (cell.width() - tw) / 2,
                       cell.top() + (cell.height() - fm.height()) / 2))
          << row << "," << col;
    }
  }
  // The dark text pixels of "14" lie in its cell, centred within two pixels; the long text is
  // cut at the edges of its cell.
  const QImage img = g.grab().toImage();
  auto inkBox = [&](const QRect& cell) {
    QRect box;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (qGray(img.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect c14 = g.CellRect(1, 1);
  const QRect ink = inkBox(c14);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(std::abs(ink.center().x() - c14.center().x()), 2);
  const QRect cLong = g.CellRect(2, 1);
  const QRect inkLong = inkBox(cLong.adjusted(-1, 0, 1, 0));
  EXPECT_GE(inkLong.left(), cLong.left());
  EXPECT_LE(inkLong.right(), cLong.right());
  // The line to the right of the long cell stays a line.
  EXPECT_NE(qGray(img.pixel(cLong.right() + 1, cLong.center().y())), 0);
}

// ---- window manager boxes ------------------------------------------------------------------

// The modal windows ask for no minimise and no maximise box; the views for a close box, the
// value entry for none. A window manager may show the boxes all the same (and minimise the
// owner with the window): a modal window minimised, or whose owner is minimised, comes back at
// once, so that the program never stays hidden behind it.
TEST_F(ViewsTest, ModalWindowsCannotBeMinimised) {
  Declare("Цел  n;  Вещ  ;", false);
  Declare("Цел  B[1..2];", true);
  bool error = false;
  ParseIOBlock("B", error);
  ASSERT_FALSE(error);
  NFormIn = 1;
  QWidget owner;
  owner.resize(600, 400);
  owner.show();
  using Make = std::function<std::unique_ptr<TkDialog>()>;
  const std::vector<std::pair<Make, bool>> windows = {
      {[&] { return std::make_unique<TInputForm>(ValueEntryContent{}, &owner); }, false},
      {[&] { return std::make_unique<TOutVarForm>(BuildVariablesView(vmAllocation), &owner); }, true},
      {[&] { return std::make_unique<TOutTablForm>(BuildTablesView(1, 1, vmAllocation), &owner); }, true},
      {[&] { return std::make_unique<TOutPutForm>(BuildSingleTableView(1, "B"), &owner); }, true},
      {[&] { return std::make_unique<TOutProcParForm>(BuildParamTable(ptInputs), &owner); }, true},
  };
  auto minimiseAndSee = [&](QWidget& window, QWidget& minimised) {
    minimised.setWindowState(minimised.windowState() | Qt::WindowMinimized);
    EXPECT_TRUE(minimised.isMinimized());
    for (int i = 0; i < 10 && (window.isMinimized() || owner.isMinimized()); ++i)
      QCoreApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(owner.isMinimized());
    EXPECT_TRUE(window.isVisible());
  };
  for (const auto& [make, closeBox] : windows) {
    const std::unique_ptr<TkDialog> probe = make();
    SCOPED_TRACE(probe->objectName().toStdString());
    const Qt::WindowFlags f = probe->windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);  // only the boxes asked for
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), closeBox);
    EXPECT_EQ(bool(f & Qt::WindowSystemMenuHint), closeBox);
    for (bool ownerToo : {false, true}) {
      const std::unique_ptr<TkDialog> d = make();
      ShowAndCheck(*d, [&](TkDialog& w) { minimiseAndSee(w, ownerToo ? owner : w); });
    }
    if (!closeBox) {
      // A close box shown anyway does not close the value entry: OK does.
      const std::unique_ptr<TkDialog> d = make();
      ShowAndCheck(*d, [&](TkDialog& w) {
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
      });
    }
  }
  // The error box likewise.
  for (bool ownerToo : {false, true}) {
    bool seen = false;
    SetModalHook([&](QDialog& box) {
      minimiseAndSee(box, ownerToo ? owner : box);
      seen = true;
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Ok)->click();
    });
    ShowErrorBox(W("Ошибка !"), &owner);
    EXPECT_TRUE(seen);
  }
}

// ---- the keyboard back ---------------------------------------------------------------------

// A closed modal window, an error box too, gives the keyboard back to the window that owned it,
// to the control that had it there; nothing else would without a window manager.
TEST_F(ViewsTest, ClosedWindowsGiveTheKeyboardBackToTheirOwner) {
  QWidget owner;
  owner.resize(600, 400);
  auto* field = new QLineEdit(&owner);
  new QPushButton(QStringLiteral("x"), &owner);  // the control a focus chain would go to next
  owner.show();
  owner.activateWindow();
  for (int i = 0; i < 20 && QApplication::activeWindow() != &owner; ++i)
    QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &owner);
  field->setFocus(Qt::MouseFocusReason);
  const std::vector<std::pair<const char*, std::function<void()>>> windows = {
      {"value entry", [&] { TInputForm(ValueEntryContent{}, &owner).RunModal(); }},
      {"variables view",
       [&] { TOutVarForm(BuildVariablesView(vmAllocation), &owner).RunModal(); }},
      {"error box", [&] { ShowErrorBox(W("Ошибка !"), &owner); }},
  };
  SetModalHook([](QDialog& d) {
    if (auto* tk = qobject_cast<TkDialog*>(&d)) tk->OkButton()->click();
    else qobject_cast<QMessageBox*>(&d)->button(QMessageBox::Ok)->click();
  });
  for (const auto& [name, show] : windows) {
    show();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &owner) << name;
    EXPECT_EQ(QApplication::focusWidget(), field) << name;
  }
}

// ---- message boxes -------------------------------------------------------------------------

TEST_F(ViewsTest, ErrorBoxHasErrorIconOneOkAndLineBreaks) {
  bool seen = false;
  SetModalHook([&](QDialog& d) {
    auto* box = qobject_cast<QMessageBox*>(&d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
    EXPECT_EQ(box->text().toStdString(), "Ошибка в записи схемы\nк задаче!");
    seen = true;
    box->button(QMessageBox::Ok)->click();
  });
  ShowErrorBox(W("Ошибка в записи схемы\rк задаче!"));
  EXPECT_TRUE(seen);
}

// Through the platform's message call once the box is installed.
TEST_F(ViewsTest, ShowErrorUsesTheErrorBox) {
  std::string text;
  SetModalHook([&](QDialog& d) {
    auto* box = qobject_cast<QMessageBox*>(&d);
    ASSERT_NE(box, nullptr);
    text = box->text().toStdString();
    box->button(QMessageBox::Ok)->click();
  });
  InstallErrorBox();
  ShowError(W("Ошибка в файле заданий.\rx = ;"));
  SetMessageHandler(nullptr);
  EXPECT_EQ(text, "Ошибка в файле заданий.\nx = ;");
}

}  // namespace
