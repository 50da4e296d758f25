// The kinds of the list of dives behind a statistics figure: each holds the member that defines
// its subset, reads it from the logbook, sets the two title lines and decides on every changed
// dive whether it joins, stays in or leaves the subset.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "statistics/DivesForSubSetController.h"

class BuddyItem;
class CityItem;
class CountryItem;
class DiveSiteItem;

// The join and leave rules of the two families of kinds.
enum class SubsetVariant { Record, Figure };

// The shared part of every kind: the membership test decides, the base list follows.
class DivesForSubSetKind : public DivesForSubSetController {
public:
  void diveItemChanged(const std::shared_ptr<DiveItem>& dive) override;
  // Whether `dive` belongs to the subset as it stands now.
  virtual bool belongs(DiveItem& dive) = 0;

protected:
  DivesForSubSetKind(SubsetVariant variant, std::string nibName) : DivesForSubSetController(std::move(nibName)), variant_(variant) {}
  void observe(const char* name, std::function<void(const foundation::Notification&)> handler);
  void viewDidLoad() override;
  // Sets the title lines and the kind's own observers; runs before the base's view loading.
  virtual void prepareTitlesAndObservers() = 0;

private:
  SubsetVariant variant_;
  std::vector<foundation::ScopedObserver> kindObservers_;
};

class DivesForDiveNumberController : public DivesForSubSetKind {
public:
  explicit DivesForDiveNumberController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Figure, std::move(nibName)) {}
  const std::optional<int64_t>& diveNumber() const { return diveNumber_; }
  // The first value is only stored; a later different one reads the subset again.
  void setDiveNumber(std::optional<int64_t> number);
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  // Only a changed date or entry time re-sorts here; a changed number is a membership question.
  void diveSortOrderChanged(const std::shared_ptr<DiveItem>& dive) override;

protected:
  void prepareTitlesAndObservers() override;

private:
  std::string numberSubTitle() const;
  std::optional<int64_t> diveNumber_;
};

// The shared part of the two range kinds: a new range is followed by checkRange.
class DivesForRangeController : public DivesForSubSetKind {
public:
  // Rewrites the subtitle and reads the subset again, keeping the displayed dive when it stays.
  void checkRange();

protected:
  using DivesForSubSetKind::DivesForSubSetKind;
  virtual std::string rangeSubTitle() const = 0;
  void rangeSettingChanged();
};

class DivesForDiveTimesController : public DivesForRangeController {
public:
  explicit DivesForDiveTimesController(std::string nibName = "DivesForSubset")
      : DivesForRangeController(SubsetVariant::Figure, std::move(nibName)) {}
  const std::optional<double>& startTime() const { return startTime_; }
  void setStartTime(std::optional<double> minutes) { startTime_ = minutes; }
  const std::optional<double>& endTime() const { return endTime_; }
  void setEndTime(std::optional<double> minutes) { endTime_ = minutes; }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  static std::string timeWithSecondsFromNumber(double minutes);

protected:
  void prepareTitlesAndObservers() override;
  std::string rangeSubTitle() const override;

private:
  std::optional<double> startTime_, endTime_;
};

class DivesForDiveDepthsController : public DivesForRangeController {
public:
  explicit DivesForDiveDepthsController(std::string nibName = "DivesForSubset")
      : DivesForRangeController(SubsetVariant::Figure, std::move(nibName)) {}
  const std::optional<double>& startDepth() const { return startDepth_; }
  void setStartDepth(std::optional<double> metres) { startDepth_ = metres; }
  const std::optional<double>& endDepth() const { return endDepth_; }
  void setEndDepth(std::optional<double> metres) { endDepth_ = metres; }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;

protected:
  void prepareTitlesAndObservers() override;
  std::string rangeSubTitle() const override;

private:
  std::optional<double> startDepth_, endDepth_;
};

