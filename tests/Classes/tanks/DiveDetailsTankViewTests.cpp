// The pad's tank panel: texts and pictures in both units, taps that open editors after their
// delay through the owner, the clear buttons and the hooks an owner adopts.
#include <gtest/gtest.h>

#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "shell/DropShadowImageView.h"
#include "shell/DropShadowLabel.h"
#include "support/TestEnvironment.h"
#include "tanks/DiveDetailsTankView.h"
#include "tanks/MixEditorController.h"
#include "tanks/PressureEditorController.h"
#include "tanks/SupplyTypeEditorController.h"
#include "tanks/TankMixViewerController.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Window.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using Field = DiveDetailsTankView::Field;

struct RecordingOwner : DiveDetailsTankViewPresents, DiveDetailsTankViewCancels, DiveDetailsTankViewAddsTank, DiveDetailsTankViewMixChanged {
  void diveDetailsTankViewPresentViewController(DiveDetailsTankView&, std::shared_ptr<ui::ViewController> c, ui::Rect r,
                                                ui::PopoverArrowDirection arrows) override {
    log.push_back("present");
    presented = std::move(c);
    rect = r;
    this->arrows = arrows;
  }
  void diveDetailsTankViewCancelAction(DiveDetailsTankView&, ui::ViewController&) override { log.push_back("cancel"); }
  void addTankForDiveDetailsTankView(DiveDetailsTankView&) override { log.push_back("add"); }
  void mixChangedForDiveDetailsTankView(DiveDetailsTankView&) override { log.push_back("mix"); }
  std::vector<std::string> log;
  std::shared_ptr<ui::ViewController> presented;
  ui::Rect rect;
  ui::PopoverArrowDirection arrows = 0;
};

// Adopts only the presenting hook.
struct PresentingOwner : DiveDetailsTankViewPresents {
  void diveDetailsTankViewPresentViewController(DiveDetailsTankView&, std::shared_ptr<ui::ViewController>, ui::Rect,
                                                ui::PopoverArrowDirection) override {
    ++presented;
  }
  int presented = 0;
};

class TankPanelTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    setMetric(true);
    dive_ = std::make_shared<DiveItem>(int64_t{3});
    dive_->setTanksUsed(DiveItem::TankList{});
    panel_ = std::make_shared<DiveDetailsTankView>();
    panel_->setDelegate(&owner_);
    panel_->setDive(dive_);
  }
  void TearDown() override {
    panel_.reset();
    UITest::TearDown();
  }
  static void setMetric(bool on) { foundation::UserDefaults::standard().setBool("MetricSystem?", on); }
  void page(bool editing, TankItemProtocol* tank = nullptr, std::shared_ptr<TankItem> further = nullptr) {
    panel_->setTank(tank ? tank : dive_.get(), std::move(further));
    panel_->initializeTankView();
    panel_->setEditing(editing);
    panel_->reloadTankView();
  }
  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<DiveDetailsTankView> panel_;
  RecordingOwner owner_;
};

