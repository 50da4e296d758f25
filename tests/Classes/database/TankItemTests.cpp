#include "database/TankItem.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TankItem, SettersMarkDirtyOnlyForChangedStoredFields) {
  struct Case {
    const char* what;
    std::function<void(TankItem&)> set;
    bool dirty;
  };
  const Case cases[] = {
      {"same size", [](TankItem& t) { t.setTankSize(12.0); }, false},
      {"new size", [](TankItem& t) { t.setTankSize(15.0); }, true},
      {"size to none", [](TankItem& t) { t.setTankSize(std::nullopt); }, true},
      {"none O2 over none", [](TankItem& t) { t.setPercentO2(std::nullopt); }, false},
      {"same number", [](TankItem& t) { t.setTankID(2); }, false},
      {"new dive", [](TankItem& t) { t.setLogbookID(8); }, true},
      {"same supply", [](TankItem& t) { t.setSupplyType(SupplyTypeOpenCircuit); }, false},
      {"doubles", [](TankItem& t) { t.setDoubleTanks(true); }, true},
      {"sort order", [](TankItem& t) { t.setSortOrder(3); }, true},
      {"name", [](TankItem& t) { t.setName(std::string("T1")); }, false},
      {"derived", [](TankItem& t) { t.setTankAverageDepth(9.0); t.setTankDiveTime(20.0); }, false},
  };
  for (const Case& c : cases) {
    TankItem tank(4);
    tank.setTankSize(12.0);
    tank.setTankID(2);
    tank.setLogbookID(7);
    tank.setDirty(false);
    c.set(tank);
    EXPECT_EQ(tank.dirty(), c.dirty) << c.what;
  }
}

TEST(TankItem, MutableCopyIsANewTankWithoutDiveNumberOrDerivedFigures) {
  TankItem tank(4);
  tank.setLogbookID(7);
  tank.setTankID(2);
  tank.setSortOrder(5);
  tank.setTankType(TankTypeSteel);
  tank.setTankSize(12.0);
  tank.setStartPressure(200.0);
  tank.setEndingPressure(50.0);
  tank.setWorkingPressure(232.0);
  tank.setPercentO2(32.0);
  tank.setPercentHe(10.0);
  tank.setDoubleTanks(true);
  tank.setSupplyType(SupplyTypeSCR);
  tank.setMinPPO2(0.2);
  tank.setMaxPPO2(1.4);
  tank.setTankAverageDepth(14.0);
  tank.setTankDiveTime(30.0);
  tank.setName(std::string("T2"));
  tank.setDirty(false);

  std::shared_ptr<TankItem> copy = tank.mutableCopy();
  EXPECT_EQ(copy->primaryKey(), -1);
  EXPECT_TRUE(copy->dirty());
  EXPECT_FALSE(copy->logbookID());
  EXPECT_FALSE(copy->tankID());
  EXPECT_FALSE(copy->tankAverageDepth());
  EXPECT_FALSE(copy->tankDiveTime());
  EXPECT_EQ(copy->sortOrder(), 5);
  EXPECT_EQ(copy->tankType(), TankTypeSteel);
  EXPECT_EQ(copy->tankSize(), 12.0);
  EXPECT_EQ(copy->startPressure(), 200.0);
  EXPECT_EQ(copy->endingPressure(), 50.0);
  EXPECT_EQ(copy->workingPressure(), 232.0);
  EXPECT_EQ(copy->percentO2(), 32.0);
  EXPECT_EQ(copy->percentHe(), 10.0);
  EXPECT_TRUE(copy->doubleTanks());
  EXPECT_EQ(copy->supplyType(), SupplyTypeSCR);
  EXPECT_EQ(copy->minPPO2(), 0.2);
  EXPECT_EQ(copy->maxPPO2(), 1.4);
  EXPECT_EQ(copy->name(), std::optional<std::string>("T2"));
}

}  // namespace
