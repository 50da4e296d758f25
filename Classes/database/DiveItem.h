// DiveItem: one dive of the logbook, read and written in groups (list fields, base, location,
// expanded, location records, profile, further tanks) with a dirty flag per writable group.
// The record never touches the database: DivesData loads and stores it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/ChangeRule.h"
#include "database/DiveCodes.h"
#include "database/TankItemProtocol.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/Value.h"

namespace graphics {
class Image;
}

class CityItem;
class CountryItem;
class DiveSiteItem;
class TankItem;

// Posted by DivesData on the main thread, with the dive as object, after a successful write.
inline constexpr const char* DiveItemAddedNotification = "DiveItemAddedNotification";
inline constexpr const char* DiveItemSortOrderChangedNotification = "DiveItemSortOrderChangedNotification";
inline constexpr const char* DiveItemChangedNotification = "DiveItemChangedNotification";
inline constexpr const char* DiveItemRemovedNotification = "DiveItemRemovedNotification";

// Bits of diveItemSortOrderChanged: which sort field changed since the last save.
inline constexpr int32_t kDiveNumberSortChanged = 2;
inline constexpr int32_t kDiveDateSortChanged = 4;
inline constexpr int32_t kEntryTimeSortChanged = 8;

// Bytes per sample of the five profile blocks.
inline constexpr std::array<uint32_t, 5> kProfileSampleSizes = {12, 16, 16, 12, 24};

class DiveItem : public TankItemProtocol {
public:
  using OptionalText = std::optional<std::string>;
  using ProfileBlock = std::shared_ptr<const foundation::Data>;
  using TankList = std::vector<std::shared_ptr<TankItem>>;

  // A new, unsaved dive (row id -1).
  DiveItem();
  explicit DiveItem(int64_t primaryKey);
  DiveItem(int64_t primaryKey, int64_t diveNumber);
  // A light list entry; sets no dirty flag or sort bit of its own.
  DiveItem(int64_t primaryKey, int64_t diveNumber, std::optional<foundation::Date> diveDate,
           std::optional<foundation::Date> entryTime);
  ~DiveItem() override;
  DiveItem(const DiveItem&) = delete;
  DiveItem& operator=(const DiveItem&) = delete;

  // --- Display texts of the coded fields (the empty string for codes without one) ---
  static std::string stringForWaterType(int32_t code);
  static std::string stringForEntryType(int32_t code);
  static std::string stringForTankType(int32_t code);
  static std::string stringForVisibilityType(int32_t code);
  static std::string stringForSupplyType(int32_t code);
  // The upright tank picture of a supply type (the single tank for open circuit and unknown
  // codes); nullptr when the resource is missing.
  static std::shared_ptr<graphics::Image> imageForSupplyType(int32_t code);

  // --- Holds and purging ---
  void doNotPurge() { ++holdCount_; }
  void okayToPurge() { if (holdCount_ > 0) --holdCount_; }
  int32_t holdCount() const { return holdCount_; }
  // Drops what can be read again: profile blocks, location records, and the clean expanded and
  // base groups. Does nothing while a hold is taken.
  void purgeAdditionalData();
  // Drops the site, city and country records unless a hold is taken.
  void purgeExpandedLocationData();

  // --- Identity and bookkeeping (plain stores) ---
  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool isStored() const { return primaryKey_ >= 0; }
  int32_t diveItemSortOrderChanged() const { return sortOrderChanged_; }
  void setDiveItemSortOrderChanged(int32_t bits) { sortOrderChanged_ = bits; }
  bool baseDiveDataDirty() const { return baseDiveDataDirty_; }
  void setBaseDiveDataDirty(bool v) { baseDiveDataDirty_ = v; }
  bool locationDataDirty() const { return locationDataDirty_; }
  void setLocationDataDirty(bool v) { locationDataDirty_ = v; }
  bool expandedDataDirty() const { return expandedDataDirty_; }
  void setExpandedDataDirty(bool v) { expandedDataDirty_ = v; }
  bool baseDataLoaded() const { return baseDataLoaded_; }
  void setBaseDataLoaded(bool v) { baseDataLoaded_ = v; }
  bool expanded() const { return expanded_; }
  void setExpanded(bool v) { expanded_ = v; }
  bool expandedLocationData() const { return expandedLocationData_; }
  void setExpandedLocationData(bool v) { expandedLocationData_ = v; }
  bool hasProfile() const { return hasProfile_; }
  void setHasProfile(bool v) { hasProfile_ = v; }
  // Attached by a dive-computer download to a dive it lists; never stored.
  const foundation::Value& diveItemPrivate() const { return diveItemPrivate_; }
  void setDiveItemPrivate(foundation::Value v) { diveItemPrivate_ = std::move(v); }

