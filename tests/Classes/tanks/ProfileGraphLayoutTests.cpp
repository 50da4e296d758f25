#include "tanks/ProfileGraphLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/Classes/tanks/ProfileTestSupport.h"

namespace benthar::test {
namespace {

using graphics::Point;
using profilegraph::Samples;

class ProfileGraphLayoutTest : public ProfileTest {};

std::vector<float> flat(size_t n, float depth) { return std::vector<float>(n, depth); }

// Depths that go up and down by 5 m at every sample, so no point is thinned away.
std::vector<float> sawtooth(size_t n) {
  std::vector<float> d(n);
  for (size_t i = 0; i < n; ++i) d[i] = i % 2 ? 20.0f : 15.0f;
  return d;
}

TEST_F(ProfileGraphLayoutTest, DepthScaleStepsAndLabelCounts) {
  struct Case {
    double maxDepth;
    bool metric;
    double step;
    int labels;
  };
  const Case cases[] = {
      {9.9, true, 1, 10}, {10, true, 2, 5},  {25.9, true, 2, 13},   {26, true, 5, 6},
      {54, true, 5, 11},  {55, true, 10, 6}, {40, false, 15, 9},  // 131.2 ft
      {100, true, 10, 10}, {130, true, 15, 9}, {165, true, 20, 9}, {0, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxDepth) + (c.metric ? " m" : " m in feet"));
    auto dive = makeProfileDive({.depths = {0, float(c.maxDepth), 0}, .interval = 60});
    auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 271, c.metric);
    EXPECT_DOUBLE_EQ(g.depth.step, c.step);
    EXPECT_EQ(g.depth.count, c.labels);
  }
}

TEST_F(ProfileGraphLayoutTest, AHugeStoredDepthGetsNoMoreLabelsThanTheAxisHasPoints) {
  struct Case {
    double maxDepth;
    bool metric;
  };
  const Case cases[] = {{1e7, true}, {1e7, false}, {1e12, true}, {1e12, false}, {1e300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxDepth) + (c.metric ? " m" : " m in feet"));
    auto dive = makeProfileDive({.depths = {0, 30, 0}, .interval = 60});
    dive->setMaxDepth(c.maxDepth);
    auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 271, c.metric);
    const double room = g.areas.depthArea - 10;
    ASSERT_GT(g.depth.count, 0);
    EXPECT_LE(g.depth.count, room);
    EXPECT_EQ(std::fmod(g.depth.step, 20), 0) << "a whole multiple of the largest step";
    auto labels = profilegraph::depthLabels(g.depth, g.areas.depthArea, 14);
    ASSERT_EQ(labels.size(), static_cast<size_t>(g.depth.count));
    for (size_t k = 1; k < labels.size(); ++k) EXPECT_GT(labels[k].value, labels[k - 1].value);
    EXPECT_GE(labels.back().value, std::min(c.maxDepth, 1e8)) << "the scale still reaches the bottom";
    ASSERT_TRUE(g.graphTransform);
  }
  // Ordinary depths keep their scale, also in a small view.
  auto dive = makeProfileDive({.depths = {0, 300, 0}, .interval = 60});
  auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 300, 100, false);  // 984 ft
  EXPECT_DOUBLE_EQ(g.depth.step, 20);
  EXPECT_EQ(g.depth.count, 50);
}

TEST_F(ProfileGraphLayoutTest, HugeStoredLengthsAndTemperaturesStayInsideTheScales) {
  // Intervals of about four billion seconds.
  auto dive = makeProfileDive({.depths = {0, 30, 30, 0}, .interval = 4'000'000'000u});
  auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 271, true);
  ASSERT_GT(g.time.count, 0);
  EXPECT_LE(g.time.count, 480 - 35);
  auto labels = profilegraph::timeLabels(g.time, 480);
  for (size_t k = 1; k < labels.size(); ++k) EXPECT_GT(labels[k].minutes, labels[k - 1].minutes);

  auto hot = profilegraph::temperatureScale(1e12, -1e12);
  EXPECT_EQ(hot.max, 1'000'000);
  EXPECT_EQ(hot.min, -1'000'000);
  auto unknown = profilegraph::temperatureScale(std::nan(""), std::nan(""));
  EXPECT_EQ(unknown.max - unknown.min, 2);
}

TEST_F(ProfileGraphLayoutTest, TimeScaleOfAFortyFiveMinuteDiveRunsFromFiveToFortyFive) {
  auto dive = makeProfileDive({.depths = flat(270, 12), .interval = 10});
  auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 271, true);
  EXPECT_DOUBLE_EQ(g.time.step, 5);
  std::vector<int> minutes;
  std::vector<double> ticks;
  for (auto label : profilegraph::timeLabels(g.time, 480)) {
    minutes.push_back(label.minutes);
    ticks.push_back(label.tickX);
  }
  EXPECT_EQ(minutes, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45}));
  EXPECT_DOUBLE_EQ(ticks.front(), 30 + 445.0 / 9);
  EXPECT_DOUBLE_EQ(ticks.back(), 475);

  const std::pair<double, double> steps[] = {{14.9, 1}, {15, 2}, {29.9, 2}, {74, 5}, {75, 10}, {130, 15}};
  for (auto [length, step] : steps) EXPECT_DOUBLE_EQ(profilegraph::timeScale(length).step, step) << length;
}

