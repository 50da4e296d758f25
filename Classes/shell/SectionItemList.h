// SectionItemList: the alphabetical sections of an indexed table, built from a flat array of
// records sorted by a text key, with neighbour lookup across sections.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/shell/CharacterRange.h"
#include "Platform/foundation/Value.h"
#include "Platform/ui/IndexPath.h"

// The class-wide tables (which sections exist, their titles, the index titles and which
// characters fall in which section) and the operations that need no records. The tables come
// from the resource "SectionItemList.plist" in the user's language, else from a built-in A to Z.
class SectionItemListBase {
public:
  // Index title of the search symbol at the top of the index.
  static constexpr const char* kSearchIndexTitle = "{search}";
  // Index title that stands between two titles and means the one after it.
  static constexpr const char* kPlaceholderIndexTitle = "\u2022";

  struct Tables {
    std::vector<std::string> indexTitles;
    std::vector<std::string> sectionTitles;  // the last one is the catch-all section
    bool simple = true;                      // a character's section is its distance from `base`
    char16_t base = u'A';
    std::vector<std::vector<CharacterRange>> ranges;  // not simple: the characters of section i
  };

  // Loads (again) the class-wide tables from the resource; the other class operations load
  // them on first use. Tables once loaded stay valid for the life of the process.
  static void loadLocalizedPropertyList();
  // The tables a property list gives, or nothing when it lacks a part they need.
  static std::optional<Tables> tablesFromPropertyList(const foundation::Value& plist);
  static Tables builtInTables();

  static const std::vector<std::string>& sectionIndexTitles();
  // All possible section titles; an instance's sectionTitles() gives only its kept ones.
  static const std::vector<std::string>& sectionTitles();
  static bool isSimpleRangeOfSections();
  // The section position of an already folded, upper-case character; may be negative or
  // beyond the last position, which callers take as the catch-all section.
  static int sectionIndexForCharacter(char16_t c);

protected:
  static const Tables& tables();
  // Position among the section titles of the section a key text belongs in.
  static size_t sectionTitlePositionForKey(const std::optional<std::string>& key);
  // Positions of the records in ascending locale-aware order of their keys (missing first).
  static std::vector<size_t> sortedOrder(const std::vector<std::optional<std::string>>& keys);
  // The kept section to scroll to for a touched index title, -1 for the search symbol.
  static int sectionForIndexTitle(const std::vector<std::string>& keptTitles, const std::string& title, int index);
};

template <class T> class SectionItemList;

// The optional filter of a list's delegate.
template <class T> class SectionItemListProtocol {
public:
  virtual ~SectionItemListProtocol() = default;
  // False leaves `item` out of every section.
  virtual bool sectionItemList(const SectionItemList<T>& list, const std::shared_ptr<T>& item) = 0;
};

