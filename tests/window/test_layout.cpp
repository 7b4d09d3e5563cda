// The main window's layout from the screen size, its menus, tool bars and block buttons by
// topic, and the look of the problem and guidance fields.
#include <QLabel>
#include <algorithm>
#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include "scheme/DataBlSch.h"
#include "window/RichTextField.h"
#include "window/ToolPictures.h"
#include "window/WindowFixture.h"

namespace {

class LayoutTest : public WindowTest {};

struct LayoutCase {
  QSize screen;
  int margin;
  QSize window, panelL, picture;
};

TEST_F(LayoutTest, ComputedFromTheScreen) {
  const LayoutCase cases[] = {
      {QSize(1024, 768), 30, QSize(994, 738), QSize(772, 516), QSize(909, 532)},
      {QSize(1280, 1024), 60, QSize(1220, 964), QSize(998, 742), QSize(1135, 758)},
      {QSize(1280, 800), 30, QSize(1250, 770), QSize(1028, 548), QSize(1165, 564)},
      {QSize(1600, 801), 60, QSize(1540, 741), QSize(1318, 519), QSize(1455, 535)},
      {QSize(800, 800), 30, QSize(770, 770), QSize(548, 548), QSize(685, 564)},
      // The smallest screen: the window is no taller than the formula says.
      {QSize(640, 480), 30, QSize(610, 450), QSize(388, 228), QSize(525, 244)},
  };
  for (const LayoutCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.screen.width()) + "x" + std::to_string(k.screen.height()));
    ResetAllData();
    RecordingWindow& w = Open("demo_arrays_maxmin", k.screen);
    const int W = k.window.width(), H = k.window.height();
    EXPECT_EQ(w.Margin(), k.margin);
    // W x H is the outer size, frame and title bar included; the client area is what the
    // frame leaves, and the frame is centred on the screen.
    EXPECT_EQ(w.OuterSize(), k.window);
    EXPECT_EQ(w.frameGeometry().size(), k.window);
    EXPECT_EQ(w.size(), k.window - (w.frameGeometry().size() - w.geometry().size()));
    const QRect screen = w.screen()->geometry();
    if (screen.width() >= W && screen.height() >= H) {
      EXPECT_EQ(w.frameGeometry().x() - screen.x(), (screen.width() - W) / 2);
      EXPECT_EQ(w.frameGeometry().y() - screen.y(), (screen.height() - H) / 2);
    }
    // A window larger than the screen it is shown on keeps its title bar on it.
    EXPECT_GE(w.frameGeometry().x(), screen.x());
    EXPECT_GE(w.frameGeometry().y(), screen.y());
    EXPECT_EQ(w.PanelL()->size(), k.panelL);
    EXPECT_EQ(w.PanelL()->pos(), QPoint(32, 105));
    EXPECT_EQ(w.SchemePicture().size(), k.picture);
    EXPECT_EQ(w.TracePicture().size(), QSize(141, 3500));
    EXPECT_EQ(w.ProblREdit()->geometry(), QRect(32, 36, W - 57, 66));
    EXPECT_EQ(w.HorizScrollBar()->geometry(), QRect(32, 105 + H - 222 + 1, W - 222, 16));
    EXPECT_EQ(w.PanelLT()->geometry(), QRect(32 + W - 222 + 3, 105, 143, H - 204));
    EXPECT_EQ(w.VertScrollBar()->geometry(), QRect(32 + W - 222 + 3 + 144, 105, 16, H - 204));
    EXPECT_EQ(w.HelpREdit()->geometry(), QRect(32, 105 + H - 204 + 4, W - 57, 36));
    // The paint boxes fill their panels inside the 1-pixel bevel.
    EXPECT_EQ(w.PaintBoxL()->size(), k.panelL - QSize(2, 2));
    EXPECT_EQ(w.PaintBoxLT()->size(), QSize(141, H - 206));
    // The block bar ends at the trace column's foot where it cannot have its 368 pixels.
    const QWidget* band = w.DrawToolBarH()->parentWidget();
    EXPECT_EQ(band->geometry(), QRect(0, 104, 30, std::min(368, H - 204 + 2)));
    for (QAction* a : w.DrawToolBarH()->actions()) {
      const QWidget* b = w.DrawToolBarH()->widgetForAction(a);
      if (!a->isVisible() || !b) continue;
      EXPECT_FALSE(b->isHidden()) << a->objectName().toStdString();
      EXPECT_LE(b->mapTo(band, QPoint(0, b->height() - 1)).y(), band->height() - 1)
          << a->objectName().toStdString();
    }
    // The scheme is placed by the example's offset.
    EXPECT_EQ(w.SchemeX(), (W - 222 - 380) / 2);
    // Everything lies inside the client area below the menu.
    EXPECT_LE(w.centralWidget()->y() + w.HelpREdit()->geometry().bottom(), w.height() - 1);
    EXPECT_LE(w.VertScrollBar()->geometry().right(), w.width() - 1);
    w.close();
  }
}

