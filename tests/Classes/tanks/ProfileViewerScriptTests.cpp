// A small host of the profile viewer (a list of dives in a tab, as the dive list will be),
// driven by a command script as a person would use it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "tanks/DiveDetailsProfileController.h"
#include "tanks/ProfileView.h"
#include "tests/Classes/tanks/ProfileTestSupport.h"

namespace benthar::test {
namespace {

// Lists one dive; its row opens the viewer with the tab bar hidden, as the dive details do.
class ProfileHost : public ui::TableViewController, public ui::TableViewDidSelectRow {
public:
  explicit ProfileHost(std::shared_ptr<DiveItem> dive) : dive_(std::move(dive)) { setTitle("Dives"); }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Dive");
    cell->textLabel()->setText("Dive 1");
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    viewer = std::make_shared<DiveDetailsProfileController>();
    viewer->setTitle("Profile");
    viewer->setDive(dive_);
    viewer->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(viewer, true);
  }
  std::shared_ptr<DiveDetailsProfileController> viewer;

private:
  std::shared_ptr<DiveItem> dive_;
};

// An hour at 10 s with temperatures, a ceiling, three tank switches and warnings.
std::shared_ptr<DiveItem> fixtureDive() {
  ProfileSpec spec;
  spec.interval = 10;
  for (int i = 0; i < 360; ++i) {
    const double t = i / 360.0;
    spec.depths.push_back(static_cast<float>(t < 0.1 ? 300 * t : t < 0.8 ? 30 - 10 * t : 30 * (1 - t) / 0.2 * 0.7));
    spec.warnings.push_back(i >= 300 && i < 320 ? 2 : 0);
    spec.temperatures.push_back(static_cast<float>(24 - 6 * std::min(1.0, t * 3)));
    spec.tanks.push_back(i < 90 ? 0 : i < 200 ? 1 : i < 300 ? 2 : 0);
    spec.stops.push_back(i >= 250 && i < 330 ? (i < 290 ? 6 : 3) : 0);
  }
  auto dive = makeProfileDive(spec);
  dive->setPercentO2(21);
  dive->setTanksUsed(DiveItem::TankList{tankWithGas(1, 32, std::nullopt), tankWithGas(2, 18, 45)});
  return dive;
}

class ProfileViewerScriptTest : public ProfileTest {
protected:
  void TearDown() override {
    window.reset();
    ProfileTest::TearDown();
  }
  std::shared_ptr<ui::Window> window;
};

TEST_F(ProfileViewerScriptTest, PushDragStepRotateAndTakeScreenshots) {
  auto host = std::make_shared<ProfileHost>(fixtureDive());
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({std::make_shared<ui::NavigationController>(host)});
  window = std::make_shared<ui::Window>();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();

  // Screenshots go to the home folder, or where BENTHAR_SCREENSHOT_DIR says, to be looked at.
  std::filesystem::path dir = home();
  if (const char* keep = std::getenv("BENTHAR_SCREENSHOT_DIR")) dir = keep;
  std::filesystem::create_directories(dir);
  const std::string portrait = (dir / "profile-portrait.png").string();
  const std::string landscape = (dir / "profile-landscape.png").string();

  std::istringstream script("tap row \"Dive 1\"\n"
                            "screenshot " + (dir / "profile-opened.png").string() + "\n"
                            "drag 60 300 120 300 180 300\n"
                            "show\n"
                            "tap button \"Step forward\"\n"
                            "tap button \"Step forward\"\n"
                            "show\n"
                            "screenshot " + portrait + "\n"
                            "rotate\n"
                            "wait 1\n"
                            "show\n"
                            "wait 3\n"
                            "screenshot " + landscape + "\n"
                            "rotate\n"
                            "show\n");
  std::ostringstream out, err;
  ui::Automation automation(window.get());
  ASSERT_TRUE(automation.runScript(script, out, err)) << err.str() << out.str();
  if (std::getenv("BENTHAR_SCREENSHOT_DIR")) std::printf("%s", out.str().c_str());
  ASSERT_TRUE(host->viewer);
  auto& viewer = *host->viewer;

  // The drag ended at x 180; two steps went two samples further.
  const auto& graph = *viewer.profileView();
  const int dragged = viewer.currentIndex() - 2;
  EXPECT_GT(dragged, 0);
  const std::string text = out.str();
  EXPECT_NE(text.find("Profile"), std::string::npos) << text;
  EXPECT_NE(text.find("m"), std::string::npos);
  // After rotating back the selection and its read-out are still there.
  EXPECT_EQ(graph.profileIndex(), viewer.currentIndex());
  const int seconds = viewer.currentIndex() * 10;
  char time[32];
  std::snprintf(time, sizeof time, "00:%02d:%02d", seconds / 60, seconds % 60);
  EXPECT_EQ(viewer.timeLabel()->text(), time);
  EXPECT_NE(text.find(time), std::string::npos) << text;
  EXPECT_EQ(text.find("Tabs:"), std::string::npos) << text;
  EXPECT_FALSE(tabs->tabBar()->isVisibleOnScreen());

  auto shotPortrait = graphics::Image::imageWithContentsOfFile(portrait);
  auto shotLandscape = graphics::Image::imageWithContentsOfFile(landscape);
  ASSERT_TRUE(shotPortrait);
  ASSERT_TRUE(shotLandscape);
  EXPECT_EQ(shotPortrait->pixelWidth(), 640);
  EXPECT_EQ(shotPortrait->pixelHeight(), 1136);
  EXPECT_EQ(shotLandscape->pixelWidth(), 1136);
  EXPECT_EQ(shotLandscape->pixelHeight(), 640);
}

}  // namespace
}  // namespace benthar::test
