// ItemStatsCount: one row of a count of dives by record (site, city, country, shop, trip, dive
// type, equipment).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ItemStatsCount {
  int64_t primaryKey = 0;     // the counted record's row id
  std::string name;           // its name; "" when NULL
  int64_t count = 0;          // dives that use it
  std::optional<std::string> detailText;  // the maker for equipment; nothing otherwise
};
