// The window programs write numbers with the decimal separator of the user's locale, and the
// value entry reads its field back with it.
#include <QLocale>
#include <algorithm>

#include "platform/Platform.h"
#include "scheme/DataBlSch.h"
#include "window/WindowFixture.h"

namespace {

// Half of a real number read by an input block.
const ExampleData& HalfExample() {
  static const ExampleData e =
      TestExample("demo_half", 1, 230, "  Найти половину числа  x.",
                  "x(вещ) = 3.5; -> y(вещ) = 1.75;",
                  {"#LastBlRow = 6", "#LastBlCol = 1",
                   R"(1\ \ 0\ 0\\)",
                   R"(7\ Цел  ;  Вещ  x, y;\ 0\ 0\\)",
                   R"(3\ x\ 0\ 0\\)",
                   R"(5\ y := x/2\ 0\ 0\\)",
                   R"(4\ y\ 0\ 0\\)",
                   R"(2\ \ 0\ 0\\)",
                   "!"});
  return e;
}

class LocaleWindowTest : public WindowTest {
protected:
  void TearDown() override {
    WindowTest::TearDown();
    QLocale::setDefault(QLocale::c());
    SetDecimalSeparator('.');
  }
};

TEST_F(LocaleWindowTest, NumbersFollowTheDecimalSeparatorOfTheLocale) {
  struct Case {
    QLocale locale;
    std::string x, y;  // as the window writes them
  };
  const Case cases[] = {
      {QLocale::c(), "3.5", "1.75"},
      {QLocale(QLocale::Russian, QLocale::Russia), "3,5", "1,75"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "3.5", "1.75"},
      {QLocale(QLocale::German, QLocale::Germany), "3,5", "1,75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    ResetAllData();
    answerer->Clear();
    RecordingWindow& w = Open(HalfExample());
    EXPECT_NE(Problem().find("x = " + c.x), std::string::npos) << Problem();
    ClickMenu(Ctl::StartOpt);
    ClickTool(Ctl::RunBtn);
    StepToEnd();
    EXPECT_FALSE(Running);
    EXPECT_TRUE(messages->Messages().empty());
    // The value entry shows the proposed value so, and what OK stores is that value.
    const auto& shown = answerer->Shown();
    const auto entry = std::find_if(shown.begin(), shown.end(),
                                    [](const ShownWindow& s) { return s.Kind == "TInputForm"; });
    ASSERT_NE(entry, shown.end());
    EXPECT_EQ(entry->Field, c.x);
    EXPECT_EQ(VarValue("x"), 3.5L);
    EXPECT_EQ(VarValue("y"), 1.75L);
    std::vector<std::string> traced;
    for (const TraceLine& t : w.trace) traced.push_back(t.Text);
    EXPECT_NE(std::find(traced.begin(), traced.end(), "x = " + c.x), traced.end());
    EXPECT_NE(std::find(traced.begin(), traced.end(), "y = " + c.y), traced.end());
    // The variables view at the end.
    ASSERT_EQ(shown.back().Kind, "TOutVarForm");
    ASSERT_FALSE(shown.back().Grids.empty());
    const auto& reals = shown.back().Grids.back();
    ASSERT_EQ(reals.size(), 3u);
    EXPECT_EQ(reals[1], (std::vector<std::string>{"x", c.x}));
    EXPECT_EQ(reals[2], (std::vector<std::string>{"y", c.y}));
    w.close();
  }
}

}  // namespace
