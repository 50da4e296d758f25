#include "statistics/StatsListController.h"

#include <algorithm>
#include <cmath>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DiveTypeItem.h"
#include "database/EquipmentItem.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/BusyLoadingIndicator.h"
#include "shell/ControllerActions.h"
#include "buddies/BuddySectionItemList.h"
#include "statistics/DivesForSubSetKinds.h"

namespace {

std::string statisticsText(const char* key) { return foundation::localized(key, "Statistics"); }

bool sameRows(const std::vector<std::shared_ptr<ItemStatsCount>>& a, const std::vector<std::shared_ptr<ItemStatsCount>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x->primaryKey == y->primaryKey && x->name == y->name && x->count == y->count && x->detailText == y->detailText;
  });
}

// A category row whose texts wrap by words rather than lose their end: the name alone fills the
// row (the default style); the name and the maker below it (the subtitle style) stand stacked
// and centred, each on as many lines as it needs, and end before the badge.
class CategoryRowCell : public ui::CountBadgeTableViewCell {
public:
  CategoryRowCell(ui::TableViewCellStyle style, std::string reuseIdentifier = {})
      : ui::CountBadgeTableViewCell(style, std::move(reuseIdentifier)) {
    if (style == ui::TableViewCellStyle::Subtitle) textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
    for (const auto& label : {textLabel(), detailTextLabel()}) {
      if (!label) continue;
      label->setNumberOfLines(0);
      label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    }
  }

  void layoutSubviews() override {
    ui::CountBadgeTableViewCell::layoutSubviews();
    if (style() != ui::TableViewCellStyle::Subtitle) return;
    ui::Label& text = *textLabel();
    ui::Label& detail = *detailTextLabel();
    const ui::Rect frame = text.frame();
    const double textHeight = std::ceil(wrappedHeight(text, frame.width()));
    const double detailHeight = std::ceil(wrappedHeight(detail, frame.width()));
    const double y = std::max(0.0, (contentView()->bounds().height() - textHeight - detailHeight) / 2);
    text.setFrame({frame.x(), y, frame.width(), textHeight});
    detail.setFrame({frame.x(), y + textHeight, detail.frame().width(), detailHeight});
  }

  // The row's height at `width` for every line of its texts: `least` while each fits its line.
  double heightForWidth(double width, double least) {
    setFrame({0, 0, width, least});
    layoutSubviews();
    const ui::Label& text = *textLabel();
    const ui::Label* detail = style() == ui::TableViewCellStyle::Subtitle ? detailTextLabel().get() : nullptr;
    const double textWidth = text.frame().width();
    if (textWidth <= 0) return least;
    double oneLine = lineHeight(text), needed = wrappedHeight(text, textWidth);
    if (detail) {
      oneLine += lineHeight(*detail);
      needed += wrappedHeight(*detail, detail->frame().width());
    }
    if (needed <= oneLine * (detail ? 1.0 : 1.5)) return least;
    return std::max(least, std::ceil(needed + least - oneLine));
  }

private:
  static double lineHeight(const ui::Label& label) {
    return label.text().empty() ? 0 : ui::sizeOfText("X", label.font(), ui::Size{}, ui::LineBreakMode::Clip, 1).height;
  }
  static double wrappedHeight(const ui::Label& label, double width) {
    if (label.text().empty()) return 0;
    return ui::sizeOfText(label.text(), label.font(), ui::Size{std::max(1.0, width), 0}, ui::LineBreakMode::WordWrap, 0).height;
  }
};

}  // namespace

// --- The shared part ---

StatsListController::StatsListController(const char* title, const char* header, const char* sortKey,
                                         const char* cellIdentifier, const char* recordNotification)
    : ui::TableViewController(ui::TableViewStyle::Grouped),
      title_(title),
      header_(header),
      sortKey_(sortKey),
      cellIdentifier_(cellIdentifier),
      recordNotification_(recordNotification) {
  navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(statisticsText("Stats"), ui::BarButtonItemStyle::Bordered));
}

StatsListController::~StatsListController() { rootViewController_ = nullptr; }

