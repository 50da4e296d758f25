#include "locations/LocationController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Pasteboard.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "editors/DepthEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "editors/RatingEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "locations/LocationFieldTexts.h"
#include "locations/CityTypeEditorController.h"
#include "locations/DiveSiteValueEditorOrPickerControllers.h"
#include "locations/DiveSiteMapViewController.h"
#include "locations/GPSLocationEditorController.h"
#include "locations/MapHandOffURLs.h"
#include "shell/PickedPicture.h"
#include "shell/BentharApplicationServices.h"
#include "Platform/capabilities/Capabilities.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/TabBarController.h"
#include "locations/LocationRecordEditorOrPickerController.h"
#include "locations/TimeZonePickerController.h"
#include "locations/TimeZonePicking.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/ImageViewer.h"
#include "shell/FieldRowStyle.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"

namespace {

constexpr const char* kAdditional = "AdditionalStrings";
constexpr const char* kCellIdentifier = "LocationDetailsCell";
constexpr double kTitleWidth = 122;
constexpr int kRowCounts[3] = {LocationController::kSiteRowCount, LocationController::kCityRowCount,
                               LocationController::kCountryRowCount};
constexpr const char* kChangedNotifications[3] = {"DiveSiteItemChangedNotification", "CityItemChangedNotification",
                                                  "CountryItemChangedNotification"};
constexpr const char* kSiteTitles[] = {"Dive Site", "coordinates", "rating", "max. depth", "altitude",
                                       "body of water", "water type", "difficulty", "photo/diagram", "comments"};
constexpr const char* kCityTitles[] = {"City/Island", "type", "photo/diagram", "comments"};
constexpr const char* kCountryTitles[] = {"Country/Region", "photo/flag", "currency", "exchange", "GMT offset", "comments"};

std::string text(const char* key) { return foundation::localized(key); }
std::string additional(const char* key) { return foundation::localized(key, kAdditional); }
std::string fmt(const std::string& f, std::vector<std::string> a) { return foundation::formatWithObjects(f, a); }
bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
bool filled(const std::optional<std::string>& s) { return s && s->find_first_not_of(" \t\r\n") != std::string::npos; }

bool isPhotoRow(int section, int kind) {
  return (section == LocationController::kSiteSection && kind == LocationController::kSitePhoto) ||
         (section == LocationController::kCitySection && kind == LocationController::kCityPhoto) ||
         (section == LocationController::kCountrySection && kind == LocationController::kCountryPhoto);
}
bool isCommentsRow(int section, int kind) {
  return (section == LocationController::kSiteSection && kind == LocationController::kSiteComments) ||
         (section == LocationController::kCitySection && kind == LocationController::kCityComments) ||
         (section == LocationController::kCountrySection && kind == LocationController::kCountryComments);
}
// Rows that lead somewhere in either mode.
bool alwaysDisclosed(int section, int kind) {
  return isPhotoRow(section, kind) || isCommentsRow(section, kind) ||
         (section == LocationController::kSiteSection && kind == LocationController::kCoordinates);
}

// A row whose contents may keep each line whole: a position breaks only between its latitude and
// its longitude, in a smaller font where the column is too narrow for one of them.
class LocationDetailsCell : public InfoTableViewCell {
public:
  using InfoTableViewCell::InfoTableViewCell;
  static constexpr double kSmallestWholeLineSize = 9;

  void setKeepsLinesWhole(bool keep) {
    if (keep == keepsLinesWhole_) return;
    keepsLinesWhole_ = keep;
    if (!keep) contentsLabel()->setFont(FieldRowStyle::valueFont());
    setNeedsLayout();
  }
  // One line of text for each line of `contents`.
  static double heightForWholeLines(const std::string& contents) {
    const double line = ui::sizeOfText("X", FieldRowStyle::valueFont(), ui::Size{}, ui::LineBreakMode::Clip, 1).height;
    const double height = std::ceil(line * static_cast<double>(linesOfText(contents).size())) + 14;
    return height < 40 ? 44 : height;
  }
  void layoutSubviews() override {
    InfoTableViewCell::layoutSubviews();
    if (!keepsLinesWhole_) return;
    auto& label = *contentsLabel();
    const std::vector<std::string> parts = linesOfText(contents().value_or(""));
    auto widest = [&](const ui::Font& f) {
      double w = 0;
      for (const auto& part : parts) w = std::max(w, ui::sizeOfText(part, f, ui::Size{}, ui::LineBreakMode::Clip, 1).width);
      return w;
    };
    ui::Font font = FieldRowStyle::valueFont();
    while (font.pointSize > kSmallestWholeLineSize && widest(font) > label.frame().width()) font = font.withSize(font.pointSize - 0.5);
    label.setFont(font);
  }

private:
  bool keepsLinesWhole_ = false;
};

}  // namespace

LocationController::LocationController(std::string nibName) : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setContentSizeForViewInPopover({320, 760});
}

LocationController::~LocationController() {
  if (auto picker = activePicker_.lock()) picker->setDelegate(nullptr);
  if (imagePickerPopover_) {
    if (auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(imagePickerPopover_->contentViewController())) picker->setDelegate(nullptr);
    imagePickerPopover_->setDelegate(nullptr);
    imagePickerPopover_->dismissPopoverAnimated(false);
  }
  if (photoSheet_) photoSheet_->setDelegate(nullptr);
  if (dive_) dive_->okayToPurge();
}

void LocationController::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive_) dive_->okayToPurge();
  dive_ = std::move(dive);
  if (dive_) dive_->doNotPurge();
}

// --- Rows ---

bool LocationController::isSectionLinked(int section) const {
  if (!dive_) return false;
  switch (section) {
    case kSiteSection: return dive_->diveSiteID().has_value();
    case kCitySection: return dive_->cityID().has_value();
    case kCountrySection: return dive_->countryID().has_value();
    default: return false;
  }
}

bool LocationController::isRowFilled(int section, int kind) const {
  if (!dive_) return false;
  if (section == kSiteSection) {
    const auto& site = dive_->diveSiteItem();
    if (!site) return false;
    switch (kind) {
      case kSiteName: return filled(site->name());
      case kCoordinates: return site->gpsLocation() && !site->degreeStringForGpsLocation().empty();
      case kRating: return site->rating().has_value();
      case kMaxDepth: return site->maxDepth().has_value();
      case kAltitude: return filled(site->altitude());
      case kWaterName: return filled(site->waterName());
      case kWaterType: return site->waterType() != 0;
      case kDifficulty: return filled(site->difficulty());
      case kSitePhoto: return site->hasPhoto();
      case kSiteComments: return filled(site->comments());
      default: return false;
    }
  }
  if (section == kCitySection) {
    const auto& city = dive_->cityItem();
    if (!city) return false;
    switch (kind) {
      case kCityName: return filled(city->name());
      case kCityType: return city->cityType() != CityTypeNone;
      case kCityPhoto: return city->hasPhoto();
      case kCityComments: return filled(city->comments());
      default: return false;
    }
  }
  if (section == kCountrySection) {
    const auto& country = dive_->countryItem();
    if (!country) return false;
    switch (kind) {
      case kCountryName: return filled(country->name());
      case kCountryPhoto: return country->hasPhoto();
      case kCurrency: return filled(country->currency());
      case kExchange: return country->exchangeRate().has_value();
      case kGmtOffset: return country->gmtOffset().has_value();
      case kCountryComments: return filled(country->comments());
      default: return false;
    }
  }
  return false;
}

