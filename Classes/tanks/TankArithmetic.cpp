#include "tanks/TankArithmetic.h"

#include <cmath>
#include <cstring>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/Profile2Sample.h"
#include "database/TankItem.h"
#include "shell/BentharNumberFormatter.h"

namespace {

// Helium within this of 0 is no helium.
constexpr double kNoHelium = 0.001;

float metresPerBar(int32_t waterType) {
  return waterType == WaterTypeFresh ? TankArithmetic::kMetresPerBarFresh : TankArithmetic::kMetresPerBarSalt;
}

float feetPerAtmosphere(int32_t waterType) {
  return waterType == WaterTypeFresh ? TankArithmetic::kFeetPerAtmosphereFresh : TankArithmetic::kFeetPerAtmosphereSalt;
}

// (PPO2 / fraction − 1) × k, in the order the logbook's peers evaluate it.
float depthForPPO2(double ppo2, double o2, float k) {
  const float fraction = static_cast<float>(o2) / 100.0f;
  const float ratio = static_cast<float>(ppo2) / fraction;
  return (ratio - 1.0f) * k;
}

std::string text(const foundation::NumberFormatter& formatter, double value) { return formatter.stringFromNumber(value); }

std::string withUnit(const std::string& number, const std::string& unit) {
  return foundation::formatWithObjects("%@ %@", {number, unit});
}

std::string accessibility(const std::string& key) { return foundation::localized(key, "Accessibility"); }

template <class Sample>
Sample sampleAt(const foundation::Data& block, size_t i) {
  Sample sample;
  std::memcpy(&sample, block.data() + i * sizeof(Sample), sizeof(Sample));
  return sample;
}

}  // namespace

float TankArithmetic::metricMaxDepthForPPO2(double ppo2, double o2, int32_t waterType) {
  return depthForPPO2(ppo2, o2, metresPerBar(waterType));
}

float TankArithmetic::imperialMaxDepthForPPO2(double ppo2, double o2, int32_t waterType) {
  return depthForPPO2(ppo2, o2, feetPerAtmosphere(waterType));
}

float TankArithmetic::metricCeilingDepthForPPO2(double ppo2, double o2, int32_t waterType) {
  const float depth = depthForPPO2(ppo2, o2, metresPerBar(waterType));
  return static_cast<double>(depth) < kCeilingCutOffMetres ? 0.0f : depth;
}

float TankArithmetic::imperialCeilingDepthForPPO2(double ppo2, double o2, int32_t waterType) {
  const float depth = depthForPPO2(ppo2, o2, feetPerAtmosphere(waterType));
  return static_cast<double>(depth) < kCeilingCutOffFeet ? 0.0f : depth;
}

std::optional<float> TankArithmetic::surfaceAirConsumption(const TankItemProtocol& tank, DiveItem& dive, ConsumptionDepth from) {
  const float used = static_cast<float>(tank.startPressure().value_or(0)) - static_cast<float>(tank.endingPressure().value_or(0));
  if (used <= 0.0f) return std::nullopt;
  if (!tank.tankSize()) return std::nullopt;
  float litres = static_cast<float>(*tank.tankSize());
  if (tank.doubleTanks()) litres *= 2.0f;

  const bool firstTank = &tank == static_cast<const TankItemProtocol*>(&dive);
  auto hasFurtherTanks = [&dive] { return dive.tanksUsed() && !dive.tanksUsed()->empty(); };
  // The depth as recorded: the surface band's bound is compared before narrowing, so a
  // recorded 0.1 m is inside it.
  double depth = 0.0;
  float time = 0.0f;
  if (dive.storedAverageDepth() && !hasFurtherTanks() && (firstTank || from == ConsumptionDepth::TankPanel)) {
    depth = *dive.storedAverageDepth();
    time = static_cast<float>(dive.diveTime().value_or(0));
  } else {
    if (!dive.hasProfile()) return std::nullopt;
    if (!dive.profile1Data()) DivesData::sharedLogbook().loadProfileDataForItem(dive);
    if (!dive.tanksUsed()) DivesData::sharedLogbook().loadTankDataForItem(dive);
    if (hasFurtherTanks()) {
      depth = tank.tankAverageDepth().value_or(0);
      time = static_cast<float>(tank.tankDiveTime().value_or(0));
    } else if (!firstTank) {
      return std::nullopt;
    } else {
      depth = dive.avergaeDepth().value_or(0);
      time = static_cast<float>(dive.profile1Points()) * static_cast<float>(dive.profileInterval()) / 60.0f;
    }
  }
  if (depth <= kLowestConsumptionDepth) return std::nullopt;
  const float consumption = used * litres / time / (static_cast<float>(depth) / 10.0f + 1.0f);
  if (!std::isfinite(consumption)) return std::nullopt;
  return consumption;
}