bool StatsListController::isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

void StatsListController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(statisticsText(title_));
  std::weak_ptr<StatsListController> weak = std::static_pointer_cast<StatsListController>(shared_from_this());
  for (const char* name : {DiveItemChangedNotification, DiveItemRemovedNotification, recordNotification_})
    observers_.emplace_back(name, nullptr, [weak](const foundation::Notification&) {
      if (auto self = weak.lock()) self->statisticsChanged();
    });
}

void StatsListController::viewWillAppear(bool animated) {
  sortByCount_ = foundation::UserDefaults::standard().stringForKey(sortKey_) == std::string(kCountOrder);
  ui::TableViewController::viewWillAppear(animated);
}

void StatsListController::showBusyIndicator() {
  busyIndicator_ = std::make_shared<BusyLoadingIndicator>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  auto root = view();
  ui::Rect b = root->bounds();
  busyIndicator_->setCenter(ui::Point{b.midX(), b.midY()});
  root->addSubview(busyIndicator_);
  busyIndicator_->startAnimating();
}

bool StatsListController::getList() {
  if (isListLoaded()) return true;
  if (busyIndicator_) return false;
  showBusyIndicator();
  startLoad();
  return false;
}

void StatsListController::finishLoad() {
  if (busyIndicator_) {
    busyIndicator_->stopAnimating();
    busyIndicator_->removeFromSuperview();
    busyIndicator_.reset();
  }
  if (isViewLoaded()) tableView()->reloadData();
  if (!navigationItem()->rightBarButtonItem()) {
    auto sort = ui::BarButtonItem::withImage(ui::imageNamed("sortToggleButton.png"), ui::BarButtonItemStyle::Bordered,
                                             barAction(std::static_pointer_cast<StatsListController>(shared_from_this()),
                                                       &StatsListController::sortButtonPressed));
    sort->setAccessibilityLabel(foundation::localized("Sort", "Accessibility"));
    navigationItem()->setRightBarButtonItem(sort, true);
  }
}

void StatsListController::forgetRemembered() {
  currentlySelectedIndexPath_.reset();
  currentlySelectedViewController_.reset();
}

void StatsListController::sortButtonPressed() {
  sortByCount_ = !sortByCount_;
  foundation::UserDefaults::standard().setString(sortKey_, sortByCount_ ? kCountOrder : kDefaultOrder);
  forgetRemembered();
  if (isViewLoaded()) tableView()->reloadData();
}

void StatsListController::statisticsChanged() {
  forgetRemembered();
  dropList();
  if (isViewLoaded()) tableView()->reloadData();
}

int StatsListController::numberOfSectionsInTableView(ui::TableView&) {
  if (!getList()) return 1;
  return sortByCount_ ? 1 : std::max(1, defaultSections());
}

int StatsListController::numberOfRowsInSection(ui::TableView&, int section) {
  if (!getList()) return 0;
  if (sortByCount_) return section == 0 ? countOrderRows() : 0;
  return defaultRows(section);
}

std::optional<std::string> StatsListController::titleForHeaderInSection(ui::TableView&, int section) {
  if (section != 0) return std::nullopt;
  return statisticsText(header_);
}

std::shared_ptr<ui::TableViewCell> StatsListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ui::CountBadgeTableViewCell>(tableView.dequeueReusableCellWithIdentifier(cellIdentifier_));
  if (!cell) cell = std::make_shared<CategoryRowCell>(rowStyle(), cellIdentifier_);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  if (!getList()) return cell;
  fillCell(*cell, indexPath);
  return cell;
}

void StatsListController::fillCell(ui::CountBadgeTableViewCell& cell, const ui::IndexPath& indexPath) {
  RowText text = rowText(indexPath);
  cell.textLabel()->setText(text.title);
  if (subtitleCell() && cell.detailTextLabel()) cell.detailTextLabel()->setText(text.detail.value_or(""));
  cell.setBadgeString(BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(text.count)));
}

ui::TableViewCellStyle StatsListController::rowStyle() const {
  return subtitleCell() ? ui::TableViewCellStyle::Subtitle : ui::TableViewCellStyle::Default;
}

