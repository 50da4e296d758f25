#include "statistics/DivesForSubSetKinds.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/contacts/Person.h"
#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DiveTypeItem.h"
#include "database/DivesData.h"
#include "database/EquipmentItem.h"
#include "shell/BNDiveOverviewTableViewCell.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/SettingsNotifications.h"
#include "statistics/DiveDetailsDetailViewController.h"
#include "statistics/StatisticsTexts.h"

namespace {

std::string statisticsText(const char* key) { return foundation::localized(key, "Statistics"); }
std::string fmt(const std::string& format, const std::vector<std::string>& args) {
  return foundation::formatWithObjects(format, args);
}
std::string zeroDecimal(double v) { return BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(v); }
std::string oneDecimal(double v) { return BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(v); }

template <class Record>
std::shared_ptr<Record> recordOf(const foundation::Notification& n) {
  return n.objectAs<Record>();
}

}  // namespace

bool idListTextContains(const std::optional<std::string>& text, int64_t key) {
  if (!text || text->empty()) return false;
  const std::string& s = *text;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j > i) {
      // Pieces too long for 64 bits name no record.
      std::string piece = s.substr(i, j - i);
      if (piece.size() <= 18 && std::stoll(piece) == key) return true;
    }
    i = j + 1;
  }
  return false;
}

// --- The shared part ---

void DivesForSubSetKind::observe(const char* name, std::function<void(const foundation::Notification&)> handler) {
  kindObservers_.emplace_back(name, nullptr, std::move(handler));
}

void DivesForSubSetKind::viewDidLoad() {
  prepareTitlesAndObservers();
  DivesForSubSetController::viewDidLoad();
}

void DivesForSubSetKind::diveItemChanged(const std::shared_ptr<DiveItem>& dive) {
  if (variant_ == SubsetVariant::Record && !dive->expanded()) logbook().loadExpandedDataForItem(*dive);
  int i = indexOfDive(dive.get());
  bool inList = i >= 0;
  if (inList == belongs(*dive)) {
    if (isPad() && inList && isViewLoaded()) {
      auto cell = std::dynamic_pointer_cast<BNDiveOverviewTableViewCell>(tableView()->cellForRowAtIndexPath(indexPathForDiveIndex(i)));
      if (cell) cell->setDive(dive);
    }
    return;
  }
  auto remembered = displayedDive();
  auto& list = mutableDives();
  auto* nav = navigationController();
  if (!inList) {
    list.push_back(dive);
    if (variant_ == SubsetVariant::Record || !dynamic_cast<DivesForDiveNumberController*>(this)) sortByNumber(list);
    else sortByNumberDateAndTime(list);
    reloadTable();
  } else {
    bool leavingDisplayed = i == currentDisplayedDive();
    list.erase(list.begin() + i);
    reloadTable();
    if (!isPad()) {
      if (leavingDisplayed) {
        if (variant_ == SubsetVariant::Record) {
          setCurrentDisplayedDive(-1);
          if (nav && !list.empty()) {
            nav->popToViewController(this, true);
          } else if (nav) {
            const auto& stack = nav->viewControllers();
            auto it = std::find_if(stack.begin(), stack.end(), [this](const auto& vc) { return vc.get() == this; });
            const ui::ViewController* below = it != stack.end() && it != stack.begin() ? (it - 1)->get() : this;
            nav->popToViewController(below, true);
          }
        } else {
          if (nav) nav->popToViewController(this, false);
          setCurrentDisplayedDive(-1);
        }
        if (diveDetailsController()) diveDetailsController()->setDive(nullptr);
        if (variant_ == SubsetVariant::Figure && list.empty() && nav) nav->popViewControllerAnimated(false);
      } else if (list.empty() && nav) {
        nav->popViewControllerAnimated(variant_ == SubsetVariant::Record);
      }
    }
  }
  int count = static_cast<int>(list.size());
  if (!isPad()) {
    if (currentDisplayedDive() >= 0) {
      setCurrentDisplayedDive(indexOfDive(remembered.get()));
      if (auto& details = diveDetailsController()) {
        details->setIsFirstDive(currentDisplayedDive() < 1);
        details->setIsLastDive(currentDisplayedDive() >= count - 1);
      }
    }
    return;
  }
  // A list that shows no dive in the pane keeps its place while dives remain.
  if (currentDisplayedDive() < 0 && count > 0) return;
  setCurrentDisplayedDive(std::min(currentDisplayedDive(), count - 1));
  showInPane(currentDisplayedDive());
  if (currentDisplayedDive() >= 0) selectRowOfDive(currentDisplayedDive());
  else if (nav) nav->popViewControllerAnimated(true);
}

// --- Dive number ---

