#include "trips/BNTripDestinationController.h"

#include <algorithm>
#include <cmath>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "database/DivesData.h"
#include "database/TripItem.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "locations/CityTypeEditorController.h"
#include "locations/LocationRecordEditorOrPickerController.h"
#include "locations/TimeZonePickerController.h"
#include "locations/TimeZonePicking.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/ImageViewer.h"
#include "shell/InfoTableViewCell.h"
#include "shell/PickedPicture.h"
#include "shell/SettingsNotifications.h"
#include "trips/TripTexts.h"

namespace {

const char* const kTable = "OperatorAndTrip";
constexpr double kTitleWidth = 110;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
using triptexts::filled;

template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& record) {
  return record ? copyOfLocationItem(*record) : nullptr;
}

}  // namespace

BNTripDestinationController::BNTripDestinationController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setPreferredContentSize(ui::Size{kPopoverWidth, kPopoverHeight});
}

BNTripDestinationController::~BNTripDestinationController() {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
  if (imagePickerPopover_) {
    imagePickerPopover_->setDelegate(nullptr);
    if (imagePickerPopover_->isPopoverVisible()) imagePickerPopover_->dismissPopoverAnimated(false);
  }
}

// --- Records ---

void BNTripDestinationController::setCity(const std::shared_ptr<CityItem>& city) {
  updatedCity_ = copyOf(city);
  if (!city_ || !city || city_->primaryKey() != city->primaryKey()) city_ = copyOf(city);
}

void BNTripDestinationController::setCountry(const std::shared_ptr<CountryItem>& country) {
  updatedCountry_ = copyOf(country);
  if (!country_ || !country || country_->primaryKey() != country->primaryKey()) country_ = copyOf(country);
}

std::vector<int> BNTripDestinationController::currentRowsInCitySection(bool editing) const {
  std::vector<int> rows;
  const CityItem* c = updatedCity_.get();
  if (editing) {
    rows.push_back(kCityName);
    if (c)
      for (int k = kCityType; k < kCityKindCount; ++k) rows.push_back(k);
    return rows;
  }
  if (!c) return rows;
  if (filled(c->name())) rows.push_back(kCityName);
  if (c->cityType() != CityTypeNone) rows.push_back(kCityType);
  if (c->hasPhoto() || c->photo()) rows.push_back(kCityPhoto);
  if (filled(c->comments())) rows.push_back(kCityComments);
  return rows;
}

std::vector<int> BNTripDestinationController::currentRowsInCountrySection(bool editing) const {
  std::vector<int> rows;
  const CountryItem* c = updatedCountry_.get();
  if (editing) {
    rows.push_back(kCountryName);
    if (c)
      for (int k = kCountryPhoto; k < kCountryKindCount; ++k) rows.push_back(k);
    return rows;
  }
  if (!c) return rows;
  if (filled(c->name())) rows.push_back(kCountryName);
  if (c->hasPhoto() || c->photo()) rows.push_back(kCountryPhoto);
  if (filled(c->currency())) rows.push_back(kCurrency);
  if (c->exchangeRate()) rows.push_back(kExchangeRate);
  if (c->gmtOffset()) rows.push_back(kGmtOffset);
  if (filled(c->comments())) rows.push_back(kCountryComments);
  return rows;
}

int BNTripDestinationController::kindAt(int section, int row) const {
  const auto& rows = section == kCitySection ? cityRows_ : countryRows_;
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return -1;
  return rows[static_cast<size_t>(row)];
}

bool BNTripDestinationController::kindHasValue(int section, int kind) const {
  if (section == kCitySection) {
    const CityItem* c = updatedCity_.get();
    if (!c) return false;
    switch (kind) {
      case kCityName: return filled(c->name());
      case kCityType: return c->cityType() != CityTypeNone;
      case kCityPhoto: return c->hasPhoto() || c->photo();
      case kCityComments: return filled(c->comments());
      default: return false;
    }
  }
  const CountryItem* c = updatedCountry_.get();
  if (!c) return false;
  switch (kind) {
    case kCountryName: return filled(c->name());
    case kCountryPhoto: return c->hasPhoto() || c->photo();
    case kCurrency: return filled(c->currency());
    case kExchangeRate: return c->exchangeRate().has_value();
    case kGmtOffset: return c->gmtOffset().has_value();
    case kCountryComments: return filled(c->comments());
    default: return false;
  }
}