double StatsListController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const double least = tableView.rowHeight();
  if (!isListLoaded()) return least;
  if (!sizingCell_) {
    sizingCell_ = std::make_shared<CategoryRowCell>(rowStyle());
    sizingCell_->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  fillCell(*sizingCell_, indexPath);
  return static_cast<CategoryRowCell&>(*sizingCell_).heightForWidth(tableView.widthForRows(), least);
}

void StatsListController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto* nav = navigationController();
  if (currentlySelectedIndexPath_ && *currentlySelectedIndexPath_ == indexPath && currentlySelectedViewController_) {
    if (nav) nav->pushViewController(currentlySelectedViewController_, true);
    tableView.deselectRowAtIndexPath(indexPath, true);
    return;
  }
  if (!getList()) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    return;
  }
  auto list = subsetListForRow(indexPath);
  if (!list) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    return;
  }
  if (auto* subset = dynamic_cast<DivesForSubSetController*>(list.get())) subset->setRootViewController(rootViewController_);
  if (isPad()) {
    currentlySelectedIndexPath_ = indexPath;
    currentlySelectedViewController_ = list;
  }
  if (nav) nav->pushViewController(list, true);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

ui::ViewController* statsListAbove(ui::ViewController& list) {
  auto* nav = list.navigationController();
  if (!nav) return nullptr;
  const auto& stack = nav->viewControllers();
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (stack[i].get() == &list) return stack[i + 1].get();
  return nullptr;
}

void StatsListController::prepareToReloadData() {
  if (!isListLoaded()) return;
  sendHook<BentharApplicationProtocol::PrepareToReloadData>(statsListAbove(*this),
                                                            &BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
}

void StatsListController::reloadData() {
  if (!isListLoaded()) return;
  auto* nav = navigationController();
  if (nav && nav->topViewController().get() != this) nav->popToViewController(this, false);
  forgetRemembered();
  dropList();
}

void StatsListController::movingToTheMoreNavigationController() {
  if (!isListLoaded()) return;
  sendHook<BentharApplicationProtocol::MovingToTheMoreNavigationController>(
      statsListAbove(*this), &BentharApplicationProtocol::MovingToTheMoreNavigationController::movingToTheMoreNavigationController);
}

void StatsListController::prepareForBackgroundByReducingMemoryUsage() {
  dropList();
  std::weak_ptr<StatsListController> weak = std::static_pointer_cast<StatsListController>(shared_from_this());
  becomeActiveObserver_ = foundation::ScopedObserver(ui::ApplicationDidBecomeActiveNotification, nullptr,
                                                     [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->didBecomeActiveAgain();
                                                     });
}

void StatsListController::didBecomeActiveAgain() {
  becomeActiveObserver_.reset();
  getList();
}

void StatsListController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (!isViewLoaded()) dropList();
}

// --- The record lists ---

ItemStatsListController::ItemStatsListController(const ItemStatsMember& member)
    : StatsListController(member.title, member.header, member.sortKey, member.cellIdentifier, member.recordNotification),
      member_(member) {}

void ItemStatsListController::setList(std::optional<Rows> list) {
  if (!member_.sectioned) {
    list_ = std::move(list);
    return;
  }
  if (list.has_value() == list_.has_value() && (!list || sameRows(*list, *list_))) return;
  sectionItemList_.reset();
  list_ = std::move(list);
}

void ItemStatsListController::startLoad() {
  std::weak_ptr<ItemStatsListController> weak = std::static_pointer_cast<ItemStatsListController>(shared_from_this());
  dispatch::RunLoop::main().performAfterDelay(this, "deferredLoadOfList", kLoadDelay, [weak] {
    if (auto self = weak.lock()) self->deferredLoadOfList();
  });
}

void ItemStatsListController::deferredLoadOfList() {
  auto rows = (DivesData::sharedLogbook().*member_.rows)();
  if (rows) {
    Rows shared;
    shared.reserve(rows->size());
    for (auto& row : *rows) shared.push_back(std::make_shared<ItemStatsCount>(std::move(row)));
    setList(std::move(shared));
  } else {
    setList(std::nullopt);
  }
  finishLoad();
}