  // --- Base group ---
  const std::optional<int64_t>& diveNumber() const { return diveNumber_; }
  void setDiveNumber(std::optional<int64_t> v) { setBase(diveNumber_, v, kDiveNumberSortChanged); }
  const std::optional<foundation::Date>& diveDate() const { return diveDate_; }
  void setDiveDate(std::optional<foundation::Date> v) { setBase(diveDate_, v, kDiveDateSortChanged); }
  const std::optional<foundation::Date>& entryTime() const { return entryTime_; }
  void setEntryTime(std::optional<foundation::Date> v) { setBase(entryTime_, v, kEntryTimeSortChanged); }
  // Metres.
  const std::optional<double>& diveDepth() const { return diveDepth_; }
  void setDiveDepth(std::optional<double> v) { setBase(diveDepth_, v, 0); }
  // Minutes, fractional.
  const std::optional<double>& diveTime() const { return diveTime_; }
  void setDiveTime(std::optional<double> v) { setBase(diveTime_, v, 0); }

  // --- Location group ---
  const OptionalText& diveSite() const { return diveSite_; }
  void setDiveSite(OptionalText v) { setLocation(diveSite_, std::move(v)); }
  const std::optional<int64_t>& diveSiteID() const { return diveSiteID_; }
  void setDiveSiteID(std::optional<int64_t> v) { setLocation(diveSiteID_, v); }
  const OptionalText& city() const { return city_; }
  void setCity(OptionalText v) { setLocation(city_, std::move(v)); }
  const std::optional<int64_t>& cityID() const { return cityID_; }
  void setCityID(std::optional<int64_t> v) { setLocation(cityID_, v); }
  const OptionalText& country() const { return country_; }
  void setCountry(OptionalText v) { setLocation(country_, std::move(v)); }
  const std::optional<int64_t>& countryID() const { return countryID_; }
  void setCountryID(std::optional<int64_t> v) { setLocation(countryID_, v); }

  // --- Expanded group: integer and boolean fields ---
  bool deco() const { return deco_; }
  void setDeco(bool v) { setExpandedValue(deco_, v); }
  bool repetitive() const { return repetitive_; }
  void setRepetitive(bool v) { setExpandedValue(repetitive_, v); }
  VisibilityType visibility() const { return visibility_; }
  void setVisibility(VisibilityType v) { setExpandedValue(visibility_, v); }
  WaterType waterType() const { return waterType_; }
  void setWaterType(WaterType v) { setExpandedValue(waterType_, v); }
  EntryType entryType() const { return entryType_; }
  void setEntryType(EntryType v) { setExpandedValue(entryType_, v); }