std::vector<int> LocationController::currentRowsInSection(int section, bool editing) const {
  std::vector<int> rows{0};
  if (section < 0 || section > 2) return rows;
  const bool linked = isSectionLinked(section);
  for (int kind = 1; kind < kRowCounts[section]; ++kind)
    if ((editing && linked) || isRowFilled(section, kind)) rows.push_back(kind);
  return rows;
}

void LocationController::rebuildLists() {
  const bool editing = isViewLoaded() && tableView()->isEditing();
  for (int s = 0; s < 3; ++s) rowLists_[s] = currentRowsInSection(s, editing);
}

void LocationController::reloadTable() {
  if (isViewLoaded()) tableView()->reloadData();
}

std::string LocationController::titleForRow(int section, int kind) {
  switch (section) {
    case kSiteSection: return kind >= 0 && kind < kSiteRowCount ? text(kSiteTitles[kind]) : "";
    case kCitySection: return kind >= 0 && kind < kCityRowCount ? text(kCityTitles[kind]) : "";
    case kCountrySection: return kind >= 0 && kind < kCountryRowCount ? text(kCountryTitles[kind]) : "";
    default: return "";
  }
}

std::string LocationController::contentsForRow(int section, int kind) const {
  if (!dive_) return "";
  const bool linked = isSectionLinked(section);
  if (section == kSiteSection) {
    const auto& site = dive_->diveSiteItem();
    if (kind == kRating) {
      // A stored rating outside 0 to 5 still shows five stars in all.
      int n = linked && site && site->rating() ? static_cast<int>(std::clamp<int64_t>(*site->rating(), 0, 5)) : 0;
      std::vector<std::string> stars;
      for (int i = 0; i < 5; ++i) stars.push_back(i < n ? text("filled star") : text("empty star"));
      return fmt("%@%@%@%@%@", stars);
    }
    if (!site) return "";
    switch (kind) {
      case kSiteName: return site->name().value_or("");
      case kCoordinates: return linked && site->gpsLocation() ? site->degreeStringForGpsLocation() : "";
      case kMaxDepth: {
        if (!linked || !site->maxDepth()) return "";
        if (foundation::UserDefaults::standard().boolForKey("MetricSystem?"))
          return fmt("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*site->maxDepth()), text("m")});
        float feet = static_cast<float>(*site->maxDepth()) * 3.28084f;
        return fmt("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(feet), text("ft")});
      }
      case kAltitude: return linked && filled(site->altitude()) ? fmt("%@", {*site->altitude()}) : "";
      case kWaterName: return linked && filled(site->waterName()) ? fmt("%@", {*site->waterName()}) : "";
      case kDifficulty: return linked && filled(site->difficulty()) ? fmt("%@", {*site->difficulty()}) : "";
      case kWaterType: return site->waterType() != 0 ? fmt("%@", {DiveItem::stringForWaterType(site->waterType())}) : "";
      case kSiteComments: return site->comments().value_or("");
      default: return "";
    }
  }
  if (section == kCitySection) {
    const auto& city = dive_->cityItem();
    if (!city) return "";
    switch (kind) {
      case kCityName: return city->name().value_or("");
      case kCityType: return city->stringForCityType();
      case kCityComments: return city->comments().value_or("");
      default: return "";
    }
  }
  if (section == kCountrySection) {
    const auto& country = dive_->countryItem();
    if (!country) return "";
    switch (kind) {
      case kCountryName: return country->name().value_or("");
      case kCurrency: return country->currency().value_or("");
      case kExchange:
        return country->exchangeRate() ? fmt("%@", {BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(*country->exchangeRate())}) : "";
      case kGmtOffset: return location_texts::gmtOffsetText(country->gmtOffset());
      case kCountryComments: return country->comments().value_or("");
      default: return "";
    }
  }
  return "";
}

// --- View life ---

void LocationController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (!isPad() && !startEditing_ && dive_ && !dive_->diveSiteID() && !dive_->cityID() && !dive_->countryID()) {
    auto empty = [](const auto& record) { return !record || !filled(record->name()); };
    if (empty(dive_->diveSiteItem()) && empty(dive_->cityItem()) && empty(dive_->countryItem())) startEditing_ = true;
  }
  setTitle(text("Location Details"));
  if (!hasTarget()) {
    navigationItem()->setRightBarButtonItem(editButtonItem());
  } else if (startEditing_) {
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(sharedSelf<LocationController>(this), &LocationController::doneClicked)));
  } else {
    navigationItem()->setRightBarButtonItem(nullptr);
  }
  tableView()->setAllowsSelectionDuringEditing(true);
  rebuildLists();
  editingSection_ = -1;
  observeDive();
  for (int s = 0; s < 3; ++s) observeSection(s);
  std::weak_ptr<LocationController> weak = sharedSelf<LocationController>(this);
  auto reload = [weak](const foundation::Notification&) {
    if (auto screen = weak.lock()) screen->reloadTable();
  };
  settingsObservers_.clear();
  settingsObservers_.emplace_back(CoordinateFormatChangedNotification, nullptr, reload);
  settingsObservers_.emplace_back(MeasurementSystemChangedNotification, nullptr, reload);
}

void LocationController::observeDive() {
  std::weak_ptr<LocationController> weak = sharedSelf<LocationController>(this);
  diveObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed) screen->diveItemChanged(*changed);
  });
}

void LocationController::observeSection(int section) {
  std::weak_ptr<LocationController> weak = sharedSelf<LocationController>(this);
  recordObservers_[section] =
      foundation::ScopedObserver(kChangedNotifications[section], nullptr, [weak, section](const foundation::Notification& n) {
        auto screen = weak.lock();
        auto item = n.objectAs<LocationItem>();
        if (screen && item) screen->locationItemChanged(section, item->primaryKey());
      });
}

