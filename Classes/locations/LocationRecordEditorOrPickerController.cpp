#include "locations/LocationRecordEditorOrPickerController.h"

#include <algorithm>

#include "Platform/foundation/Locale.h"
#include "Platform/ui/TableViewCell.h"
#include "database/DivesData.h"

namespace {

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\n\r\f\v") == std::string::npos; }

// The first `count` code points of UTF-8 text.
std::string leadingCodePoints(const std::string& s, size_t count) {
  size_t i = 0;
  for (size_t seen = 0; i < s.size() && seen < count; ++seen) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// A prefix test blind to case and diacritics; a name shorter than the text never matches.
bool beginsWith(const std::string& name, const std::string& text) {
  size_t length = foundation::codePointCount(text);
  if (foundation::codePointCount(name) < length) return false;
  return foundation::foldCaseAndDiacritics(leadingCodePoints(name, length)) == foundation::foldCaseAndDiacritics(text);
}

template <class T>
std::optional<std::vector<std::shared_ptr<LocationItem>>> widened(std::optional<std::vector<std::shared_ptr<T>>> items) {
  if (!items) return std::nullopt;
  return std::vector<std::shared_ptr<LocationItem>>(items->begin(), items->end());
}

}  // namespace

LocationRecordEditorOrPickerController::LocationRecordEditorOrPickerController(std::string nibName)
    : NameEditorOrPickerController(std::move(nibName)) {}

const std::vector<LocationRecordEditorOrPickerController::Record>& LocationRecordEditorOrPickerController::recordList() {
  // A logbook that cannot be read offers nothing; the list is still read only once.
  if (!recordList_) recordList_ = loadRecordList().value_or(std::vector<Record>{});
  return *recordList_;
}

void LocationRecordEditorOrPickerController::updateMatchingItemsFilteredByText(const std::optional<std::string>& text) {
  const auto& all = recordList();
  if (!text || text->empty()) {
    matchingRecords_ = all;
  } else {
    matchingRecords_.clear();
    if (matchingRecords_.capacity() == 0) matchingRecords_.reserve(10);
    for (const auto& record : all)
      if (beginsWith(record->name().value_or(""), *text)) matchingRecords_.push_back(record);
  }
  std::stable_sort(matchingRecords_.begin(), matchingRecords_.end(), [](const Record& a, const Record& b) {
    return foundation::localizedCompare(a->name().value_or(""), b->name().value_or("")) < 0;
  });
}

std::string LocationRecordEditorOrPickerController::textForMatchingRow(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= matchingRecords_.size()) return "";
  return matchingRecords_[static_cast<size_t>(row)]->name().value_or("");
}

void LocationRecordEditorOrPickerController::viewDidLoad() {
  NameEditorOrPickerController::viewDidLoad();
  updateMatchingItemsFilteredByText(record_ ? record_->name() : std::nullopt);
  namesTableView()->reloadData();
}

void LocationRecordEditorOrPickerController::viewDidAppear(bool animated) {
  NameEditorOrPickerController::viewDidAppear(animated);
  nameField()->setText(record_ ? record_->name().value_or("") : "");
  if (matchingRecords_.size() == 1 && nameField()->text() == matchingRecords_.front()->name().value_or("")) {
    updatedRecord_ = matchingRecords_.front();
    auto visible = namesTableView()->visibleCells();
    if (!visible.empty()) markOnly(visible.front().get());
  }
}

std::shared_ptr<ui::TableViewCell> LocationRecordEditorOrPickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                                const ui::IndexPath& indexPath) {
  auto cell = NameEditorOrPickerController::cellForRowAtIndexPath(tableView, indexPath);
  if (indexPath.row == 0 && !matchingRecords_.empty() && nameField()->text() == matchingRecords_.front()->name().value_or("")) {
    updatedRecord_ = matchingRecords_.front();
    cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  }
  return cell;
}

void LocationRecordEditorOrPickerController::markOnly(ui::TableViewCell* picked) {
  for (auto& cell : namesTableView()->visibleCells())
    cell->setAccessoryType(cell.get() == picked ? ui::TableViewCellAccessoryType::Checkmark
                                                : ui::TableViewCellAccessoryType::None);
}

void LocationRecordEditorOrPickerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= matchingRecords_.size()) return;
  updatedRecord_ = matchingRecords_[static_cast<size_t>(indexPath.row)];
  markOnly(tableView.cellForRowAtIndexPath(indexPath).get());
  nameField()->setText(updatedRecord_->name().value_or(""));
}

bool LocationRecordEditorOrPickerController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                          const std::string& replacement) {
  updatedRecord_.reset();
  std::string text = field.text();
  if (range.location <= text.size()) text.replace(range.location, std::min(range.length, text.size() - range.location), replacement);
  updateMatchingItemsFilteredByText(text);
  namesTableView()->reloadData();
  return true;
}

bool LocationRecordEditorOrPickerController::textFieldShouldClear(ui::TextField&) {
  updatedRecord_.reset();
  updateMatchingItemsFilteredByText(std::nullopt);
  namesTableView()->reloadData();
  return true;
}

bool LocationRecordEditorOrPickerController::textFieldShouldReturn(ui::TextField&) {
  saveClicked();
  return false;
}

void LocationRecordEditorOrPickerController::saveClicked() {
  // Only two stored records can be the same one: a record not stored yet (row id -1, such as a
  // dive's site made from its copied name) must never swallow a newly typed record, which has
  // row id -1 too.
  if (record_ && updatedRecord_ && record_->primaryKey() >= 0 && updatedRecord_->primaryKey() == record_->primaryKey()) {
    sendCancel();
    return;
  }
  if (updatedRecord_) {
    // A record not stored yet has no row to load its details from.
    if (updatedRecord_->primaryKey() >= 0 && !updatedRecord_->expandedDataLoaded()) loadDetails(*updatedRecord_);
  } else if (!isBlank(nameField()->text())) {
    updatedRecord_ = newRecord();
    updatedRecord_->setName(nameField()->text());
  }
  sendAction();
}

std::optional<std::vector<LocationRecordEditorOrPickerController::Record>> DiveSiteEditorOrPickerController::loadRecordList() {
  return widened(logbook().diveSiteItems());
}
void DiveSiteEditorOrPickerController::loadDetails(LocationItem& record) {
  if (auto* site = dynamic_cast<DiveSiteItem*>(&record)) logbook().loadDataForDiveSiteItem(*site);
}

std::optional<std::vector<LocationRecordEditorOrPickerController::Record>> CityEditorOrPickerController::loadRecordList() {
  return widened(logbook().cityItems());
}
void CityEditorOrPickerController::loadDetails(LocationItem& record) {
  if (auto* city = dynamic_cast<CityItem*>(&record)) logbook().loadDataForCityItem(*city);
}

std::optional<std::vector<LocationRecordEditorOrPickerController::Record>> CountryEditorOrPickerController::loadRecordList() {
  return widened(logbook().countryItems());
}
void CountryEditorOrPickerController::loadDetails(LocationItem& record) {
  if (auto* country = dynamic_cast<CountryItem*>(&record)) logbook().loadDataForCountryItem(*country);
}
