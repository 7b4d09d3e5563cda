// The modal windows at a zoom, on a projector's screen of 1280 x 1024 (this program's own, large
// enough for every window at 200 %): each kind of window is as large as the zoom makes it, its
// texts in fonts of the zoomed size, its controls where the layout of 100 % puts them, zoomed,
// and inside it; its grids show the same rows, columns and scroll bars; a window that would not
// fit the screen at the zoom asked for takes the largest step at which it does.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <functional>
#include <memory>

#include "demo/ViewContent.h"
#include "scheme/DataBlSch.h"
#include "stmt/Statements.h"
#include "views/InputUnit.h"
#include "views/OutProcPar.h"
#include "views/OutTables.h"
#include "views/OutVariab.h"
#include "views/OutputUnit.h"
#include "window/WindowFixture.h"
#include "window/Zoom.h"

namespace {

// Before the application is made: this program's screen.
const bool kProjector = [] {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SKHEMY_SCREEN_CONFIG);
  return true;
}();

const QRect kScreen(0, 0, 1280, 1024);

// The zoom as the studio asks for it.
ModalZoom Asked(int percent) {
  return {percent, std::vector<int>(WindowZoom::Steps, WindowZoom::Steps + WindowZoom::StepCount)};
}

// ---- what a window shows -------------------------------------------------------------------

struct Piece {
  std::string Name;  // class and object name
  QRect Geometry;    // in its parent
  QRect ParentRect;
  int FontPixels;    // -1: the platform's font
  bool Label, Shown;
};

struct GridShot {
  int VisibleRows, TopRow, LeftCol;
  bool VertBar, HorzBar;
  std::vector<QRect> Cells;  // every cell shown, row by row
  int RegularPixels, BoldPixels;
  int InkHeight;             // of the text of cell (1, 1)
};

struct Shot {
  double Zoom = 0;
  QSize Client;
  QRect Frame;
  std::vector<Piece> Pieces;
  std::vector<GridShot> Grids;
};

