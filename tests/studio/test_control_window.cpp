// The window of "Контрольный тест": the total in its colour, the note, a row per test with the
// messages under its verdict, OK closes it.
#include <QTest>
#include <QTextDocument>

#include "studio/ControlTestWindow.h"
#include "support/TestSupport.h"
#include "window/WindowFixture.h"

namespace {

ControlTestContent Content(bool allPassed, const std::string& note) {
  ControlTestContent c;
  c.Title = U("Контрольный тест");
  c.Total = U(allPassed ? "Пройдено 2 из 2 тестов" : "Пройдено 1 из 2 тестов");
  c.AllPassed = allPassed;
  c.Note = note;
  c.Rows.push_back({U("тест задачи"), U("N = 5"), U("F = 120"), U("F = 120"), U("верно"), {}, true});
  ControlTestRow failed{U("контрольный тест 1"), U("N = 7"), U("F = 5040"), "",
                        U("ошибка: Деление на нуль"), {U("Деление на нуль"), U("a < b & <c>")},
                        allPassed};
  c.Rows.push_back(failed);
  return c;
}

class ControlWindow : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetApp(); }
};

TEST_F(ControlWindow, ShowsTheTotalTheNoteAndEveryTest) {
  for (const bool allPassed : {true, false}) {
    SCOPED_TRACE(allPassed);
    const std::string note = allPassed ? U("В задаче нет контрольных тестов.") : "";
    TControlTestForm w(Content(allPassed, note), nullptr);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Контрольный тест"));
    EXPECT_EQ(w.Total()->text(),
              QString::fromUtf8(allPassed ? "Пройдено 2 из 2 тестов" : "Пройдено 1 из 2 тестов"));
    EXPECT_EQ(w.Total()->palette().color(QPalette::WindowText),
              allPassed ? QColor(0, 128, 0) : QColor(192, 0, 0));
    EXPECT_EQ(w.Note()->isVisibleTo(&w), allPassed);
    // The table: a header row and a row per test, each cell as the content gives it; the
    // texts of the run are escaped, not read as markup.
    QTextDocument doc;
    doc.setHtml(w.Table()->toHtml());
    const QString text = doc.toPlainText();
    for (const char* part : {"Тест", "Входные данные", "Ожидается", "Получено", "Итог", "N = 7",
                             "F = 5040", "ошибка: Деление на нуль", "a < b & <c>"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(w.Table()->geometry().intersects(w.OkButton()->geometry()));
  }
}

TEST_F(ControlWindow, OkClosesIt) {
  TControlTestForm w(Content(true, ""), nullptr);
  bool answered = false;
  SetModalHook([&](QDialog& d) {
    answered = true;
    EXPECT_EQ(&d, &w);
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
  });
  w.RunModal();
  SetModalHook(nullptr);
  EXPECT_TRUE(answered);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace
