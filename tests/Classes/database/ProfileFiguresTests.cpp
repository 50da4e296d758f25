#include "database/ProfileFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"

namespace {

struct Samples {
  std::vector<uint8_t> depths, tanks;
  void add(float depth, float temperature, int32_t tank) {
    Profile1Sample d;
    d.depth = depth;
    Profile2Sample t;
    t.temperature = temperature;
    t.tankID = tank;
    append(depths, d);
    append(tanks, t);
  }
  template <class T>
  static void append(std::vector<uint8_t>& bytes, const T& sample) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &sample, sizeof(T));
  }
};

}  // namespace

TEST(ProfileFiguresTest, DepthsAndTemperatures) {
  Samples s;
  s.add(10, 24.5f, 0);
  s.add(30, 18.0f, 0);
  s.add(20, 21.0f, 0);
  const ProfileFigures figures(s.depths, std::span<const uint8_t>(s.tanks));
  EXPECT_EQ(figures.depthSamples(), 3u);
  EXPECT_FLOAT_EQ(figures.maxDepth(), 30);
  EXPECT_FLOAT_EQ(figures.averageDepth(), 20);
  EXPECT_EQ(figures.maxTemp(), 24.5f);
  EXPECT_EQ(figures.minTemp(), 18.0f);

  // Without block 2 there are no temperatures; a band that never leaves 0..100 shows the start.
  const ProfileFigures depthsOnly(s.depths, std::nullopt);
  EXPECT_FALSE(depthsOnly.maxTemp());
  EXPECT_EQ(depthsOnly.samplesOfTank(0), 0u);
  Samples cold;
  cold.add(5, -2, 0);
  cold.add(5, -1, 0);
  const ProfileFigures freezing(cold.depths, std::span<const uint8_t>(cold.tanks));
  EXPECT_EQ(freezing.maxTemp(), 0.0f);
  EXPECT_EQ(freezing.minTemp(), -2.0f);
}

