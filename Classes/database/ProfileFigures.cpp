#include "database/ProfileFigures.h"

#include <algorithm>
#include <cstring>

#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"

namespace {

template <class Sample>
Sample sampleAt(std::span<const uint8_t> block, size_t i) {
  Sample sample;
  std::memcpy(&sample, block.data() + i * sizeof(Sample), sizeof(Sample));
  return sample;
}

bool isTank(int32_t tank) { return tank >= 0 && tank < ProfileFigures::kTankCount; }

}  // namespace

ProfileFigures::ProfileFigures(std::span<const uint8_t> block1, std::optional<std::span<const uint8_t>> block2) {
  depthSamples_ = block1.size() / sizeof(Profile1Sample);
  if (block2) {
    tankSamples_ = block2->size() / sizeof(Profile2Sample);
    float highest = 0.0f, lowest = 100.0f;
    for (size_t i = 0; i < tankSamples_; ++i) {
      const auto sample = sampleAt<Profile2Sample>(*block2, i);
      if (isTank(sample.tankID)) ++tankCounts_[static_cast<size_t>(sample.tankID)];
      highest = std::max(highest, sample.temperature);
      lowest = std::min(lowest, sample.temperature);
    }
    maxTemp_ = highest;
    minTemp_ = lowest;
  }

  double depthSum = 0;
  float deepest = 0.0f;
  for (size_t i = 0; i < depthSamples_; ++i) {
    const float depth = sampleAt<Profile1Sample>(block1, i).depth;
    deepest = std::max(deepest, depth);
    depthSum += depth;
    if (i < tankSamples_) {
      const int32_t tank = sampleAt<Profile2Sample>(*block2, i).tankID;
      if (isTank(tank)) tankDepthSums_[static_cast<size_t>(tank)] += depth;
    }
  }
  maxDepth_ = deepest;
  averageDepth_ = depthSamples_ > 0 ? static_cast<float>(depthSum / static_cast<double>(depthSamples_)) : 0.0f;

  const bool onlyTankOne = tankCounts_[0] == 0 && tankCounts_[1] > 0 &&
                           std::all_of(tankCounts_.begin() + 2, tankCounts_.end(), [](size_t n) { return n == 0; });
  if (onlyTankOne) {
    std::swap(tankCounts_[0], tankCounts_[1]);
    std::swap(tankDepthSums_[0], tankDepthSums_[1]);
  }
}

size_t ProfileFigures::samplesOfTank(int tank) const {
  return isTank(tank) ? tankCounts_[static_cast<size_t>(tank)] : 0;
}

std::optional<float> ProfileFigures::averageDepthOfTank(int tank) const {
  const size_t count = samplesOfTank(tank);
  if (count == 0) return std::nullopt;
  return static_cast<float>(tankDepthSums_[static_cast<size_t>(tank)] / static_cast<double>(count));
}

float ProfileFigures::diveTimeOfTank(int tank, uint32_t interval) const {
  return static_cast<float>(static_cast<double>(samplesOfTank(tank)) * interval / 60.0);
}
