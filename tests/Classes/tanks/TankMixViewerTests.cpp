// The read-only gas of a tank: rows by what is recorded, the narrow Air window, the popover
// height and the live refresh.
#include <gtest/gtest.h>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"
#include "support/TestEnvironment.h"
#include "tanks/TankMixViewerController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using TMV = TankMixViewerController;

class TankMixViewerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    dive_ = std::make_shared<DiveItem>(int64_t{7});
    dive_->setWaterType(WaterType(0));
  }
  std::shared_ptr<TMV> shown(std::shared_ptr<TankItem> further = nullptr) {
    auto viewer = std::make_shared<TMV>();
    viewer->setDive(dive_);
    viewer->setTank(dive_.get(), std::move(further));
    show(viewer);
    window_->layoutIfNeeded();
    return viewer;
  }
  static std::vector<std::string> texts(TMV& viewer) {
    std::vector<std::string> out;
    auto& table = *viewer.tableView();
    for (int r = 0; r < table.numberOfRowsInSection(0); ++r) {
      auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath({0, r}));
      out.push_back(cell ? cell->titleLabel()->text() + "=" + cell->contentsLabel()->text() : "?");
    }
    return out;
  }
  std::shared_ptr<DiveItem> dive_;
};

TEST_F(TankMixViewerTest, RowsFollowWhatTheTankRecords) {
  struct Case {
    const char* what;
    std::optional<double> o2, he, maxPPO2, minPPO2;
    std::vector<std::string> rows;
  } cases[] = {
      {"nitrox", 32.0, std::nullopt, std::nullopt, std::nullopt, {"mix=32%"}},
      {"just under air is not air", 20.99, std::nullopt, std::nullopt, std::nullopt, {"mix=21%"}},
      {"air", 21.0, std::nullopt, std::nullopt, std::nullopt, {"mix=Air"}},
      {"a limit without oxygen has no depth", std::nullopt, std::nullopt, 1.4, std::nullopt, {"maximum PPO₂=1.4 bar"}},
      {"a ceiling below the surface is the surface", 21.0, std::nullopt, std::nullopt, 0.16, {"mix=Air", "minimum PPO₂=0.16 bar (0 m)"}},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    dive_->setPercentO2(c.o2);
    dive_->setPercentHe(c.he);
    dive_->setMaxPPO2(c.maxPPO2);
    dive_->setMinPPO2(c.minPPO2);
    auto viewer = shown();
    EXPECT_EQ(viewer->title(), "Mix");
    EXPECT_EQ(texts(*viewer), c.rows) << c.what;
    auto size = viewer->popoverContentSize();
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, static_cast<double>(c.rows.size()) * viewer->tableView()->rowHeight() + 120) << c.what;
    EXPECT_EQ(viewer->preferredContentSize().height, size.height);
  }
}

TEST_F(TankMixViewerTest, FollowsUnitsAndItsOwnRecordsWhileShown) {
  auto tank = std::make_shared<TankItem>(int64_t{40});
  tank->setPercentO2(32.0);
  tank->setMaxPPO2(1.4);
  auto viewer = shown(tank);
  ASSERT_EQ(texts(*viewer).size(), 2u);
  EXPECT_EQ(texts(*viewer)[1], "maximum PPO₂=1.4 bar (33.75 m)");
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
  EXPECT_EQ(texts(*viewer)[1], "maximum PPO₂=1.4 ata (111 ft)");
  // Another tank's change leaves it; its own tank's reloads it.
  tank->setMinPPO2(0.18);
  auto other = std::make_shared<TankItem>(int64_t{41});
  foundation::NotificationCenter::defaultCenter().post(TankItemChangedNotification, other);
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(0), 2);
  foundation::NotificationCenter::defaultCenter().post(TankItemChangedNotification, tank);
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(0), 3);
  // The dive's change reloads it too (the water type lives there).
  tank->setMinPPO2(std::nullopt);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, std::make_shared<DiveItem>(int64_t{8}));
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(0), 3);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, dive_);
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(0), 2);
}

}  // namespace
}  // namespace benthar::test
