// BuddySectionItemList: letter sections of buddies by their contacts' names in the address
// book's sort order (last or first name leading), keeping the given order within a section,
// with one extra value kept beside each buddy.
#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/IndexPath.h"
#include "shell/SectionItemList.h"

class BuddyItem;

class BuddySectionItemList : public SectionItemListBase {
public:
  using Items = std::vector<std::shared_ptr<BuddyItem>>;

  // `additionalInfo` runs parallel to `items`; a missing value counts 0.
  BuddySectionItemList(const Items& items, const std::vector<int64_t>& additionalInfo);

  // An empty list still has one (empty) section.
  int numberOfSections() const { return sections_.empty() ? 1 : static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  std::shared_ptr<BuddyItem> itemForIndexPath(const ui::IndexPath& path) const;
  int64_t additionalInfoForIndexPath(const ui::IndexPath& path) const;

private:
  struct Row {
    std::shared_ptr<BuddyItem> item;
    int64_t info = 0;
  };
  bool isRow(const ui::IndexPath& path) const;

  std::vector<std::vector<Row>> sections_;
};
