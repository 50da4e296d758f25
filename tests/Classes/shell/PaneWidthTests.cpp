// The pad's detail panes fit the detail side of the split view: built in either orientation,
// and after the device turns.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/dives/DiveListTestSupport.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/SplitViewController.h"
#include "browsing/DiveSiteDetailViewController.h"
#include "equipment/EquipmentDetailViewController.h"
#include "personal/PersonalDetailViewController.h"
#include "support/PaneLayout.h"
#include "trips/BNTripDetailViewController.h"

namespace benthar::test {
namespace {

constexpr double kLandscapeDetailWidth = 1024 - ui::SplitViewController::kMasterWidth - 1;

struct Pane {
  const char* name;
  std::function<std::shared_ptr<BNDetailViewController>()> make;
  std::function<std::shared_ptr<ui::View>(BNDetailViewController&)> content;
};

template <class P>
Pane pane(const char* name) {
  return {name, [] { return std::make_shared<P>(); }, [](BNDetailViewController& p) { return static_cast<P&>(p).contentView(); }};
}

class PaneWidthTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  }
  void TearDown() override {
    split_.reset();
    DiveListTest::TearDown();
  }
  // A split view on screen in `orientation` with only a master.
  void showSplit(ui::InterfaceOrientation orientation) {
    split_ = std::make_shared<ui::SplitViewController>();
    master_ = std::make_shared<ui::ViewController>();
    split_->setViewControllers({master_});
    show(split_);
    ui::Application::sharedApplication().rotateTo(orientation);
    window_->layoutIfNeeded();
  }
  void showPane(const std::shared_ptr<BNDetailViewController>& pane) {
    split_->setViewControllers({master_, pane});
    window_->layoutIfNeeded();
  }
  std::shared_ptr<ui::SplitViewController> split_;
  std::shared_ptr<ui::ViewController> master_;
};

TEST_F(PaneWidthTest, EveryPaneFitsTheDetailSideWhereverItWasBuilt) {
  const Pane panes[] = {pane<EquipmentDetailViewController>("equipment"), pane<BNTripDetailViewController>("trip"),
                        pane<DiveSiteDetailViewController>("dive site"), pane<PersonalDetailViewController>("personal")};
  using O = ui::InterfaceOrientation;
  struct Path {
    const char* name;
    O builtIn;
    std::vector<O> turns;
  } paths[] = {{"built in landscape", O::LandscapeLeft, {}},
               {"built in portrait, turned", O::Portrait, {O::LandscapeLeft}},
               {"built in landscape, turned twice", O::LandscapeLeft, {O::Portrait, O::LandscapeLeft}}};
  for (const auto& p : panes)
    for (const auto& path : paths) {
      const std::string where = std::string(p.name) + ", " + path.name;
      showSplit(path.builtIn);
      auto detail = p.make();
      showPane(detail);
      for (O turn : path.turns) {
        ui::Application::sharedApplication().rotateTo(turn);
        window_->layoutIfNeeded();
      }
      ASSERT_EQ(detail->view()->bounds().width(), kLandscapeDetailWidth) << where;
      EXPECT_EQ(viewsPastThePane(*p.content(*detail), *detail->view()), std::vector<std::string>{}) << where;
      EXPECT_EQ(viewsPastThePane(*detail->view(), *detail->view()), std::vector<std::string>{}) << where;
      ui::Application::sharedApplication().rotateTo(O::Portrait);
    }
}

}  // namespace
}  // namespace benthar::test