TEST_F(TankPanelTest, TextsAndPicturesInBothUnits) {
  struct Case {
    bool metric;
    std::function<void(DiveItem&)> set;
    std::string size, start, used, mix, cylinder, full, empty;
  } cases[] = {
      {true, [](DiveItem& d) { d.setTankSize(11.1); d.setStartPressure(200.0); d.setEndingPressure(50.0); d.setPercentO2(32.0); },
       "11.1 liter", "200 bar", "150 bar", "32%", "tank_upright_single.png", "tank_nitrox_5_5.png", "tank_nitrox_1_5.png"},
      {false, [](DiveItem& d) { d.setTankSize(11.1); d.setWorkingPressure(200.0); d.setStartPressure(200.0); d.setEndingPressure(50.0); },
       "78.4 ft³", "2901 psi", "2176 psi", "", "tank_upright_single.png", "tank_air_5_5.png", "tank_air_1_5.png"},
      {false, [](DiveItem& d) { d.setTankSize(10.0); d.setDoubleTanks(true); d.setPercentO2(21.0); }, "70 ft³", "", "", "Air",
       "tank_upright_doubles.png", "tank_air_5_5.png", "tank_air_1_5.png"},
      {true, [](DiveItem& d) { d.setPercentO2(18.0); d.setPercentHe(45.0); d.setSupplyType(SupplyType(2)); }, "", "", "", "18/45",
       "CCR_upright.png", "tank_trimix_5_5.png", "tank_trimix_1_5.png"},
      {true, [](DiveItem& d) { d.setPercentHe(30.0); d.setSupplyType(SupplyType(1)); }, "", "", "", "0/30", "SCR_upright.png",
       "tank_trimix_5_5.png", "tank_trimix_1_5.png"},
  };
  for (const auto& c : cases) {
    dive_ = std::make_shared<DiveItem>(int64_t{3});
    panel_->setDive(dive_);
    setMetric(c.metric);
    c.set(*dive_);
    page(false);
    SCOPED_TRACE(c.size + c.mix);
    EXPECT_EQ(panel_->tankSize()->text(), c.size);
    EXPECT_EQ(panel_->startPressure()->text(), c.start);
    EXPECT_EQ(panel_->airConsumption()->text(), c.used);
    EXPECT_EQ(panel_->tankMix()->text(), c.mix);
    EXPECT_EQ(panel_->cylinderPictureName(), c.cylinder);
    EXPECT_EQ(panel_->fullPictureName(), c.full);
    EXPECT_EQ(panel_->emptyPictureName(), c.empty);
    EXPECT_TRUE(panel_->tankSingleDoubleImageView()->image()) << "every picture is a resource";
    EXPECT_TRUE(panel_->tankFullImageView()->image());
    EXPECT_TRUE(panel_->tankEmptyImageView()->image());
    EXPECT_FALSE(panel_->addTank());
  }
}

TEST_F(TankPanelTest, TheConsumptionFieldShowsTheStoredDepthWhileEditing) {
  dive_->setStoredAverageDepth(15.2);
  page(true);
  EXPECT_EQ(panel_->consumptionRate()->text(), "15.2m");
  EXPECT_TRUE(panel_->consumptionRate()->editing());
  setMetric(false);
  panel_->reloadConsumptionRate();
  EXPECT_EQ(panel_->consumptionRate()->text(), "49.9 ft");
  panel_->setEditing(false);
  EXPECT_FALSE(panel_->consumptionRate()->editing());
  EXPECT_EQ(panel_->consumptionRate()->text(), "") << "nothing to work a consumption out from";
}

TEST_F(TankPanelTest, TapsOpenEditorsAfterTheirDelayOnlyWhileEditing) {
  page(false);
  panel_->fieldTapped(Field::StartPressure);
  advance(1);
  EXPECT_TRUE(owner_.log.empty()) << "viewing: no editor";
  page(true);
  panel_->fieldTapped(Field::StartPressure);
  EXPECT_EQ(panel_->currentlySelectedLabel(), panel_->startPressure().get());
  EXPECT_TRUE(panel_->startPressure()->selected());
  advance(0.005);
  EXPECT_TRUE(owner_.log.empty()) << "the editor waits 0.01 s";
  advance(0.005);
  ASSERT_EQ(owner_.log, std::vector<std::string>{"present"});
  auto pressure = std::dynamic_pointer_cast<PressureEditorController>(owner_.presented);
  ASSERT_TRUE(pressure);
  EXPECT_EQ(pressure->pressure(), 205.0);
  EXPECT_EQ(owner_.arrows, ui::PopoverArrow::Right);
  EXPECT_EQ(owner_.rect, panel_->startPressure()->frame());
  pressure->setUpdatedPressure(180.0);
  panel_->updateStartPressure(*pressure);
  EXPECT_EQ(dive_->startPressure(), 180.0);
  EXPECT_EQ(panel_->startPressure()->text(), "180 bar");
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"present", "cancel"}));
  EXPECT_FALSE(panel_->currentlySelectedLabel());
  EXPECT_FALSE(panel_->startPressure()->selected());
  // The cylinder opens the supply type without a selected look.
  panel_->fieldTapped(Field::SupplyType);
  advance(0.01);
  EXPECT_TRUE(std::dynamic_pointer_cast<SupplyTypeEditorController>(owner_.presented));
  EXPECT_FALSE(panel_->currentlySelectedLabel());
}