TEST(ProfileFiguresTest, TanksArePairedWithDepthsByPosition) {
  struct Case {
    const char* name;
    std::vector<int32_t> tanks;
    // Samples and mean depth of tanks 0, 1 and 2 after the figures are made.
    size_t counts[3];
    float means[3];
  };
  // Depths are 10, 20, 30, 40 for the samples in order.
  const Case cases[] = {
      {"single tank numbered 1 counts as the first tank", {1, 1, 1, 1}, {4, 0, 0}, {25, 0, 0}},
      {"tanks 0 and 2", {0, 0, 2, 2}, {2, 0, 2}, {15, 0, 35}},
      {"tanks 1 and 2 stay apart", {1, 1, 2, 2}, {0, 2, 2}, {0, 15, 35}},
      {"numbers outside 0 to 9 belong to no tank", {0, 12, -1, 0}, {2, 0, 0}, {25, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Samples s;
    for (size_t i = 0; i < c.tanks.size(); ++i) s.add(10.0f * static_cast<float>(i + 1), 20, c.tanks[i]);
    const ProfileFigures figures(s.depths, std::span<const uint8_t>(s.tanks));
    for (int tank = 0; tank < 3; ++tank) {
      EXPECT_EQ(figures.samplesOfTank(tank), c.counts[tank]) << tank;
      if (c.counts[tank] == 0)
        EXPECT_FALSE(figures.averageDepthOfTank(tank)) << tank;
      else
        EXPECT_FLOAT_EQ(*figures.averageDepthOfTank(tank), c.means[tank]) << tank;
    }
  }
}

TEST(ProfileFiguresTest, TankTimeAndShorterTankBlock) {
  Samples s;
  for (int i = 0; i < 40; ++i) s.add(12, 20, 0);
  const ProfileFigures figures(s.depths, std::span<const uint8_t>(s.tanks));
  EXPECT_NEAR(figures.diveTimeOfTank(0, 10), 6.67, 0.005);

  // Block 2 shorter than block 1: only the paired samples add to a tank's depths.
  Samples longer = s;
  Samples::append(longer.depths, Profile1Sample{100});
  const ProfileFigures more(longer.depths, std::span<const uint8_t>(longer.tanks));
  EXPECT_EQ(more.depthSamples(), 41u);
  EXPECT_FLOAT_EQ(more.maxDepth(), 100);
  EXPECT_FLOAT_EQ(*more.averageDepthOfTank(0), 12);
}

// The figures of long profiles whose tanks change in runs, back and forth and to numbers that
// are no tank, with blocks of unequal length, against the sums taken sample by sample.
TEST(ProfileFiguresTest, TankRunsSumAsSampleBySample) {
  struct Shape {
    size_t depthSamples, tankSamples;
    int runLength;
  };
  const Shape shapes[] = {{5000, 5000, 1}, {5000, 5000, 37}, {4000, 6000, 500}, {6000, 4000, 3}, {100, 0, 1}};
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.runLength);
    Samples s;
    const int32_t tanks[] = {0, 1, 2, 1, 11, -1, 9, 0};
    for (size_t i = 0; i < std::max(shape.depthSamples, shape.tankSamples); ++i) {
      const float depth = static_cast<float>(next() % 99999) / 100.0f;
      Profile1Sample d;
      d.depth = depth;
      Profile2Sample t;
      t.temperature = i % 997 == 5 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(next() % 400) / 10.0f - 5.0f;
      t.tankID = tanks[(i / static_cast<size_t>(shape.runLength) + next() % 2 * (shape.runLength == 3)) % 8];
      if (i < shape.depthSamples) Samples::append(s.depths, d);
      if (i < shape.tankSamples) Samples::append(s.tanks, t);
    }
    std::array<size_t, ProfileFigures::kTankCount> counts{};
    std::array<double, ProfileFigures::kTankCount> sums{};
    for (size_t i = 0; i < shape.tankSamples; ++i) {
      Profile2Sample t;
      std::memcpy(&t, s.tanks.data() + i * sizeof t, sizeof t);
      if (t.tankID >= 0 && t.tankID < ProfileFigures::kTankCount) ++counts[static_cast<size_t>(t.tankID)];
    }
    for (size_t i = 0; i < std::min(shape.depthSamples, shape.tankSamples); ++i) {
      Profile1Sample d;
      Profile2Sample t;
      std::memcpy(&d, s.depths.data() + i * sizeof d, sizeof d);
      std::memcpy(&t, s.tanks.data() + i * sizeof t, sizeof t);
      if (t.tankID >= 0 && t.tankID < ProfileFigures::kTankCount) sums[static_cast<size_t>(t.tankID)] += d.depth;
    }
    double depthSum = 0;
    float deepest = 0, highest = 0, lowest = 100;
    for (size_t i = 0; i < shape.depthSamples; ++i) {
      Profile1Sample d;
      std::memcpy(&d, s.depths.data() + i * sizeof d, sizeof d);
      depthSum += d.depth;
      deepest = std::max(deepest, d.depth);
    }
    for (size_t i = 0; i < shape.tankSamples; ++i) {
      Profile2Sample t;
      std::memcpy(&t, s.tanks.data() + i * sizeof t, sizeof t);
      highest = std::max(highest, t.temperature);
      lowest = std::min(lowest, t.temperature);
    }
    const ProfileFigures figures(s.depths, shape.tankSamples ? std::optional<std::span<const uint8_t>>(s.tanks)
                                                             : std::nullopt);
    EXPECT_EQ(figures.averageDepth(), static_cast<float>(depthSum / static_cast<double>(shape.depthSamples)));
    EXPECT_EQ(figures.maxDepth(), deepest);
    if (shape.tankSamples) {
      EXPECT_EQ(figures.maxTemp(), highest);
      EXPECT_EQ(figures.minTemp(), lowest);
    }
    for (int tank = 2; tank < ProfileFigures::kTankCount; ++tank) {
      ASSERT_EQ(figures.samplesOfTank(tank), counts[static_cast<size_t>(tank)]) << tank;
      if (counts[static_cast<size_t>(tank)]) {
        EXPECT_EQ(figures.averageDepthOfTank(tank),
                  static_cast<float>(sums[static_cast<size_t>(tank)] / static_cast<double>(counts[static_cast<size_t>(tank)])))
            << tank;
      }
    }
    EXPECT_EQ(figures.samplesOfTank(0) + figures.samplesOfTank(1), counts[0] + counts[1]);
    if (counts[0]) {
      EXPECT_EQ(figures.averageDepthOfTank(0), static_cast<float>(sums[0] / static_cast<double>(counts[0])));
    }
  }
}
