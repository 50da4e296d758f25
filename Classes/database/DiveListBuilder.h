// DiveListBuilder: makes the entries of a dive list in blocks, so that a list of many dives takes
// little more than its records and its slots.
//
// Each entry is a shared pointer into its block (the block owns the records; every entry shares
// the block's one count), so an entry needs neither a count of its own nor an allocation of its
// own. Whoever holds an entry keeps the whole block, and with it every record of the block and
// what those records hold, until the last entry of the block is let go: a block outlives its
// entries by as long as any one of them is held (by the list or anyone else). Entries are
// otherwise plain shared pointers: copied, held, compared and let go on any thread as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "database/DiveItem.h"
#include "Platform/foundation/Date.h"

namespace benthar::database {

class DiveListBuilder {
public:
  using Entry = std::shared_ptr<DiveItem>;
  // Records per block: large enough that the block's own costs vanish beside its records, small
  // enough that an entry a screen holds on to keeps little else.
  static constexpr size_t kBlockSize = 256;

  DiveListBuilder();
  ~DiveListBuilder();
  DiveListBuilder(const DiveListBuilder&) = delete;
  DiveListBuilder& operator=(const DiveListBuilder&) = delete;

  // Appends a light list entry (as DiveItem's list constructor makes it) and returns its record.
  DiveItem& add(int64_t primaryKey, int64_t diveNumber, std::optional<foundation::Date> diveDate,
                std::optional<foundation::Date> entryTime);
  // The entries in the order added, with no spare room in the list or in the last block; the
  // builder starts afresh.
  std::vector<Entry> finish();

private:
  class Block;
  std::vector<Entry> entries_;
  std::shared_ptr<Block> block_;
};

}  // namespace benthar::database
