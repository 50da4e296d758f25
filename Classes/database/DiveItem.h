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
namespace benthar::database {
class DiveListBuilder;
}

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
  // A light list entry; sets no dirty flag or sort bit of its own (so a store keeps the row's
  // date and entry time texts until a setter changes them).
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
  void doNotPurge() { ++mb().holdCount; }
  void okayToPurge() { if (b().holdCount > 0) --mb().holdCount; }
  int32_t holdCount() const { return b().holdCount; }
  // Drops what can be read again: profile blocks, location records, and the clean expanded and
  // base groups. Does nothing while a hold is taken.
  void purgeAdditionalData();
  // Drops the site, city and country records unless a hold is taken.
  void purgeExpandedLocationData();

  // --- Identity and bookkeeping (plain stores) ---
  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool isStored() const { return primaryKey_ >= 0; }
  int32_t diveItemSortOrderChanged() const { return b().sortOrderChanged; }
  // Only the three sort bits are kept.
  void setDiveItemSortOrderChanged(int32_t bits) {
    const auto kept = static_cast<uint8_t>(bits & kSortBits);
    if (b().sortOrderChanged != kept) mb().sortOrderChanged = kept;
  }
  bool baseDiveDataDirty() const { return flag(kBaseDirtyFlag); }
  void setBaseDiveDataDirty(bool v) { setFlag(kBaseDirtyFlag, v); }
  bool locationDataDirty() const { return flag(kLocationDirtyFlag); }
  void setLocationDataDirty(bool v) { setFlag(kLocationDirtyFlag, v); }
  bool expandedDataDirty() const { return flag(kExpandedDirtyFlag); }
  void setExpandedDataDirty(bool v) { setFlag(kExpandedDirtyFlag, v); }
  bool baseDataLoaded() const { return flag(kBaseLoadedFlag); }
  void setBaseDataLoaded(bool v) { setFlag(kBaseLoadedFlag, v); }
  bool expanded() const { return flag(kExpandedFlag); }
  void setExpanded(bool v) { setFlag(kExpandedFlag, v); }
  bool expandedLocationData() const { return flag(kExpandedLocationFlag); }
  void setExpandedLocationData(bool v) { setFlag(kExpandedLocationFlag, v); }
  bool hasProfile() const { return flag(kHasProfileFlag); }
  void setHasProfile(bool v) { setFlag(kHasProfileFlag, v); }
  // Attached by a dive-computer download to a dive it lists; never stored.
  const foundation::Value& diveItemPrivate() const { return d().diveItemPrivate; }
  void setDiveItemPrivate(foundation::Value v) { md().diveItemPrivate = std::move(v); }

  // --- Base group ---
  std::optional<int64_t> diveNumber() const { return has(kHasDiveNumber) ? std::optional<int64_t>(diveNumber_) : std::nullopt; }
  void setDiveNumber(std::optional<int64_t> v) {
    if (diveNumber() == v) return;
    setHas(kHasDiveNumber, v.has_value());
    diveNumber_ = v.value_or(0);
    markBase(kDiveNumberSortChanged);
  }
  std::optional<foundation::Date> diveDate() const { return has(kHasDiveDate) ? std::optional(diveDate_) : std::nullopt; }
  void setDiveDate(std::optional<foundation::Date> v) {
    if (diveDate() == v) return;
    setHas(kHasDiveDate, v.has_value());
    diveDate_ = v.value_or(foundation::Date{});
    markBase(kDiveDateSortChanged);
  }
  std::optional<foundation::Date> entryTime() const { return has(kHasEntryTime) ? std::optional(entryTime_) : std::nullopt; }
  void setEntryTime(std::optional<foundation::Date> v) {
    if (entryTime() == v) return;
    setHas(kHasEntryTime, v.has_value());
    entryTime_ = v.value_or(foundation::Date{});
    markBase(kEntryTimeSortChanged);
  }
  // Metres.
  const std::optional<double>& diveDepth() const { return b().diveDepth; }
  void setDiveDepth(std::optional<double> v) { setBase(&Base::diveDepth, v); }
  // Minutes, fractional.
  const std::optional<double>& diveTime() const { return b().diveTime; }
  void setDiveTime(std::optional<double> v) { setBase(&Base::diveTime, v); }

  // --- Location group ---
  const OptionalText& diveSite() const { return b().diveSite; }
  void setDiveSite(OptionalText v) { setLocation(&Base::diveSite, std::move(v)); }
  const std::optional<int64_t>& diveSiteID() const { return b().diveSiteID; }
  void setDiveSiteID(std::optional<int64_t> v) { setLocation(&Base::diveSiteID, v); }
  const OptionalText& city() const { return d().city; }
  void setCity(OptionalText v) { setLocation(&Detail::city, std::move(v)); }
  const std::optional<int64_t>& cityID() const { return d().cityID; }
  void setCityID(std::optional<int64_t> v) { setLocation(&Detail::cityID, v); }
  const OptionalText& country() const { return d().country; }
  void setCountry(OptionalText v) { setLocation(&Detail::country, std::move(v)); }
  const std::optional<int64_t>& countryID() const { return d().countryID; }
  void setCountryID(std::optional<int64_t> v) { setLocation(&Detail::countryID, v); }

  // --- Expanded group: integer and boolean fields ---
  bool deco() const { return d().deco; }
  void setDeco(bool v) { setExpandedValue(&Detail::deco, v); }
  bool repetitive() const { return d().repetitive; }
  void setRepetitive(bool v) { setExpandedValue(&Detail::repetitive, v); }
  VisibilityType visibility() const { return d().visibility; }
  void setVisibility(VisibilityType v) { setExpandedValue(&Detail::visibility, v); }
  WaterType waterType() const { return d().waterType; }
  void setWaterType(WaterType v) { setExpandedValue(&Detail::waterType, v); }
  EntryType entryType() const { return d().entryType; }
  void setEntryType(EntryType v) { setExpandedValue(&Detail::entryType, v); }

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
  TankType tankType() const override { return d().tankType; }
  void setTankType(TankType v) override { setExpandedValue(&Detail::tankType, v); }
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
  bool doubleTanks() const override { return d().doubleTanks; }
  void setDoubleTanks(bool v) override { setExpandedValue(&Detail::doubleTanks, v); }
  SupplyType supplyType() const override { return d().supplyType; }
  void setSupplyType(SupplyType v) override { setExpandedValue(&Detail::supplyType, v); }
  std::optional<double> minPPO2() const override { return ex().minPPO2; }
  void setMinPPO2(std::optional<double> v) override { setExpandedField(&Expanded::minPPO2, v); }
  std::optional<double> maxPPO2() const override { return ex().maxPPO2; }
  void setMaxPPO2(std::optional<double> v) override { setExpandedField(&Expanded::maxPPO2, v); }
  // Derived: their setters mark nothing.
  std::optional<double> tankAverageDepth() const override { return d().tankAverageDepth; }
  void setTankAverageDepth(std::optional<double> v) override { md().tankAverageDepth = v; }
  std::optional<double> tankDiveTime() const override { return d().tankDiveTime; }
  void setTankDiveTime(std::optional<double> v) override { md().tankDiveTime = v; }

  // --- Profile group (no dirty flag; written whole by its own operation) ---
  uint32_t profileInterval() const { return d().profileInterval.load(); }
  void setProfileInterval(uint32_t seconds) { md().profileInterval.store(seconds); }
  // Block 1 to 5; the record keeps the block it is given.
  const ProfileBlock& profileData(int block) const;
  void setProfileData(int block, ProfileBlock data);
  // Keeps `text`, the stored text of block `block`, to be decoded when the block is first asked
  // for (on any thread); until then the block counts its points as its samples would.
  void setProfileText(int block, ProfileBlock text);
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
  std::optional<double> maxDepth() const { return d().maxDepth; }
  void setMaxDepth(std::optional<double> v) { md().maxDepth = v; }
  std::optional<double> avergaeDepth() const { return d().avergaeDepth; }
  void setAvergaeDepth(std::optional<double> v) { md().avergaeDepth = v; }
  std::optional<double> maxTemp() const { return d().maxTemp; }
  void setMaxTemp(std::optional<double> v) { md().maxTemp = v; }
  std::optional<double> minTemp() const { return d().minTemp; }
  void setMinTemp(std::optional<double> v) { md().minTemp = v; }

  // --- Linked records ---
  const std::shared_ptr<DiveSiteItem>& diveSiteItem() const { return d().diveSiteItem; }
  void setDiveSiteItem(std::shared_ptr<DiveSiteItem> item) { setDetail(&Detail::diveSiteItem, std::move(item)); }
  const std::shared_ptr<CityItem>& cityItem() const { return d().cityItem; }
  void setCityItem(std::shared_ptr<CityItem> item) { setDetail(&Detail::cityItem, std::move(item)); }
  const std::shared_ptr<CountryItem>& countryItem() const { return d().countryItem; }
  void setCountryItem(std::shared_ptr<CountryItem> item) { setDetail(&Detail::countryItem, std::move(item)); }
  // The further tanks in tank-number order; none until loaded. Marks no group.
  const std::optional<TankList>& tanksUsed() const { return d().tanksUsed; }
  void setTanksUsed(std::optional<TankList> tanks) { setDetail(&Detail::tanksUsed, std::move(tanks)); }