std::string BNTripDestinationController::titleForRow(int section, int kind) {
  static const char* const kCityTitles[] = {"City/Island", "type", "photo/diagram", "comments"};
  static const char* const kCountryTitles[] = {"Country/Region", "photo/flag", "currency", "exchange", "GMT offset", "comments"};
  if (section == kCitySection) return kind >= 0 && kind < kCityKindCount ? foundation::localized(kCityTitles[kind]) : "";
  return kind >= 0 && kind < kCountryKindCount ? foundation::localized(kCountryTitles[kind]) : "";
}

int64_t BNTripDestinationController::offsetSeconds(int64_t stored) { return std::llabs(stored) < 15 ? stored * 3600 : stored; }

std::string BNTripDestinationController::offsetText(int64_t stored) {
  // The shared formatter's pattern and locale with the zone of this offset.
  const auto& shared = BentharDateFormatter::gmtOffsetFormatter();
  foundation::DateFormatter formatter;
  formatter.setLocale(shared.locale());
  formatter.setDateFormat(shared.dateFormat());
  formatter.setTimeZone(foundation::TimeZone::forSecondsFromGMT(static_cast<int>(offsetSeconds(stored))));
  return formatter.stringFromDate(foundation::Date::now());
}

std::optional<double> BNTripDestinationController::rateFromText(const std::string& text) {
  // The whole text must be the number: "12abc" is no rate, not 12.
  return foundation::NumberScanner().decimalFromWholeText(text);
}

std::string BNTripDestinationController::contentsForRow(int section, int kind) const {
  if (section == kCitySection) {
    const CityItem* c = updatedCity_.get();
    if (!c) return "";
    switch (kind) {
      case kCityName: return c->name().value_or("");
      case kCityType: return c->stringForCityType();
      case kCityComments: return c->comments().value_or("");
      default: return "";
    }
  }
  const CountryItem* c = updatedCountry_.get();
  if (!c) return "";
  switch (kind) {
    case kCountryName: return c->name().value_or("");
    case kCurrency: return c->currency().value_or("");
    case kExchangeRate: return c->exchangeRate() ? BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(*c->exchangeRate()) : "";
    case kGmtOffset: return c->gmtOffset() ? offsetText(*c->gmtOffset()) : "";
    case kCountryComments: return c->comments().value_or("");
    default: return "";
  }
}

// --- Storing ---

void BNTripDestinationController::updateCityDatabase() {
  if (updatedCity_) DivesData::sharedLogbook().updateCityItem(updatedCity_);
}

void BNTripDestinationController::updateCountryDatabase() {
  if (updatedCountry_) DivesData::sharedLogbook().updateCountryItem(updatedCountry_);
}

void BNTripDestinationController::updateDatabase() {
  updateCityDatabase();
  updateCountryDatabase();
}

void BNTripDestinationController::doneClicked() {
  updateDatabase();
  sendAction();
}

void BNTripDestinationController::cancelClicked() { sendCancelAction(); }

void BNTripDestinationController::willBeRemovedFromNavigationController() {
  if (tableEditing()) updateDatabase();
}

// --- View life ---

bool BNTripDestinationController::tableEditing() const { return isViewLoaded() && isEditing(); }

void BNTripDestinationController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(foundation::localized("Destination", kTable));
  if (hasTarget() || isEditing() || startEditing_) {
    auto self = sharedSelf<BNTripDestinationController>(this);
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &BNTripDestinationController::cancelClicked)));
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &BNTripDestinationController::doneClicked)));
  }
  if (!rowListsSet_) {
    cityRows_ = currentRowsInCitySection(false);
    countryRows_ = currentRowsInCountrySection(false);
    rowListsSet_ = true;
  }
  editingSection_ = -1;
  tableView()->setAllowsSelectionDuringEditing(true);
  std::weak_ptr<BNTripDestinationController> weak = sharedSelf<BNTripDestinationController>(this);
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto screen = weak.lock()) screen->reload();
  });
}

