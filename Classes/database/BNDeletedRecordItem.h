// BNDeletedRecordItem: one entry of a deleted-record log (the row's UUID, when it was deleted).
#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/Date.h"

class BNDeletedRecordItem {
public:
  BNDeletedRecordItem(std::optional<std::string> uuid, std::optional<foundation::Date> updated)
      : UUID_(std::move(uuid)), updated_(updated) {}

  const std::optional<std::string>& UUID() const { return UUID_; }
  void setUUID(std::optional<std::string> u) { UUID_ = std::move(u); }
  const std::optional<foundation::Date>& updated() const { return updated_; }
  void setUpdated(std::optional<foundation::Date> d) { updated_ = d; }

private:
  std::optional<std::string> UUID_;
  std::optional<foundation::Date> updated_;
};