  // --- Expanded group: object fields (none until set or loaded) ---
  const OptionalText& buddy() const { return ex().buddy; }
  void setBuddy(OptionalText v) { setExpandedField(&Expanded::buddy, std::move(v)); }
  const std::optional<std::vector<int64_t>>& buddyIDs() const { return ex().buddyIDs; }
  void setBuddyIDs(std::optional<std::vector<int64_t>> v) { setExpandedField(&Expanded::buddyIDs, std::move(v)); }
  const OptionalText& surfaceInterval() const { return ex().surfaceInterval; }
  void setSurfaceInterval(OptionalText v) { setExpandedField(&Expanded::surfaceInterval, std::move(v)); }
  const OptionalText& computerType() const { return ex().computerType; }
  void setComputerType(OptionalText v) { setExpandedField(&Expanded::computerType, std::move(v)); }
  const OptionalText& altitude() const { return ex().altitude; }
  void setAltitude(OptionalText v) { setExpandedField(&Expanded::altitude, std::move(v)); }
  // Degrees Celsius.
  std::optional<double> waterTemp() const { return ex().waterTemp; }
  void setWaterTemp(std::optional<double> v) { setExpandedField(&Expanded::waterTemp, v); }
  std::optional<double> airTemp() const { return ex().airTemp; }
  void setAirTemp(std::optional<double> v) { setExpandedField(&Expanded::airTemp, v); }
  const OptionalText& gas() const { return ex().gas; }
  void setGas(OptionalText v) { setExpandedField(&Expanded::gas, std::move(v)); }
  const OptionalText& decoStops() const { return ex().decoStops; }
  void setDecoStops(OptionalText v) { setExpandedField(&Expanded::decoStops, std::move(v)); }
  // Row ids of the dive's Divetype rows joined by ",".
  const OptionalText& diveType() const { return ex().diveType; }
  void setDiveType(OptionalText v) { setExpandedField(&Expanded::diveType, std::move(v)); }
  const OptionalText& weather() const { return ex().weather; }
  void setWeather(OptionalText v) { setExpandedField(&Expanded::weather, std::move(v)); }
  const OptionalText& diveSuit() const { return ex().diveSuit; }
  void setDiveSuit(OptionalText v) { setExpandedField(&Expanded::diveSuit, std::move(v)); }
  // Kilograms.
  std::optional<double> weight() const { return ex().weight; }
  void setWeight(std::optional<double> v) { setExpandedField(&Expanded::weight, v); }
  const OptionalText& uwCurrent() const { return ex().uwCurrent; }
  void setUwCurrent(OptionalText v) { setExpandedField(&Expanded::uwCurrent, std::move(v)); }
  const OptionalText& surfaceConditions() const { return ex().surfaceConditions; }
  void setSurfaceConditions(OptionalText v) { setExpandedField(&Expanded::surfaceConditions, std::move(v)); }
  // Row ids of the Equipment rows used, joined by ",".
  const OptionalText& equipment() const { return ex().equipment; }
  void setEquipment(OptionalText v) { setExpandedField(&Expanded::equipment, std::move(v)); }
  const OptionalText& comments() const { return ex().comments; }
  void setComments(OptionalText v) { setExpandedField(&Expanded::comments, std::move(v)); }
  // Metres, as logged.
  std::optional<double> storedAverageDepth() const { return ex().storedAverageDepth; }
  void setStoredAverageDepth(std::optional<double> v) { setExpandedField(&Expanded::storedAverageDepth, v); }
  const OptionalText& signature() const { return ex().signature; }
  void setSignature(OptionalText v) { setExpandedField(&Expanded::signature, std::move(v)); }
  const OptionalText& horizontalVisibility() const { return ex().horizontalVisibility; }
  void setHorizontalVisibility(OptionalText v) { setExpandedField(&Expanded::horizontalVisibility, std::move(v)); }
  const OptionalText& verticalVisibility() const { return ex().verticalVisibility; }
  void setVerticalVisibility(OptionalText v) { setExpandedField(&Expanded::verticalVisibility, std::move(v)); }
  // Whole stars.
  std::optional<int64_t> rating() const { return ex().rating; }
  void setRating(std::optional<int64_t> v) { setExpandedField(&Expanded::rating, v); }
  const OptionalText& diveBoat() const { return ex().diveBoat; }
  void setDiveBoat(OptionalText v) { setExpandedField(&Expanded::diveBoat, std::move(v)); }
  const OptionalText& divemaster() const { return ex().divemaster; }
  void setDivemaster(OptionalText v) { setExpandedField(&Expanded::divemaster, std::move(v)); }
  std::optional<int64_t> repetitiveDiveNumber() const { return ex().repetitiveDiveNumber; }
  void setRepetitiveDiveNumber(std::optional<int64_t> v) { setExpandedField(&Expanded::repetitiveDiveNumber, v); }
  const OptionalText& startPressureGroup() const { return ex().startPressureGroup; }
  void setStartPressureGroup(OptionalText v) { setExpandedField(&Expanded::startPressureGroup, std::move(v)); }
  const OptionalText& endPressureGroup() const { return ex().endPressureGroup; }
  void setEndPressureGroup(OptionalText v) { setExpandedField(&Expanded::endPressureGroup, std::move(v)); }
  const OptionalText& CNS() const { return ex().CNS; }
  void setCNS(OptionalText v) { setExpandedField(&Expanded::CNS, std::move(v)); }
  std::optional<int64_t> shopID() const { return ex().shopID; }
  void setShopID(std::optional<int64_t> v) { setExpandedField(&Expanded::shopID, v); }
  std::optional<int64_t> tripID() const { return ex().tripID; }
  void setTripID(std::optional<int64_t> v) { setExpandedField(&Expanded::tripID, v); }