void BNTripDestinationController::viewWillAppear(bool animated) {
  if (hasTarget() && startEditing_ && !isEditing()) {
    cityRows_ = currentRowsInCitySection(true);
    countryRows_ = currentRowsInCountrySection(true);
    rowListsSet_ = true;
    ui::TableViewController::setEditing(true, animated);
    navigationItem()->setHidesBackButton(true, animated);
    // A table laid out before it came on screen still counts the viewing rows.
    if (tableView()->hasLoadedData()) tableView()->reloadData();
  }
  ui::TableViewController::viewWillAppear(animated);
  localeObserver_ = observeLocaleChanges(sharedSelf<BNTripDestinationController>(this), &BNTripDestinationController::reload);
}

void BNTripDestinationController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  if (!isEditing() || editingSection_ < 0) return;
  auto table = tableView();
  if (editingSection_ < table->numberOfSections() && table->numberOfRowsInSection(editingSection_) > 0)
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, editingSection_), ui::TableViewScrollPosition::Top, true);
  editingSection_ = -1;
}

void BNTripDestinationController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

void BNTripDestinationController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (updatedCity_) updatedCity_->purgeImages();
  if (updatedCountry_) updatedCountry_->purgeImages();
  if (!isViewLoaded()) {
    cityRows_.clear();
    countryRows_.clear();
    rowListsSet_ = false;
  }
}

void BNTripDestinationController::reload() {
  if (isViewLoaded()) tableView()->reloadData();
}

void BNTripDestinationController::setEditing(bool editing, bool animated) {
  if (!editing && isEditing() && (hasTarget() || startEditing_)) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  navigationItem()->setHidesBackButton(editing, animated);
  const auto cityView = currentRowsInCitySection(false), cityEdit = currentRowsInCitySection(true);
  const auto countryView = currentRowsInCountrySection(false), countryEdit = currentRowsInCountrySection(true);
  cityRows_ = editing ? cityView : cityEdit;
  countryRows_ = editing ? countryView : countryEdit;
  ui::TableViewController::setEditing(editing, animated);
  cityRows_ = editing ? cityEdit : cityView;
  countryRows_ = editing ? countryEdit : countryView;
  rowListsSet_ = true;
  if (!isViewLoaded()) return;
  auto table = tableView();
  if (!table->hasLoadedData()) return;
  table->beginUpdates();
  for (const auto& path : table->indexPathsForVisibleRows()) {
    auto cell = table->cellForRowAtIndexPath(path);
    if (!cell) continue;
    const auto& old = path.section == kCitySection ? (editing ? cityView : cityEdit) : (editing ? countryView : countryEdit);
    if (path.row < 0 || static_cast<size_t>(path.row) >= old.size()) continue;
    const int kind = old[static_cast<size_t>(path.row)];
    const bool keepsHighlight = path.section == kCitySection ? (kind == kCityPhoto || kind == kCityComments)
                                                             : (kind == kCountryPhoto || kind == kCountryComments);
    if (editing) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    else if (!keepsHighlight) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  std::vector<ui::IndexPath> changed;
  auto collect = [&](int section, const std::vector<int>& viewing, const std::vector<int>& full) {
    for (int kind : full)
      if (std::find(viewing.begin(), viewing.end(), kind) == viewing.end()) changed.push_back(ui::IndexPath::forRow(kind, section));
  };
  collect(kCitySection, cityView, cityEdit);
  collect(kCountrySection, countryView, countryEdit);
  if (!changed.empty()) {
    if (editing) table->insertRowsAtIndexPaths(changed, ui::TableViewRowAnimation::Top);
    else table->deleteRowsAtIndexPaths(changed, ui::TableViewRowAnimation::Top);
  }
  table->endUpdates();
}

// --- Table ---

int BNTripDestinationController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>((section == kCitySection ? cityRows_ : countryRows_).size());
}

