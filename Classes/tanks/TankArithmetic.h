// TankArithmetic: the figures every tank and gas screen shows — depth limits of a gas, surface
// air consumption, a further tank's share of the profile, free-gas volume, unit conversions, mix
// names and the display texts. No screen lives here; the screens and the print layout call it.
//
// The figures are worked in single precision, as the logbook's peers do, so that a value shown
// here matches theirs to the last digit; comparisons with the small limits widen to double.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/DiveCodes.h"

class DiveItem;
class TankItemProtocol;

class TankArithmetic {
public:
  // Depth of water that adds one bar (metres) or one atmosphere (feet).
  static constexpr float kMetresPerBarSalt = 10.0f;
  static constexpr float kMetresPerBarFresh = 10.3f;
  static constexpr float kFeetPerAtmosphereSalt = 33.0f;
  static constexpr float kFeetPerAtmosphereFresh = 34.0f;
  // Ceilings closer to the surface than these are the surface.
  static constexpr double kCeilingCutOffMetres = 0.0001;
  static constexpr double kCeilingCutOffFeet = 0.01;
  static constexpr float kFeetPerMetre = 3.28084f;
  static constexpr float kMetresPerFoot = 0.3048f;
  static constexpr float kPsiPerBar = 14.503775f;
  static constexpr float kBarPerPsi = 0.06894757f;
  // Free gas: cubic feet per litre of water volume and bar (1 / 28.3), and the reverse.
  static constexpr float kCubicFeetPerLitreBar = 0.03533569f;
  static constexpr float kLitreBarsPerCubicFoot = 28.3f;
  // Cubic feet per litre when no working pressure of at least 1 bar is known.
  static constexpr float kCubicFeetPerLitreWithoutPressure = 7.0f;
  static constexpr double kLowestWorkingPressure = 1.0;
  // The working pressure the tank size editor gives a sized tank without one under imperial
  // units: 198.1 × 0.03533569 = 7.0, so both cubic-feet rules agree.
  static constexpr float kAssumedWorkingPressure = 198.1f;
  // Consumption is not worked out at or above the surface band.
  static constexpr double kLowestConsumptionDepth = 0.1;

  // Where the consumption takes its depth and time from. The tank screens use the stored
  // average depth only on the first tank; the pad's tank panel on any tank of a dive without
  // further tanks.
  enum class ConsumptionDepth { TankScreens, TankPanel };

  // How wide the O2 band is that counts as air: the tank screens hold 20.999 to 21.001, the
  // saved-mix list and the mix editor 20.9 to 21.01.
  enum class AirWindow { TankScreens, SavedMixes };

  // --- Depth limits (O2 in percent, PPO2 in bar; callers pass recorded values) ---
  static float metricMaxDepthForPPO2(double ppo2, double o2, int32_t waterType);
  static float imperialMaxDepthForPPO2(double ppo2, double o2, int32_t waterType);
  // Never below 0.
  static float metricCeilingDepthForPPO2(double ppo2, double o2, int32_t waterType);
  static float imperialCeilingDepthForPPO2(double ppo2, double o2, int32_t waterType);

  // Litres a minute at the surface breathed from `tank` (the dive itself for its first tank,
  // or one of its further tanks); nothing when it cannot be worked out. Loads the profile and
  // the further tanks through the shared logbook when it needs them and they are not loaded.
  static std::optional<float> surfaceAirConsumption(const TankItemProtocol& tank, DiveItem& dive,
                                                    ConsumptionDepth from = ConsumptionDepth::TankScreens);

  // A new further tank's mean depth (metres) and breathing time (minutes) from the profile's
  // samples numbered with its id; nothing when no sample is its own.
  struct ProfileShare {
    float averageDepth;
    float diveTime;
  };
  static std::optional<ProfileShare> profileShareOfTank(const DiveItem& dive, int64_t tankID);
  // The id a new further tank takes: the lowest one the dive's sorted tanks leave free.
  static int64_t lowestFreeTankID(const DiveItem& dive);

  // --- Free gas and units ---
  static float cubicFeet(double litres, std::optional<double> workingPressure);
  static float litresFromCubicFeet(double cubicFeet, std::optional<double> workingPressure);
  static bool hasWorkingPressure(std::optional<double> workingPressure) {
    return workingPressure && *workingPressure >= kLowestWorkingPressure;
  }
  static float psiFromBar(double bar) { return static_cast<float>(bar) * kPsiPerBar; }
  static float barFromPsi(double psi) { return static_cast<float>(psi) * kBarPerPsi; }
  static float feetFromMetres(double metres) { return static_cast<float>(metres) * kFeetPerMetre; }
  static float metresFromFeet(double feet) { return static_cast<float>(feet) * kMetresPerFoot; }
  static float cubicFeetPerMinute(double litresPerMinute) { return static_cast<float>(litresPerMinute) * kCubicFeetPerLitreBar; }
  // A converted value placed on a wheel: rounded half away from zero to steps of `resolution`.
  static long wheelSteps(double value, double resolution);

  // --- Mix names ("Air", "32%", "18/40") and their spoken forms; empty when neither is set ---
  static bool isAir(std::optional<double> o2, std::optional<double> he, AirWindow window);
  static std::string mixName(std::optional<double> o2, std::optional<double> he, AirWindow window);
  static std::string spokenMixName(std::optional<double> o2, std::optional<double> he, AirWindow window);

  // --- Display texts; metric follows "MetricSystem?" unless given ---
  static bool metricSetting();
  // Size of one cylinder: "11.1 liter" or "77.7 ft³", doubles marked "(x2)"; empty without size.
  static std::string tankSizeText(std::optional<double> litres, std::optional<double> workingPressure, bool doubles);
  static std::string spokenTankSizeText(std::optional<double> litres, std::optional<double> workingPressure, bool doubles);
  static std::string pressureText(std::optional<double> bar);
  static std::string spokenPressureText(std::optional<double> bar);
  static std::string consumptionText(std::optional<double> litresPerMinute);
  static std::string spokenConsumptionText(std::optional<double> litresPerMinute);
  static std::string averageDepthText(std::optional<double> metres);
  static std::string ppo2Unit();
  static std::string depthUnit();
  static std::string maxDepthText(double ppo2, double o2, int32_t waterType);
  static std::string ceilingText(double ppo2, double o2, int32_t waterType);
  // "1.4 bar (33.75 m)", or "1.4 bar" without an O2 (a recorded 0 included: there is no depth
  // for no oxygen); empty without a PPO2. `ceiling` picks the minimum's depth.
  static std::string ppo2RowText(std::optional<double> ppo2, std::optional<double> o2, int32_t waterType, bool ceiling);
};