std::string DivesForDiveNumberController::numberSubTitle() const {
  return fmt("# %@", {diveNumber_ ? statistics::decimalText(static_cast<double>(*diveNumber_)) : std::string()});
}

void DivesForDiveNumberController::prepareTitlesAndObservers() { setSubsetSubTitle(numberSubTitle()); }

void DivesForDiveNumberController::setDiveNumber(std::optional<int64_t> number) {
  if (number == diveNumber_) return;
  bool first = !diveNumber_.has_value();
  diveNumber_ = number;
  if (first) return;
  if (auto* nav = navigationController()) nav->popToViewController(this, true);
  setCurrentDisplayedDive(-1);
  if (diveDetailsController()) diveDetailsController()->setDive(nullptr);
  setSubsetSubTitle(numberSubTitle());
  mutableDives() = diveList();
  reloadTable();
}

DivesForSubSetController::DiveList DivesForDiveNumberController::diveList() {
  return logbook().logItemsForDiveNumber(diveNumber_).value_or(DiveList{});
}

bool DivesForDiveNumberController::belongs(DiveItem& dive) {
  return diveNumber_ && dive.diveNumber() && *dive.diveNumber() == *diveNumber_;
}

void DivesForDiveNumberController::diveSortOrderChanged(const std::shared_ptr<DiveItem>& dive) {
  if ((dive->diveItemSortOrderChanged() & (kDiveDateSortChanged | kEntryTimeSortChanged)) == 0) return;
  DivesForSubSetController::diveSortOrderChanged(dive);
}

// --- Ranges ---

void DivesForRangeController::rangeSettingChanged() {
  setSubsetSubTitle(rangeSubTitle());
  makeBackButton();
}