void LocationController::viewWillAppear(bool animated) {
  if (dive_ && !dive_->expandedLocationData()) {
    DivesData::sharedLogbook().loadLocationDataForItem(*dive_);
    // The lists were built before the records were read.
    rebuildLists();
  }
  if (startEditing_ && !tableView()->isEditing()) {
    for (int s = 0; s < 3; ++s) rowLists_[s] = currentRowsInSection(s, true);
    ui::TableViewController::setEditing(true, false);
    // A table that already asked for its rows learns of the edit-mode ones.
    tableView()->reloadData();
    navigationItem()->setHidesBackButton(true, animated);
  }
  ui::TableViewController::viewWillAppear(animated);
  localeObserver_ = observeLocaleChanges(sharedSelf<LocationController>(this), &LocationController::reloadTable);
}

void LocationController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  if (tableView()->isEditing() && editingSection_ >= 0) {
    if (tableView()->numberOfRowsInSection(editingSection_) > 0)
      tableView()->scrollToRowAtIndexPath({editingSection_, 0}, ui::TableViewScrollPosition::Top, true);
    editingSection_ = -1;
  }
  if (startEditing_ && !tableView()->isEditing()) setEditing(true, true);
}

void LocationController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

void LocationController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (!dive_ || !dive_->expandedLocationData()) return;
  if (const auto& site = dive_->diveSiteItem()) site->purgeImages();
  if (const auto& city = dive_->cityItem()) city->purgeImages();
  if (const auto& country = dive_->countryItem()) country->purgeImages();
}

// --- Modes and stores ---

void LocationController::doneClicked() {
  if (hasTarget() && startEditing_ && !updateDatabase()) return;
  action().send(*this);
}

void LocationController::willBeRemovedFromNavigationController() {
  if (isViewLoaded() && tableView()->isEditing()) updateDatabase();
}

void LocationController::setEditing(bool editing, bool animated) {
  if (editing && !isPad()) navigationItem()->setHidesBackButton(true, animated);
  if (!editing) {
    // A failed store keeps the screen editing with the edits, so nothing looks saved that is not.
    if (!updateDatabase()) return;
    if (startEditing_) {
      if (auto* nav = navigationController()) {
        if (isPad()) nav->dismissViewControllerAnimated(true);
        else nav->popViewControllerAnimated(true);
      }
      return;
    }
    if (!isPad()) navigationItem()->setHidesBackButton(false, animated);
  }
  // From the rows the table shows now to the rows of the mode entered: a field changed since the
  // last rebuild must not put the table's counts out of step.
  std::vector<int> shown[3], next[3];
  for (int s = 0; s < 3; ++s) {
    shown[s] = rowLists_[s];
    next[s] = currentRowsInSection(s, editing);
  }
  ui::TableViewController::setEditing(editing, animated);
  for (int s = 0; s < 3; ++s) rowLists_[s] = next[s];
  auto& table = *tableView();
  table.beginUpdates();
  for (const auto& path : table.indexPathsForVisibleRows()) {
    if (path.section < 0 || path.section > 2) continue;
    const auto& old = shown[path.section];
    if (path.row < 0 || static_cast<size_t>(path.row) >= old.size()) continue;
    int kind = old[static_cast<size_t>(path.row)];
    if (auto cell = table.cellForRowAtIndexPath(path)) {
      if (editing) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
      else if (!alwaysDisclosed(path.section, kind)) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
  }
  std::vector<ui::IndexPath> inserted, deleted;
  for (int s = 0; s < 3; ++s) {
    for (size_t i = 0; i < next[s].size(); ++i)
      if (std::find(shown[s].begin(), shown[s].end(), next[s][i]) == shown[s].end()) inserted.push_back({s, static_cast<int>(i)});
    for (size_t i = 0; i < shown[s].size(); ++i)
      if (std::find(next[s].begin(), next[s].end(), shown[s][i]) == next[s].end()) deleted.push_back({s, static_cast<int>(i)});
  }
  if (!deleted.empty()) table.deleteRowsAtIndexPaths(deleted, ui::TableViewRowAnimation::Top);
  if (!inserted.empty()) table.insertRowsAtIndexPaths(inserted, ui::TableViewRowAnimation::Top);
  table.endUpdates();
}

bool LocationController::storeRecord(int section) {
  if (!dive_ || !isSectionLinked(section)) return true;
  auto& logbook = DivesData::sharedLogbook();
  bool stored = true;
  recordObservers_[section].reset();
  // The stores may replace the dive's records while they run, so each gets its own reference.
  switch (section) {
    case kSiteSection:
      if (auto site = dive_->diveSiteItem()) stored = logbook.updateDiveSiteItem(site);
      break;
    case kCitySection:
      if (auto city = dive_->cityItem()) stored = logbook.updateCityItem(city);
      break;
    case kCountrySection:
      if (auto country = dive_->countryItem()) stored = logbook.updateCountryItem(country);
      break;
    default: break;
  }
  observeSection(section);
  return stored;
}

void LocationController::reportFailedStore() {
  ui::AlertView::make(text("Failed to save location."), text("The location could not be saved. Please try again."), nullptr,
                      text("Okay"))
      ->show();
}

bool LocationController::updateDiveSiteDatabase() {
  if (storeRecord(kSiteSection)) return true;
  reportFailedStore();
  return false;
}
bool LocationController::updateCityDatabase() {
  if (storeRecord(kCitySection)) return true;
  reportFailedStore();
  return false;
}
bool LocationController::updateCountryDatabase() {
  if (storeRecord(kCountrySection)) return true;
  reportFailedStore();
  return false;
}

bool LocationController::updateDatabase() {
  if (!dive_) return true;
  bool records = storeRecord(kSiteSection);
  records = storeRecord(kCitySection) && records;
  records = storeRecord(kCountrySection) && records;
  diveObserver_.reset();
  auto& logbook = DivesData::sharedLogbook();
  bool stored = logbook.updateDiveItemValues(dive_);
  observeDive();
  if (!records) reportFailedStore();
  if (!stored)
    ui::AlertView::make(text("Failed to save dive."), text("The dive's location could not be saved. Please try again."), nullptr,
                        text("Okay"))
        ->show();
  if (!dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
  return records && stored;
}

// --- Table ---

int LocationController::numberOfRowsInSection(ui::TableView&, int section) {
  return section >= 0 && section < 3 ? static_cast<int>(rowLists_[section].size()) : 0;
}

std::shared_ptr<ui::TableViewCell> LocationController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  auto cell = std::dynamic_pointer_cast<LocationDetailsCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<LocationDetailsCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setTitleWidth(kTitleWidth);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  cell->setContents(std::string());
  cell->setContentsImage(nullptr);
  if (p.section < 0 || p.section > 2 || p.row < 0 || static_cast<size_t>(p.row) >= rowLists_[p.section].size()) return cell;
  int kind = rowLists_[p.section][static_cast<size_t>(p.row)];
  cell->setTitle(titleForRow(p.section, kind));
  cell->setContents(contentsForRow(p.section, kind));
  cell->setKeepsLinesWhole(p.section == kSiteSection && kind == kCoordinates);
  if (isPhotoRow(p.section, kind)) {
    auto& logbook = DivesData::sharedLogbook();
    std::shared_ptr<graphics::Image> thumbnail;
    if (p.section == kSiteSection && dive_ && dive_->diveSiteItem()) {
      auto site = dive_->diveSiteItem();
      if (site->hasPhoto() && !site->thumbnail()) logbook.loadThumbnailForDiveSiteItem(*site);
      thumbnail = site->thumbnail();
    } else if (p.section == kCitySection && dive_ && dive_->cityItem()) {
      auto city = dive_->cityItem();
      if (city->hasPhoto() && !city->thumbnail()) logbook.loadThumbnailForCityItem(*city);
      thumbnail = city->thumbnail();
    } else if (p.section == kCountrySection && dive_ && dive_->countryItem()) {
      auto country = dive_->countryItem();
      if (country->hasPhoto() && !country->thumbnail()) logbook.loadThumbnailForCountryItem(*country);
      thumbnail = country->thumbnail();
    }
    cell->setContentsImage(thumbnail ? thumbnail : ui::imageNamed("no_photo_small.png"));
  }
  if (alwaysDisclosed(p.section, kind)) {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  } else {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(tableView.isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  }
  return cell;
}

double LocationController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  if (p.section < 0 || p.section > 2 || p.row < 0 || static_cast<size_t>(p.row) >= rowLists_[p.section].size())
    return tableView.rowHeight();
  const int kind = rowLists_[p.section][static_cast<size_t>(p.row)];
  if (isPhotoRow(p.section, kind)) return tableView.rowHeight();
  if (p.section == kSiteSection && kind == kCoordinates) return LocationDetailsCell::heightForWholeLines(contentsForRow(p.section, kind));
  if (isCommentsRow(p.section, kind)) {
    // Comments show whole, however long, beside the disclosure arrow that opens them.
    InfoTableViewCell measured;
    measured.setTitleWidth(kTitleWidth);
    measured.setTitle(titleForRow(p.section, kind));
    measured.setContents(contentsForRow(p.section, kind));
    measured.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    measured.setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return InfoTableViewCell::rowHeightInTable(measured, tableView, tableView.rowHeight());
  }
  // Every other text shows whole, however many lines the narrow popover breaks it into.
  return InfoTableViewCell::cellHeightForContents(contentsForRow(p.section, kind), ui::Size{tableView.bounds().width(), 0},
                                                  kTitleWidth, tableView.isEditing());
}

bool LocationController::canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) { return tableView.isEditing(); }