TEST_F(ProfileGraphLayoutTest, TemperatureScaleIsAtLeastTwoDegreesWideAroundEqualEnds) {
  auto scale = profilegraph::temperatureScale(20.0, 20.0);
  EXPECT_EQ(scale.min, 19);
  EXPECT_EQ(scale.max, 21);
  scale = profilegraph::temperatureScale(21.3, 18.7);
  EXPECT_EQ(scale.min, 18);
  EXPECT_EQ(scale.max, 22);
}

TEST_F(ProfileGraphLayoutTest, DepthLabelsSkipWhereTheyWouldOverlap) {
  const profilegraph::Scale scale{1, 10};
  // Room enough: every label with its ordinary tick, at the depth it names.
  auto roomy = profilegraph::depthLabels(scale, 310, 14);
  ASSERT_EQ(roomy.size(), 10u);
  for (size_t k = 0; k < roomy.size(); ++k) {
    EXPECT_TRUE(roomy[k].drawn);
    EXPECT_DOUBLE_EQ(roomy[k].tickFromX, 23);
    EXPECT_DOUBLE_EQ(roomy[k].tickY, 5 + (k + 1) * 30.0);
  }
  // 50 points for ten labels of 14: every other label goes, with a short tick.
  auto tight = profilegraph::depthLabels(scale, 60, 14);
  std::vector<bool> drawn;
  for (auto& l : tight) {
    drawn.push_back(l.drawn);
    EXPECT_DOUBLE_EQ(l.tickFromX, l.drawn ? 21 : 25);
  }
  EXPECT_EQ(drawn, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
}

TEST_F(ProfileGraphLayoutTest, TransformsSpanTheAxes) {
  auto dive = makeProfileDive({.depths = {0, 30, 30, 0},
                               .interval = 600,
                               .temperatures = {20, 18, 18, 20}});  // 40 minutes, 30 m
  auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 200, true);
  ASSERT_TRUE(g.graphTransform);
  EXPECT_DOUBLE_EQ(g.areas.band, 30);
  EXPECT_DOUBLE_EQ(g.areas.depthArea, 200 - 18 - 30);
  // 40 minutes in steps of 5, 30 m in steps of 5.
  Point origin = g.graphTransform->apply({0, 0});
  Point end = g.graphTransform->apply({40 * 60, 30});
  EXPECT_DOUBLE_EQ(origin.x, 30);
  EXPECT_DOUBLE_EQ(origin.y, 5);
  EXPECT_DOUBLE_EQ(end.x, 475);
  EXPECT_DOUBLE_EQ(end.y, g.areas.depthArea - 5);
  // The temperature band: 18° at its bottom, 20° at its top.
  ASSERT_TRUE(g.tempGraphTransform);
  EXPECT_EQ(g.temperature.min, 18);
  EXPECT_EQ(g.temperature.max, 20);
  EXPECT_DOUBLE_EQ(g.tempGraphTransform->apply({0, 0}).y, 195);
  EXPECT_DOUBLE_EQ(g.tempGraphTransform->apply({0, 2}).y, 200 - 30 + 5);
  EXPECT_EQ(g.tempGraphPointsToUse, 4u);
}

