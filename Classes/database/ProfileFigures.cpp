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
  // A tank is breathed for a run of samples: its count and depth sum are carried in a register
  // through the run and stored at its end, adding in the same order as sample by sample.
  if (block2) {
    tankSamples_ = block2->size() / sizeof(Profile2Sample);
    float highest = 0.0f, lowest = 100.0f;
    int32_t runTank = -1;
    size_t runCount = 0;
    for (size_t i = 0; i < tankSamples_; ++i) {
      const auto sample = sampleAt<Profile2Sample>(*block2, i);
      if (sample.tankID != runTank) {
        if (isTank(runTank)) tankCounts_[static_cast<size_t>(runTank)] += runCount;
        runTank = sample.tankID;
        runCount = 0;
      }
      ++runCount;
      highest = std::max(highest, sample.temperature);
      lowest = std::min(lowest, sample.temperature);
    }
    if (isTank(runTank)) tankCounts_[static_cast<size_t>(runTank)] += runCount;
    maxTemp_ = highest;
    minTemp_ = lowest;
  }

  double depthSum = 0;
  float deepest = 0.0f;
  const size_t paired = std::min(depthSamples_, tankSamples_);
  int32_t runTank = -1;
  double runSum = 0;
  for (size_t i = 0; i < paired; ++i) {
    const float depth = sampleAt<Profile1Sample>(block1, i).depth;
    deepest = std::max(deepest, depth);
    depthSum += depth;
    const int32_t tank = sampleAt<Profile2Sample>(*block2, i).tankID;
    if (tank != runTank) {
      if (isTank(runTank)) tankDepthSums_[static_cast<size_t>(runTank)] = runSum;
      runTank = tank;
      runSum = isTank(tank) ? tankDepthSums_[static_cast<size_t>(tank)] : 0;
    }
    runSum += depth;
  }
  if (isTank(runTank)) tankDepthSums_[static_cast<size_t>(runTank)] = runSum;
  for (size_t i = paired; i < depthSamples_; ++i) {
    const float depth = sampleAt<Profile1Sample>(block1, i).depth;
    deepest = std::max(deepest, depth);
    depthSum += depth;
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