  // --- The first tank (expanded group) ---
  TankType tankType() const override { return tankType_; }
  void setTankType(TankType v) override { setExpandedValue(tankType_, v); }
  std::optional<double> tankSize() const override { return ex().tankSize; }
  void setTankSize(std::optional<double> v) override { setExpandedField(&Expanded::tankSize, v); }
  std::optional<double> startPressure() const override { return ex().startPressure; }
  void setStartPressure(std::optional<double> v) override { setExpandedField(&Expanded::startPressure, v); }
  std::optional<double> endingPressure() const override { return ex().endingPressure; }
  void setEndingPressure(std::optional<double> v) override { setExpandedField(&Expanded::endingPressure, v); }
  std::optional<double> workingPressure() const override { return ex().workingPressure; }
  void setWorkingPressure(std::optional<double> v) override { setExpandedField(&Expanded::workingPressure, v); }
  std::optional<double> percentO2() const override { return ex().percentO2; }
  void setPercentO2(std::optional<double> v) override { setExpandedField(&Expanded::percentO2, v); }
  std::optional<double> percentHe() const override { return ex().percentHe; }
  void setPercentHe(std::optional<double> v) override { setExpandedField(&Expanded::percentHe, v); }
  bool doubleTanks() const override { return doubleTanks_; }
  void setDoubleTanks(bool v) override { setExpandedValue(doubleTanks_, v); }
  SupplyType supplyType() const override { return supplyType_; }
  void setSupplyType(SupplyType v) override { setExpandedValue(supplyType_, v); }
  std::optional<double> minPPO2() const override { return ex().minPPO2; }
  void setMinPPO2(std::optional<double> v) override { setExpandedField(&Expanded::minPPO2, v); }
  std::optional<double> maxPPO2() const override { return ex().maxPPO2; }
  void setMaxPPO2(std::optional<double> v) override { setExpandedField(&Expanded::maxPPO2, v); }
  // Derived: their setters mark nothing.
  std::optional<double> tankAverageDepth() const override { return tankAverageDepth_; }
  void setTankAverageDepth(std::optional<double> v) override { tankAverageDepth_ = v; }
  std::optional<double> tankDiveTime() const override { return tankDiveTime_; }
  void setTankDiveTime(std::optional<double> v) override { tankDiveTime_ = v; }

  // --- Profile group (no dirty flag; written whole by its own operation) ---
  uint32_t profileInterval() const { return profileInterval_.load(); }
  void setProfileInterval(uint32_t seconds) { profileInterval_.store(seconds); }
  // Block 1 to 5; the record keeps the block it is given.
  const ProfileBlock& profileData(int block) const;
  void setProfileData(int block, ProfileBlock data);
  // Whole samples in a block: its length divided by the block's sample size.
  uint32_t profilePoints(int block) const;
  const ProfileBlock& profile1Data() const { return profileData(1); }
  void setProfile1Data(ProfileBlock d) { setProfileData(1, std::move(d)); }
  const ProfileBlock& profile2Data() const { return profileData(2); }
  void setProfile2Data(ProfileBlock d) { setProfileData(2, std::move(d)); }
  const ProfileBlock& profile3Data() const { return profileData(3); }
  void setProfile3Data(ProfileBlock d) { setProfileData(3, std::move(d)); }
  const ProfileBlock& profile4Data() const { return profileData(4); }
  void setProfile4Data(ProfileBlock d) { setProfileData(4, std::move(d)); }
  const ProfileBlock& profile5Data() const { return profileData(5); }
  void setProfile5Data(ProfileBlock d) { setProfileData(5, std::move(d)); }
  uint32_t profile1Points() const { return profilePoints(1); }
  uint32_t profile2Points() const { return profilePoints(2); }
  uint32_t profile3Points() const { return profilePoints(3); }
  uint32_t profile4Points() const { return profilePoints(4); }
  uint32_t profile5Points() const { return profilePoints(5); }

  // --- Figures derived from the profile; never stored ---
  std::optional<double> maxDepth() const { return maxDepth_; }
  void setMaxDepth(std::optional<double> v) { maxDepth_ = v; }
  std::optional<double> avergaeDepth() const { return avergaeDepth_; }
  void setAvergaeDepth(std::optional<double> v) { avergaeDepth_ = v; }
  std::optional<double> maxTemp() const { return maxTemp_; }
  void setMaxTemp(std::optional<double> v) { maxTemp_ = v; }
  std::optional<double> minTemp() const { return minTemp_; }
  void setMinTemp(std::optional<double> v) { minTemp_ = v; }

