#include "statistics/BuddySectionItemList.h"

#include <map>

#include "Platform/contacts/Person.h"
#include "database/BuddyItem.h"
#include "shell/SharedAddressBook.h"

namespace {

// The name part that leads in the address book's sort order, else whatever name the card has.
std::optional<std::string> sortName(const BuddyItem& buddy) {
  const auto& person = buddy.buddy();
  if (!person) return std::nullopt;
  bool byLast = SharedAddressBook::shared().addressBookSortOrdering() == contacts::SortOrdering::ByLastName;
  auto lead = person->value(byLast ? contacts::Property::LastName : contacts::Property::FirstName);
  if (lead && !lead->empty()) return lead;
  auto other = person->value(byLast ? contacts::Property::FirstName : contacts::Property::LastName);
  if (other && !other->empty()) return other;
  std::string composite = person->compositeName();
  if (composite.empty()) return std::nullopt;
  return composite;
}

}  // namespace

BuddySectionItemList::BuddySectionItemList(const Items& items, const std::vector<int64_t>& additionalInfo) {
  std::map<size_t, std::vector<Row>> byPosition;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    int64_t info = i < additionalInfo.size() ? additionalInfo[i] : 0;
    byPosition[sectionTitlePositionForKey(sortName(*items[i]))].push_back(Row{items[i], info});
  }
  for (auto& [position, rows] : byPosition) sections_.push_back(std::move(rows));
}

bool BuddySectionItemList::isRow(const ui::IndexPath& path) const {
  return path.section >= 0 && path.section < static_cast<int>(sections_.size()) && path.row >= 0 &&
         path.row < static_cast<int>(sections_[path.section].size());
}

int BuddySectionItemList::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
  return static_cast<int>(sections_[section].size());
}

std::shared_ptr<BuddyItem> BuddySectionItemList::itemForIndexPath(const ui::IndexPath& path) const {
  return isRow(path) ? sections_[path.section][path.row].item : nullptr;
}

int64_t BuddySectionItemList::additionalInfoForIndexPath(const ui::IndexPath& path) const {
  return isRow(path) ? sections_[path.section][path.row].info : 0;
}