void ItemStatsListController::dropList() {
  list_.reset();
  sectionItemList_.reset();
  listSortedByCount_.reset();
}

const SectionItemList<ItemStatsCount>& ItemStatsListController::sectionItemList() {
  if (!sectionItemList_)
    sectionItemList_ = std::make_unique<SectionItemList<ItemStatsCount>>(
        list_.value_or(Rows{}), [](const ItemStatsCount& row) -> std::optional<std::string> { return row.name; });
  return *sectionItemList_;
}

const ItemStatsListController::Rows& ItemStatsListController::listSortedByCount() {
  if (!listSortedByCount_) {
    listSortedByCount_ = list_.value_or(Rows{});
    std::stable_sort(listSortedByCount_->begin(), listSortedByCount_->end(),
                     [](const auto& a, const auto& b) { return a->count > b->count; });
  }
  return *listSortedByCount_;
}

int ItemStatsListController::defaultSections() { return member_.sectioned ? sectionItemList().numberOfSections() : 1; }

int ItemStatsListController::defaultRows(int section) {
  if (member_.sectioned) return sectionItemList().numberOfRowsInSection(section);
  return section == 0 ? static_cast<int>(list_->size()) : 0;
}

int ItemStatsListController::countOrderRows() { return static_cast<int>(listSortedByCount().size()); }

ItemStatsListController::Row ItemStatsListController::rowAt(const ui::IndexPath& indexPath) {
  if (sortByCount()) {
    const auto& rows = listSortedByCount();
    bool inside = indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < static_cast<int>(rows.size());
    return inside ? rows[indexPath.row] : nullptr;
  }
  if (member_.sectioned) return sectionItemList().itemForIndexPath(indexPath);
  bool inside = list_ && indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < static_cast<int>(list_->size());
  return inside ? (*list_)[indexPath.row] : nullptr;
}

StatsListController::RowText ItemStatsListController::rowText(const ui::IndexPath& indexPath) {
  Row row = rowAt(indexPath);
  if (!row) return {};
  return RowText{row->name, row->detailText, row->count};
}

std::shared_ptr<ui::ViewController> ItemStatsListController::subsetListForRow(const ui::IndexPath& indexPath) {
  Row row = rowAt(indexPath);
  if (!row) return nullptr;
  return member_.makeSubsetList(*row);
}

