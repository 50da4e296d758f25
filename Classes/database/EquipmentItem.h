// EquipmentItem: one piece of equipment (one Equipment row) with its purchase data, service
// dates, retired flag and photo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/ChangeRule.h"
#include "database/RecordPhoto.h"
#include "Platform/foundation/Date.h"

// Posted by DivesData with the item as object after a successful write.
inline constexpr const char* EquipmentItemAddedNotification = "EquipmentItemAddedNotification";
inline constexpr const char* EquipmentItemChangedNotification = "EquipmentItemChangedNotification";
inline constexpr const char* EquipmentItemRemovedNotification = "EquipmentItemRemovedNotification";

class EquipmentItem : public RecordPhoto {
public:
  using OptionalText = std::optional<std::string>;
  using OptionalDate = std::optional<foundation::Date>;

  // A new, unsaved item (row id -1).
  EquipmentItem() : EquipmentItem(-1) {}
  // An empty name, `dirty` set.
  explicit EquipmentItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  // Lists and pickers find the same item in different arrays by its row id.
  bool isEqual(const EquipmentItem& other) const { return other.primaryKey_ == primaryKey_; }
  uint32_t hash() const { return static_cast<uint32_t>(primaryKey_); }

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  const OptionalText& name() const { return name_; }
  void setName(OptionalText v) { mark(name_, std::move(v)); }
  const OptionalText& manufacturer() const { return manufacturer_; }
  void setManufacturer(OptionalText v) { mark(manufacturer_, std::move(v)); }
  const OptionalText& serialNumber() const { return serialNumber_; }
  void setSerialNumber(OptionalText v) { mark(serialNumber_, std::move(v)); }
  const std::optional<double>& purchasePrice() const { return purchasePrice_; }
  void setPurchasePrice(std::optional<double> v) { mark(purchasePrice_, v); }
  const OptionalText& warranty() const { return warranty_; }
  void setWarranty(OptionalText v) { mark(warranty_, std::move(v)); }
  const OptionalText& purchasePlace() const { return purchasePlace_; }
  void setPurchasePlace(OptionalText v) { mark(purchasePlace_, std::move(v)); }
  const OptionalText& comments() const { return comments_; }
  void setComments(OptionalText v) { mark(comments_, std::move(v)); }
  // Dates are GMT midnights of the stored days.
  const OptionalDate& purchaseDate() const { return purchaseDate_; }
  void setPurchaseDate(OptionalDate v) { mark(purchaseDate_, v); }
  const OptionalDate& lastServiceDate() const { return lastServiceDate_; }
  void setLastServiceDate(OptionalDate v) { mark(lastServiceDate_, v); }
  const OptionalDate& nextServiceDate() const { return nextServiceDate_; }
  void setNextServiceDate(OptionalDate v) { mark(nextServiceDate_, v); }
  const OptionalDate& oxygenServiceDate() const { return oxygenServiceDate_; }
  void setOxygenServiceDate(OptionalDate v) { mark(oxygenServiceDate_, v); }
  bool inactive() const { return inactive_; }
  void setInactive(bool v) { mark(inactive_, v); }
  // Kilograms.
  const std::optional<double>& weight() const { return weight_; }
  void setWeight(std::optional<double> v) { mark(weight_, v); }

private:
  template <class T, class U>
  void mark(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) dirty_ = true;
  }

  int64_t primaryKey_;
  OptionalText name_{std::string()};
  OptionalText manufacturer_;
  OptionalText serialNumber_;
  std::optional<double> purchasePrice_;
  OptionalText warranty_;
  OptionalText purchasePlace_;
  OptionalText comments_;
  OptionalDate purchaseDate_;
  OptionalDate lastServiceDate_;
  OptionalDate nextServiceDate_;
  OptionalDate oxygenServiceDate_;
  std::optional<double> weight_;
  bool inactive_ = false;
  bool dirty_ = true;
};