void DivesForRangeController::checkRange() {
  auto remembered = displayedDive();
  setSubsetSubTitle(rangeSubTitle());
  if (remembered) makeBackButton();
  mutableDives() = diveList();
  reloadTable();
  int count = static_cast<int>(dives()->size());
  if (isPad()) {
    int index = indexOfDive(remembered.get());
    setCurrentDisplayedDive(index >= 0 ? index : count - 1);
    showInPane(currentDisplayedDive());
    if (currentDisplayedDive() >= 0) selectRowOfDive(currentDisplayedDive());
    else if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  if (!remembered) return;
  int index = indexOfDive(remembered.get());
  setCurrentDisplayedDive(index);
  if (index >= 0) {
    if (auto& details = diveDetailsController()) {
      details->setIsFirstDive(index < 1);
      details->setIsLastDive(index >= count - 1);
    }
    return;
  }
  if (auto* nav = navigationController()) nav->popToViewController(this, true);
  if (diveDetailsController()) diveDetailsController()->setDive(nullptr);
}

std::string DivesForDiveTimesController::timeWithSecondsFromNumber(double minutes) {
  return statistics::timeWithSecondsFromNumber(minutes);
}

std::string DivesForDiveTimesController::rangeSubTitle() const {
  double start = startTime_.value_or(0), end = endTime_.value_or(0);
  bool single = startTime_ == endTime_;
  if (foundation::UserDefaults::standard().boolForKey("FreeDiveMode?")) {
    if (single) return timeWithSecondsFromNumber(start);
    return fmt("%@ - %@", {timeWithSecondsFromNumber(start), timeWithSecondsFromNumber(end)});
  }
  std::string unit = foundation::localized("min");
  if (single) return fmt("%@ %@", {zeroDecimal(start), unit});
  return fmt("%@ - %@ %@", {zeroDecimal(start), zeroDecimal(end), unit});
}

void DivesForDiveTimesController::prepareTitlesAndObservers() {
  setSubsetSubTitle(rangeSubTitle());
  std::weak_ptr<DivesForDiveTimesController> weak = std::static_pointer_cast<DivesForDiveTimesController>(shared_from_this());
  observe(FreeDiveModeChangedNotification, [weak](const foundation::Notification&) {
    if (auto self = weak.lock()) self->setSubsetSubTitle(self->rangeSubTitle());
  });
}

DivesForSubSetController::DiveList DivesForDiveTimesController::diveList() {
  if (!startTime_ || !endTime_) return {};
  return logbook().logItemsForDiveTimeBetween(*startTime_, *endTime_).value_or(DiveList{});
}

bool DivesForDiveTimesController::belongs(DiveItem& dive) {
  const auto& time = dive.diveTime();
  return time && startTime_ && endTime_ && *startTime_ <= *time && *time <= *endTime_;
}

std::string DivesForDiveDepthsController::rangeSubTitle() const {
  double start = startDepth_.value_or(0), end = endDepth_.value_or(0);
  bool single = startDepth_ == endDepth_;
  if (foundation::UserDefaults::standard().boolForKey("MetricSystem?")) {
    std::string unit = foundation::localized("m");
    if (single) return fmt("%@%@", {oneDecimal(start), unit});
    return fmt("%@ - %@%@", {oneDecimal(start), oneDecimal(end), unit});
  }
  constexpr float kFeetPerMetre = 3.28084f;
  std::string unit = foundation::localized("ft");
  auto feet = [&](double metres) { return zeroDecimal(static_cast<float>(metres) * kFeetPerMetre); };
  if (single) return fmt("%@ %@", {feet(start), unit});
  return fmt("%@ - %@ %@", {feet(start), feet(end), unit});
}

void DivesForDiveDepthsController::prepareTitlesAndObservers() {
  setSubsetSubTitle(rangeSubTitle());
  std::weak_ptr<DivesForDiveDepthsController> weak = std::static_pointer_cast<DivesForDiveDepthsController>(shared_from_this());
  observe(MeasurementSystemChangedNotification, [weak](const foundation::Notification&) {
    if (auto self = weak.lock()) self->rangeSettingChanged();
  });
}

DivesForSubSetController::DiveList DivesForDiveDepthsController::diveList() {
  if (!startDepth_ || !endDepth_) return {};
  return logbook().logItemsForDiveDepthBetween(*startDepth_, *endDepth_).value_or(DiveList{});
}

bool DivesForDiveDepthsController::belongs(DiveItem& dive) {
  const auto& depth = dive.diveDepth();
  return depth && startDepth_ && endDepth_ && *startDepth_ <= *depth && *depth <= *endDepth_;
}

// --- Records ---

void DivesForDiveSiteController::prepareTitlesAndObservers() {
  if (!subsetTitle()) setSubsetTitle(statisticsText("Dive Site"));
  setSubsetSubTitle(diveSiteItem_ ? diveSiteItem_->name().value_or("") : std::string());
  std::weak_ptr<DivesForDiveSiteController> weak = std::static_pointer_cast<DivesForDiveSiteController>(shared_from_this());
  observe("DiveSiteItemChangedNotification", [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->diveSiteItemChanged(recordOf<DiveSiteItem>(n));
  });
}

DivesForSubSetController::DiveList DivesForDiveSiteController::diveList() {
  if (!diveSiteItem_) return {};
  return logbook().logItemsForDiveSiteItem(*diveSiteItem_).value_or(DiveList{});
}

bool DivesForDiveSiteController::belongs(DiveItem& dive) {
  return diveSiteItem_ && dive.diveSiteID() && *dive.diveSiteID() == diveSiteItem_->primaryKey();
}

void DivesForDiveSiteController::diveSiteItemChanged(const std::shared_ptr<DiveSiteItem>& item) {
  if (!item || !diveSiteItem_ || item->primaryKey() != diveSiteItem_->primaryKey()) return;
  diveSiteItem_ = item;
  setSubsetSubTitle(item->name().value_or(""));
}

void DivesForCityController::prepareTitlesAndObservers() {
  if (!subsetTitle()) setSubsetTitle(statisticsText("City/Island"));
  setSubsetSubTitle(cityItem_ ? cityItem_->name().value_or("") : std::string());
  std::weak_ptr<DivesForCityController> weak = std::static_pointer_cast<DivesForCityController>(shared_from_this());
  observe("CityItemChangedNotification", [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->cityItemChanged(recordOf<CityItem>(n));
  });
}

DivesForSubSetController::DiveList DivesForCityController::diveList() {
  if (!cityItem_) return {};
  return logbook().logItemsForCityItem(*cityItem_).value_or(DiveList{});
}

bool DivesForCityController::belongs(DiveItem& dive) {
  return cityItem_ && dive.cityID() && *dive.cityID() == cityItem_->primaryKey();
}

void DivesForCityController::cityItemChanged(const std::shared_ptr<CityItem>& item) {
  if (!item || !cityItem_ || item->primaryKey() != cityItem_->primaryKey()) return;
  cityItem_ = item;
  setSubsetSubTitle(item->name().value_or(""));
}

void DivesForCountryController::prepareTitlesAndObservers() {
  if (!subsetTitle()) setSubsetTitle(statisticsText("Country"));
  setSubsetSubTitle(countryItem_ ? countryItem_->name().value_or("") : std::string());
  std::weak_ptr<DivesForCountryController> weak = std::static_pointer_cast<DivesForCountryController>(shared_from_this());
  observe("CountryItemChangedNotification", [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->countryItemChanged(recordOf<CountryItem>(n));
  });
}

DivesForSubSetController::DiveList DivesForCountryController::diveList() {
  if (!countryItem_) return {};
  return logbook().logItemsForCountryItem(*countryItem_).value_or(DiveList{});
}

bool DivesForCountryController::belongs(DiveItem& dive) {
  return countryItem_ && dive.countryID() && *dive.countryID() == countryItem_->primaryKey();
}

void DivesForCountryController::countryItemChanged(const std::shared_ptr<CountryItem>& item) {
  if (!item || !countryItem_ || item->primaryKey() != countryItem_->primaryKey()) return;
  countryItem_ = item;
  setSubsetSubTitle(item->name().value_or(""));
}

void DivesForBuddyController::updateSubsetSubTitleFromBuddy(const BuddyItem* buddy) {
  std::string name = buddy && buddy->buddy() ? buddy->buddy()->compositeName() : std::string();
  setSubsetSubTitle(name.empty() ? std::string("---") : name);
}

void DivesForBuddyController::prepareTitlesAndObservers() {
  if (!subsetTitle()) setSubsetTitle(statisticsText("Dives with"));
  updateSubsetSubTitleFromBuddy(buddyItem_.get());
  std::weak_ptr<DivesForBuddyController> weak = std::static_pointer_cast<DivesForBuddyController>(shared_from_this());
  observe(BuddyItemChangedNotification, [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->buddyItemChanged(recordOf<BuddyItem>(n));
  });
}

DivesForSubSetController::DiveList DivesForBuddyController::diveList() {
  if (!buddyItem_) return {};
  return logbook().logItemsForBuddyItem(*buddyItem_).value_or(DiveList{});
}

bool DivesForBuddyController::belongs(DiveItem& dive) {
  if (!buddyItem_ || !dive.buddyIDs()) return false;
  const auto& ids = *dive.buddyIDs();
  return std::find(ids.begin(), ids.end(), buddyItem_->primaryKey()) != ids.end();
}

void DivesForBuddyController::buddyItemChanged(const std::shared_ptr<BuddyItem>& item) {
  if (!item || !buddyItem_ || !item->buddy() || item->buddy() != buddyItem_->buddy()) return;
  buddyItem_ = item;
  updateSubsetSubTitleFromBuddy(item.get());
}

void DivesForDiveTypeController::prepareTitlesAndObservers() {
  if (!subsetTitle()) setSubsetTitle(statisticsText("Dive Type"));
  setSubsetSubTitle(diveTypeName_);
  std::weak_ptr<DivesForDiveTypeController> weak = std::static_pointer_cast<DivesForDiveTypeController>(shared_from_this());
  observe(DiveTypeItemChangedNotification, [weak](const foundation::Notification& n) {
    auto self = weak.lock();
    auto item = recordOf<DiveTypeItem>(n);
    if (self && item) self->diveTypeItemChanged(item->primaryKey(), item->name().value_or(""));
  });
}

DivesForSubSetController::DiveList DivesForDiveTypeController::diveList() {
  return logbook().logItemsForDiveTypePrimaryKey(static_cast<int64_t>(diveTypePrimaryKey_)).value_or(DiveList{});
}

bool DivesForDiveTypeController::belongs(DiveItem& dive) { return idListTextContains(dive.diveType(), diveTypePrimaryKey_); }

void DivesForDiveTypeController::diveTypeItemChanged(int64_t primaryKey, const std::string& name) {
  if (primaryKey != static_cast<int64_t>(diveTypePrimaryKey_)) return;
  diveTypeName_ = name;
  setSubsetSubTitle(name);
}

void DivesForEquipmentController::prepareTitlesAndObservers() {
  if (!subsetTitle()) setSubsetTitle(foundation::localized("Equipment"));
  setSubsetSubTitle(equipmentName_);
  std::weak_ptr<DivesForEquipmentController> weak = std::static_pointer_cast<DivesForEquipmentController>(shared_from_this());
  observe(EquipmentItemChangedNotification, [weak](const foundation::Notification& n) {
    auto self = weak.lock();
    auto item = recordOf<EquipmentItem>(n);
    if (self && item) self->equipmentItemChanged(item->primaryKey(), item->name().value_or(""));
  });
}

DivesForSubSetController::DiveList DivesForEquipmentController::diveList() {
  return logbook().logItemsForEquipmentPrimaryKey(static_cast<int64_t>(equipmentPrimaryKey_)).value_or(DiveList{});
}

bool DivesForEquipmentController::belongs(DiveItem& dive) {
  return idListTextContains(dive.equipment(), equipmentPrimaryKey_);
}

void DivesForEquipmentController::equipmentItemChanged(int64_t primaryKey, const std::string& name) {
  if (primaryKey != static_cast<int64_t>(equipmentPrimaryKey_)) return;
  equipmentName_ = name;
  setSubsetSubTitle(name);
}
