// ProfileFigures: what a dive's first two sample blocks tell about the dive — deepest and mean
// depth, lowest and highest temperature, and per tank the mean depth and the time it was breathed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class ProfileFigures {
public:
  // Tanks are numbered 0 (the dive's first tank) to 9; samples naming another number belong to
  // no tank.
  static constexpr int kTankCount = 10;

  // Figures of the depth samples (block 1) and, when there is one, the temperature and tank
  // samples (block 2) read with them; record i of both belongs to the same instant. A single
  // tank numbered 1, with nothing on tank 0 or any other, counts as the dive's first tank.
  ProfileFigures(std::span<const uint8_t> block1, std::optional<std::span<const uint8_t>> block2);

  size_t depthSamples() const { return depthSamples_; }
  size_t tankSamples() const { return tankSamples_; }
  // 0 without samples.
  float maxDepth() const { return maxDepth_; }
  float averageDepth() const { return averageDepth_; }
  // Only with block 2; the highest starts from 0 and the lowest from 100, so a dive that never
  // left that band reads as 0 or 100.
  std::optional<float> maxTemp() const { return maxTemp_; }
  std::optional<float> minTemp() const { return minTemp_; }

  // The samples breathed from `tank` and their mean depth; nothing when it has none (or the
  // number is outside 0 to 9).
  size_t samplesOfTank(int tank) const;
  std::optional<float> averageDepthOfTank(int tank) const;
  // Minutes `tank` was breathed at `interval` seconds a sample.
  float diveTimeOfTank(int tank, uint32_t interval) const;

private:
  size_t depthSamples_ = 0;
  size_t tankSamples_ = 0;
  float maxDepth_ = 0;
  float averageDepth_ = 0;
  std::optional<float> maxTemp_, minTemp_;
  std::array<size_t, kTankCount> tankCounts_{};
  std::array<double, kTankCount> tankDepthSums_{};
};