private:
  // The list builder moves records it has not yet given out, to make their block no larger than
  // they need.
  friend class benthar::database::DiveListBuilder;
  DiveItem(DiveItem&&) noexcept = default;

  // The object fields of the expanded group, kept apart so that a loaded dive whose expanded
  // group was never read stays small.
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
  const Expanded& ex() const { return d().expanded ? *d().expanded : kNoExpanded; }

  struct Detail;
  // The flags of the groups, kept with the base fields: a list entry that holds no base holds
  // them as a new record has them.
  static constexpr uint16_t kBaseDirtyFlag = 1;
  static constexpr uint16_t kLocationDirtyFlag = 2;
  static constexpr uint16_t kExpandedDirtyFlag = 4;
  static constexpr uint16_t kBaseLoadedFlag = 8;
  static constexpr uint16_t kExpandedFlag = 16;
  static constexpr uint16_t kExpandedLocationFlag = 32;
  static constexpr uint16_t kHasProfileFlag = 64;
  // The fields the base load reads besides the list's, the holds and the flags, and the rest of
  // the detail behind them: the list reads the base fields of every dive, the rest only of the
  // dives opened.
  struct Base {
    Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    ~Base();
    std::optional<double> diveDepth, diveTime;
    OptionalText diveSite{std::string()};
    std::optional<int64_t> diveSiteID;
    std::atomic<Detail*> detail{nullptr};
    int32_t holdCount = 0;
    uint16_t flags = kBaseDirtyFlag;
    uint8_t sortOrderChanged = 0;
  };
  static const Base kNoBase;
  const Base& b() const {
    const Base* base = heldBase();
    return base ? *base : kNoBase;
  }
  // The base when made, else nothing; never makes it.
  const Base* heldBase() const {
    return reinterpret_cast<const Base*>(base_.load(std::memory_order_acquire) & ~kPresenceBits);
  }
  bool flag(uint16_t bit) const { return (b().flags & bit) != 0; }
  void setFlag(uint16_t bit, bool on) {
    if (flag(bit) == on) return;
    Base& base = mb();
    base.flags = static_cast<uint16_t>(on ? base.flags | bit : base.flags & ~bit);
  }
  // The base fields, made on first use; safe against a reader on another thread.
  Base& mb();

  // Everything else but the list fields and the flags: a list entry holds none of it until a
  // group is read or a field is set, so that a logbook of many dives lists in little memory.
  struct Detail {
    OptionalText city;
    std::optional<int64_t> cityID;
    OptionalText country;
    std::optional<int64_t> countryID;

    bool deco = false;
    bool repetitive = false;
    bool doubleTanks = false;
    TankType tankType = TankTypeNone;
    VisibilityType visibility = VisibilityTypeNone;
    WaterType waterType = WaterTypeNone;
    EntryType entryType = EntryTypeNone;
    SupplyType supplyType = SupplyTypeOpenCircuit;
    std::unique_ptr<Expanded> expanded;

    std::atomic<uint32_t> profileInterval{0};
    std::array<ProfileBlock, 5> profileBlocks;
    std::array<std::atomic<uint32_t>, 5> profilePoints{};
    // Bit b - 1 set: profileBlocks[b - 1] still holds block b's stored text, not its samples.
    std::atomic<uint8_t> profileTexts{0};

    std::optional<double> maxDepth, avergaeDepth, maxTemp, minTemp;
    std::optional<double> tankAverageDepth, tankDiveTime;

    std::shared_ptr<DiveSiteItem> diveSiteItem;
    std::shared_ptr<CityItem> cityItem;
    std::shared_ptr<CountryItem> countryItem;
    std::optional<TankList> tanksUsed;
    foundation::Value diveItemPrivate;
  };
  static const Detail kNoDetail;
  // Replaces a block's kept text with its samples, once, whichever thread asks first.
  void decodeProfileText(Detail& detail, int block) const;
  const Detail& d() const {
    const Detail* detail = heldDetail();
    return detail ? *detail : kNoDetail;
  }
  // The detail, made on first use; safe against a reader on another thread.
  Detail& md();
  // The detail when made, else nothing; never makes it.
  Detail* heldDetail() const {
    const Base* base = heldBase();
    return base ? base->detail.load(std::memory_order_acquire) : nullptr;
  }

  static constexpr int32_t kSortBits = kDiveNumberSortChanged | kDiveDateSortChanged | kEntryTimeSortChanged;
  void markBase(int32_t sortBit) {
    Base& base = mb();
    base.flags |= kBaseDirtyFlag;
    base.sortOrderChanged = static_cast<uint8_t>(base.sortOrderChanged | sortBit);
  }
  template <class T, class U>
  void setBase(T Base::*field, U&& value) {
    if (b().*field == value) return;
    mb().*field = std::forward<U>(value);
    markBase(0);
  }
  template <class T, class U>
  void setLocation(T Base::*field, U&& value) {
    if (b().*field == value) return;
    mb().*field = std::forward<U>(value);
    setLocationDataDirty(true);
  }
  template <class T, class U>
  void setLocation(T Detail::*field, U&& value) {
    if (d().*field == value) return;
    md().*field = std::forward<U>(value);
    setLocationDataDirty(true);
  }
  template <class T>
  void setExpandedValue(T Detail::*field, T value) {
    if (d().*field == value) return;
    md().*field = value;
    setExpandedDataDirty(true);
  }
  template <class T, class U>
  void setDetail(T Detail::*field, U&& value) {
    if (d().*field == value) return;
    md().*field = std::forward<U>(value);
  }
  template <class T>
  void setExpandedField(T Expanded::*field, T value) {
    if (ex().*field == value) return;
    Detail& detail = md();
    if (!detail.expanded) detail.expanded = std::make_unique<Expanded>();
    (*detail.expanded).*field = std::move(value);
    setExpandedDataDirty(true);
  }

  // Whether the number, the date and the entry time are set, in the low bits of the base
  // pointer, which the base's alignment leaves free.
  static constexpr uintptr_t kHasDiveNumber = 1;
  static constexpr uintptr_t kHasDiveDate = 2;
  static constexpr uintptr_t kHasEntryTime = 4;
  static constexpr uintptr_t kPresenceBits = kHasDiveNumber | kHasDiveDate | kHasEntryTime;
  static_assert(alignof(Base) > kPresenceBits);
  bool has(uintptr_t bit) const { return (base_.load(std::memory_order_acquire) & bit) != 0; }
  void setHas(uintptr_t bit, bool on) {
    if (on)
      base_.fetch_or(bit, std::memory_order_acq_rel);
    else
      base_.fetch_and(~bit, std::memory_order_acq_rel);
  }

  // The list fields alone, packed: the dive list holds one record per dive.
  int64_t primaryKey_;
  int64_t diveNumber_ = 0;
  foundation::Date diveDate_{};
  foundation::Date entryTime_{};
  // The base (and the detail behind it) with the presence bits, in one word, so that a list
  // entry stays small. A moved record takes the groups along.
  struct BasePointer : std::atomic<uintptr_t> {
    BasePointer() : std::atomic<uintptr_t>(0) {}
    BasePointer(BasePointer&& other) noexcept : std::atomic<uintptr_t>(other.exchange(0)) {}
  };
  BasePointer base_;
};
