// DiveCodes: the coded fields of dives, tanks and sites as they are stored in the logbook.
#pragma once

#include <cstdint>

// Kind of water of a dive or a site. 0 is "not recorded" and is stored as NULL.
enum WaterType : int32_t {
  WaterTypeNone = 0,
  WaterTypeSalt = 1,
  WaterTypeFresh = 2,
  WaterTypeBrackish = 3,
};

// How the diver entered the water. 0 is "not recorded" and is stored as NULL.
enum EntryType : int32_t {
  EntryTypeNone = 0,
  EntryTypeShore = 1,
  EntryTypeBoat = 2,
};

// Material of a tank. 0 is "not recorded" and is stored as NULL.
enum TankType : int32_t {
  TankTypeNone = 0,
  TankTypeAluminum = 1,
  TankTypeSteel = 2,
  TankTypeCarbon = 3,
};

// Visibility class of a dive. 0 is "not recorded" and is stored as NULL.
enum VisibilityType : int32_t {
  VisibilityTypeNone = 0,
  VisibilityTypeGood = 1,
  VisibilityTypeAverage = 2,
  VisibilityTypeBad = 3,
};

// How the gas reaches the diver. 0 is a real value (open circuit), always stored as 0.
enum SupplyType : int32_t {
  SupplyTypeOpenCircuit = 0,
  SupplyTypeSCR = 1,
  SupplyTypeCCR = 2,
};
