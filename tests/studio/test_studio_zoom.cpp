// The studio keeps its zoom in its settings: the next start comes back at it, and a task opened
// at a zoom has its scheme centred as at 100 %.
#include <QCoreApplication>

#include "StudioFixture.h"
#include "window/Zoom.h"

namespace {

class StudioZoom : public StudioTest {};

TEST_F(StudioZoom, IsKeptInTheSettingsAndComesBack) {
  const std::string task = std::string(SKHEMY_SOURCE_DIR) + "/examples/t3-factorial.skh";
  RecordingStudio& first = OpenStudio(task);
  ASSERT_TRUE(first.HasTask());
  auto* zoom = first.findChild<WindowZoom*>();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->Percent(), 100);
  EXPECT_FALSE(settings->contains(QStringLiteral("zoom"))) << "nothing written before a change";
  const int centred = first.Client()->SchemeX();
  const int traceWidth = first.Client()->PanelLT()->width();
  zoom->SetPercent(175);
  EXPECT_EQ(settings->value(QStringLiteral("zoom")).toInt(), 175);
  CloseStudio();

  RecordingStudio& second = OpenStudio(task);
  ASSERT_TRUE(second.HasTask());
  EXPECT_EQ(second.findChild<WindowZoom*>()->Percent(), 175);
  EXPECT_DOUBLE_EQ(second.Client()->Zoom(), 1.75);
  EXPECT_GT(second.Client()->PanelLT()->width(), traceWidth);
  EXPECT_EQ(second.Client()->SchemeX(), centred) << "centred as at 100 %";
  second.findChild<WindowZoom*>()->Reset();
  EXPECT_EQ(settings->value(QStringLiteral("zoom")).toInt(), 100);
  EXPECT_EQ(second.Client()->PanelLT()->width(), traceWidth);
}

}  // namespace