ui::TableViewCellEditingStyle LocationController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  if (p.section < 0 || p.section > 2 || p.row < 0 || static_cast<size_t>(p.row) >= rowLists_[p.section].size())
    return ui::TableViewCellEditingStyle::None;
  int kind = rowLists_[p.section][static_cast<size_t>(p.row)];
  bool isFilled = isRowFilled(p.section, kind);
  if (kind == 0 || (p.section == kSiteSection && kind == kCoordinates)) isFilled = isFilled && isSectionLinked(p.section);
  return isFilled ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void LocationController::unlink(int section) {
  switch (section) {
    case kSiteSection:
      dive_->setDiveSiteID(std::nullopt);
      dive_->setDiveSiteItem(nullptr);
      dive_->setDiveSite(std::string());
      break;
    case kCitySection:
      dive_->setCityID(std::nullopt);
      dive_->setCityItem(nullptr);
      dive_->setCity(std::string());
      break;
    case kCountrySection:
      dive_->setCountryID(std::nullopt);
      dive_->setCountryItem(nullptr);
      dive_->setCountry(std::string());
      break;
    default: return;
  }
  auto& table = *tableView();
  std::vector<int> before = rowLists_[section];
  rowLists_[section] = currentRowsInSection(section, true);
  std::vector<ui::IndexPath> gone;
  for (size_t i = 0; i < before.size(); ++i)
    if (std::find(rowLists_[section].begin(), rowLists_[section].end(), before[i]) == rowLists_[section].end())
      gone.push_back({section, static_cast<int>(i)});
  table.beginUpdates();
  table.deleteRowsAtIndexPaths(gone, ui::TableViewRowAnimation::Top);
  table.endUpdates();
  table.reloadData();
}

void LocationController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& p) {
  if (!dive_ || p.section < 0 || p.section > 2 || p.row < 0 || static_cast<size_t>(p.row) >= rowLists_[p.section].size()) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(tableView, p);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  int kind = rowLists_[p.section][static_cast<size_t>(p.row)];
  if (kind == 0) {
    unlink(p.section);
    return;
  }
  auto clearPhoto = [](LocationItem& record) {
    record.setPhoto(nullptr);
    record.setPhotoURL(std::nullopt);
    record.setHasPhoto(false);
  };
  if (p.section == kSiteSection) {
    const auto& site = dive_->diveSiteItem();
    if (!site) return;
    switch (kind) {
      case kCoordinates: site->setGpsLocation(std::nullopt); break;
      case kRating: site->setRating(std::nullopt); break;
      case kMaxDepth: site->setMaxDepth(std::nullopt); break;
      case kAltitude: site->setAltitude(std::nullopt); break;
      case kWaterName: site->setWaterName(std::nullopt); break;
      case kWaterType: site->setWaterType(0); break;
      case kDifficulty: site->setDifficulty(std::nullopt); break;
      case kSitePhoto: clearPhoto(*site); break;
      case kSiteComments: site->setComments(std::string()); break;
      default: return;
    }
  } else if (p.section == kCitySection) {
    const auto& city = dive_->cityItem();
    if (!city) return;
    switch (kind) {
      case kCityType: city->setCityType(CityTypeNone); break;
      case kCityPhoto: clearPhoto(*city); break;
      case kCityComments: city->setComments(std::string()); break;
      default: return;
    }
  } else {
    const auto& country = dive_->countryItem();
    if (!country) return;
    switch (kind) {
      case kCountryPhoto: clearPhoto(*country); break;
      case kCurrency: country->setCurrency(std::string()); break;
      case kExchange: country->setExchangeRate(std::nullopt); break;
      case kGmtOffset: country->setGmtOffset(std::nullopt); break;
      case kCountryComments: country->setComments(std::string()); break;
      default: return;
    }
  }
  tableView.reloadData();
}

void LocationController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  if (dive_ && p.section >= 0 && p.section <= 2 && p.row >= 0 && static_cast<size_t>(p.row) < rowLists_[p.section].size()) {
    if (tableView.isEditing()) editingSection_ = p.section;
    openRow(p.section, rowLists_[p.section][static_cast<size_t>(p.row)]);
  }
  tableView.deselectRowAtIndexPath(p, true);
}