std::shared_ptr<ui::TableViewCell> BNTripDestinationController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier("LocationDetailsCell"));
  if (!cell) cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "LocationDetailsCell");
  fillCell(*cell, path);
  return cell;
}

double BNTripDestinationController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // A long name shows whole, also where the editing controls narrow its column.
  auto cell = std::make_shared<InfoTableViewCell>();
  fillCell(*cell, path);
  return InfoTableViewCell::rowHeightInTable(*cell, table, table.rowHeight());
}

void BNTripDestinationController::fillCell(InfoTableViewCell& cellRef, const ui::IndexPath& path) {
  InfoTableViewCell* cell = &cellRef;
  cell->setTitleWidth(kTitleWidth);
  cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setContents(std::nullopt);
  cell->setContentsImage(nullptr);
  const int kind = kindAt(path.section, path.row);
  cell->setTitle(titleForRow(path.section, kind));
  const bool photoRow = (path.section == kCitySection && kind == kCityPhoto) || (path.section == kCountrySection && kind == kCountryPhoto);
  const bool commentsRow =
      (path.section == kCitySection && kind == kCityComments) || (path.section == kCountrySection && kind == kCountryComments);
  if (photoRow) {
    LocationItem* record = path.section == kCitySection ? static_cast<LocationItem*>(updatedCity_.get()) : updatedCountry_.get();
    std::shared_ptr<graphics::Image> image;
    if (record) {
      // A photo picked here is not stored yet: the logbook's thumbnail would be the old one.
      if (record->photo() && record->photoChanged()) {
        image = record->photo();
      } else {
        if (record->hasPhoto() && !record->thumbnail()) {
          auto& logbook = DivesData::sharedLogbook();
          if (path.section == kCitySection) logbook.loadThumbnailForCityItem(*updatedCity_);
          else logbook.loadThumbnailForCountryItem(*updatedCountry_);
        }
        image = record->thumbnail();
      }
    }
    cell->setContentsImage(image ? image : ui::imageNamed("no_photo_small.png"));
  } else {
    cell->setContents(contentsForRow(path.section, kind));
  }
  if (photoRow || commentsRow) {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  } else {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  }
}

ui::TableViewCellEditingStyle BNTripDestinationController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return kindHasValue(path.section, kindAt(path.section, path.row)) ? ui::TableViewCellEditingStyle::Delete
                                                                     : ui::TableViewCellEditingStyle::Insert;
}

void BNTripDestinationController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  const int kind = kindAt(path.section, path.row);
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(table, path);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  if (kind == 0) {
    // The record goes, and with it every row but the name row.
    const size_t before = path.section == kCitySection ? cityRows_.size() : countryRows_.size();
    if (path.section == kCitySection) {
      updatedCity_.reset();
      cityRows_ = currentRowsInCitySection(true);
    } else {
      updatedCountry_.reset();
      countryRows_ = currentRowsInCountrySection(true);
    }
    std::vector<ui::IndexPath> gone;
    for (size_t r = 1; r < before; ++r) gone.push_back(ui::IndexPath::forRow(static_cast<int>(r), path.section));
    if (!gone.empty()) {
      table.beginUpdates();
      table.deleteRowsAtIndexPaths(gone, ui::TableViewRowAnimation::Top);
      table.endUpdates();
    }
    table.reloadData();
    return;
  }
  if (path.section == kCitySection && updatedCity_) {
    switch (kind) {
      case kCityType: updatedCity_->setCityType(CityTypeNone); break;
      case kCityPhoto:
        updatedCity_->setPhoto(nullptr);
        updatedCity_->setPhotoURL(std::nullopt);
        updatedCity_->setHasPhoto(false);
        break;
      case kCityComments: updatedCity_->setComments(std::string()); break;
      default: break;
    }
  } else if (path.section == kCountrySection && updatedCountry_) {
    switch (kind) {
      case kCountryPhoto:
        updatedCountry_->setPhoto(nullptr);
        updatedCountry_->setPhotoURL(std::nullopt);
        updatedCountry_->setHasPhoto(false);
        break;
      case kCurrency: updatedCountry_->setCurrency(std::string()); break;
      case kExchangeRate: updatedCountry_->setExchangeRate(std::nullopt); break;
      case kGmtOffset: updatedCountry_->setGmtOffset(std::nullopt); break;
      case kCountryComments: updatedCountry_->setComments(std::string()); break;
      default: break;
    }
  }
  table.reloadData();
}

