// The printed tank and metrics panels: their texts, pictures and consumption.
#include <gtest/gtest.h>

#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "dives/DivePrintPageRendererDiveMetricsView.h"
#include "dives/DivePrintPageRendererTankView.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class DivePrintPanelsTest : public BentharTest {
protected:
  static void setMetric(bool metric) { foundation::UserDefaults::standard().setBool("MetricSystem?", metric); }
  static void setFreeDive(bool on) { foundation::UserDefaults::standard().setBool("FreeDiveMode?", on); }

  std::shared_ptr<DiveItem> dive_ = std::make_shared<DiveItem>(1, 1);
};

TEST_F(DivePrintPanelsTest, TankTexts) {
  struct Case {
    const char* what;
    bool metric;
    std::optional<double> size, start, end, working, averageDepth, time;
    bool doubles;
    bool furtherTanks;
    const char* sizeText;
    const char* consumption;
    const char* used;
  };
  const Case cases[] = {
      {"12 L without working pressure in cubic feet", false, 12, {}, {}, {}, {}, {}, false, false, "84 ft³", "", ""},
      {"12 L at 232 bar in cubic feet", false, 12, {}, {}, 232, {}, {}, false, false, "98.4 ft³", "", ""},
      {"200 to 50 bar over 45 min at 15 m", true, 12, 200, 50, {}, 15, 45, false, false, "12 liter", "16 l/m", "150 bar"},
      {"the same tank doubled", true, 12, 200, 50, {}, 15, 45, true, false, "12 liter", "32 l/m", "150 bar"},
      {"imperial pressures and consumption", false, 12, 200, 50, {}, 15, 45, false, false, "84 ft³", "0.57 ft³/min", "2176 psi"},
      {"end above start: negative use, no consumption", true, 12, 50, 200, {}, 15, 45, false, false, "12 liter", "", "-150 bar"},
      {"further tanks without profile: no consumption", true, 12, 200, 50, {}, 15, 45, false, true, "12 liter", "", "150 bar"},
      {"no dive time: no consumption", true, 12, 200, 50, {}, 15, {}, false, false, "12 liter", "", "150 bar"},
      {"nothing at all", true, {}, {}, {}, {}, {}, {}, false, false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    auto dive = std::make_shared<DiveItem>(1, 1);
    dive->setTankSize(c.size);
    dive->setStartPressure(c.start);
    dive->setEndingPressure(c.end);
    dive->setWorkingPressure(c.working);
    dive->setStoredAverageDepth(c.averageDepth);
    dive->setDiveTime(c.time);
    dive->setDoubleTanks(c.doubles);
    if (c.furtherTanks) dive->setTanksUsed(DiveItem::TankList{std::make_shared<TankItem>()});
    DivePrintPageRendererTankView panel(ui::Rect(0, 0, 300, 66));
    panel.setDive(dive);
    panel.setTank(dive);
    EXPECT_EQ(panel.sizeText(), c.sizeText);
    EXPECT_EQ(panel.consumptionText(), c.consumption);
    EXPECT_EQ(panel.pressureUsedText(), c.used);
  }
  setMetric(true);
  DivePrintPageRendererTankView panel;
  panel.setDive(dive_);
  panel.setTank(dive_);
  EXPECT_EQ(panel.materialText(), "");
  EXPECT_EQ(panel.tankArtName(), "tank_upright_single@2x.png");
  dive_->setTankType(TankTypeSteel);
  dive_->setStartPressure(200);
  EXPECT_EQ(panel.materialText(), "Steel");
  EXPECT_EQ(panel.startPressureText(), "200 bar");
  EXPECT_EQ(panel.endPressureText(), "");
  EXPECT_EQ(panel.pressureUsedText(), "");
  dive_->setDoubleTanks(true);
  EXPECT_EQ(panel.tankArtName(), "tank_upright_doubles@2x.png");
  dive_->setSupplyType(SupplyTypeCCR);
  EXPECT_EQ(panel.tankArtName(), "CCR_upright@2x.png");
  dive_->setSupplyType(SupplyTypeSCR);
  EXPECT_EQ(panel.tankArtName(), "SCR_upright@2x.png");
}

TEST_F(DivePrintPanelsTest, MixNamesAndPictures) {
  struct Case {
    std::optional<double> o2, he;
    const char* name;
    const char* kind;
  };
  const Case cases[] = {
      {{}, {}, "", "air"},         {32, 0, "32%", "nitrox"},    {21, 35, "21/35", "trimix"},
      {21.0005, {}, "Air", "air"}, {{}, 35, "0/35", "trimix"},  {21, {}, "Air", "air"},
  };
  auto tank = std::make_shared<TankItem>();
  DivePrintPageRendererTankView panel;
  panel.setDive(dive_);
  panel.setTank(tank);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tank->setPercentO2(c.o2);
    tank->setPercentHe(c.he);
    EXPECT_EQ(panel.mixName(), c.name);
    EXPECT_EQ(panel.fullMixPictureName(), std::string("tank_") + c.kind + "_5_5@2x.png");
    EXPECT_EQ(panel.lowMixPictureName(), std::string("tank_") + c.kind + "_1_5@2x.png");
  }
}

TEST_F(DivePrintPanelsTest, MetricsTexts) {
  struct Case {
    const char* what;
    bool metric, freeDive;
    std::optional<double> time, depth;
    const char* timeText;
    const char* depthText;
  };
  const Case cases[] = {
      {"free-dive of 2.5 minutes", true, true, 2.5, {}, "2:30", ""},
      {"2.5 minutes outside free-dive mode", true, false, 2.5, {}, "3 min", ""},
      {"18.24 m in metres", true, false, {}, 18.24, "", "18.2m"},
      {"18.24 m in feet", false, false, {}, 18.24, "", "60 ft"},
      {"half a minute free", true, true, 0.5, {}, "0:30", ""},
  };
  DivePrintPageRendererDiveMetricsView panel;
  panel.setDive(dive_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    setFreeDive(c.freeDive);
    dive_->setDiveTime(c.time);
    dive_->setDiveDepth(c.depth);
    EXPECT_EQ(panel.diveTimeText(), c.timeText);
    EXPECT_EQ(panel.depthText(), c.depthText);
  }
  // Nothing but the number: only the two marked lines.
  auto bare = std::make_shared<DiveItem>(2, 7);
  panel.setDive(bare);
  EXPECT_EQ(panel.repetitiveText(), "Repetitive: ✗");
  EXPECT_EQ(panel.decompressionText(), "Decompression: ✗");
  for (const auto& text : {panel.diveTimeText(), panel.surfaceIntervalText(), panel.depthText(), panel.cnsText(),
                           panel.repetitiveNumberText(), panel.computerText(), panel.altitudeText(), panel.gasText()})
    EXPECT_EQ(text, "");
  bare->setRepetitive(true);
  bare->setRepetitiveDiveNumber(2);
  bare->setStartPressureGroup("   ");
  bare->setCNS("12%");
  EXPECT_EQ(panel.repetitiveText(), "Repetitive: ✓");
  EXPECT_EQ(panel.repetitiveNumberText(), "# 2");
  EXPECT_EQ(panel.startPressureGroupText(), "");
  EXPECT_EQ(panel.cnsText(), "CNS: 12%");
}

}  // namespace
}  // namespace benthar::test
