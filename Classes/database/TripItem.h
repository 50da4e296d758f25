// TripItem: one trip (one Trip row): dives grouped under a name with a rating, a dive shop, a
// destination, dates, the buddies who came along, comments and a photo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/ChangeRule.h"
#include "database/RecordPhoto.h"
#include "Platform/foundation/Date.h"

// Posted by DivesData with the trip as object.
inline constexpr const char* TripItemAddedNotification = "TripItemAddedNotification";
inline constexpr const char* TripItemChangedNotification = "TripItemChangedNotification";
inline constexpr const char* TripItemRemovedNotification = "TripItemRemovedNotification";

class TripItem : public RecordPhoto {
public:
  using OptionalText = std::optional<std::string>;
  using OptionalDate = std::optional<foundation::Date>;
  using OptionalKey = std::optional<int64_t>;

  // A new, unsaved trip (row id -1).
  TripItem() : TripItem(-1) {}
  // An empty name, `dirty` set.
  explicit TripItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  const OptionalText& name() const { return name_; }
  void setName(OptionalText v) { mark(name_, std::move(v)); }
  const std::optional<int64_t>& rating() const { return rating_; }
  void setRating(std::optional<int64_t> v) { mark(rating_, v); }
  // Rows of Shop, City and Country; nothing for none.
  const OptionalKey& shopID() const { return shopID_; }
  void setShopID(OptionalKey v) { mark(shopID_, v); }
  const OptionalKey& cityID() const { return cityID_; }
  void setCityID(OptionalKey v) { mark(cityID_, v); }
  const OptionalKey& countryID() const { return countryID_; }
  void setCountryID(OptionalKey v) { mark(countryID_, v); }
  // GMT midnights of the first and last day.
  const OptionalDate& startDate() const { return startDate_; }
  void setStartDate(OptionalDate v) { mark(startDate_, v); }
  const OptionalDate& endDate() const { return endDate_; }
  void setEndDate(OptionalDate v) { mark(endDate_, v); }
  // Buddy rows, in the stored order.
  const std::optional<std::vector<int64_t>>& buddyIDs() const { return buddyIDs_; }
  void setBuddyIDs(std::optional<std::vector<int64_t>> v) { mark(buddyIDs_, std::move(v)); }
  const OptionalText& comments() const { return comments_; }
  void setComments(OptionalText v) { mark(comments_, std::move(v)); }

private:
  template <class T, class U>
  void mark(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) dirty_ = true;
  }

  int64_t primaryKey_;
  OptionalText name_{std::string()};
  std::optional<int64_t> rating_;
  OptionalKey shopID_;
  OptionalKey cityID_;
  OptionalKey countryID_;
  OptionalDate startDate_;
  OptionalDate endDate_;
  std::optional<std::vector<int64_t>> buddyIDs_;
  OptionalText comments_;
  bool dirty_ = true;
};