// The height of the dark pixels in a rectangle of a picture.
int InkHeight(const QImage& picture, const QRect& r) {
  int top = -1, bottom = -1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 100) {
        if (top < 0) top = y;
        bottom = y;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

Shot Take(TkDialog& d) {
  Shot s;
  s.Zoom = d.Zoom();
  s.Client = d.size();
  s.Frame = d.frameGeometry();
  for (QWidget* w : d.findChildren<QWidget*>()) {
    s.Pieces.push_back({std::string(w->metaObject()->className()) + " " +
                            w->objectName().toStdString(),
                        w->geometry(), w->parentWidget()->rect(), w->font().pixelSize(),
                        qobject_cast<QLabel*>(w) != nullptr, w->isVisible()});
  }
  for (CellGrid* g : d.findChildren<CellGrid*>()) {
    if (!g->isVisible()) continue;
    GridShot gs{g->VisibleRows(), g->TopRow(), g->LeftCol(), g->VertBar()->isVisible(),
                g->HorzBar()->isVisible(), {}, g->CellFont(1, 1).pixelSize(),
                g->CellFont(0, 0).pixelSize(), 0};
    for (int row = 0; row < g->RowCount(); ++row)
      for (int col = 0; col < g->ColCount(); ++col)
        if (!g->CellRect(row, col).isEmpty()) gs.Cells.push_back(g->CellRect(row, col));
    gs.InkHeight = InkHeight(g->grab().toImage(), g->CellRect(1, 1));
    s.Grids.push_back(gs);
  }
  return s;
}

// The window shown modally and taken once it is activated, then closed with OK.
Shot Shown(TkDialog& d) {
  Shot shot;
  SetModalHook([&](QDialog&) {
    shot = Take(d);
    d.OkButton()->click();
  });
  d.RunModal();
  SetModalHook(nullptr);
  return shot;
}

// The edges of `shown` lie within `by` pixels of those of `at100` zoomed.
void ExpectEdges(const QRect& shown, const QRect& at100, double zoom, int by, const std::string& what) {
  const QRect z = Zoomed(at100, zoom);
  EXPECT_LE(std::abs(shown.left() - z.left()), by) << what;
  EXPECT_LE(std::abs(shown.top() - z.top()), by) << what;
  EXPECT_LE(std::abs(shown.right() - z.right()), by) << what;
  EXPECT_LE(std::abs(shown.bottom() - z.bottom()), by) << what;
}

void ExpectZoomed(const Shot& at100, const Shot& shot, double zoom) {
  EXPECT_DOUBLE_EQ(at100.Zoom, 1.0);
  EXPECT_DOUBLE_EQ(shot.Zoom, zoom);
  EXPECT_EQ(shot.Client, Zoomed(at100.Client, zoom));
  // Centred on the screen, and on it.
  EXPECT_TRUE(kScreen.contains(shot.Frame));
  EXPECT_EQ(shot.Frame.topLeft(), QPoint((kScreen.width() - shot.Frame.width()) / 2,
                                         (kScreen.height() - shot.Frame.height()) / 2));
  // Whole zooms give whole pixels: the places are exact there, within a pixel otherwise.
  const int by = zoom == std::floor(zoom) ? 0 : 1;
  ASSERT_EQ(shot.Pieces.size(), at100.Pieces.size());
  for (size_t i = 0; i < shot.Pieces.size(); ++i) {
    const Piece& p = shot.Pieces[i];
    const Piece& q = at100.Pieces[i];
    ASSERT_EQ(p.Name, q.Name);
    EXPECT_EQ(p.Shown, q.Shown) << p.Name;
    if (!p.Shown) continue;
    EXPECT_TRUE(p.ParentRect.contains(p.Geometry)) << p.Name << " lies inside its window";
    if (p.FontPixels > 0 || q.FontPixels > 0) {
      EXPECT_EQ(p.FontPixels, Zoomed(q.FontPixels, zoom)) << p.Name;
    }
    if (p.Label) {
      // In its place, as large as its text: in a font of whole pixels, which grows the text by
      // its own ratio.
      EXPECT_EQ(p.Geometry.topLeft(), Zoomed(q.Geometry, zoom).topLeft()) << p.Name;
      const double grown = static_cast<double>(p.FontPixels) / q.FontPixels;
      EXPECT_NEAR(p.Geometry.width(), q.Geometry.width() * grown, 3.0) << p.Name;
      EXPECT_NEAR(p.Geometry.height(), q.Geometry.height() * grown, 2.0) << p.Name;
    } else {
      ExpectEdges(p.Geometry, q.Geometry, zoom, by, p.Name);
    }
  }
  ASSERT_EQ(shot.Grids.size(), at100.Grids.size());
  for (size_t g = 0; g < shot.Grids.size(); ++g) {
    const GridShot& a = shot.Grids[g];
    const GridShot& b = at100.Grids[g];
    SCOPED_TRACE("grid " + std::to_string(g));
    EXPECT_EQ(a.VisibleRows, b.VisibleRows);
    EXPECT_EQ(a.TopRow, b.TopRow);
    EXPECT_EQ(a.LeftCol, b.LeftCol);
    EXPECT_EQ(a.VertBar, b.VertBar);
    EXPECT_EQ(a.HorzBar, b.HorzBar);
    EXPECT_EQ(a.RegularPixels, Zoomed(b.RegularPixels, zoom));
    EXPECT_EQ(a.BoldPixels, Zoomed(b.BoldPixels, zoom));
    ASSERT_EQ(a.Cells.size(), b.Cells.size());
    for (size_t c = 0; c < a.Cells.size(); ++c)
      ExpectEdges(a.Cells[c], b.Cells[c], zoom, by, "cell " + std::to_string(c));
    // The texts are drawn in the larger font, not enlarged: about as much taller as the zoom.
    ASSERT_GT(b.InkHeight, 0);
    EXPECT_NEAR(a.InkHeight, b.InkHeight * zoom, 2.0);
  }
}

class ModalZoomTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApp(); }
  void SetUp() override {
    ASSERT_TRUE(kProjector);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kScreen);
    ResetAllData();
  }
  MessageRecorder messages;
};

void Declare(const char* text, bool table) {
  bool error = false;
  if (table) TableDeclBlock(W(text), error);
  else VarDeclBlock(W(text), error);
  ASSERT_FALSE(error) << text;
}

// ---- each kind of window -------------------------------------------------------------------

struct Kind {
  const char* Name;
  std::function<void()> Fill;  // the stores the window shows
  std::function<std::unique_ptr<TkDialog>(ModalZoom)> Make;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.Name; }

const Kind kKinds[] = {
    {"ValueEntry", [] {},
     [](ModalZoom z) {
       ValueEntryContent c;
       c.Title = W("   Ввод данных");
       c.Prompt = W("Введите значение элемента таблицы B[3]:");
       c.FieldText = "46";
       return std::make_unique<TInputForm>(c, nullptr, z);
     }},
    {"VariablesView",
     [] {
       Declare("Цел  MaxB, Nmax, MinB, Nmin, i, j;  Вещ  r, s;", false);
       for (int k = 1; k <= 8; ++k) VarList[k].Value = 17 * k;
     },
     [](ModalZoom z) {
       return std::make_unique<TOutVarForm>(BuildVariablesView(vmResults), nullptr, z);
     }},
    {"TablesView",
     [] {
       Declare("Вещ  A[1..3,1..7];", true);
       for (int i = 1; i <= 3; ++i)
         for (int j = 1; j <= 7; ++j) MatrList[1].Elems[i][j] = 10 * i + j;
     },
     [](ModalZoom z) {
       return std::make_unique<TOutTablForm>(BuildTablesView(pkMatr, 1, vmResults), nullptr, z);
     }},
    {"SingleTableView",
     [] {
       Declare("Цел  B[1..16];", true);
       for (int i = 1; i <= 16; ++i) VectList[1].Elems[i] = 46 + i;
       bool error = false;
       ParseIOBlock("B", error);
       ASSERT_FALSE(error);
     },
     [](ModalZoom z) {
       return std::make_unique<TOutPutForm>(BuildSingleTableView(1, W("Ввод.  Таблица  ")),
                                            nullptr, z);
     }},
    {"ParameterTable",
     [] {
       NFormIn = 6;
       for (int r = 1; r <= 6; ++r) {
         ParActText[r] = "a" + std::to_string(r);
         ParFormText[r] = "f" + std::to_string(r);
         ParValue[r] = r / 3.0L;
       }
     },
     [](ModalZoom z) {
       return std::make_unique<TOutProcParForm>(BuildParamTable(ptInputs), nullptr, z);
     }},
};