bool LocationController::shouldShowMenuForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  return p.section == kSiteSection && p.row >= 0 && static_cast<size_t>(p.row) < rowLists_[kSiteSection].size() &&
         rowLists_[kSiteSection][static_cast<size_t>(p.row)] == kCoordinates;
}

bool LocationController::canPerformAction(ui::TableView& tableView, const std::string& action, const ui::IndexPath& p) {
  return action == ui::kMenuActionCopy && shouldShowMenuForRowAtIndexPath(tableView, p) && dive_ && dive_->diveSiteItem() &&
         dive_->diveSiteItem()->gpsLocation().has_value();
}

void LocationController::performAction(ui::TableView& tableView, const std::string& action, const ui::IndexPath& p) {
  if (!canPerformAction(tableView, action, p)) return;
  location::Coordinate2D c = dive_->diveSiteItem()->gpsLocation()->coordinate();
  // Decimal degrees with a point whatever the locale, so any map service reads the text back.
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", c.latitude, c.longitude);
  ui::Pasteboard::generalPasteboard().setString(text);
}

// --- Editors ---

void LocationController::present(std::shared_ptr<ui::ViewController> editor) {
  presentedEditor_ = editor;
  auto nav = std::make_shared<BNNavigationController>(std::move(editor));
  if (isPad()) nav->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  if (auto* own = navigationController()) own->presentViewController(nav, true);
}

void LocationController::dismissEditor(bool animated) {
  presentedEditor_.reset();
  if (auto* nav = navigationController(); nav && nav->presentedViewController()) nav->dismissViewControllerAnimated(animated);
}