TEST_F(ProfileGraphLayoutTest, FewerThanTwoTemperatureSamplesGiveNoBandAndNoSwitches) {
  auto dive = makeProfileDive({.depths = {0, 10, 0}, .interval = 60, .temperatures = {20}, .tanks = {2}});
  for (bool hideBand : {false, true}) {
    auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {.hideTemperatureDisplay = hideBand}, 300, 100, true);
    EXPECT_FALSE(g.layers.temperatureBand);
    EXPECT_FALSE(g.layers.tankSwitches);
    EXPECT_DOUBLE_EQ(g.areas.depthArea, 100 - 18);
    EXPECT_FALSE(g.tempGraphTransform);
  }
  // With the band hidden the switches are looked for among no samples: only the start remains.
  auto two = makeProfileDive({.depths = {0, 10, 0}, .interval = 60, .temperatures = {20, 19, 19}, .tanks = {0, 1, 1}});
  auto g = profilegraph::geometryFor(*two, Samples::of(*two), {.hideTemperatureDisplay = true}, 300, 100, true);
  EXPECT_TRUE(g.layers.tankSwitches);
  EXPECT_EQ(g.tempGraphPointsToUse, 0u);
  EXPECT_EQ(profilegraph::tankSwitchIndices(Samples::of(*two), g.tempGraphPointsToUse), (std::vector<uint32_t>{0}));
}

TEST_F(ProfileGraphLayoutTest, TouchSelectsTheFirstSampleAtOrAfterTheTouchedTime) {
  // 45 minutes at 10 s: 270 samples on a 2700-second axis from x = 30 to x = 475.
  auto dive = makeProfileDive({.depths = flat(270, 12), .interval = 10});
  auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 271, true);
  const double perSample = 445.0 / 270;
  struct Case {
    double x;
    int index;
  };
  const Case cases[] = {
      {0, -1}, {25, -1}, {25.5, 0}, {26, 0}, {28, 0}, {30, 0},
      {30 + 100 * perSample, 100}, {30 + 100 * perSample + 0.1, 101},
      {475, 269}, {479, 269}, {2000, 269},
  };
  for (const auto& c : cases)
    EXPECT_EQ(profilegraph::sampleIndexAtX(g.graphTransform, c.x, 10, 270), c.index) << "x " << c.x;
  // Nothing drawn yet, or nothing to select.
  EXPECT_EQ(profilegraph::sampleIndexAtX(std::nullopt, 100, 10, 270), -1);
  EXPECT_EQ(profilegraph::sampleIndexAtX(g.graphTransform, 100, 10, 0), -1);
  // Every sample's x leads back to it.
  for (int i : {0, 1, 57, 200, 269})
    EXPECT_EQ(profilegraph::sampleIndexAtX(g.graphTransform, profilegraph::xOfSample(g.graphTransform, i, 10), 10, 270), i);
}