class EachKind : public ModalZoomTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EachKind, IsLaidOutAsAt100PerCentAtTheZoom) {
  const Kind& k = GetParam();
  k.Fill();
  const std::unique_ptr<TkDialog> plain = k.Make(ModalZoom{});
  const Shot at100 = Shown(*plain);
  ASSERT_FALSE(at100.Pieces.empty());
  for (int percent : {150, 200}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    const std::unique_ptr<TkDialog> zoomed = k.Make(Asked(percent));
    EXPECT_EQ(zoomed->OuterSize(), plain->OuterSize()) << "the size at 100 %";
    ExpectZoomed(at100, Shown(*zoomed), percent / 100.0);
  }
  EXPECT_TRUE(messages.Messages().empty()) << messages.Only();
}

INSTANTIATE_TEST_SUITE_P(Windows, EachKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the screen bounds the zoom ------------------------------------------------------------

TEST_F(ModalZoomTest, FittingZoomTakesTheLargestStepThatFits) {
  const std::vector<int> steps(WindowZoom::Steps, WindowZoom::Steps + WindowZoom::StepCount);
  const struct {
    const char* name;
    int percent;
    std::vector<int> steps;
    QSize outer, frame, room;
    double zoom;
  } cases[] = {
      {"100 % asks for nothing", 100, steps, QSize(340, 130), QSize(2, 21), QSize(800, 600), 1.0},
      {"fits", 200, steps, QSize(340, 130), QSize(2, 21), QSize(800, 600), 2.0},
      // 338 x 109 client: 676 + 2 > 600 at 200 %; 592 + 2 at 175 %.
      {"one step down", 200, steps, QSize(340, 130), QSize(2, 21), QSize(600, 600), 1.75},
      {"the frame counts", 200, steps, QSize(340, 130), QSize(2, 21), QSize(677, 600), 1.75},
      {"exactly the room", 200, steps, QSize(340, 130), QSize(2, 21), QSize(678, 239), 2.0},
      {"the height bounds it", 300, steps, QSize(340, 130), QSize(2, 21), QSize(2000, 300), 2.5},
      {"down to 125 %", 300, steps, QSize(450, 146), QSize(0, 0), QSize(570, 800), 1.25},
      {"nothing fits: 100 %", 300, steps, QSize(450, 146), QSize(0, 0), QSize(500, 800), 1.0},
      {"no steps to fall back on", 200, {}, QSize(450, 146), QSize(0, 0), QSize(800, 800), 1.0},
      {"a step between steps", 160, steps, QSize(450, 146), QSize(0, 0), QSize(700, 800), 1.5},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(FittingZoom({c.percent, c.steps}, c.outer, c.frame, c.room), c.zoom)
        << c.name;
}

// On this screen: at 300 % the value entry fits; the wider windows take 250 %, centred on the
// screen and whole on it.
TEST_F(ModalZoomTest, AWindowTooLargeForTheScreenTakesTheLargestStepThatFits) {
  const std::pair<const char*, double> expected[] = {{"ValueEntry", 3.0},
                                                     {"VariablesView", 2.5},
                                                     {"TablesView", 2.5},
                                                     {"SingleTableView", 3.0},
                                                     {"ParameterTable", 2.5}};
  for (const auto& [name, zoom] : expected) {
    SCOPED_TRACE(name);
    ResetAllData();
    const Kind* k = nullptr;
    for (const Kind& each : kKinds)
      if (std::string(each.Name) == name) k = &each;
    ASSERT_NE(k, nullptr);
    k->Fill();
    const std::unique_ptr<TkDialog> d = k->Make(Asked(300));
    const QSize whole300 = Zoomed(d->OuterSize() - LastFrameExtra(), 3.0) + LastFrameExtra();
    EXPECT_EQ(whole300.width() <= kScreen.width() && whole300.height() <= kScreen.height(),
              zoom == 3.0);
    const Shot shot = Shown(*d);
    EXPECT_DOUBLE_EQ(shot.Zoom, zoom);
    const QSize frame = shot.Frame.size() - shot.Client;
    EXPECT_EQ(shot.Client, Zoomed(d->OuterSize() - frame, zoom));
    EXPECT_TRUE(kScreen.contains(shot.Frame));
  }
}

}  // namespace