void LocationController::openRow(int section, int kind) {
  auto self = sharedSelf<LocationController>(this);
  using L = LocationController;
  const bool editing = tableView()->isEditing();
  auto& logbook = DivesData::sharedLogbook();
  auto comments = [&](const std::shared_ptr<LocationItem>& record, void (L::*action)(DiveDetailsCommentsController&)) {
    auto e = std::make_shared<DiveDetailsCommentsController>();
    e->setComments(record ? record->comments().value_or("") : "");
    e->setEditing(editing);
    if (editing) {
      e->setTarget(self, action, &L::commonCancelAction<DiveDetailsCommentsController>);
      present(e);
    } else if (auto* nav = navigationController()) {
      nav->pushViewController(e, true);
    }
  };
  // Stores the linked record before its picker replaces it, so the picker reads what is shown.
  auto storeBeforePicking = [&](int s) {
    storeRecord(s);
    if (!dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
  };
  if (isCommentsRow(section, kind)) {
    std::shared_ptr<LocationItem> record = section == kSiteSection   ? std::shared_ptr<LocationItem>(dive_->diveSiteItem())
                                           : section == kCitySection ? std::shared_ptr<LocationItem>(dive_->cityItem())
                                                                     : std::shared_ptr<LocationItem>(dive_->countryItem());
    comments(record, section == kSiteSection ? &L::updateDiveSiteComments
                     : section == kCitySection ? &L::updateCityComments
                                               : &L::updateCountryComments);
    return;
  }
  if (!editing && isPhotoRow(section, kind)) {
    showPhoto(section);
    return;
  }
  if (editing && isPhotoRow(section, kind)) {
    choosePhoto(section);
    return;
  }
  if (!editing && section == kSiteSection && kind == kCoordinates) {
    showCoordinatesOnMap();
    return;
  }
  if (!editing) return;
  const auto& site = dive_->diveSiteItem();
  const auto& city = dive_->cityItem();
  const auto& country = dive_->countryItem();
  if (section == kSiteSection) {
    switch (kind) {
      case kSiteName: {
        if (site && dive_->diveSiteID()) storeBeforePicking(kSiteSection);
        auto e = std::make_shared<DiveSiteEditorOrPickerController>("NameEditorOrPicker");
        e->setDiveSiteItem(dive_->diveSiteItem());
        e->setTitle(text("Dive Site"));
        e->setTarget(self, &L::updateDiveSite, &L::commonCancelAction<DiveSiteEditorOrPickerController>);
        return present(e);
      }
      case kCoordinates: {
        auto e = std::make_shared<GPSLocationEditorController>("GPSLocationEditor");
        e->setGpsLocation(site ? site->gpsLocation() : std::nullopt);
        e->setTarget(self, &L::updateDiveSiteCoordinates, &L::commonCancelAction<GPSLocationEditorController>);
        return present(e);
      }
      case kRating: {
        auto e = std::make_shared<RatingEditorController>("PickerView");
        e->setRating(site ? site->rating() : std::nullopt);
        e->setTarget(self, &L::updateDiveSiteRating, &L::commonCancelAction<RatingEditorController>);
        return present(e);
      }
      case kMaxDepth: {
        auto e = std::make_shared<DepthEditorController>("PickerView");
        e->setDepth(site ? site->maxDepth() : std::nullopt);
        e->setTitle(additional("Max Depth"));
        e->setTarget(self, &L::updateDiveSiteMaxDepth, &L::commonCancelAction<DepthEditorController>);
        return present(e);
      }
      case kAltitude: {
        auto e = std::make_shared<DiveSiteAltitudeEditorOrPickerController>("NameEditorOrPicker");
        e->setAltitude(site ? site->altitude() : std::nullopt);
        e->setTitle(additional("Altitude"));
        e->setTarget(self, &L::updateDiveSiteAltitude, &L::commonCancelAction<DiveSiteAltitudeEditorOrPickerController>);
        return present(e);
      }
      case kWaterName: {
        auto e = std::make_shared<DiveSiteWaterNameEditorOrPickerController>("NameEditorOrPicker");
        e->setWaterName(site ? site->waterName() : std::nullopt);
        e->setTitle(additional("Body of Water"));
        e->setTarget(self, &L::updateDiveSiteWaterName, &L::commonCancelAction<DiveSiteWaterNameEditorOrPickerController>);
        return present(e);
      }
      case kWaterType: {
        auto e = std::make_shared<WaterTypeEditorController>("PickerView");
        int32_t code = site ? site->waterType() : 0;
        if (code == 0 && static_cast<int32_t>(dive_->waterType()) != 0) code = static_cast<int32_t>(dive_->waterType());
        e->setWaterType(code);
        e->setTarget(self, &L::updateDiveSiteWaterType, &L::commonCancelAction<WaterTypeEditorController>);
        return present(e);
      }
      case kDifficulty: {
        auto e = std::make_shared<DiveSiteDifficultyEditorOrPickerController>("NameEditorOrPicker");
        e->setDifficulty(site ? site->difficulty() : std::nullopt);
        e->setTitle(additional("Difficulty"));
        e->setTarget(self, &L::updateDiveSiteDifficulty, &L::commonCancelAction<DiveSiteDifficultyEditorOrPickerController>);
        return present(e);
      }
      default: return;
    }
  }
  if (section == kCitySection) {
    if (kind == kCityName) {
      if (city && dive_->cityID()) storeBeforePicking(kCitySection);
      auto e = std::make_shared<CityEditorOrPickerController>("NameEditorOrPicker");
      e->setCityItem(dive_->cityItem());
      e->setTitle(text("City/Island"));
      e->setTarget(self, &L::updateCity, &L::commonCancelAction<CityEditorOrPickerController>);
      return present(e);
    }
    if (kind == kCityType) {
      auto e = std::make_shared<CityTypeEditorController>("PickerView");
      e->setCityType(city ? city->cityType() : CityTypeNone);
      e->setTarget(self, &L::updateCityType, &L::commonCancelAction<CityTypeEditorController>);
      return present(e);
    }
    return;
  }
  switch (kind) {
    case kCountryName: {
      if (country && dive_->countryID()) storeBeforePicking(kCountrySection);
      auto e = std::make_shared<CountryEditorOrPickerController>("NameEditorOrPicker");
      e->setCountryItem(dive_->countryItem());
      e->setTitle(text("Country/Region"));
      e->setTarget(self, &L::updateCountry, &L::commonCancelAction<CountryEditorOrPickerController>);
      return present(e);
    }
    case kCurrency: {
      auto e = std::make_shared<NameEditorController>("NameEditor");
      e->setAllowEmptyName(true);
      auto currency = country ? country->currency() : std::nullopt;
      e->setName(currency);
      if (filled(currency)) {
        e->setTitle(text("Edit Currency"));
        e->setPlaceholder(text("Edit the currency description"));
      } else {
        e->setTitle(text("New Currency"));
        e->setPlaceholder(text("Type a new currency description"));
      }
      e->setTarget(self, &L::updateCurrency, &L::commonCancelAction<NameEditorController>);
      return present(e);
    }
    case kExchange: {
      auto e = std::make_shared<ExchangeRateEditorController>("NameEditor");
      e->setAllowEmptyName(true);
      e->setName(country && country->exchangeRate()
                     ? fmt("%@", {BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(*country->exchangeRate())})
                     : std::string());
      e->setTitle(text("Edit Exchange Rate"));
      e->setPlaceholder(text("Edit the exchange rate"));
      e->setTarget(self, &L::updateExchangeRate, &L::commonCancelAction<NameEditorController>);
      return present(e);
    }
    case kGmtOffset: {
      auto e = std::make_shared<TimeZonePickerController>(ui::TableViewStyle::Plain);
      e->setTarget(self, &L::updateCountryGmtOffset, &L::commonCancelAction<TimeZonePicking>);
      return present(e);
    }
    default: return;
  }
}

void LocationController::showPhoto(int section) {
  auto& logbook = DivesData::sharedLogbook();
  std::shared_ptr<graphics::Image> photo;
  const char* title = "";
  if (section == kSiteSection && dive_->diveSiteItem() && dive_->diveSiteItem()->hasPhoto()) {
    auto site = dive_->diveSiteItem();
    if (!site->photo()) logbook.loadImageDataForDiveSiteItem(*site);
    photo = site->photo();
    title = "Dive Site Photo";
  } else if (section == kCitySection && dive_->cityItem() && dive_->cityItem()->hasPhoto()) {
    auto city = dive_->cityItem();
    if (!city->photo()) logbook.loadImageDataForCityItem(*city);
    photo = city->photo();
    title = "City Photo";
  } else if (section == kCountrySection && dive_->countryItem() && dive_->countryItem()->hasPhoto()) {
    auto country = dive_->countryItem();
    if (!country->photo()) logbook.loadImageDataForCountryItem(*country);
    photo = country->photo();
    title = "Country Photo";
  } else {
    return;
  }
  auto viewer = std::make_shared<ImageViewer>("ImageViewer");
  viewer->setTitle(text(title));
  viewer->setImage(photo);
  if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
}

// --- Photos ---

ui::Rect LocationController::photoRowRect(int section) {
  const int kind = section == kSiteSection ? int(kSitePhoto) : section == kCitySection ? int(kCityPhoto) : int(kCountryPhoto);
  auto table = tableView();
  if (!table) return {};
  const auto& rows = rowLists_[section];
  auto it = std::find(rows.begin(), rows.end(), kind);
  if (it == rows.end()) return {};
  ui::Rect r = table->rectForRowAtIndexPath({section, static_cast<int>(it - rows.begin())});
  return table->convertRect(r, view().get());
}

void LocationController::choosePhoto(int section) {
  editingPhoto_ = section + 1;
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera);
  const bool library = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary);
  if (camera && library) {
    std::vector<std::string> buttons{foundation::localized("Take Photo", "Personal")};
    if (isPad()) buttons.push_back(foundation::localized("Take Photo and Edit", "Localizable-iPad"));
    buttons.push_back(foundation::localized("Choose Existing Photo", "Personal"));
    photoSheet_ = ui::ActionSheet::make("", this, text("Cancel"), "", buttons);
    if (isPad()) {
      photoSheet_->showFromRect(tableView() ? photoRowRect(section) : ui::Rect{}, view().get(), true);
      return;
    }
    auto* tabs = tabBarController();
    auto selected = tabs ? tabs->selectedViewController() : nullptr;
    if (tabs && selected && !selected->presentedViewController())
      photoSheet_->showFromTabBar(tabs->tabBar() ? static_cast<ui::View*>(tabs->tabBar().get()) : tabs->view().get());
    else
      photoSheet_->showInView(view().get());
  } else if (camera) {
    presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera);
  } else if (library) {
    presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary);
  }
}

void LocationController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (&sheet != photoSheet_.get()) return;
  if (!isPad()) {
    if (buttonIndex == 0) presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera);
    else if (buttonIndex == 1) presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary);
    else editingPhoto_ = 0;
    return;
  }
  if (editingPhoto_ < 1 || editingPhoto_ > 3 || buttonIndex < 0 || buttonIndex > 2) {
    editingPhoto_ = 0;
    return;
  }
  const ui::Rect anchor = photoRowRect(editingPhoto_ - 1);
  if (buttonIndex == 0) presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, anchor, false);
  else if (buttonIndex == 1) presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, anchor, true);
  else presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, anchor, true);
}

void LocationController::presentImagePickerWithSourceType(ui::ImagePickerSourceType type) {
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(type);
  picker->setDelegate(this);
  picker->setAllowsEditing(true);
  presentPicker(picker, std::nullopt);
}

void LocationController::presentImagePickerWithSourceType(ui::ImagePickerSourceType type, ui::Rect rect, bool enableEditing) {
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(type);
  picker->setDelegate(this);
  picker->setAllowsEditing(enableEditing);
  presentPicker(picker, rect);
}

