#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "database/Profile2Sample.h"
#include "database/TankItem.h"
#include "support/TestEnvironment.h"
#include "tanks/TankArithmetic.h"

namespace benthar::test {
namespace {

using A = TankArithmetic;

class TankArithmeticTest : public BentharTest {
protected:
  static void setMetric(bool metric) { foundation::UserDefaults::standard().setBool("MetricSystem?", metric); }

  template <class Sample>
  static DiveItem::ProfileBlock block(const std::vector<Sample>& samples) {
    foundation::Data bytes(samples.size() * sizeof(Sample));
    if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return std::make_shared<const foundation::Data>(std::move(bytes));
  }

  // A profile of (depth, tank number) samples every `interval` seconds.
  static void setProfile(DiveItem& dive, const std::vector<std::pair<float, int32_t>>& samples, uint32_t interval) {
    std::vector<Profile1Sample> depths;
    std::vector<Profile2Sample> tanks;
    for (auto [depth, tank] : samples) {
      Profile1Sample d;
      d.depth = depth;
      depths.push_back(d);
      tanks.push_back(Profile2Sample{20, 100, tank, 0});
    }
    dive.setHasProfile(true);
    dive.setProfileInterval(interval);
    dive.setProfile1Data(block(depths));
    dive.setProfile2Data(block(tanks));
  }