TEST_F(LayoutTest, SchemeOffsetOfEachExample) {
  const std::pair<const char*, int> cases[] = {{"demo_arrays_maxmin", (772 - 380) / 2},
                                               {"demo_arrays_mean", (772 - 200) / 2},
                                               {"demo_linear_fraction", (772 - 230) / 2},
                                               {"demo_while_factorial", (772 - 200) / 2}};
  for (const auto& [program, x] : cases) {
    ResetAllData();
    RecordingWindow& w = Open(program);
    EXPECT_EQ(w.SchemeX(), x) << program;
    w.close();
  }
}

// The block bar and the " Процедуры " menu by topic.
TEST_F(LayoutTest, BlockButtonsAndMenusByTopic) {
  using Names = std::vector<std::string>;
  const std::pair<const char*, Names> cases[] = {
      {"demo_linear_fraction", {"BeginBl", "VarDeclBl", "InputBl", "OutputBl", "AssignBl"}},
      {"demo_while_factorial",
       {"BeginBl", "VarDeclBl", "DimArBl", "InputBl", "OutputBl", "AssignBl", "ForkBl",
        "WhileBl"}},
      {"demo_arrays_maxmin",
       {"BeginBl", "VarDeclBl", "DimArBl", "InputBl", "OutputBl", "AssignBl", "ForkBl",
        "WhileBl"}},
  };
  for (const auto& [program, shown] : cases) {
    ResetAllData();
    RecordingWindow& w = Open(program);
    Names visible;
    for (QAction* a : w.DrawToolBarH()->actions()) {
      auto* b = w.DrawToolBarH()->widgetForAction(a);
      if (a->isVisible() && b && !b->isHidden()) visible.push_back(a->objectName().toStdString());
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();  // nothing to edit
    }
    EXPECT_EQ(visible, shown) << program;
    EXPECT_FALSE(w.IsShown(Ctl::ProcOpt)) << program;
    EXPECT_FALSE(w.IsEnabled(Ctl::ProcOpt)) << program;
    EXPECT_FALSE(w.IsShown(Ctl::BegPrBl));
    EXPECT_FALSE(w.IsShown(Ctl::Procedure1));  // no procedures in the examples
    w.close();
  }
}

TEST_F(LayoutTest, MenuCaptionsToolTipsAndReadyButton) {
  RecordingWindow& w = Open("demo_arrays_maxmin");
  std::vector<std::string> captions;
  for (QAction* a : w.menuBar()->actions()) captions.push_back(a->text().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{" Начать ", " Разработка ", " Отладка ",
                                                " Процедуры ", " Справка ", " Выход "}));
  std::vector<std::string> items;
  for (QAction* a : w.ProcOptMenu()->actions())
    if (!a->isSeparator() && !a->objectName().startsWith("Procedure"))
      items.push_back(a->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Новая процедура ", "Процедура из файла",
                                             "Сохранить процедуру", "Удалить процедуру"}));
  const std::pair<Ctl, const char*> tips[] = {
      {Ctl::RunBtn, "Исполнить алгоритм"},     {Ctl::NextBlBtn, "Исполнить следующий блок"},
      {Ctl::ToEndBtn, "Исполнить до конца"},   {Ctl::AbortBtn, "Прервать исполнение"},
      {Ctl::DeleteBtn, "Удалить блок"},        {Ctl::EditBtn, "Редактировать блок"},
      {Ctl::BeginBl, "Начало схемы алгоритма"}, {Ctl::WhileBl, "Цикл"}};
  for (const auto& [c, tip] : tips) {
    EXPECT_EQ(w.Action(c)->toolTip().toStdString(), tip);
    EXPECT_FALSE(w.Action(c)->icon().isNull()) << tip;  // every button has a picture
  }
  EXPECT_EQ(w.ReadyBtn()->text().toStdString(), "Контрольный тест");
  EXPECT_EQ(w.ReadyBtn()->geometry(), QRect(418, 4, 120, 25));
  EXPECT_FALSE(w.ReadyBtn()->isEnabled());
  EXPECT_EQ(w.ReadyBtn()->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_FALSE(w.windowIcon().isNull());
  // " Начать " stays disabled once used, to the end.
  ClickMenu(Ctl::StartOpt);
  EXPECT_FALSE(w.IsEnabled(Ctl::StartOpt));
  ClickTool(Ctl::RunBtn);
  ClickTool(Ctl::ToEndBtn);
  EXPECT_FALSE(w.IsEnabled(Ctl::StartOpt));
  EXPECT_FALSE(w.IsEnabled(Ctl::DesignOpt));
  EXPECT_FALSE(w.IsEnabled(Ctl::HelpOptH));
}