class DivesForDiveSiteController : public DivesForSubSetKind {
public:
  explicit DivesForDiveSiteController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Record, std::move(nibName)) {}
  const std::shared_ptr<DiveSiteItem>& diveSiteItem() const { return diveSiteItem_; }
  void setDiveSiteItem(std::shared_ptr<DiveSiteItem> item) { diveSiteItem_ = std::move(item); }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  void diveSiteItemChanged(const std::shared_ptr<DiveSiteItem>& item);

protected:
  void prepareTitlesAndObservers() override;

private:
  std::shared_ptr<DiveSiteItem> diveSiteItem_;
};

class DivesForCityController : public DivesForSubSetKind {
public:
  explicit DivesForCityController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Record, std::move(nibName)) {}
  const std::shared_ptr<CityItem>& cityItem() const { return cityItem_; }
  void setCityItem(std::shared_ptr<CityItem> item) { cityItem_ = std::move(item); }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  void cityItemChanged(const std::shared_ptr<CityItem>& item);

protected:
  void prepareTitlesAndObservers() override;

private:
  std::shared_ptr<CityItem> cityItem_;
};

class DivesForCountryController : public DivesForSubSetKind {
public:
  explicit DivesForCountryController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Record, std::move(nibName)) {}
  const std::shared_ptr<CountryItem>& countryItem() const { return countryItem_; }
  void setCountryItem(std::shared_ptr<CountryItem> item) { countryItem_ = std::move(item); }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  void countryItemChanged(const std::shared_ptr<CountryItem>& item);

protected:
  void prepareTitlesAndObservers() override;

private:
  std::shared_ptr<CountryItem> countryItem_;
};

class DivesForBuddyController : public DivesForSubSetKind {
public:
  explicit DivesForBuddyController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Record, std::move(nibName)) {}
  const std::shared_ptr<BuddyItem>& buddyItem() const { return buddyItem_; }
  void setBuddyItem(std::shared_ptr<BuddyItem> item) { buddyItem_ = std::move(item); }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  void buddyItemChanged(const std::shared_ptr<BuddyItem>& item);
  void updateSubsetSubTitleFromBuddy(const BuddyItem* buddy);

protected:
  void prepareTitlesAndObservers() override;

private:
  std::shared_ptr<BuddyItem> buddyItem_;
};

class DivesForDiveTypeController : public DivesForSubSetKind {
public:
  explicit DivesForDiveTypeController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Record, std::move(nibName)) {}
  int32_t diveTypePrimaryKey() const { return diveTypePrimaryKey_; }
  void setDiveTypePrimaryKey(int32_t key) { diveTypePrimaryKey_ = key; }
  const std::optional<std::string>& diveTypeName() const { return diveTypeName_; }
  void setDiveTypeName(std::optional<std::string> name) { diveTypeName_ = std::move(name); }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  void diveTypeItemChanged(int64_t primaryKey, const std::string& name);

protected:
  void prepareTitlesAndObservers() override;

private:
  int32_t diveTypePrimaryKey_ = 0;
  std::optional<std::string> diveTypeName_;
};

class DivesForEquipmentController : public DivesForSubSetKind {
public:
  explicit DivesForEquipmentController(std::string nibName = "DivesForSubset")
      : DivesForSubSetKind(SubsetVariant::Record, std::move(nibName)) {}
  int32_t equipmentPrimaryKey() const { return equipmentPrimaryKey_; }
  void setEquipmentPrimaryKey(int32_t key) { equipmentPrimaryKey_ = key; }
  const std::optional<std::string>& equipmentName() const { return equipmentName_; }
  void setEquipmentName(std::optional<std::string> name) { equipmentName_ = std::move(name); }
  DiveList diveList() override;
  bool belongs(DiveItem& dive) override;
  void equipmentItemChanged(int64_t primaryKey, const std::string& name);

protected:
  void prepareTitlesAndObservers() override;

private:
  int32_t equipmentPrimaryKey_ = 0;
  std::optional<std::string> equipmentName_;
};

// Whether an id list ("3,12"), cut at every character that is no decimal digit, holds a piece
// whose integer value is `key`.
bool idListTextContains(const std::optional<std::string>& text, int64_t key);