void BNTripDestinationController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (isEditing()) editingSection_ = path.section;
  openRow(path.section, kindAt(path.section, path.row), path);
  table.deselectRowAtIndexPath(path, true);
}

// --- Editors ---

void BNTripDestinationController::present(std::shared_ptr<ui::ViewController> editor) {
  presentedEditor_ = editor;
  auto nav = std::make_shared<BNNavigationController>(std::move(editor));
  // On the pad the editor opens inside the popover that holds this screen.
  if (isPad()) nav->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->presentViewController(nav, true);
}

void BNTripDestinationController::dismissEditor() {
  presentedEditor_.reset();
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->dismissViewControllerAnimated(true);
}

void BNTripDestinationController::openRow(int section, int kind, const ui::IndexPath& path) {
  auto self = sharedSelf<BNTripDestinationController>(this);
  using D = BNTripDestinationController;
  const bool editing = isEditing();
  const bool citySection = section == kCitySection;
  const bool commentsRow = citySection ? kind == kCityComments : kind == kCountryComments;
  const bool photoRow = citySection ? kind == kCityPhoto : kind == kCountryPhoto;
  if (commentsRow) {
    LocationItem* record = citySection ? static_cast<LocationItem*>(updatedCity_.get()) : updatedCountry_.get();
    auto e = std::make_shared<DiveDetailsCommentsController>();
    e->setComments(record ? record->comments().value_or("") : "");
    e->setEditing(editing);
    if (!editing) {
      if (auto* nav = navigationController()) nav->pushViewController(e, true);
      return;
    }
    e->setTarget(self, citySection ? &D::updateCityComments : &D::updateCountryComments, &D::commonCancelAction<DiveDetailsCommentsController>);
    return present(e);
  }
  if (photoRow) {
    if (editing) return choosePhoto(citySection ? kCityPhotoEditing : kCountryPhotoEditing, path);
    LocationItem* record = citySection ? static_cast<LocationItem*>(updatedCity_.get()) : updatedCountry_.get();
    if (!record || !(record->hasPhoto() || record->photo())) return;
    auto& logbook = DivesData::sharedLogbook();
    if (!record->photo()) {
      if (citySection) logbook.loadImageDataForCityItem(*updatedCity_);
      else logbook.loadImageDataForCountryItem(*updatedCountry_);
    }
    auto viewer = std::make_shared<ImageViewer>("ImageViewer");
    viewer->setTitle(foundation::localized(citySection ? "City Photo" : "Country Photo", kTable));
    viewer->setImage(record->photo());
    if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
    return;
  }
  if (!editing) return;
  if (citySection) {
    if (kind == kCityName) {
      auto e = std::make_shared<CityEditorOrPickerController>("NameEditorOrPicker");
      e->setCityItem(updatedCity_);
      e->setTitle(foundation::localized("City/Island"));
      e->setTarget(self, &D::updateCity, &D::commonCancelAction<CityEditorOrPickerController>);
      return present(e);
    }
    if (kind == kCityType && updatedCity_) {
      auto e = std::make_shared<CityTypeEditorController>("PickerView");
      e->setCityType(updatedCity_->cityType());
      e->setTarget(self, &D::updateCityType, &D::commonCancelAction<CityTypeEditorController>);
      return present(e);
    }
    return;
  }
  switch (kind) {
    case kCountryName: {
      auto e = std::make_shared<CountryEditorOrPickerController>("NameEditorOrPicker");
      e->setCountryItem(updatedCountry_);
      e->setTitle(foundation::localized("Country/Region"));
      e->setTarget(self, &D::updateCountry, &D::commonCancelAction<CountryEditorOrPickerController>);
      return present(e);
    }
    case kCurrency: {
      if (!updatedCountry_) return;
      auto e = std::make_shared<NameEditorController>("NameEditor");
      e->setAllowEmptyName(true);
      e->setName(updatedCountry_->currency());
      const bool has = filled(updatedCountry_->currency());
      e->setTitle(foundation::localized(has ? "Edit Currency" : "New Currency"));
      e->setPlaceholder(foundation::localized(has ? "Edit the currency description" : "Type a new currency description"));
      e->setTarget(self, &D::updateCurrency, &D::commonCancelAction<NameEditorController>);
      return present(e);
    }
    case kExchangeRate: {
      if (!updatedCountry_) return;
      auto e = std::make_shared<ExchangeRateEditorController>("NameEditor");
      e->setAllowEmptyName(true);
      e->setName(updatedCountry_->exchangeRate() ? BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(*updatedCountry_->exchangeRate())
                                                 : std::string());
      e->setTitle(foundation::localized("Edit Exchange Rate"));
      e->setPlaceholder(foundation::localized("Edit the exchange rate"));
      e->setTarget(self, &D::updateExchangeRate, &D::commonCancelAction<NameEditorController>);
      return present(e);
    }
    case kGmtOffset: {
      if (!updatedCountry_) return;
      auto e = std::make_shared<TimeZonePickerController>(ui::TableViewStyle::Plain);
      e->setTarget(self, &D::updateCountryGmtOffset, &D::commonCancelAction<TimeZonePicking>);
      return present(e);
    }
    default: return;
  }
}