template <class T> class SectionItemList : public SectionItemListBase {
public:
  using Item = std::shared_ptr<T>;
  using Items = std::vector<Item>;
  // The text that sorts and sections a record; nothing sorts first and lands in the catch-all.
  using SortKey = std::function<std::optional<std::string>(const T&)>;

  struct Section {
    std::string title;  // one of the section titles
    Items items;        // in sort order, never empty in a built list
  };

  // The records' name() is the default key.
  SectionItemList() : SectionItemList(Items{}) {}
  explicit SectionItemList(const Items& items) : SectionItemList(items, nameSortKey(), nullptr) {}
  SectionItemList(const Items& items, SortKey sortKey) : SectionItemList(items, std::move(sortKey), nullptr) {}
  SectionItemList(const Items& items, SectionItemListProtocol<T>* delegate)
      : SectionItemList(items, nameSortKey(), delegate) {}
  // The delegate is not owned and must outlive the list's builds.
  SectionItemList(const Items& items, SortKey sortKey, SectionItemListProtocol<T>* delegate)
      : sortKey_(std::move(sortKey)), delegate_(delegate) {
    build(items);
  }
  virtual ~SectionItemList() { delegate_ = nullptr; }

  static SortKey nameSortKey() {
    return [](const T& item) -> std::optional<std::string> { return item.name(); };
  }

  const std::vector<Section>& sectionArray() const { return sectionArray_; }
  const SortKey& sortKey() const { return sortKey_; }
  SectionItemListProtocol<T>* delegate() const { return delegate_; }
  void setDelegate(SectionItemListProtocol<T>* delegate) { delegate_ = delegate; }

  // Rebuild every section from a new array with the same key and delegate.
  void setItemArray(const Items& items) { makeSectionList(items); }
  virtual void makeSectionList(const Items& items) { build(items); }

  // An empty list still has one (empty) section.
  int numberOfSections() const { return sectionArray_.empty() ? 1 : static_cast<int>(sectionArray_.size()); }
  int numberOfRowsInSection(int section) const {
    if (!isSection(section)) return 0;
    return static_cast<int>(sectionArray_[section].items.size());
  }
  std::optional<std::string> titleForSection(int section) const {
    if (!isSection(section)) return std::nullopt;
    return sectionArray_[section].title;
  }
  Item itemForIndexPath(ui::IndexPath path) const {
    if (!isRow(path)) return nullptr;
    return sectionArray_[path.section].items[path.row];
  }
  // Titles of the kept sections, in order.
  std::vector<std::string> sectionTitles() const {
    std::vector<std::string> titles;
    titles.reserve(sectionArray_.size());
    for (const auto& section : sectionArray_) titles.push_back(section.title);
    return titles;
  }
  int sectionForSectionIndexTitle(const std::string& title, int index) const {
    return sectionForIndexTitle(sectionTitles(), title, index);
  }

  std::vector<ui::IndexPath> indexPathsForSection(int section) const {
    std::vector<ui::IndexPath> paths;
    for (int row = 0; row < numberOfRowsInSection(section); ++row) paths.push_back(ui::IndexPath::forRow(row, section));
    return paths;
  }
  // The section's own records, for a section the list reported.
  Items& itemsForSection(int section) {
    assert(isSection(section) && "itemsForSection: no such section");
    return sectionArray_.at(section).items;
  }

  // Removes the record at `path`. True when its section became empty and was removed while
  // others remain (the table deletes the section); false otherwise (it deletes the row).
  virtual bool removeItemAtIndexPath(ui::IndexPath path) {
    assert(isRow(path) && "removeItemAtIndexPath: no such row");
    if (!isRow(path)) return false;
    auto& items = sectionArray_[path.section].items;
    items.erase(items.begin() + path.row);
    if (!items.empty()) return false;
    sectionArray_.erase(sectionArray_.begin() + path.section);
    return !sectionArray_.empty();
  }

  // Searches the section the record's key names first, then every section, so a record whose
  // key changed since the build is still found where it was put.
  std::optional<ui::IndexPath> indexPathForItem(const Item& item) const {
    if (!item || sectionArray_.empty()) return std::nullopt;
    const std::string& expectedTitle = sectionTitlesOfTables()[sectionTitlePositionForKey(sortKey_(*item))];
    int first = static_cast<int>(sectionArray_.size()) - 1;
    for (int s = 0; s < static_cast<int>(sectionArray_.size()); ++s) {
      if (sectionArray_[s].title == expectedTitle) {
        first = s;
        break;
      }
    }
    if (auto row = rowOf(item, first)) return ui::IndexPath::forRow(*row, first);
    for (int s = 0; s < static_cast<int>(sectionArray_.size()); ++s) {
      if (auto row = rowOf(item, s)) return ui::IndexPath::forRow(*row, s);
    }
    return std::nullopt;
  }

  Item itemBeforeItem(const Item& item) const {
    auto path = indexPathForItem(item);
    if (!path) return nullptr;
    if (path->row > 0) return sectionArray_[path->section].items[path->row - 1];
    if (path->section == 0) return nullptr;
    return sectionArray_[path->section - 1].items.back();
  }

  Item itemAfterItem(const Item& item) const {
    auto path = indexPathForItem(item);
    if (!path) return nullptr;
    const auto& items = sectionArray_[path->section].items;
    if (path->row + 1 < static_cast<int>(items.size())) return items[path->row + 1];
    int next = path->section + 1;
    if (next >= static_cast<int>(sectionArray_.size()) || sectionArray_[next].items.empty()) return nullptr;
    return sectionArray_[next].items.front();
  }

protected:
  // For subclasses that keep parallel values per section.
  std::vector<Section>& mutableSectionArray() { return sectionArray_; }

private:
  static const std::vector<std::string>& sectionTitlesOfTables() { return SectionItemListBase::sectionTitles(); }

  bool isSection(int section) const { return section >= 0 && section < static_cast<int>(sectionArray_.size()); }
  bool isRow(ui::IndexPath path) const {
    return isSection(path.section) && path.row >= 0 &&
           path.row < static_cast<int>(sectionArray_[path.section].items.size());
  }
  std::optional<int> rowOf(const Item& item, int section) const {
    const auto& items = sectionArray_[section].items;
    for (size_t row = 0; row < items.size(); ++row)
      if (items[row] == item) return static_cast<int>(row);
    return std::nullopt;
  }

  void build(const Items& items) {
    std::vector<std::optional<std::string>> keys;
    keys.reserve(items.size());
    for (const auto& item : items) keys.push_back(item ? sortKey_(*item) : std::nullopt);
    const auto& titles = sectionTitlesOfTables();
    std::vector<Section> all(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) all[i].title = titles[i];
    for (size_t position : sortedOrder(keys)) {
      const Item& item = items[position];
      if (!item) continue;
      if (delegate_ && !delegate_->sectionItemList(*this, item)) continue;
      all[sectionTitlePositionForKey(keys[position])].items.push_back(item);
    }
    sectionArray_.clear();
    for (auto& section : all)
      if (!section.items.empty()) sectionArray_.push_back(std::move(section));
  }

  std::vector<Section> sectionArray_;
  SortKey sortKey_;
  SectionItemListProtocol<T>* delegate_ = nullptr;
};