// The pictures of the rectangular blocks keep their outline whole, also where a text is drawn in
// them (the assignment's ":=" once cleared a piece of its top edge).
TEST_F(LayoutTest, RectangularBlockPicturesHaveWholeEdges) {
  for (Ctl c : {Ctl::VarDeclBl, Ctl::DimArBl, Ctl::AssignBl}) {
    const QImage img = ToolPicture(c).pixmap(ToolPictureSize, ToolPictureSize).toImage();
    ASSERT_EQ(img.size(), QSize(ToolPictureSize, ToolPictureSize));
    for (int y : {4, 15})
      for (int x = 2; x < ToolPictureSize - 2; ++x)
        EXPECT_EQ(img.pixel(x, y) & 0xFFFFFFu, 0u) << CtlName(c) << " at " << x << "," << y;
  }
}

// ---- the rich-text fields ------------------------------------------------------------------

struct RunLook {
  std::string text;  // UTF-8
  QString fontName;  // the font the run asked for
  QString family;
  int pixelSize;
  bool bold, underline;
  QColor colour;
};

std::vector<RunLook> Runs(const QTextBlock& block) {
  std::vector<RunLook> runs;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    const QTextCharFormat cf = f.charFormat();
    const QFont font = cf.font();
    runs.push_back({f.text().toStdString(), cf.property(FontNameProperty).toString(), font.family(), font.pixelSize(), font.bold(),
                    font.underline(), cf.foreground().color()});
  }
  return runs;
}

TEST_F(LayoutTest, ProblemFieldHeadingIndentAndSymbolDash) {
  RecordingWindow& w = Open("demo_arrays_maxmin");
  QTextDocument* doc = w.ProblREdit()->document();
  ASSERT_EQ(doc->blockCount(), 1);
  const QTextBlock block = doc->firstBlock();
  // Following lines 50 points in, the first line at the margin.
  EXPECT_NEAR(block.blockFormat().leftMargin(), 50 * 96.0 / 72, 1e-9);
  EXPECT_NEAR(block.blockFormat().leftMargin() + block.blockFormat().textIndent(), 0, 1e-9);
  const auto runs = Runs(block);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Задача:");
  EXPECT_EQ(runs[0].fontName, "Times New Roman");
  EXPECT_EQ(runs[0].family, "Liberation Serif");
  EXPECT_EQ(runs[0].pixelSize, 13);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_TRUE(runs[0].underline);
  EXPECT_EQ(runs[0].colour, QColor(0, 0, 0));
  EXPECT_EQ(runs[1].text.rfind("       Дана таблица B", 0), 0u);
  EXPECT_FALSE(runs[1].underline);
  // "Премьер-лиге" and "B[i] - количество": each dash a minus in the Symbol font.
  int dashes = 0;
  for (const RunLook& r : runs) {
    if (r.fontName != "Symbol") continue;
    ++dashes;
    EXPECT_EQ(r.text, "\u2212");
    EXPECT_EQ(r.family, "Liberation Serif");
    EXPECT_EQ(r.pixelSize, 13);
    EXPECT_TRUE(r.bold);
    EXPECT_EQ(r.colour, QColor(0, 0, 0));
  }
  // Every dash of the field is one: the two of the statement and those of the table file's path.
  const std::string plain = Problem();
  EXPECT_EQ(dashes, std::count(plain.begin(), plain.end(), '-'));
  EXPECT_GE(dashes, 2);
  EXPECT_NE(plain.find("B[i] - количество"), std::string::npos);
  EXPECT_NE(plain.find("Премьер-лиге"), std::string::npos);
  EXPECT_EQ(w.ProblREdit()->palette().color(QPalette::Base),
            w.HelpREdit()->palette().color(QPalette::Base));
  EXPECT_TRUE(w.ProblREdit()->isReadOnly());
  EXPECT_EQ(w.ProblREdit()->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LayoutTest, GuidanceParagraphsFontsAndIndent) {
  RecordingWindow& w = Open("demo_while_factorial");
  QTextDocument* doc = w.HelpREdit()->document();
  ASSERT_EQ(doc->blockCount(), 2);
  const char* texts[] = {"Прочитайте и уясните условие задачи.",
                         "Для продолжения щёлкните по пункту меню \"Начать\"."};
  int i = 0;
  for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next(), ++i) {
    // First line 10 points in, following lines back at the margin.
    EXPECT_NEAR(b.blockFormat().textIndent(), 10 * 96.0 / 72, 1e-9);
    EXPECT_NEAR(b.blockFormat().leftMargin(), 0, 1e-9);
    const auto runs = Runs(b);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, texts[i]);
    EXPECT_EQ(runs[0].family, "Liberation Serif");
    EXPECT_EQ(runs[0].pixelSize, 12);  // 9 points
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].colour, QColor(128, 0, 0));  // maroon
  }
  EXPECT_TRUE(w.HelpREdit()->isReadOnly());
}

}  // namespace
