#include "database/DiveListBuilder.h"

#include <cassert>
#include <new>
#include <utility>

namespace benthar::database {

// An entry costs its record and its slot in the list; whatever a record holds beyond the list
// fields belongs in its base group.
static_assert(sizeof(void*) != 8 || sizeof(DiveItem) == 48);

// Room for `capacity` records, made in order; the records made so far die with the block.
class DiveListBuilder::Block {
public:
  explicit Block(size_t capacity)
      : items_(static_cast<DiveItem*>(::operator new(capacity * sizeof(DiveItem), std::align_val_t{alignof(DiveItem)}))),
        capacity_(capacity) {}
  ~Block() {
    for (size_t i = made_; i-- > 0;) items_[i].~DiveItem();
    ::operator delete(items_, std::align_val_t{alignof(DiveItem)});
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  bool full() const { return made_ == capacity_; }
  size_t made() const { return made_; }
  DiveItem& item(size_t i) { return items_[i]; }
  template <class... Args>
  DiveItem& make(Args&&... args) {
    assert(!full());
    DiveItem* item = ::new (static_cast<void*>(items_ + made_)) DiveItem(std::forward<Args>(args)...);
    ++made_;
    return *item;
  }

private:
  DiveItem* items_;
  size_t capacity_;
  size_t made_ = 0;
};

DiveListBuilder::DiveListBuilder() = default;
DiveListBuilder::~DiveListBuilder() = default;

DiveItem& DiveListBuilder::add(int64_t primaryKey, int64_t diveNumber, std::optional<foundation::Date> diveDate,
                               std::optional<foundation::Date> entryTime) {
  if (!block_ || block_->full()) block_ = std::make_shared<Block>(kBlockSize);
  DiveItem& item = block_->make(primaryKey, diveNumber, diveDate, entryTime);
  entries_.emplace_back(block_, &item);
  return item;
}

std::vector<DiveListBuilder::Entry> DiveListBuilder::finish() {
  // The last block's records move to a block of their own size. Nothing outside the builder has
  // seen them yet, so their entries are the last ones of the list and can be pointed anew.
  if (block_ && !block_->full()) {
    const size_t count = block_->made();
    assert(entries_.size() >= count && entries_.back().get() == &block_->item(count - 1));
    auto exact = std::make_shared<Block>(count);
    const size_t first = entries_.size() - count;
    for (size_t i = 0; i < count; ++i) {
      DiveItem& moved = exact->make(std::move(block_->item(i)));
      entries_[first + i] = Entry(exact, &moved);
    }
  }
  block_.reset();
  entries_.shrink_to_fit();
  return std::exchange(entries_, {});
}

}  // namespace benthar::database