TEST_F(ProfileGraphLayoutTest, ThinningKeepsOnlyPointsThatMove) {
  struct Case {
    const char* what;
    std::vector<Point> offered;
    std::vector<Point> kept;
  };
  const Case cases[] = {
      {"a level run keeps its ends", {{0, 5}, {1, 5}, {2, 5}, {3, 5.5}}, {{0, 5}, {3, 5.5}}},
      {"steps up and down are all kept", {{0, 5}, {1, 7}, {2, 5}, {3, 7}}, {{0, 5}, {1, 7}, {2, 5}, {3, 7}}},
      {"points within 0.9 both ways drop", {{0, 5}, {0.5, 5.5}, {0.8, 5.2}}, {{0, 5}}},
      {"a level stretch before a drop keeps its last point",
       {{0, 5}, {1, 5}, {2, 5}, {3, 9}},
       {{0, 5}, {2, 5}, {3, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Point> out;
    profilegraph::Thinning thinning(out);
    for (auto p : c.offered) thinning.offer(p);
    thinning.finish();
    EXPECT_EQ(out, c.kept);
  }
}

TEST_F(ProfileGraphLayoutTest, AnHourAtOneSecondThinsToTheWidthOfTheGraph) {
  std::vector<float> depths(3600);
  for (size_t i = 0; i < depths.size(); ++i) depths[i] = 20 + 5 * std::sin(double(i) / 200);
  auto dive = makeProfileDive({.depths = depths, .interval = 1});
  auto samples = Samples::of(*dive);
  auto g = profilegraph::geometryFor(*dive, samples, {}, 480, 271, true);
  auto curve = profilegraph::depthRuns(samples, *g.graphTransform);
  ASSERT_EQ(curve.runs.size(), 1u);
  EXPECT_GT(curve.points.size(), 100u);
  EXPECT_LT(curve.points.size(), 1000u);  // about one point for each point of the 445-point axis
  EXPECT_EQ(curve.points.front(), g.graphTransform->apply({0, samples.depth(0)}));
  // A level hour is a line from start to end.
  auto level = makeProfileDive({.depths = flat(3600, 12), .interval = 1});
  EXPECT_EQ(profilegraph::depthRuns(Samples::of(*level), *g.graphTransform).points.size(), 2u);
}

TEST_F(ProfileGraphLayoutTest, WarningRunsJoinEndToStart) {
  auto dive = makeProfileDive({.depths = sawtooth(10), .interval = 60, .warnings = {0, 0, 0, 2, 1, 8, 0, 0, 0, 0}});
  auto samples = Samples::of(*dive);
  auto g = profilegraph::geometryFor(*dive, samples, {}, 480, 271, true);
  auto curve = profilegraph::depthRuns(samples, *g.graphTransform);
  ASSERT_EQ(curve.runs.size(), 3u);
  EXPECT_FALSE(curve.runs[0].warning);
  EXPECT_TRUE(curve.runs[1].warning);
  EXPECT_FALSE(curve.runs[2].warning);
  EXPECT_EQ(curve.runs[0].end - curve.runs[0].begin, 3u);      // samples 0 to 2
  EXPECT_EQ(curve.runs[1].end - curve.runs[1].begin, 1u + 3);  // the joint and samples 3 to 5
  EXPECT_EQ(curve.runs[2].end - curve.runs[2].begin, 1u + 4);
  for (size_t r = 1; r < curve.runs.size(); ++r)
    EXPECT_EQ(curve.points[curve.runs[r].begin], curve.points[curve.runs[r - 1].end - 1]) << "run " << r;
  EXPECT_EQ(curve.points[curve.runs[1].begin + 1], g.graphTransform->apply({180, samples.depth(3)}));
}

TEST_F(ProfileGraphLayoutTest, CeilingIsAStaircaseFromTheTopEdge) {
  // A stop that deepens at every sample: two points a sample, one on the top edge at each end.
  std::vector<int32_t> deepening(20);
  for (size_t k = 0; k < deepening.size(); ++k) deepening[k] = int32_t(k + 1);
  auto dive = makeProfileDive({.depths = flat(20, 25), .interval = 60, .stops = deepening});
  auto samples = Samples::of(*dive);
  auto g = profilegraph::geometryFor(*dive, samples, {.showNoDecoTime = true}, 480, 271, true);
  auto outline = profilegraph::ceilingOutline(samples, *g.graphTransform);
  ASSERT_EQ(outline.size(), 2 * 20 + 2u);
  EXPECT_DOUBLE_EQ(outline.front().y, 0);
  EXPECT_DOUBLE_EQ(outline.back().y, 0);
  EXPECT_DOUBLE_EQ(outline.back().x, outline[outline.size() - 2].x);

  // One stop of 3 m from sample 2 to 4: down, along, and back up to the top edge.
  auto one = makeProfileDive({.depths = flat(7, 25), .interval = 60, .stops = {0, 0, 3, 3, 3, 0, 0}});
  auto t = *g.graphTransform;
  EXPECT_EQ(profilegraph::ceilingOutline(Samples::of(*one), t),
            (std::vector<Point>{{t.apply({120, 0}).x, 0}, t.apply({120, 0}), t.apply({120, 3}), t.apply({240, 3}),
                                {t.apply({240, 3}).x, 0}}));

  // Only zeros: no ceiling at all.
  auto none = makeProfileDive({.depths = flat(7, 25), .interval = 60, .stops = {0, 0, 0, 0, 0, 0, 0}});
  EXPECT_TRUE(profilegraph::ceilingOutline(Samples::of(*none), t).empty());
}

TEST_F(ProfileGraphLayoutTest, TankSwitchesAreFoundAmongTheTemperatureSamples) {
  auto dive = makeProfileDive({.depths = flat(8, 20),
                               .interval = 60,
                               .temperatures = {20, 20, 20, 20, 20, 20},
                               .tanks = {0, 0, 1, 1, 2, 0}});
  auto samples = Samples::of(*dive);
  EXPECT_EQ(profilegraph::tankSwitchIndices(samples, 6), (std::vector<uint32_t>{0, 2, 4, 5}));
  EXPECT_EQ(profilegraph::tankSwitchIndices(samples, 4), (std::vector<uint32_t>{0, 2}));
  // More asked for than there are samples reads none past them.
  EXPECT_EQ(profilegraph::tankSwitchIndices(samples, 600), (std::vector<uint32_t>{0, 2, 4, 5}));
}

TEST_F(ProfileGraphLayoutTest, CountsBeyondTheirBytesReadOnlyWhatIsThere) {
  auto dive = makeProfileDive({.depths = {1, 2, 3}, .interval = 10, .temperatures = {20, 21}, .stops = {0, 3}});
  auto s = Samples::from({dive->profile1Data()->data(), dive->profile1Data()->size()}, 1000,
                         {dive->profile2Data()->data(), dive->profile2Data()->size() - 1}, 7,
                         {dive->profile4Data()->data(), dive->profile4Data()->size()}, 99, 10);
  EXPECT_EQ(s.points1, 3u);
  EXPECT_EQ(s.points2, 1u);  // the second record lost a byte
  EXPECT_EQ(s.points4, 2u);
  EXPECT_FLOAT_EQ(s.depth(2), 3);
  auto few = Samples::from({dive->profile1Data()->data(), dive->profile1Data()->size()}, 2, {}, 0, {}, 0, 10);
  EXPECT_EQ(few.points1, 2u);
}

TEST_F(ProfileGraphLayoutTest, AZeroDiveHasScalesWhereItCanAndNoTransform) {
  struct Case {
    const char* what;
    ProfileSpec spec;
    bool depthScale, timeScale;
  };
  const Case cases[] = {
      {"no depth", {.depths = flat(10, 0), .interval = 60}, false, true},
      {"no interval", {.depths = flat(10, 12), .interval = 0}, true, false},
      {"no samples", {.depths = {}, .interval = 60}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dive = makeProfileDive(c.spec);
    auto g = profilegraph::geometryFor(*dive, Samples::of(*dive), {}, 480, 271, true);
    EXPECT_EQ(g.depth.count > 0, c.depthScale);
    EXPECT_EQ(g.time.count > 0, c.timeScale);
    EXPECT_FALSE(g.graphTransform);
  }
}

TEST_F(ProfileGraphLayoutTest, AverageTextEndsFivePointsInside) {
  auto t = profilegraph::graphTransformFor(profilegraph::areasFor(480, 271, false), 3000, 30);
  ASSERT_TRUE(t);
  const graphics::Size text{60, 14};
  // A dive that ends at the axis's end: the line is pulled in for its text.
  auto line = profilegraph::averageLine(*t, 15, 301, 10, text, 480);
  EXPECT_DOUBLE_EQ(line.end.x, 480 - 5 - 60 - 2);
  EXPECT_DOUBLE_EQ(line.textOrigin.x + text.width, 475);
  EXPECT_DOUBLE_EQ(line.textOrigin.y, line.end.y - 7);
  EXPECT_DOUBLE_EQ(line.start.x, 30);
  // A short dive keeps its whole line.
  line = profilegraph::averageLine(*t, 15, 31, 10, text, 480);
  EXPECT_DOUBLE_EQ(line.end.x, 30 + 300 * 445.0 / 3000);
}

TEST_F(ProfileGraphLayoutTest, TextsOfDepthsAndGases) {
  EXPECT_EQ(profilegraph::depthText(12.34, true), "12.3m");
  EXPECT_EQ(profilegraph::depthText(40, false), "131 ft");

  auto dive = makeProfileDive({.depths = {1}, .interval = 10});
  dive->setPercentO2(32);
  dive->setTanksUsed(DiveItem::TankList{tankWithGas(1, 21, 35), tankWithGas(2, 0, std::nullopt),
                                        tankWithGas(3, 50, 0)});
  const std::pair<int, const char*> cases[] = {{0, "32%"}, {-1, "32%"}, {1, "21/35"}, {2, ""}, {3, "50%"}, {7, ""}};
  for (auto [tank, label] : cases) EXPECT_EQ(profilegraph::gasLabel(*dive, tank), label) << "tank " << tank;
}

}  // namespace
}  // namespace benthar::test