  static std::shared_ptr<TankItem> tank(int64_t id) {
    auto t = std::make_shared<TankItem>();
    t->setTankID(id);
    return t;
  }
};

TEST_F(TankArithmeticTest, DepthLimitsForAGas) {
  struct Case {
    const char* what;
    double ppo2, o2;
    int32_t water;
    bool ceiling;
    float metres, feet;
    const char* metricText;
    const char* imperialText;
  };
  const Case cases[] = {
      {"MOD 1.4 on 32 in salt water", 1.4, 32, WaterTypeSalt, false, 33.75f, 111.375f, "33.75", "111"},
      {"MOD 1.4 on 32, water not set", 1.4, 32, WaterTypeNone, false, 33.75f, 111.375f, "33.75", "111"},
      {"MOD 1.4 on 32, brackish is sea water", 1.4, 32, WaterTypeBrackish, false, 33.75f, 111.375f, "33.75", "111"},
      {"MOD 1.4 on 32 in fresh water", 1.4, 32, WaterTypeFresh, false, 34.7625f, 114.75f, "34.76", "114"},
      {"MOD 1.6 on 32", 1.6, 32, WaterTypeSalt, false, 40.0f, 132.0f, "40", "132"},
      {"MOD below the fraction is negative", 0.16, 21, WaterTypeSalt, false, -2.3809524f, -7.857143f, "-2.38", "-7"},
      {"ceiling 0.18 on 10", 0.18, 10, WaterTypeSalt, true, 8.0f, 26.4f, "8", "27"},
      {"ceiling 0.16 on 21 is the surface", 0.16, 21, WaterTypeSalt, true, 0.0f, 0.0f, "0", "0"},
      {"ceiling just below the cut-off", 0.210001, 21, WaterTypeSalt, true, 0.0f, 0.0f, "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float m = c.ceiling ? A::metricCeilingDepthForPPO2(c.ppo2, c.o2, c.water) : A::metricMaxDepthForPPO2(c.ppo2, c.o2, c.water);
    const float ft = c.ceiling ? A::imperialCeilingDepthForPPO2(c.ppo2, c.o2, c.water) : A::imperialMaxDepthForPPO2(c.ppo2, c.o2, c.water);
    EXPECT_NEAR(m, c.metres, 1e-4);
    EXPECT_NEAR(ft, c.feet, 1e-3);
    setMetric(true);
    EXPECT_EQ(c.ceiling ? A::ceilingText(c.ppo2, c.o2, c.water) : A::maxDepthText(c.ppo2, c.o2, c.water), c.metricText);
    setMetric(false);
    EXPECT_EQ(c.ceiling ? A::ceilingText(c.ppo2, c.o2, c.water) : A::maxDepthText(c.ppo2, c.o2, c.water), c.imperialText);
  }
}

TEST_F(TankArithmeticTest, PPO2RowsShowTheDepthOnlyWithOxygen) {
  struct Case {
    const char* what;
    bool metric;
    std::optional<double> ppo2, o2;
    bool ceiling;
    const char* text;
  };
  const Case cases[] = {
      {"metric maximum", true, 1.4, 32.0, false, "1.4 bar (33.75 m)"},
      {"imperial maximum", false, 1.4, 32.0, false, "1.4 ata (111 ft)"},
      {"imperial ceiling", false, 0.18, 10.0, true, "0.18 ata (27 ft)"},
      {"no O2", true, 1.4, std::nullopt, false, "1.4 bar"},
      {"an O2 of 0 divides nothing", true, 1.4, 0.0, false, "1.4 bar"},
      {"an O2 of 0, ceiling", false, 0.18, 0.0, true, "0.18 ata"},
      {"no PPO2", true, std::nullopt, 32.0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    EXPECT_EQ(A::ppo2RowText(c.ppo2, c.o2, WaterTypeSalt, c.ceiling), c.text);
  }
}

TEST_F(TankArithmeticTest, SurfaceAirConsumptionOfTheFirstTank) {
  struct Case {
    const char* what;
    std::optional<double> start, end, size;
    bool doubles;
    std::optional<double> storedDepth, diveTime;
    std::optional<float> litresPerMinute;
  };
  const Case cases[] = {
      {"12 l from 200 to 50 bar, 45 min at 15 m", 200.0, 50.0, 12.0, false, 15.0, 45.0, 16.0f},
      {"the same as doubles", 200.0, 50.0, 12.0, true, 15.0, 45.0, 32.0f},
      {"ending not below start", 200.0, 200.0, 12.0, false, 15.0, 45.0, std::nullopt},
      {"no start pressure", std::nullopt, 50.0, 12.0, false, 15.0, 45.0, std::nullopt},
      {"no size", 200.0, 50.0, std::nullopt, false, 15.0, 45.0, std::nullopt},
      {"average depth at the cut-off", 200.0, 50.0, 12.0, false, 0.1, 45.0, std::nullopt},
      {"stored depth 0 does not fall back to the profile", 200.0, 50.0, 12.0, false, 0.0, 45.0, std::nullopt},
      {"no time", 200.0, 50.0, 12.0, false, 15.0, 0.0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dive = std::make_shared<DiveItem>(1);
    dive->setStartPressure(c.start);
    dive->setEndingPressure(c.end);
    dive->setTankSize(c.size);
    dive->setDoubleTanks(c.doubles);
    dive->setStoredAverageDepth(c.storedDepth);
    dive->setDiveTime(c.diveTime);
    dive->setTanksUsed(DiveItem::TankList{});
    // A profile that would give a figure, so falling back to it would show.
    setProfile(*dive, {{20, 0}, {20, 0}}, 600);
    dive->setAvergaeDepth(20.0);
    const auto sac = A::surfaceAirConsumption(*dive, *dive);
    ASSERT_EQ(sac.has_value(), c.litresPerMinute.has_value());
    if (sac) {
      EXPECT_NEAR(*sac, *c.litresPerMinute, 1e-4);
    }
  }
  setMetric(true);
  EXPECT_EQ(A::consumptionText(16.0), "16 l/m");
  setMetric(false);
  EXPECT_EQ(A::consumptionText(16.0), "0.57 ft³/min");
  EXPECT_EQ(A::spokenConsumptionText(16.0), "0.57 cubic feet per minute");
}

TEST_F(TankArithmeticTest, ConsumptionTakesItsDepthAndTimeByTheScreensRules) {
  // A dive with a stored average depth and the profile; 150 bar of 10 l used.
  auto makeDive = [this](bool furtherTanks) {
    auto dive = std::make_shared<DiveItem>(1);
    dive->setStoredAverageDepth(10.0);
    dive->setDiveTime(50.0);
    // 100 samples of 30 s: 50 minutes at the profile's mean of 40 m.
    std::vector<std::pair<float, int32_t>> samples(100, {40.0f, 0});
    setProfile(*dive, samples, 30);
    dive->setAvergaeDepth(40.0);
    DiveItem::TankList tanks;
    if (furtherTanks) tanks.push_back(tank(1));
    dive->setTanksUsed(tanks);
    return dive;
  };
  auto fill = [](TankItemProtocol& t) {
    t.setStartPressure(200);
    t.setEndingPressure(50);
    t.setTankSize(10);
  };
  {
    SCOPED_TRACE("first tank, no further tanks: the stored depth and the dive time");
    auto dive = makeDive(false);
    fill(*dive);
    EXPECT_NEAR(*A::surfaceAirConsumption(*dive, *dive), 150.0f * 10 / 50 / 2, 1e-4);
  }
  {
    SCOPED_TRACE("first tank with further tanks: its own share of the profile");
    auto dive = makeDive(true);
    fill(*dive);
    dive->setTankAverageDepth(30.0);
    dive->setTankDiveTime(25.0);
    EXPECT_NEAR(*A::surfaceAirConsumption(*dive, *dive), 150.0f * 10 / 25 / 4, 1e-4);
    auto further = (*dive->tanksUsed())[0];
    fill(*further);
    further->setTankAverageDepth(10.0);
    further->setTankDiveTime(10.0);
    EXPECT_NEAR(*A::surfaceAirConsumption(*further, *dive), 150.0f * 10 / 10 / 2, 1e-4);
  }
  {
    SCOPED_TRACE("a further tank without the dive's list: the screens give none, the panel the stored depth");
    auto dive = makeDive(false);
    TankItem loose;
    fill(loose);
    EXPECT_FALSE(A::surfaceAirConsumption(loose, *dive).has_value());
    EXPECT_NEAR(*A::surfaceAirConsumption(loose, *dive, A::ConsumptionDepth::TankPanel), 150.0f * 10 / 50 / 2, 1e-4);
  }
  {
    SCOPED_TRACE("no stored depth: the whole profile");
    auto dive = makeDive(false);
    dive->setStoredAverageDepth(std::nullopt);
    fill(*dive);
    EXPECT_NEAR(*A::surfaceAirConsumption(*dive, *dive), 150.0f * 10 / 50 / 5, 1e-4);
    dive->setHasProfile(false);
    EXPECT_FALSE(A::surfaceAirConsumption(*dive, *dive).has_value());
  }
}

TEST_F(TankArithmeticTest, AFurtherTanksShareOfTheProfile) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, int32_t>> samples;
    int64_t id;
    std::optional<float> depth, minutes;
  };
  const Case cases[] = {
      {"every sample on 1 belongs to the first tank", {{10, 1}, {20, 1}}, 1, std::nullopt, std::nullopt},
      {"samples on 0 and 1", {{10, 0}, {20, 1}, {30, 1}, {40, 0}}, 1, 25.0f, 1.0f},
      {"samples on 1 and 2 make 1 a further tank", {{10, 1}, {20, 2}}, 1, 10.0f, 0.5f},
      {"tank 2 among 0 and 2", {{10, 0}, {12, 2}, {18, 2}}, 2, 15.0f, 1.0f},
      {"no sample of the tank", {{10, 0}, {20, 0}}, 3, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DiveItem dive(1);
    setProfile(dive, c.samples, 30);
    const auto share = A::profileShareOfTank(dive, c.id);
    ASSERT_EQ(share.has_value(), c.depth.has_value());
    if (!share) continue;
    EXPECT_NEAR(share->averageDepth, *c.depth, 1e-5);
    EXPECT_NEAR(share->diveTime, *c.minutes, 1e-5);
  }
  // A tank block longer than the depth block reads no depth past its end.
  DiveItem shorter(2);
  setProfile(shorter, {{10, 0}, {20, 1}}, 60);
  Profile1Sample one;
  one.depth = 20;
  shorter.setProfile1Data(block(std::vector<Profile1Sample>{one}));
  EXPECT_FALSE(A::profileShareOfTank(shorter, 1).has_value());
}

TEST_F(TankArithmeticTest, LowestFreeTankID) {
  const std::vector<std::pair<std::vector<int64_t>, int64_t>> cases = {
      {{}, 1}, {{1, 2, 3}, 4}, {{1, 3}, 2}, {{2, 3}, 1}, {{1, 2, 5}, 3}};
  for (const auto& [ids, expected] : cases) {
    DiveItem dive(1);
    DiveItem::TankList tanks;
    for (int64_t id : ids) tanks.push_back(tank(id));
    dive.setTanksUsed(tanks);
    EXPECT_EQ(A::lowestFreeTankID(dive), expected) << ids.size() << " tanks";
  }
}

TEST_F(TankArithmeticTest, SizesInCubicFeetAndBack) {
  setMetric(false);
  struct Case {
    double litres;
    std::optional<double> workingPressure;
    bool doubles;
    const char* text;
    const char* spoken;
  };
  const Case cases[] = {
      {11.1, std::nullopt, false, "77.7 ft³", "77.7 cubic feet"},
      {11.1, 207.0, false, "81.2 ft³", "81.2 cubic feet"},
      {11.1, 0.5, false, "77.7 ft³", "77.7 cubic feet"},  // below 1 bar counts as none
      {12.0, 198.1, true, "84 ft³ (x2)", "84 cubic feet, doubles"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(A::tankSizeText(c.litres, c.workingPressure, c.doubles), c.text);
    EXPECT_EQ(A::spokenTankSizeText(c.litres, c.workingPressure, c.doubles), c.spoken);
  }
  EXPECT_EQ(A::tankSizeText(std::nullopt, 200.0, false), "");
  setMetric(true);
  EXPECT_EQ(A::tankSizeText(11.1, 207.0, true), "11.1 liter (x2)");
  EXPECT_NEAR(A::litresFromCubicFeet(98.4, 232.0), 98.4 * 28.3 / 232, 1e-4);
  EXPECT_NEAR(A::litresFromCubicFeet(84, std::nullopt), 12, 1e-5);
  EXPECT_NEAR(A::litresFromCubicFeet(84, 0.0), 12, 1e-5);
}

TEST_F(TankArithmeticTest, PressuresAndDepthsAsShown) {
  setMetric(true);
  EXPECT_EQ(A::pressureText(200.4), "200 bar");
  EXPECT_EQ(A::averageDepthText(15.2), "15.2m");
  EXPECT_EQ(A::ppo2Unit(), "bar");
  setMetric(false);
  EXPECT_EQ(A::pressureText(200), "2901 psi");
  EXPECT_EQ(A::spokenPressureText(200), "2901 p s i");
  EXPECT_EQ(A::averageDepthText(12.345), "40.5 ft");
  EXPECT_EQ(A::ppo2Unit(), "ata");
  EXPECT_EQ(A::pressureText(std::nullopt), "");
  EXPECT_EQ(A::wheelSteps(2900.755, 1), 2901);
  EXPECT_EQ(A::wheelSteps(-0.25, 0.1), -3);  // half away from zero
}

TEST_F(TankArithmeticTest, MixNames) {
  using W = A::AirWindow;
  struct Case {
    std::optional<double> o2, he;
    W window;
    const char* name;
    const char* spoken;
  };
  const Case cases[] = {
      {21.0005, std::nullopt, W::TankScreens, "Air", "Air"},
      {20.95, 0.0, W::TankScreens, "21%", "Enriched Air Nitrox 21"},
      {20.95, 0.0, W::SavedMixes, "Air", "Air"},
      {21.01, 0.0, W::SavedMixes, "Air", "Air"},
      {21.0, 0.0005, W::SavedMixes, "Air", "Air"},
      {21.0, 0.002, W::TankScreens, "21/0", "Trimix 21 0"},
      {21.0, 0.5, W::SavedMixes, "21/0.5", "Trimix 21 0.5"},
      {32.0, std::nullopt, W::TankScreens, "32%", "Enriched Air Nitrox 32"},
      {100.0, 0.0, W::SavedMixes, "100%", "Enriched Air Nitrox 100"},
      {10.5, 50.0, W::SavedMixes, "10.5/50", "Trimix 10.5 50"},
      {std::nullopt, 40.0, W::TankScreens, "0/40", "Trimix 0 40"},
      {std::nullopt, std::nullopt, W::TankScreens, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(A::mixName(c.o2, c.he, c.window), c.name);
    EXPECT_EQ(A::spokenMixName(c.o2, c.he, c.window), c.spoken);
  }
}

}  // namespace
}  // namespace benthar::test
