// TankItemProtocol: the tank fields shared by a dive's first tank (held in the dive itself) and
// each further tank, so that tank screens work on either.
#pragma once

#include <optional>

#include "database/DiveCodes.h"

class TankItemProtocol {
public:
  virtual ~TankItemProtocol() = default;

  virtual TankType tankType() const = 0;
  virtual void setTankType(TankType tankType) = 0;
  // Litres.
  virtual std::optional<double> tankSize() const = 0;
  virtual void setTankSize(std::optional<double> tankSize) = 0;
  // Bar.
  virtual std::optional<double> startPressure() const = 0;
  virtual void setStartPressure(std::optional<double> pressure) = 0;
  virtual std::optional<double> endingPressure() const = 0;
  virtual void setEndingPressure(std::optional<double> pressure) = 0;
  virtual std::optional<double> workingPressure() const = 0;
  virtual void setWorkingPressure(std::optional<double> pressure) = 0;
  // Percent.
  virtual std::optional<double> percentO2() const = 0;
  virtual void setPercentO2(std::optional<double> percent) = 0;
  virtual std::optional<double> percentHe() const = 0;
  virtual void setPercentHe(std::optional<double> percent) = 0;
  virtual bool doubleTanks() const = 0;
  virtual void setDoubleTanks(bool doubleTanks) = 0;
  virtual SupplyType supplyType() const = 0;
  virtual void setSupplyType(SupplyType supplyType) = 0;
  // Oxygen partial pressure limits, bar.
  virtual std::optional<double> minPPO2() const = 0;
  virtual void setMinPPO2(std::optional<double> ppo2) = 0;
  virtual std::optional<double> maxPPO2() const = 0;
  virtual void setMaxPPO2(std::optional<double> ppo2) = 0;
  // Derived from the profile and never stored: metres and minutes while this tank was breathed.
  virtual std::optional<double> tankAverageDepth() const = 0;
  virtual void setTankAverageDepth(std::optional<double> depth) = 0;
  virtual std::optional<double> tankDiveTime() const = 0;
  virtual void setTankDiveTime(std::optional<double> minutes) = 0;
};