void LocationController::presentPicker(const std::shared_ptr<ui::ImagePickerController>& picker, std::optional<ui::Rect> rect) {
  activePicker_ = picker;
  if (!isPad()) {
    if (auto* nav = navigationController()) nav->presentViewController(picker, true);
    return;
  }
  auto self = sharedSelf<LocationController>(this);
  constexpr double kPickerDelay = 0.01;
  if (picker->sourceType() == ui::ImagePickerSourceType::Camera) {
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    dispatch::Queue::mainQueue()->after(kPickerDelay, [self, picker] { self->presentViewController(picker, true); });
    return;
  }
  if (imagePickerPopover_) {
    imagePickerPopover_->setContentViewController(picker);
  } else {
    imagePickerPopover_ = std::make_shared<ui::PopoverController>(picker);
    imagePickerPopover_->setDelegate(this);
  }
  imagePickerPopover_->setPopoverContentSize(picker->preferredContentSize());
  const int section = editingPhoto_ - 1;
  dispatch::Queue::mainQueue()->after(kPickerDelay, [self, rect, section] {
    auto popover = self->imagePickerPopover_;
    if (!popover) return;
    if (rect) {
      popover->presentPopoverFromRect(*rect, self->view().get(), ui::PopoverArrow::Any, true);
    } else if (auto table = self->tableView()) {
      const int kind = section == kSiteSection ? int(kSitePhoto) : section == kCitySection ? int(kCityPhoto) : int(kCountryPhoto);
      const auto& rows = self->rowLists_[section < 0 ? 0 : section];
      auto it = std::find(rows.begin(), rows.end(), kind);
      ui::Rect cell = it == rows.end() ? ui::Rect{} : table->rectForRowAtIndexPath({section, static_cast<int>(it - rows.begin())});
      popover->presentPopoverFromRect(cell, table.get(), ui::PopoverArrow::Any, true);
    }
  });
}

void LocationController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  std::shared_ptr<LocationItem> record = editingPhoto_ == 1   ? std::shared_ptr<LocationItem>(dive_ ? dive_->diveSiteItem() : nullptr)
                                         : editingPhoto_ == 2 ? std::shared_ptr<LocationItem>(dive_ ? dive_->cityItem() : nullptr)
                                         : editingPhoto_ == 3 ? std::shared_ptr<LocationItem>(dive_ ? dive_->countryItem() : nullptr)
                                                              : nullptr;
  // A pick that brought no picture leaves the record's photo as it was.
  if (record) {
    if (auto picture = pickedPicture(info)) {
      record->setPhoto(picture);
      record->setPhotoURL(std::nullopt);
      record->setHasPhoto(true);
    }
  }
  editingPhoto_ = 0;
  reloadTable();
  closePicker(picker);
}

void LocationController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  editingPhoto_ = 0;
  closePicker(picker);
}

void LocationController::closePicker(ui::ImagePickerController& picker) {
  picker.setDelegate(nullptr);
  if (!isPad()) {
    if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
    return;
  }
  if (picker.sourceType() == ui::ImagePickerSourceType::PhotoLibrary) {
    if (imagePickerPopover_ && imagePickerPopover_->isPopoverVisible()) imagePickerPopover_->dismissPopoverAnimated(true);
    imagePickerPopover_.reset();
  } else {
    dismissViewControllerAnimated(true);
  }
}

void LocationController::popoverControllerDidDismissPopover(ui::PopoverController& popover) {
  if (&popover == imagePickerPopover_.get()) imagePickerPopover_.reset();
}

// --- The coordinates on a map ---

void LocationController::showCoordinatesOnMap() {
  auto site = dive_ ? dive_->diveSiteItem() : nullptr;
  if (!site || !site->gpsLocation()) return;
  auto* app = BentharApplicationServices::shared();
  const bool maps = app ? app->inAppMapViewAvailable() : capabilities::Capabilities::current().mapViews;
  if (maps) {
    auto map = std::make_shared<DiveSiteMapViewController>("DiveSiteMapView");
    if (auto* nav = navigationController()) nav->pushViewController(map, true);
    map->setDiveSite(site);
    return;
  }
  ui::Application::sharedApplication().openURL(MapHandOffURLs::webMapURL(*site));
}

// --- Field results ---

void LocationController::afterFieldResult(int section) {
  if (hasTarget() && startEditing_) {
    if (section == kSiteSection) updateDiveSiteDatabase();
    else if (section == kCitySection) updateCityDatabase();
    else updateCountryDatabase();
  }
  rebuildLists();
  reloadTable();
  dismissEditor(true);
}

#define BENTHAR_SITE_RESULT(Method, Editor, Setter, Getter)           \
  void LocationController::Method(Editor& editor) {                    \
    if (dive_ && dive_->diveSiteItem()) dive_->diveSiteItem()->Setter(editor.Getter()); \
    afterFieldResult(kSiteSection);                                    \
  }

BENTHAR_SITE_RESULT(updateDiveSiteCoordinates, GPSLocationEditorController, setGpsLocation, updatedGpsLocation)
BENTHAR_SITE_RESULT(updateDiveSiteRating, RatingEditorController, setRating, updatedRating)
BENTHAR_SITE_RESULT(updateDiveSiteMaxDepth, DepthEditorController, setMaxDepth, updatedDepth)
BENTHAR_SITE_RESULT(updateDiveSiteAltitude, DiveSiteAltitudeEditorOrPickerController, setAltitude, updatedAltitude)
BENTHAR_SITE_RESULT(updateDiveSiteWaterName, DiveSiteWaterNameEditorOrPickerController, setWaterName, updatedWaterName)
BENTHAR_SITE_RESULT(updateDiveSiteWaterType, WaterTypeEditorController, setWaterType, newWaterType)
BENTHAR_SITE_RESULT(updateDiveSiteDifficulty, DiveSiteDifficultyEditorOrPickerController, setDifficulty, updatedDifficulty)
BENTHAR_SITE_RESULT(updateDiveSiteComments, DiveDetailsCommentsController, setComments, comments)

#undef BENTHAR_SITE_RESULT

void LocationController::updateCityType(CityTypeEditorController& editor) {
  if (dive_ && dive_->cityItem()) dive_->cityItem()->setCityType(editor.newCityType());
  afterFieldResult(kCitySection);
}

void LocationController::updateCityComments(DiveDetailsCommentsController& editor) {
  if (dive_ && dive_->cityItem()) dive_->cityItem()->setComments(editor.comments());
  afterFieldResult(kCitySection);
}

void LocationController::updateCurrency(NameEditorController& editor) {
  if (dive_ && dive_->countryItem()) dive_->countryItem()->setCurrency(editor.updatedName().value_or(""));
  afterFieldResult(kCountrySection);
}