namespace {

std::shared_ptr<ui::ViewController> makeSiteList(const ItemStatsCount& row) {
  auto site = DivesData::sharedLogbook().newDiveSiteItemForID(row.primaryKey);
  if (!site) return nullptr;
  auto list = std::make_shared<DivesForDiveSiteController>("DivesForSubset");
  list->setDiveSiteItem(std::move(site));
  return list;
}

std::shared_ptr<ui::ViewController> makeCityList(const ItemStatsCount& row) {
  auto city = DivesData::sharedLogbook().newCityItemForID(row.primaryKey);
  if (!city) return nullptr;
  auto list = std::make_shared<DivesForCityController>("DivesForSubset");
  list->setCityItem(std::move(city));
  return list;
}

std::shared_ptr<ui::ViewController> makeCountryList(const ItemStatsCount& row) {
  auto country = DivesData::sharedLogbook().newCountryItemForID(row.primaryKey);
  if (!country) return nullptr;
  auto list = std::make_shared<DivesForCountryController>("DivesForSubset");
  list->setCountryItem(std::move(country));
  return list;
}

std::shared_ptr<ui::ViewController> makeDiveTypeList(const ItemStatsCount& row) {
  auto list = std::make_shared<DivesForDiveTypeController>("DivesForSubset");
  list->setDiveTypePrimaryKey(static_cast<int32_t>(row.primaryKey));
  list->setDiveTypeName(row.name);
  return list;
}

std::shared_ptr<ui::ViewController> makeEquipmentList(const ItemStatsCount& row) {
  auto list = std::make_shared<DivesForEquipmentController>("DivesForSubset");
  list->setEquipmentPrimaryKey(static_cast<int32_t>(row.primaryKey));
  list->setEquipmentName(row.name);
  return list;
}

const ItemStatsMember kDiveSites{"Dive Site Stats", "Dive count by Dive Site", "DiveSiteStatsSortBy",
                                 "DiveSiteStatsControllerCell", "DiveSiteItemChangedNotification",
                                 &DivesData::diveSitesInUseWithDiveCount, true, false, makeSiteList};
const ItemStatsMember kCities{"City/Island Stats", "Dive count by City/Island", "CityStatsSortBy", "CityStatsControllerCell",
                              "CityItemChangedNotification", &DivesData::citesInUseWithDiveCount, true, false, makeCityList};
const ItemStatsMember kCountries{"Country/Region Stats", "Dive count by Country/Region", "CountryStatsSortBy",
                                 "CountryStatsControllerCell", "CountryItemChangedNotification",
                                 &DivesData::countriesInUseWithDiveCount, true, false, makeCountryList};
const ItemStatsMember kDiveTypes{"Dive Type Stats", "Dive count by activity", "DiveTypeStatsSortBy",
                                 "DiveTypeStatsControllerCell", DiveTypeItemChangedNotification,
                                 &DivesData::diveTypesInUseWithDiveCount, false, false, makeDiveTypeList};
const ItemStatsMember kEquipment{"Equipment Stats", "Dive count by Equipment", "EquipmentStatsSortBy",
                                 "EquipmentStatsControllerCell", EquipmentItemChangedNotification,
                                 &DivesData::equipmentInUseWithDiveCount, false, true, makeEquipmentList};

}  // namespace

DiveSiteStatsController::DiveSiteStatsController(ui::TableViewStyle) : ItemStatsListController(kDiveSites) {}
CityStatsController::CityStatsController(ui::TableViewStyle) : ItemStatsListController(kCities) {}
CountryStatsController::CountryStatsController(ui::TableViewStyle) : ItemStatsListController(kCountries) {}
DiveTypeStatsController::DiveTypeStatsController(ui::TableViewStyle) : ItemStatsListController(kDiveTypes) {}
EquipmentStatsController::EquipmentStatsController(ui::TableViewStyle) : ItemStatsListController(kEquipment) {}

// --- Buddies ---

BuddyStatsController::BuddyStatsController(ui::TableViewStyle)
    : StatsListController("Buddy Stats", "Dive count by Buddy", "BuddyStatsSortBy", "BuddyStatsControllerCell",
                          BuddyItemChangedNotification) {}

BuddyStatsController::~BuddyStatsController() = default;

void BuddyStatsController::setBuddyList(std::optional<Rows> list) {
  auto same = [](const Rows& a, const Rows& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.buddyItem == y.buddyItem && x.count == y.count; });
  };
  if (list.has_value() == buddyList_.has_value() && (!list || same(*list, *buddyList_))) return;
  sectionItemList_.reset();
  buddyList_ = std::move(list);
}

void BuddyStatsController::startLoad() {
  auto buddies = BuddyData::sharedBuddyData().buddyListNoWait();
  std::weak_ptr<BuddyStatsController> weak = std::static_pointer_cast<BuddyStatsController>(shared_from_this());
  if (buddies) {
    buddyListObserver_.reset();
    waitingForBuddies_ = false;
    dispatch::RunLoop::main().performAfterDelay(this, "deferredLoadOfBuddyList", kLoadDelay, [weak, buddies] {
      if (auto self = weak.lock()) self->deferredLoadOfBuddyList(buddies);
    });
    return;
  }
  waitingForBuddies_ = true;
  buddyListObserver_ = foundation::ScopedObserver(BuddyDataBuddyListLoadedNotification, nullptr,
                                                  [weak](const foundation::Notification&) {
                                                    if (auto self = weak.lock()) self->buddyListReadyNotificationReceived();
                                                  });
}