std::optional<TankArithmetic::ProfileShare> TankArithmetic::profileShareOfTank(const DiveItem& dive, int64_t tankID) {
  const auto& depths = dive.profile1Data();
  const auto& tanks = dive.profile2Data();
  if (!tanks) return std::nullopt;
  const size_t tankSamples = dive.profile2Points();
  // A tank sample without its depth sample adds no depth, so it is not counted either.
  const size_t depthSamples = depths ? dive.profile1Points() : 0;
  float sum = 0.0f;
  size_t count = 0;
  bool sawFirst = false, sawOne = false, sawHigher = false;
  for (size_t i = 0; i < tankSamples; ++i) {
    const int32_t number = sampleAt<Profile2Sample>(*tanks, i).tankID;
    sawFirst |= number == 0;
    sawOne |= number == 1;
    sawHigher |= number > 1;
    if (number != tankID || i >= depthSamples) continue;
    sum += sampleAt<Profile1Sample>(*depths, i).depth;
    ++count;
  }
  // Samples all numbered 1 are the first tank's, as the logbook's loader reads them.
  if (tankID == 1 && sawOne && !sawFirst && !sawHigher) return std::nullopt;
  if (count == 0) return std::nullopt;
  return ProfileShare{sum / static_cast<float>(count),
                      static_cast<float>(count) * static_cast<float>(dive.profileInterval()) / 60.0f};
}

int64_t TankArithmetic::lowestFreeTankID(const DiveItem& dive) {
  int64_t candidate = 1;
  if (!dive.tanksUsed()) return candidate;
  const auto& tanks = *dive.tanksUsed();
  for (size_t i = 0; i < tanks.size(); ++i) {
    const int64_t id = tanks[i] && tanks[i]->tankID() ? *tanks[i]->tankID() : 0;
    if (candidate < id) break;
    candidate = static_cast<int64_t>(i) + 2;
  }
  return candidate;
}

float TankArithmetic::cubicFeet(double litres, std::optional<double> workingPressure) {
  if (!hasWorkingPressure(workingPressure))
    return static_cast<float>(litres) * kCubicFeetPerLitreWithoutPressure;
  return static_cast<float>(litres) * static_cast<float>(*workingPressure) * kCubicFeetPerLitreBar;
}

float TankArithmetic::litresFromCubicFeet(double cubicFeet, std::optional<double> workingPressure) {
  if (!hasWorkingPressure(workingPressure)) return static_cast<float>(cubicFeet) / kCubicFeetPerLitreWithoutPressure;
  return static_cast<float>(cubicFeet) * kLitreBarsPerCubicFoot / static_cast<float>(*workingPressure);
}

long TankArithmetic::wheelSteps(double value, double resolution) {
  const double steps = value / resolution;
  if (!std::isfinite(steps)) return 0;
  return std::lround(steps);
}

// The window's bounds are inclusive for the values as recorded; narrowed first, 21.01 would
// fall just outside.
bool TankArithmetic::isAir(std::optional<double> o2, std::optional<double> he, AirWindow window) {
  const double helium = he.value_or(0);
  if (helium < -kNoHelium || helium > kNoHelium) return false;
  const double oxygen = o2.value_or(0);
  if (window == AirWindow::TankScreens) return oxygen >= 20.999 && oxygen <= 21.001;
  return oxygen >= 20.9 && oxygen <= 21.01;
}

std::string TankArithmetic::mixName(std::optional<double> o2, std::optional<double> he, AirWindow window) {
  if (!o2 && !he) return "";
  if (isAir(o2, he, window)) return foundation::localized("Air", "AdditionalStrings");
  const auto& one = BentharNumberFormatter::oneDecimalFormatter();
  const double helium = he.value_or(0);
  if (helium < -kNoHelium || helium > kNoHelium)
    return foundation::formatWithObjects("%@/%@", {text(one, o2.value_or(0)), text(one, helium)});
  return foundation::formatWithObjects("%@%%", {text(one, o2.value_or(0))});
}

std::string TankArithmetic::spokenMixName(std::optional<double> o2, std::optional<double> he, AirWindow window) {
  if (!o2 && !he) return "";
  if (isAir(o2, he, window)) return foundation::localized("Air", "AdditionalStrings");
  const auto& one = BentharNumberFormatter::oneDecimalFormatter();
  const double helium = he.value_or(0);
  if (helium < -kNoHelium || helium > kNoHelium)
    return foundation::formatWithObjects(accessibility("Trimix %1$@ %2$@"), {text(one, o2.value_or(0)), text(one, helium)});
  return foundation::formatWithObjects(accessibility("Enriched Air Nitrox %@"), {text(one, o2.value_or(0))});
}

bool TankArithmetic::metricSetting() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }

namespace {

struct SizeParts {
  std::string number;
  bool metric;
};

SizeParts sizeParts(double litres, std::optional<double> workingPressure) {
  const auto& one = BentharNumberFormatter::oneDecimalFormatter();
  if (TankArithmetic::metricSetting()) return {text(one, litres), true};
  return {text(one, TankArithmetic::cubicFeet(litres, workingPressure)), false};
}

}  // namespace

