#include "database/TankItem.h"

std::shared_ptr<TankItem> TankItem::mutableCopy() const {
  auto copy = std::make_shared<TankItem>();
  copy->setSortOrder(sortOrder_);
  copy->setTankType(tankType_);
  copy->setTankSize(tankSize_);
  copy->setStartPressure(startPressure_);
  copy->setEndingPressure(endingPressure_);
  copy->setWorkingPressure(workingPressure_);
  copy->setPercentO2(percentO2_);
  copy->setPercentHe(percentHe_);
  copy->setDoubleTanks(doubleTanks_);
  copy->setSupplyType(supplyType_);
  copy->setMinPPO2(minPPO2_);
  copy->setMaxPPO2(maxPPO2_);
  copy->setName(name_);
  return copy;
}