void BuddyStatsController::buddyListReadyNotificationReceived() {
  buddyListObserver_.reset();
  waitingForBuddies_ = false;
  deferredLoadOfBuddyList(BuddyData::sharedBuddyData().buddyList());
}

BuddyStatsController::Rows BuddyStatsController::joinBuddies(const BuddyItemList& sortedBuddies,
                                                             const std::vector<PrimaryKeyStatsCount>& counts) {
  Rows rows;
  rows.reserve(counts.size());
  PrimaryKeyStatsCount probe;
  auto byKey = [](const PrimaryKeyStatsCount& a, const PrimaryKeyStatsCount& b) { return a.primaryKey < b.primaryKey; };
  for (const auto& buddy : sortedBuddies) {
    if (!buddy) continue;
    probe.primaryKey = buddy->primaryKey();
    auto it = std::lower_bound(counts.begin(), counts.end(), probe, byKey);
    if (it != counts.end() && it->primaryKey == probe.primaryKey) rows.push_back(BuddyListItem{buddy, it->count});
  }
  return rows;
}

void BuddyStatsController::deferredLoadOfBuddyList(std::shared_ptr<BuddyItemList> buddies) {
  Rows rows;
  if (buddies) {
    // The shared list keeps its own order: the join sorts a copy.
    BuddyItemList sorted = *buddies;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return compareBuddiesByName(a, b) < 0; });
    auto counts = DivesData::sharedLogbook().buddiesInUseWithDiveCount();
    if (counts) rows = joinBuddies(sorted, *counts);
  }
  setBuddyList(std::move(rows));
  finishLoad();
}

void BuddyStatsController::dropList() {
  buddyList_.reset();
  sectionItemList_.reset();
  listSortedByCount_.reset();
}

const BuddySectionItemList& BuddyStatsController::sectionItemList() {
  if (!sectionItemList_) {
    BuddySectionItemList::Items buddies;
    std::vector<int64_t> counts;
    for (const auto& row : buddyList_.value_or(Rows{})) {
      buddies.push_back(row.buddyItem);
      counts.push_back(row.count);
    }
    sectionItemList_ = std::make_unique<BuddySectionItemList>(buddies, counts);
  }
  return *sectionItemList_;
}

const BuddyStatsController::Rows& BuddyStatsController::listSortedByCount() {
  if (!listSortedByCount_) {
    listSortedByCount_ = buddyList_.value_or(Rows{});
    std::stable_sort(listSortedByCount_->begin(), listSortedByCount_->end(),
                     [](const auto& a, const auto& b) { return a.count > b.count; });
  }
  return *listSortedByCount_;
}

int BuddyStatsController::defaultSections() { return sectionItemList().numberOfSections(); }
int BuddyStatsController::defaultRows(int section) { return sectionItemList().numberOfRowsInSection(section); }
int BuddyStatsController::countOrderRows() { return static_cast<int>(listSortedByCount().size()); }

std::shared_ptr<BuddyItem> BuddyStatsController::buddyAt(const ui::IndexPath& indexPath) {
  if (sortByCount()) {
    const auto& rows = listSortedByCount();
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return nullptr;
    return rows[indexPath.row].buddyItem;
  }
  return sectionItemList().itemForIndexPath(indexPath);
}

StatsListController::RowText BuddyStatsController::rowText(const ui::IndexPath& indexPath) {
  auto buddy = buddyAt(indexPath);
  if (!buddy) return {};
  std::string name = buddy->buddy() ? buddy->buddy()->compositeName() : std::string();
  int64_t count = 0;
  if (sortByCount()) count = listSortedByCount()[indexPath.row].count;
  else count = sectionItemList().additionalInfoForIndexPath(indexPath);
  return RowText{name.empty() ? std::string("---") : name, std::nullopt, count};
}

std::shared_ptr<ui::ViewController> BuddyStatsController::subsetListForRow(const ui::IndexPath& indexPath) {
  auto buddy = buddyAt(indexPath);
  if (!buddy) return nullptr;
  auto list = std::make_shared<DivesForBuddyController>("DivesForSubset");
  list->setBuddyItem(std::move(buddy));
  return list;
}