std::string TankArithmetic::tankSizeText(std::optional<double> litres, std::optional<double> workingPressure, bool doubles) {
  if (!litres) return "";
  const SizeParts parts = sizeParts(*litres, workingPressure);
  const std::string unit = foundation::localized(parts.metric ? "liter" : "ft³");
  return foundation::formatWithObjects(doubles ? "%@ %@ (x2)" : "%@ %@", {parts.number, unit});
}

std::string TankArithmetic::spokenTankSizeText(std::optional<double> litres, std::optional<double> workingPressure, bool doubles) {
  if (!litres) return "";
  const SizeParts parts = sizeParts(*litres, workingPressure);
  const std::string unit = parts.metric ? foundation::localized("liter") : accessibility("cubic feet");
  return foundation::formatWithObjects(doubles ? accessibility("%@ %@, doubles") : "%@ %@", {parts.number, unit});
}

std::string TankArithmetic::pressureText(std::optional<double> bar) {
  if (!bar) return "";
  const auto& zero = BentharNumberFormatter::zeroDecimalFormatter();
  if (metricSetting()) return withUnit(text(zero, static_cast<float>(*bar)), foundation::localized("bar"));
  return withUnit(text(zero, psiFromBar(*bar)), foundation::localized("psi"));
}

std::string TankArithmetic::spokenPressureText(std::optional<double> bar) {
  if (!bar) return "";
  const auto& zero = BentharNumberFormatter::zeroDecimalFormatter();
  if (metricSetting()) return withUnit(text(zero, static_cast<float>(*bar)), foundation::localized("bar"));
  return withUnit(text(zero, psiFromBar(*bar)), accessibility("p s i"));
}

std::string TankArithmetic::consumptionText(std::optional<double> litresPerMinute) {
  if (!litresPerMinute) return "";
  const auto& two = BentharNumberFormatter::twoDecimalFormatter();
  if (metricSetting()) return withUnit(text(two, static_cast<float>(*litresPerMinute)), foundation::localized("l/m"));
  return withUnit(text(two, cubicFeetPerMinute(*litresPerMinute)), foundation::localized("ft³/min"));
}

std::string TankArithmetic::spokenConsumptionText(std::optional<double> litresPerMinute) {
  if (!litresPerMinute) return "";
  const auto& two = BentharNumberFormatter::twoDecimalFormatter();
  if (metricSetting()) return withUnit(text(two, static_cast<float>(*litresPerMinute)), accessibility("liters per minute"));
  return withUnit(text(two, cubicFeetPerMinute(*litresPerMinute)), accessibility("cubic feet per minute"));
}

std::string TankArithmetic::averageDepthText(std::optional<double> metres) {
  if (!metres) return "";
  if (metricSetting())
    return foundation::formatWithObjects("%@%@", {text(BentharNumberFormatter::twoDecimalFormatter(), static_cast<float>(*metres)),
                                                 foundation::localized("m")});
  return withUnit(text(BentharNumberFormatter::oneDecimalFormatter(), feetFromMetres(*metres)), foundation::localized("ft"));
}

std::string TankArithmetic::ppo2Unit() { return foundation::localized(metricSetting() ? "bar" : "ata"); }

std::string TankArithmetic::depthUnit() { return foundation::localized(metricSetting() ? "m" : "ft"); }

std::string TankArithmetic::maxDepthText(double ppo2, double o2, int32_t waterType) {
  if (metricSetting())
    return text(BentharNumberFormatter::twoDecimalFormatter(), metricMaxDepthForPPO2(ppo2, o2, waterType));
  return text(BentharNumberFormatter::zeroDecimalFloorFormatter(), imperialMaxDepthForPPO2(ppo2, o2, waterType));
}

std::string TankArithmetic::ceilingText(double ppo2, double o2, int32_t waterType) {
  if (metricSetting())
    return text(BentharNumberFormatter::twoDecimalFormatter(), metricCeilingDepthForPPO2(ppo2, o2, waterType));
  return text(BentharNumberFormatter::zeroDecimalCeilingFormatter(), imperialCeilingDepthForPPO2(ppo2, o2, waterType));
}

std::string TankArithmetic::ppo2RowText(std::optional<double> ppo2, std::optional<double> o2, int32_t waterType, bool ceiling) {
  if (!ppo2) return "";
  const std::string number = text(BentharNumberFormatter::twoDecimalFormatter(), static_cast<float>(*ppo2));
  // A recorded O2 of 0 would divide by zero: it gives no depth, as no O2 does.
  if (!o2 || static_cast<float>(*o2) == 0.0f) return withUnit(number, ppo2Unit());
  const std::string depth = ceiling ? ceilingText(*ppo2, *o2, waterType) : maxDepthText(*ppo2, *o2, waterType);
  return foundation::formatWithObjects("%@ %@ (%@ %@)", {number, ppo2Unit(), depth, depthUnit()});
}