void LocationController::updateExchangeRate(NameEditorController& editor) {
  // Read as the double typed: a rate passed through single precision would store digits the user never typed.
  auto reading = foundation::NumberScanner().scanDecimal(editor.updatedName().value_or(""));
  if (!reading) {
    dismissEditor(true);
    return;
  }
  if (dive_ && dive_->countryItem()) dive_->countryItem()->setExchangeRate(reading->value);
  afterFieldResult(kCountrySection);
}

void LocationController::updateCountryGmtOffset(TimeZonePicking& picker) {
  if (dive_ && dive_->countryItem() && picker.selectedTimeZone())
    dive_->countryItem()->setGmtOffset(TimeZonePicking::standardSecondsFromGMT(*picker.selectedTimeZone(), foundation::Date::now()));
  afterFieldResult(kCountrySection);
}

void LocationController::updateCountryComments(DiveDetailsCommentsController& editor) {
  if (dive_ && dive_->countryItem()) dive_->countryItem()->setComments(editor.comments());
  afterFieldResult(kCountrySection);
}

// --- Link results ---

void LocationController::updateDiveSite(DiveSiteEditorOrPickerController& editor) {
  auto site = editor.updatedDiveSiteItem();
  auto& logbook = DivesData::sharedLogbook();
  if (site) {
    recordObservers_[kSiteSection].reset();
    bool stored = logbook.updateDiveSiteItem(site);
    if (stored && !dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
    observeSection(kSiteSection);
    if (!stored) {
      // An unstored site has no row id to link to; the dive keeps what it had.
      reportFailedStore();
      dismissEditor(true);
      return;
    }
    dive_->setDiveSiteItem(site);
    dive_->setDiveSite(site->name().value_or(""));
    dive_->setDiveSiteID(site->primaryKey());
    if (!dive_->cityItem() && site->defaultCityID() != 0) {
      if (auto city = logbook.newCityItemForID(site->defaultCityID())) {
        dive_->setCityItem(city);
        dive_->setCity(city->name().value_or(""));
        dive_->setCityID(city->primaryKey());
        rowLists_[kCitySection] = currentRowsInSection(kCitySection, tableView()->isEditing());
      }
    }
    if (!dive_->countryItem() && dive_->cityItem() && dive_->cityItem()->defaultCountryID() != 0) {
      if (auto country = logbook.newCountryItemForID(dive_->cityItem()->defaultCountryID())) {
        dive_->setCountryItem(country);
        dive_->setCountry(country->name().value_or(""));
        dive_->setCountryID(country->primaryKey());
        rowLists_[kCountrySection] = currentRowsInSection(kCountrySection, tableView()->isEditing());
      }
    }
  } else {
    dive_->setDiveSiteItem(nullptr);
    dive_->setDiveSite(std::string());
    dive_->setDiveSiteID(std::nullopt);
  }
  rowLists_[kSiteSection] = currentRowsInSection(kSiteSection, tableView()->isEditing());
  reloadTable();
  dismissEditor(true);
}

void LocationController::updateCity(CityEditorOrPickerController& editor) {
  auto city = editor.updatedCityItem();
  auto& logbook = DivesData::sharedLogbook();
  if (city) {
    recordObservers_[kCitySection].reset();
    bool stored = logbook.updateCityItem(city);
    if (stored && !dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
    observeSection(kCitySection);
    if (!stored) {
      reportFailedStore();
      dismissEditor(true);
      return;
    }
    dive_->setCityItem(city);
    dive_->setCity(city->name().value_or(""));
    dive_->setCityID(city->primaryKey());
    const auto& site = dive_->diveSiteItem();
    if (site && (site->defaultCityID() == 0 || site->defaultCityID() != city->primaryKey())) {
      site->setDefaultCityID(city->primaryKey());
      if (dive_->diveSiteID()) {
        if (!storeRecord(kSiteSection)) reportFailedStore();
        if (!dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
      }
    }
    if (!dive_->countryItem() && city->defaultCountryID() != 0) {
      if (auto country = logbook.newCountryItemForID(city->defaultCountryID())) {
        dive_->setCountryItem(country);
        dive_->setCountry(country->name().value_or(""));
        dive_->setCountryID(country->primaryKey());
        rowLists_[kCountrySection] = currentRowsInSection(kCountrySection, tableView()->isEditing());
      }
    }
  } else {
    dive_->setCityItem(nullptr);
    dive_->setCity(std::string());
    dive_->setCityID(std::nullopt);
  }
  rowLists_[kCitySection] = currentRowsInSection(kCitySection, tableView()->isEditing());
  reloadTable();
  dismissEditor(true);
}

void LocationController::updateCountry(CountryEditorOrPickerController& editor) {
  auto country = editor.updatedCountryItem();
  auto& logbook = DivesData::sharedLogbook();
  if (country) {
    recordObservers_[kCountrySection].reset();
    bool stored = logbook.updateCountryItem(country);
    if (stored && !dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
    observeSection(kCountrySection);
    if (!stored) {
      reportFailedStore();
      dismissEditor(true);
      return;
    }
    dive_->setCountryItem(country);
    dive_->setCountry(country->name().value_or(""));
    dive_->setCountryID(country->primaryKey());
    const auto& city = dive_->cityItem();
    if (city && (city->defaultCountryID() == 0 || city->defaultCountryID() != country->primaryKey())) {
      city->setDefaultCountryID(country->primaryKey());
      if (dive_->cityID()) {
        if (!storeRecord(kCitySection)) reportFailedStore();
        if (!dive_->expandedLocationData()) logbook.loadLocationDataForItem(*dive_);
      }
    }
  } else {
    dive_->setCountryItem(nullptr);
    dive_->setCountry(std::string());
    dive_->setCountryID(std::nullopt);
  }
  rowLists_[kCountrySection] = currentRowsInSection(kCountrySection, tableView()->isEditing());
  reloadTable();
  dismissEditor(true);
}

// --- Outside changes ---

void LocationController::diveItemChanged(const DiveItem& changed) {
  if (!dive_ || changed.primaryKey() != dive_->primaryKey()) return;
  rebuildLists();
  editingSection_ = -1;
  reloadTable();
}

void LocationController::locationItemChanged(int section, int64_t primaryKey) {
  if (!dive_) return;
  const std::optional<int64_t>& id = section == kSiteSection ? dive_->diveSiteID() : section == kCitySection ? dive_->cityID() : dive_->countryID();
  if (!id || *id != primaryKey) return;
  auto keep = shared_from_this();
  if (isViewLoaded() && tableView()->isEditing()) {
    dismissEditor(false);
    setEditing(false, false);
  } else if (auto* nav = navigationController(); nav && nav->topViewController().get() != this) {
    nav->popToViewController(this, false);
  }
  DivesData::sharedLogbook().loadLocationDataForItem(*dive_);
  rebuildLists();
  reloadTable();
}
