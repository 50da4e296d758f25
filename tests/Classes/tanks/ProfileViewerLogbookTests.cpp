// The viewer reads a stored dive's samples from the logbook when it appears.
#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "database/DivesData.h"
#include "tanks/DiveDetailsProfileController.h"
#include "tanks/ProfileView.h"
#include "tests/Classes/tanks/ProfileTestSupport.h"

namespace benthar::test {
namespace {

class ProfileViewerLogbookTest : public RecordStorageTest {
protected:
  void SetUp() override {
    RecordStorageTest::SetUp();
    ui::Application::resetForTesting();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  }
  void TearDown() override {
    window.reset();
    ui::Application::resetForTesting();
    RecordStorageTest::TearDown();
  }
  std::shared_ptr<ui::Window> window;
};

TEST_F(ProfileViewerLogbookTest, AStoredDivesProfileIsLoadedWhenTheViewerAppears) {
  auto stored = std::make_shared<DiveItem>();
  stored->setDiveNumber(3);
  ASSERT_TRUE(data().updateDiveItemValues(stored));
  auto samples = makeProfileDive({.depths = {4, 18.5f, 9}, .interval = 20, .temperatures = {22, 19, 20}});
  stored->setProfileInterval(20);
  stored->setProfile1Data(samples->profile1Data());
  stored->setProfile2Data(samples->profile2Data());
  ASSERT_TRUE(data().updateDiveItemProfile(*stored));

  data().reloadData();
  std::shared_ptr<DiveItem> listed;
  for (const auto& dive : *data().diveList())
    if (dive->primaryKey() == stored->primaryKey()) listed = dive;
  ASSERT_TRUE(listed);
  ASSERT_TRUE(data().loadBasicDataForDiveItem(*listed));
  ASSERT_FALSE(listed->profile1Data());

  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  window = std::make_shared<ui::Window>();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  auto viewer = std::make_shared<DiveDetailsProfileController>();
  viewer->setDive(listed);
  nav->pushViewController(viewer, false);
  ASSERT_TRUE(listed->profile1Data());
  EXPECT_EQ(viewer->profileView()->dive(), listed);
  EXPECT_TRUE(viewer->showsTemperatureData());
  EXPECT_FALSE(viewer->temperatureTitleLabel()->isHidden());
  ASSERT_TRUE(viewer->stepBack()->tap());
  EXPECT_EQ(viewer->timeLabel()->text(), "00:00:40");
  EXPECT_EQ(viewer->depthLabel()->text(), "9m");
  EXPECT_EQ(viewer->temperatureLabel()->text(), "20 °C");
  // The share image of the stored profile is drawn at the graph's size.
  viewer->profileView()->setFrame(ui::Rect(0, 0, 480, 271));
  auto image = viewer->profileView()->imageFromView();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 480);
}

}  // namespace
}  // namespace benthar::test