// --- Editor results: kept in the working copies until Done ---

void BNTripDestinationController::afterFieldResult() {
  reload();
  dismissEditor();
}

void BNTripDestinationController::updateCity(CityEditorOrPickerController& picker) {
  updatedCity_ = picker.updatedCityItem();
  auto& logbook = DivesData::sharedLogbook();
  if (updatedCity_) {
    // A city made in the picker needs its row id before the trip can name it.
    if (updatedCity_->primaryKey() < 0) logbook.updateCityItem(updatedCity_);
    if (!updatedCountry_ && updatedCity_->defaultCountryID() != 0) {
      if (auto country = logbook.newCountryItemForID(updatedCity_->defaultCountryID())) {
        updatedCountry_ = country;
        countryRows_ = currentRowsInCountrySection(isEditing());
      }
    }
  }
  cityRows_ = currentRowsInCitySection(isEditing());
  afterFieldResult();
}

void BNTripDestinationController::updateCountry(CountryEditorOrPickerController& picker) {
  updatedCountry_ = picker.updatedCountryItem();
  if (updatedCountry_) {
    if (updatedCountry_->primaryKey() < 0) DivesData::sharedLogbook().updateCountryItem(updatedCountry_);
    // The city takes the country as its own; stored with the city at Done.
    if (updatedCity_ && updatedCountry_->primaryKey() >= 0 &&
        (updatedCity_->defaultCountryID() == 0 || updatedCity_->defaultCountryID() != updatedCountry_->primaryKey()))
      updatedCity_->setDefaultCountryID(updatedCountry_->primaryKey());
  }
  countryRows_ = currentRowsInCountrySection(isEditing());
  afterFieldResult();
}

void BNTripDestinationController::updateCityType(CityTypeEditorController& editor) {
  if (updatedCity_) updatedCity_->setCityType(editor.newCityType());
  afterFieldResult();
}

void BNTripDestinationController::updateCityComments(DiveDetailsCommentsController& editor) {
  if (updatedCity_) updatedCity_->setComments(editor.comments());
  afterFieldResult();
}

void BNTripDestinationController::updateCurrency(NameEditorController& editor) {
  if (updatedCountry_) updatedCountry_->setCurrency(editor.updatedName().value_or(""));
  afterFieldResult();
}

void BNTripDestinationController::updateExchangeRate(NameEditorController& editor) {
  auto rate = rateFromText(editor.updatedName().value_or(""));
  if (!rate) {
    // Not a number: the rate stays as it was.
    dismissEditor();
    return;
  }
  if (updatedCountry_) updatedCountry_->setExchangeRate(rate);
  afterFieldResult();
}