  // --- Linked records ---
  const std::shared_ptr<DiveSiteItem>& diveSiteItem() const { return diveSiteItem_; }
  void setDiveSiteItem(std::shared_ptr<DiveSiteItem> item) { diveSiteItem_ = std::move(item); }
  const std::shared_ptr<CityItem>& cityItem() const { return cityItem_; }
  void setCityItem(std::shared_ptr<CityItem> item) { cityItem_ = std::move(item); }
  const std::shared_ptr<CountryItem>& countryItem() const { return countryItem_; }
  void setCountryItem(std::shared_ptr<CountryItem> item) { countryItem_ = std::move(item); }
  // The further tanks in tank-number order; none until loaded. Marks no group.
  const std::optional<TankList>& tanksUsed() const { return tanksUsed_; }
  void setTanksUsed(std::optional<TankList> tanks) { benthar::database::assignIfChanged(tanksUsed_, std::move(tanks)); }

private:
  // The object fields of the expanded group, kept apart so that a list entry stays small.
  struct Expanded {
    OptionalText buddy;
    std::optional<std::vector<int64_t>> buddyIDs;
    OptionalText surfaceInterval, computerType, altitude, gas, decoStops, diveType, weather,
        diveSuit, uwCurrent, surfaceConditions, equipment, comments, signature,
        horizontalVisibility, verticalVisibility, diveBoat, divemaster, startPressureGroup,
        endPressureGroup, CNS;
    std::optional<double> waterTemp, airTemp, weight, storedAverageDepth, tankSize, startPressure,
        endingPressure, workingPressure, percentO2, percentHe, minPPO2, maxPPO2;
    std::optional<int64_t> rating, repetitiveDiveNumber, shopID, tripID;
  };
  static const Expanded kNoExpanded;
  const Expanded& ex() const { return expandedFields_ ? *expandedFields_ : kNoExpanded; }

  template <class T, class U>
  void setBase(T& field, U&& value, int32_t sortBit) {
    if (!benthar::database::assignIfChanged(field, std::forward<U>(value))) return;
    baseDiveDataDirty_ = true;
    sortOrderChanged_ |= sortBit;
  }
  template <class T, class U>
  void setLocation(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) locationDataDirty_ = true;
  }
  template <class T>
  void setExpandedValue(T& field, T value) {
    if (benthar::database::assignIfChanged(field, value)) expandedDataDirty_ = true;
  }
  template <class T>
  void setExpandedField(T Expanded::*field, T value) {
    if (ex().*field == value) return;
    if (!expandedFields_) expandedFields_ = std::make_unique<Expanded>();
    (*expandedFields_).*field = std::move(value);
    expandedDataDirty_ = true;
  }

  int64_t primaryKey_;
  int32_t sortOrderChanged_ = 0;
  int32_t holdCount_ = 0;
  bool baseDiveDataDirty_ = true;
  bool locationDataDirty_ = false;
  bool expandedDataDirty_ = false;
  bool baseDataLoaded_ = false;
  bool expanded_ = false;
  bool expandedLocationData_ = false;
  bool hasProfile_ = false;
  foundation::Value diveItemPrivate_;

  std::optional<int64_t> diveNumber_;
  std::optional<foundation::Date> diveDate_;
  std::optional<foundation::Date> entryTime_;
  std::optional<double> diveDepth_;
  std::optional<double> diveTime_;

  OptionalText diveSite_{std::string()};
  std::optional<int64_t> diveSiteID_;
  OptionalText city_;
  std::optional<int64_t> cityID_;
  OptionalText country_;
  std::optional<int64_t> countryID_;

  bool deco_ = false;
  bool repetitive_ = false;
  bool doubleTanks_ = false;
  TankType tankType_ = TankTypeNone;
  VisibilityType visibility_ = VisibilityTypeNone;
  WaterType waterType_ = WaterTypeNone;
  EntryType entryType_ = EntryTypeNone;
  SupplyType supplyType_ = SupplyTypeOpenCircuit;
  std::unique_ptr<Expanded> expandedFields_;

  std::atomic<uint32_t> profileInterval_{0};
  std::array<ProfileBlock, 5> profileBlocks_;
  std::array<std::atomic<uint32_t>, 5> profilePoints_{};

  std::optional<double> maxDepth_, avergaeDepth_, maxTemp_, minTemp_;
  std::optional<double> tankAverageDepth_, tankDiveTime_;

  std::shared_ptr<DiveSiteItem> diveSiteItem_;
  std::shared_ptr<CityItem> cityItem_;
  std::shared_ptr<CountryItem> countryItem_;
  std::optional<TankList> tanksUsed_;
};
