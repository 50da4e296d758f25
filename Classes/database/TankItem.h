// TankItem: a further tank of a dive, one row of the Tank table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/ChangeRule.h"
#include "database/TankItemProtocol.h"

// Posted by DivesData with the tank as object after a successful write.
inline constexpr const char* TankItemAddedNotification = "TankItemAddedNotification";
inline constexpr const char* TankItemChangedNotification = "TankItemChangedNotification";
inline constexpr const char* TankItemRemovedNotification = "TankItemRemovedNotification";

class TankItem : public TankItemProtocol {
public:
  // A new, unsaved tank (row id -1).
  TankItem() : TankItem(-1) {}
  // Every field empty, `dirty` set.
  explicit TankItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  // A new unsaved, dirty tank with the source's gas, pressures and kind but no dive and no
  // number; the derived per-tank figures are not copied. The caller owns it.
  std::shared_ptr<TankItem> mutableCopy() const;

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  const std::optional<int64_t>& logbookID() const { return logbookID_; }
  void setLogbookID(std::optional<int64_t> id) { mark(logbookID_, id); }
  const std::optional<int64_t>& tankID() const { return tankID_; }
  void setTankID(std::optional<int64_t> id) { mark(tankID_, id); }
  int32_t sortOrder() const { return sortOrder_; }
  void setSortOrder(int32_t order) { mark(sortOrder_, order); }

  TankType tankType() const override { return tankType_; }
  void setTankType(TankType v) override { mark(tankType_, v); }
  std::optional<double> tankSize() const override { return tankSize_; }
  void setTankSize(std::optional<double> v) override { mark(tankSize_, v); }
  std::optional<double> startPressure() const override { return startPressure_; }
  void setStartPressure(std::optional<double> v) override { mark(startPressure_, v); }
  std::optional<double> endingPressure() const override { return endingPressure_; }
  void setEndingPressure(std::optional<double> v) override { mark(endingPressure_, v); }
  std::optional<double> workingPressure() const override { return workingPressure_; }
  void setWorkingPressure(std::optional<double> v) override { mark(workingPressure_, v); }
  std::optional<double> percentO2() const override { return percentO2_; }
  void setPercentO2(std::optional<double> v) override { mark(percentO2_, v); }
  std::optional<double> percentHe() const override { return percentHe_; }
  void setPercentHe(std::optional<double> v) override { mark(percentHe_, v); }
  bool doubleTanks() const override { return doubleTanks_; }
  void setDoubleTanks(bool v) override { mark(doubleTanks_, v); }
  SupplyType supplyType() const override { return supplyType_; }
  void setSupplyType(SupplyType v) override { mark(supplyType_, v); }
  std::optional<double> minPPO2() const override { return minPPO2_; }
  void setMinPPO2(std::optional<double> v) override { mark(minPPO2_, v); }
  std::optional<double> maxPPO2() const override { return maxPPO2_; }
  void setMaxPPO2(std::optional<double> v) override { mark(maxPPO2_, v); }
  std::optional<double> tankAverageDepth() const override { return tankAverageDepth_; }
  void setTankAverageDepth(std::optional<double> v) override { tankAverageDepth_ = v; }
  std::optional<double> tankDiveTime() const override { return tankDiveTime_; }
  void setTankDiveTime(std::optional<double> v) override { tankDiveTime_ = v; }

  // A label the downloaded-dive reader uses to match samples to the tank; never stored and
  // never makes the tank dirty.
  const std::optional<std::string>& name() const { return name_; }
  void setName(std::optional<std::string> name) { if (name_ != name) name_ = std::move(name); }

private:
  template <class T, class U>
  void mark(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) dirty_ = true;
  }

  int64_t primaryKey_;
  std::optional<int64_t> logbookID_;
  std::optional<int64_t> tankID_;
  int32_t sortOrder_ = 0;
  TankType tankType_ = TankTypeNone;
  std::optional<double> tankSize_;
  std::optional<double> startPressure_;
  std::optional<double> endingPressure_;
  std::optional<double> workingPressure_;
  std::optional<double> percentO2_;
  std::optional<double> percentHe_;
  bool doubleTanks_ = false;
  SupplyType supplyType_ = SupplyTypeOpenCircuit;
  std::optional<double> minPPO2_;
  std::optional<double> maxPPO2_;
  std::optional<double> tankAverageDepth_;
  std::optional<double> tankDiveTime_;
  bool dirty_ = true;
  std::optional<std::string> name_;
};