void BNTripDestinationController::updateCountryGmtOffset(TimeZonePicking& picker) {
  if (updatedCountry_ && picker.selectedTimeZone())
    updatedCountry_->setGmtOffset(TimeZonePicking::standardSecondsFromGMT(*picker.selectedTimeZone(), foundation::Date::now()));
  afterFieldResult();
}

void BNTripDestinationController::updateCountryComments(DiveDetailsCommentsController& editor) {
  if (updatedCountry_) updatedCountry_->setComments(editor.comments());
  afterFieldResult();
}

// --- Photo choice ---

ui::Rect BNTripDestinationController::rectOfRow(const ui::IndexPath& path) {
  auto table = tableView();
  return table->convertRect(table->rectForRowAtIndexPath(path), view().get());
}

void BNTripDestinationController::choosePhoto(int whose, const ui::IndexPath& row) {
  using Source = ui::ImagePickerSourceType;
  editingPhoto_ = whose;
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
  const bool library = ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary);
  if (camera && library) {
    if (isPad()) {
      photoSheet_ = ui::ActionSheet::make("", this, foundation::localized("Cancel"), "",
                                          {foundation::localized("Take Photo", "Personal"), foundation::localized("Take Photo and Edit", "Localizable-iPad"),
                                           foundation::localized("Choose Existing Photo", "Personal")});
      photoSheet_->showFromRect(rectOfRow(row), view().get(), true);
      return;
    }
    photoSheet_ = ui::ActionSheet::make("", this, foundation::localized("Cancel"), "",
                                        {foundation::localized("Take Photo", "Personal"), foundation::localized("Choose Existing Photo", "Personal")});
    auto* tabs = tabBarController();
    if (tabs && !tabs->presentedViewController()) photoSheet_->showInView(tabs->view().get());
    else photoSheet_->showInView(view().get());
    return;
  }
  if (camera) presentImagePickerWithSourceType(Source::Camera);
  else if (library) presentImagePickerWithSourceType(Source::PhotoLibrary);
  else editingPhoto_ = kNoPhoto;
}

void BNTripDestinationController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  using Source = ui::ImagePickerSourceType;
  const int first = sheet.firstOtherButtonIndex();
  const int choice = buttonIndex == sheet.cancelButtonIndex() || buttonIndex < first ? -1 : buttonIndex - first;
  if (!isPad()) {
    if (choice == 0) presentImagePickerWithSourceType(Source::Camera);
    else if (choice == 1) presentImagePickerWithSourceType(Source::PhotoLibrary);
    else editingPhoto_ = kNoPhoto;
    return;
  }
  if (editingPhoto_ != kCityPhotoEditing && editingPhoto_ != kCountryPhotoEditing) {
    editingPhoto_ = kNoPhoto;
    return;
  }
  const ui::IndexPath row = editingPhoto_ == kCityPhotoEditing ? ui::IndexPath::forRow(kCityPhoto, kCitySection)
                                                               : ui::IndexPath::forRow(kCountryPhoto, kCountrySection);
  switch (choice) {
    case 0: return presentImagePickerWithSourceType(Source::Camera, rectOfRow(row), false);
    case 1: return presentImagePickerWithSourceType(Source::Camera, rectOfRow(row), true);
    case 2: return presentImagePickerWithSourceType(Source::PhotoLibrary, rectOfRow(row), true);
    default: editingPhoto_ = kNoPhoto; return;
  }
}

void BNTripDestinationController::presentImagePickerWithSourceType(ui::ImagePickerSourceType source) {
  // On the pad a library popover without a rectangle is anchored when it shows: at the
  // selected row's cell, else at the table's origin.
  presentImagePickerWithSourceType(source, ui::Rect{}, true);
}