TEST_F(TankPanelTest, TheMixOpensTheViewerOutsideEditingAndTheEditorWhileEditing) {
  page(false);
  panel_->fieldTapped(Field::TankMix);
  EXPECT_TRUE(owner_.log.empty()) << "no gas, no viewer";
  dive_->setMaxPPO2(1.4);
  page(false);
  panel_->fieldTapped(Field::TankMix);
  ASSERT_TRUE(std::dynamic_pointer_cast<TankMixViewerController>(owner_.presented));
  EXPECT_EQ(owner_.arrows, ui::PopoverArrow::Any);
  page(true);
  panel_->fieldTapped(Field::TankMix);
  advance(0.01);
  auto mix = std::dynamic_pointer_cast<MixEditorController>(owner_.presented);
  ASSERT_TRUE(mix);
  EXPECT_EQ(mix->maximumPPO2(), 1.4);
  panel_->updateTankMix(*mix);
  EXPECT_EQ(owner_.log.back(), "mix");
}

TEST_F(TankPanelTest, ClearButtonsAndTheAddPage) {
  dive_->setTankSize(10.0);
  dive_->setDoubleTanks(true);
  dive_->setPercentO2(32.0);
  dive_->setMinPPO2(0.18);
  dive_->setStoredAverageDepth(12.0);
  page(true);
  ASSERT_EQ(panel_->cylinderPictureName(), "tank_upright_doubles.png");
  panel_->clearTankSizeButtonPressed();
  EXPECT_FALSE(dive_->tankSize());
  EXPECT_FALSE(dive_->doubleTanks());
  EXPECT_EQ(panel_->cylinderPictureName(), "tank_upright_single.png");
  panel_->clearTankMixButtonPressed();
  EXPECT_FALSE(dive_->percentO2());
  EXPECT_FALSE(dive_->minPPO2());
  EXPECT_EQ(panel_->tankMix()->text(), "mix") << "an emptied field shows its placeholder while editing";
  EXPECT_EQ(panel_->fullPictureName(), "tank_air_5_5.png");
  panel_->clearAverageDepthButtonPressed();
  EXPECT_FALSE(dive_->storedAverageDepth());
  EXPECT_EQ(panel_->consumptionRate()->text(), "average depth");
  // The add page.
  panel_->setTank(nullptr);
  panel_->setAddTank(true);
  EXPECT_TRUE(panel_->addTank());
  panel_->fieldTapped(Field::TankType);
  advance(0.01);
  EXPECT_EQ(owner_.log, std::vector<std::string>{}) << "no tank, no editor";
  panel_->addTankButtonPressed();
  EXPECT_EQ(owner_.log, std::vector<std::string>{"add"});
}

TEST_F(TankPanelTest, AFingerOnAFieldIsItsTap) {
  auto controller = std::make_shared<ui::ViewController>();
  show(controller);
  controller->view()->addSubview(panel_);
  window_->layoutIfNeeded();
  page(true);
  auto centre = [&](const ui::View& v) {
    return v.convertPoint({v.bounds().width() / 2, v.bounds().height() / 2}, nullptr);
  };
  ui::Finger finger(window_.get());
  ASSERT_EQ(finger.down(centre(*panel_->endingPressure())), panel_->endingPressure().get());
  finger.up();
  advance(0.01);
  ASSERT_EQ(owner_.log, std::vector<std::string>{"present"});
  auto pressure = std::dynamic_pointer_cast<PressureEditorController>(owner_.presented);
  ASSERT_TRUE(pressure);
  EXPECT_EQ(pressure->pressure(), 20.0);
  panel_->commonCancelAction(*pressure);
  // Lifted away from the field it went down on: no tap.
  finger.down(centre(*panel_->tankType()));
  finger.moveTo(centre(*panel_->tankMix()));
  finger.up();
  advance(0.01);
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"present", "cancel"}));
  panel_->removeFromSuperview();
}

TEST_F(TankPanelTest, HooksGoOnlyToOwnersThatAdoptThem) {
  PresentingOwner owner;
  panel_->setDelegate(&owner);
  page(true);
  panel_->fieldTapped(Field::TankType);
  advance(0.01);
  EXPECT_EQ(owner.presented, 1);
  panel_->addTankButtonPressed();
  panel_->deselectCurrentlySelectedItem();
  EXPECT_FALSE(panel_->currentlySelectedLabel());
  // A panel gone before its delay leaves nothing to run.
  panel_->fieldTapped(Field::TankSize);
  panel_.reset();
  advance(0.01);
  EXPECT_EQ(owner.presented, 1);
}

}  // namespace
}  // namespace benthar::test
