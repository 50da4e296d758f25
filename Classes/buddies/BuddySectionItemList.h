// BuddySectionItemList and ShopSectionItemList: letter sections of buddies or shops by the names
// of their contact records (shops by organisation first), keeping the given order within a
// section, with an optional extra value kept beside each record (the buddy statistics keep dive
// counts there).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/Person.h"
#include "database/BuddyItem.h"
#include "database/ShopItem.h"
#include "shell/SectionItemList.h"

// The text that sections a contact record: the first non-empty of the phonetic and plain names
// in the sort ordering (phonetic last, phonetic first, last, first when by last name; first
// names first otherwise). With `organizationFirst` a non-empty organisation comes before them;
// without it the organisation is the last resort.
std::optional<std::string> contactSectionKey(const contacts::Person* person, bool organizationFirst);

template <class Record>
class ContactSectionItemList : public SectionItemList<Record> {
public:
  using Base = SectionItemList<Record>;
  using typename Base::Items;
  using Extras = std::vector<int64_t>;

  void makeSectionList(const Items& items) override { makeSectionList(items, std::nullopt); }
  void setItemArray(const Items& items, std::optional<Extras> extras) { makeSectionList(items, std::move(extras)); }

  // The extra value of a row; 0 when none was given.
  int64_t additionalInfoForIndexPath(ui::IndexPath path) const {
    if (path.section < 0 || path.section >= static_cast<int>(extras_.size())) return 0;
    const auto& values = extras_[path.section];
    if (path.row < 0 || path.row >= static_cast<int>(values.size())) return 0;
    return values[path.row];
  }
  bool hasAdditionalInfo() const { return hasExtras_; }

  // The row of the record that holds the same contact record object, looked for only in the
  // section its key names (or the last kept one).
  std::optional<ui::IndexPath> indexPathForItem(const typename Base::Item& item) const {
    const auto& sections = this->sectionArray();
    if (!item || sections.empty()) return std::nullopt;
    const auto& titles = SectionItemListBase::sectionTitles();
    const std::string& title = titles[positionForKey(this->sortKey()(*item))];
    int section = static_cast<int>(sections.size()) - 1;
    for (int s = 0; s < static_cast<int>(sections.size()); ++s)
      if (sections[s].title == title) section = s;
    const auto* record = recordOf(*item);
    const auto& rows = sections[section].items;
    for (size_t row = 0; row < rows.size(); ++row)
      if (rows[row] && recordOf(*rows[row]) == record) return ui::IndexPath::forRow(static_cast<int>(row), section);
    return std::nullopt;
  }

  typename Base::Item itemBeforeItem(const typename Base::Item& item) const { return neighbour(item, -1); }
  typename Base::Item itemAfterItem(const typename Base::Item& item) const { return neighbour(item, 1); }

  bool removeItemAtIndexPath(ui::IndexPath path) override {
    if (hasExtras_ && path.section >= 0 && path.section < static_cast<int>(extras_.size())) {
      auto& values = extras_[path.section];
      if (path.row >= 0 && path.row < static_cast<int>(values.size())) values.erase(values.begin() + path.row);
      if (values.empty()) extras_.erase(extras_.begin() + path.section);
    }
    return Base::removeItemAtIndexPath(path);
  }

protected:
  explicit ContactSectionItemList(bool organizationFirst)
      : Base(Items{}, [organizationFirst](const Record& item) { return contactSectionKey(recordOf(item), organizationFirst); }) {}

  void makeSectionList(const Items& items, std::optional<Extras> extras) {
    const auto& titles = SectionItemListBase::sectionTitles();
    std::vector<typename Base::Section> all(titles.size());
    std::vector<Extras> allExtras(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) all[i].title = titles[i];
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i]) continue;
      size_t position = positionForKey(this->sortKey()(*items[i]));
      all[position].items.push_back(items[i]);
      allExtras[position].push_back(extras && i < extras->size() ? (*extras)[i] : 0);
    }
    auto& sections = this->mutableSectionArray();
    sections.clear();
    extras_.clear();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].items.empty()) continue;
      sections.push_back(std::move(all[i]));
      extras_.push_back(std::move(allExtras[i]));
    }
    hasExtras_ = extras.has_value();
  }

private:
  static const contacts::Person* recordOf(const BuddyItem& item) { return item.buddy().get(); }
  static const contacts::Person* recordOf(const ShopItem& item) { return item.shop().get(); }
  static size_t positionForKey(const std::optional<std::string>& key) { return SectionItemListBase::sectionTitlePositionForKey(key); }

  typename Base::Item neighbour(const typename Base::Item& item, int step) const {
    auto path = indexPathForItem(item);
    if (!path) return nullptr;
    const auto& sections = this->sectionArray();
    int row = path->row + step, section = path->section;
    if (row < 0) {
      if (--section < 0) return nullptr;
      return sections[section].items.back();
    }
    if (row >= static_cast<int>(sections[section].items.size())) {
      if (++section >= static_cast<int>(sections.size())) return nullptr;
      return sections[section].items.front();
    }
    return sections[section].items[row];
  }

  std::vector<Extras> extras_;
  bool hasExtras_ = false;
};

class BuddySectionItemList : public ContactSectionItemList<BuddyItem> {
public:
  BuddySectionItemList() : ContactSectionItemList(false) {}
  explicit BuddySectionItemList(const Items& items, std::optional<Extras> extras = std::nullopt)
      : ContactSectionItemList(false) {
    ContactSectionItemList::makeSectionList(items, std::move(extras));
  }
};

class ShopSectionItemList : public ContactSectionItemList<ShopItem> {
public:
  ShopSectionItemList() : ContactSectionItemList(true) {}
  explicit ShopSectionItemList(const Items& items, std::optional<Extras> extras = std::nullopt)
      : ContactSectionItemList(true) {
    ContactSectionItemList::makeSectionList(items, std::move(extras));
  }
};
