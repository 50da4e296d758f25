#include "database/ProfileFigures.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"

namespace {

// One field of sample i of a block of `Sample`s, read alone: a whole sample copied out would go
// through memory.
template <class Sample, class T>
T fieldAt(std::span<const uint8_t> block, size_t i, size_t offset) {
  T value;
  std::memcpy(&value, block.data() + i * sizeof(Sample) + offset, sizeof(T));
  return value;
}

float depthAt(std::span<const uint8_t> block1, size_t i) {
  return fieldAt<Profile1Sample, float>(block1, i, offsetof(Profile1Sample, depth));
}
float temperatureAt(std::span<const uint8_t> block2, size_t i) {
  return fieldAt<Profile2Sample, float>(block2, i, offsetof(Profile2Sample, temperature));
}
int32_t tankAt(std::span<const uint8_t> block2, size_t i) {
  return fieldAt<Profile2Sample, int32_t>(block2, i, offsetof(Profile2Sample, tankID));
}

bool isTank(int32_t tank) { return tank >= 0 && tank < ProfileFigures::kTankCount; }

}  // namespace

ProfileFigures::ProfileFigures(std::span<const uint8_t> block1, std::optional<std::span<const uint8_t>> block2) {
  depthSamples_ = block1.size() / sizeof(Profile1Sample);
  tankSamples_ = block2 ? block2->size() / sizeof(Profile2Sample) : 0;
  const size_t paired = std::min(depthSamples_, tankSamples_);
  double depthSum = 0;
  float deepest = 0.0f, highest = 0.0f, lowest = 100.0f;
  // One pass over the paired samples, then the rest of either block. A tank is breathed for a
  // run of samples: its count and depth sum are carried in registers through the run and stored
  // at its end, adding in the same order as sample by sample.
  int32_t runTank = -1;
  size_t runCount = 0;
  double runSum = 0;
  for (size_t i = 0; i < paired; ++i) {
    const float depth = depthAt(block1, i);
    deepest = std::max(deepest, depth);
    depthSum += depth;
    const float temperature = temperatureAt(*block2, i);
    highest = std::max(highest, temperature);
    lowest = std::min(lowest, temperature);
    const int32_t tank = tankAt(*block2, i);
    if (tank != runTank) {
      if (isTank(runTank)) {
        tankCounts_[static_cast<size_t>(runTank)] += runCount;
        tankDepthSums_[static_cast<size_t>(runTank)] = runSum;
      }
      runTank = tank;
      runCount = 0;
      runSum = isTank(tank) ? tankDepthSums_[static_cast<size_t>(tank)] : 0;
    }
    ++runCount;
    runSum += depth;
  }
  if (isTank(runTank)) {
    tankCounts_[static_cast<size_t>(runTank)] += runCount;
    tankDepthSums_[static_cast<size_t>(runTank)] = runSum;
  }
  for (size_t i = paired; i < depthSamples_; ++i) {
    const float depth = depthAt(block1, i);
    deepest = std::max(deepest, depth);
    depthSum += depth;
  }
  runTank = -1;
  runCount = 0;
  for (size_t i = paired; i < tankSamples_; ++i) {
    const float temperature = temperatureAt(*block2, i);
    highest = std::max(highest, temperature);
    lowest = std::min(lowest, temperature);
    const int32_t tank = tankAt(*block2, i);
    if (tank != runTank) {
      if (isTank(runTank)) tankCounts_[static_cast<size_t>(runTank)] += runCount;
      runTank = tank;
      runCount = 0;
    }
    ++runCount;
  }
  if (isTank(runTank)) tankCounts_[static_cast<size_t>(runTank)] += runCount;
  if (block2) {
    maxTemp_ = highest;
    minTemp_ = lowest;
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