void BNTripDestinationController::presentImagePickerWithSourceType(ui::ImagePickerSourceType source, ui::Rect fromRect, bool enableEditing) {
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  picker_ = std::make_shared<ui::ImagePickerController>();
  picker_->setSourceType(source);
  picker_->setDelegate(this);
  picker_->setAllowsEditing(enableEditing);
  pickerIsCamera_ = source == ui::ImagePickerSourceType::Camera;
  if (!isPad()) {
    ui::ViewController* presenter = navigationController();
    (presenter ? presenter : this)->presentViewController(picker_, true);
    return;
  }
  std::weak_ptr<BNTripDestinationController> weak = sharedSelf<BNTripDestinationController>(this);
  auto picker = picker_;
  if (pickerIsCamera_) {
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    dispatch::RunLoop::main().performAfterDelay(this, "presentCamera", kPickerDelay, [weak, picker] {
      if (auto screen = weak.lock()) screen->presentViewController(picker, true);
    });
    return;
  }
  if (imagePickerPopover_) imagePickerPopover_->setContentViewController(picker);
  else imagePickerPopover_ = std::make_shared<ui::PopoverController>(picker);
  imagePickerPopover_->setDelegate(this);
  imagePickerPopover_->setPopoverContentSize(picker->preferredContentSize());
  const bool anchorAtSelection = fromRect.width() == 0 && fromRect.height() == 0 && fromRect.x() == 0 && fromRect.y() == 0;
  dispatch::RunLoop::main().performAfterDelay(this, "presentLibrary", kPickerDelay, [weak, fromRect, anchorAtSelection] {
    auto screen = weak.lock();
    if (!screen || !screen->imagePickerPopover_) return;
    auto table = screen->tableView();
    ui::Rect anchor = fromRect;
    ui::View* in = screen->view().get();
    if (anchorAtSelection) {
      in = table.get();
      anchor = ui::Rect{0, 0, 0, 0};
      if (auto selected = table->indexPathForSelectedRow())
        if (auto cell = table->cellForRowAtIndexPath(*selected)) anchor = cell->frame();
    }
    screen->imagePickerPopover_->presentPopoverFromRect(anchor, in, ui::PopoverArrow::Any, true);
  });
}

void BNTripDestinationController::closePicker(ui::ImagePickerController& picker) {
  picker.setDelegate(nullptr);
  if (!isPad()) {
    ui::ViewController* presenter = navigationController();
    (presenter ? presenter : this)->dismissViewControllerAnimated(true);
    return;
  }
  if (pickerIsCamera_) {
    dismissViewControllerAnimated(true);
    return;
  }
  if (imagePickerPopover_) {
    imagePickerPopover_->setDelegate(nullptr);
    if (imagePickerPopover_->isPopoverVisible()) imagePickerPopover_->dismissPopoverAnimated(true);
    imagePickerPopover_.reset();
  }
}

void BNTripDestinationController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  auto photo = pickedPicture(info);
  LocationItem* record = editingPhoto_ == kCityPhotoEditing     ? static_cast<LocationItem*>(updatedCity_.get())
                         : editingPhoto_ == kCountryPhotoEditing ? static_cast<LocationItem*>(updatedCountry_.get())
                                                                 : nullptr;
  // A pick that gives no image leaves the photo as it was; the delete control removes one.
  if (record && photo) {
    record->setPhoto(photo);
    record->setPhotoURL(std::nullopt);
    record->setHasPhoto(true);
  }
  editingPhoto_ = kNoPhoto;
  reload();
  closePicker(picker);
}

void BNTripDestinationController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  editingPhoto_ = kNoPhoto;
  closePicker(picker);
}

void BNTripDestinationController::popoverControllerDidDismissPopover(ui::PopoverController& popover) {
  if (imagePickerPopover_.get() == &popover) {
    imagePickerPopover_->setDelegate(nullptr);
    imagePickerPopover_.reset();
  }
}

void BNTripDestinationController::linkChosenDestination(TripItem& trip) const {
  auto link = [](const std::optional<int64_t>& current, const LocationItem* record) -> std::optional<int64_t> {
    if (!record || record->primaryKey() < 0) return std::nullopt;
    if (current && *current == record->primaryKey()) return current;
    return record->primaryKey();
  };
  trip.setCityID(link(trip.cityID(), updatedCity_.get()));
  trip.setCountryID(link(trip.countryID(), updatedCountry_.get()));
}
