// The dive list's entries made in blocks: each entry keeps its own values, the records moved to
// fit the last block keep their groups, and an entry held anywhere stays whole after the list let
// it go (a reload, a deletion, other threads), while a block nobody holds gives back its records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/database/RecordStorageSupport.h"
#include "database/DiveItem.h"
#include "database/DiveListBuilder.h"
#include "database/DivesData.h"
#include "Platform/foundation/Value.h"

using benthar::database::DiveListBuilder;
using namespace benthar::test;
using foundation::Date;

namespace {

constexpr size_t kBlock = DiveListBuilder::kBlockSize;

// `count` entries, dive i with row id 1000 + i, number i, a date of i days and, for odd i, an
// entry time; every entry's base group read, and a profile block `profile` on every dive.
std::vector<std::shared_ptr<DiveItem>> builtList(size_t count, const DiveItem::ProfileBlock& profile = nullptr) {
  DiveListBuilder builder;
  for (size_t i = 0; i < count; ++i) {
    const auto n = static_cast<int64_t>(i);
    DiveItem& dive = builder.add(1000 + n, n, Date{86400.0 * n},
                                 i % 2 ? std::optional(Date{3600.0 * (i % 24)}) : std::nullopt);
    dive.setDiveSite("Site " + std::to_string(i));
    dive.setDiveTime(static_cast<double>(i) / 2);
    dive.setHasProfile(i % 3 == 0);
    dive.setBaseDataLoaded(true);
    dive.setBaseDiveDataDirty(false);
    dive.setLocationDataDirty(false);
    if (profile) dive.setProfile1Data(profile);
  }
  return builder.finish();
}

void expectEntry(const DiveItem& dive, size_t i) {
  const auto n = static_cast<int64_t>(i);
  EXPECT_EQ(dive.primaryKey(), 1000 + n) << i;
  EXPECT_EQ(dive.diveNumber(), std::optional<int64_t>(n)) << i;
  EXPECT_EQ(dive.diveDate(), std::optional(Date{86400.0 * n})) << i;
  EXPECT_EQ(dive.entryTime(), i % 2 ? std::optional(Date{3600.0 * (i % 24)}) : std::nullopt) << i;
  EXPECT_EQ(dive.diveSite(), std::optional<std::string>("Site " + std::to_string(i))) << i;
  EXPECT_EQ(dive.diveTime(), std::optional<double>(static_cast<double>(i) / 2)) << i;
  EXPECT_EQ(dive.hasProfile(), i % 3 == 0) << i;
  EXPECT_TRUE(dive.baseDataLoaded()) << i;
  EXPECT_FALSE(dive.baseDiveDataDirty() || dive.locationDataDirty() || dive.expandedDataDirty()) << i;
  EXPECT_EQ(dive.diveItemSortOrderChanged(), 0) << i;
}

bool sameBlock(const std::shared_ptr<DiveItem>& a, const std::shared_ptr<DiveItem>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// Around the block size: the records of a partly filled last block are moved to one of their
// own, and every entry reads as it was made, in order.
TEST(DiveListBuilderTest, EntriesKeepTheirValuesAndOrderAcrossBlocks) {
  for (size_t count : {size_t{0}, size_t{1}, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 7}) {
    const auto list = builtList(count);
    ASSERT_EQ(list.size(), count);
    EXPECT_EQ(list.capacity(), count);
    for (size_t i = 0; i < count; ++i) {
      expectEntry(*list[i], i);
      if (i == 0) continue;
      EXPECT_NE(list[i].get(), list[i - 1].get());
      // Entries share their block's count, kBlock to a block, the last block holding the rest.
      EXPECT_EQ(sameBlock(list[i], list[i - 1]), i % kBlock != 0) << count << " " << i;
    }
  }
  DiveListBuilder builder;
  builder.add(1, 1, std::nullopt, std::nullopt);
  EXPECT_EQ(builder.finish().size(), 1u);
  EXPECT_TRUE(builder.finish().empty()) << "a finished builder starts afresh";
}

// What a record holds goes when the last entry of its block goes, and not before: an entry held
// after the list let go keeps its block's records (and their groups) and stays whole.
TEST(DiveListBuilderTest, ABlockLivesWhileAnyOfItsEntriesIsHeld) {
  const auto profile = std::make_shared<const foundation::Data>(24);
  auto list = builtList(kBlock + 3, profile);
  ASSERT_EQ(profile.use_count(), 1 + static_cast<long>(kBlock) + 3);
  std::shared_ptr<DiveItem> heldFirst = list[1];
  std::shared_ptr<DiveItem> heldLast = list[kBlock + 2];
  std::weak_ptr<DiveItem> watched = list[2];
  list.clear();
  list.shrink_to_fit();

  expectEntry(*heldFirst, 1);
  expectEntry(*heldLast, kBlock + 2);
  EXPECT_EQ(heldLast->profile1Data(), profile);
  EXPECT_FALSE(watched.expired()) << "the entry's block is held";
  EXPECT_EQ(profile.use_count(), 1 + static_cast<long>(kBlock) + 3);

  heldLast.reset();
  EXPECT_EQ(profile.use_count(), 1 + static_cast<long>(kBlock)) << "the last block went with its last entry";
  heldFirst.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(profile.use_count(), 1) << "no record of the list is left";
}

// Entries copied, read and let go on other threads while the list itself is dropped: every
// record stays whole while held and all are gone once the last thread lets go.
TEST(DiveListBuilderTest, EntriesHeldAndLetGoOnOtherThreads) {
  const auto profile = std::make_shared<const foundation::Data>(24);
  auto list = std::make_unique<std::vector<std::shared_ptr<DiveItem>>>(builtList(3 * kBlock + 5, profile));
  const size_t count = list->size();
  std::vector<std::vector<std::shared_ptr<DiveItem>>> shares(4);
  for (size_t t = 0; t < shares.size(); ++t)
    for (size_t i = t; i < count; i += shares.size()) shares[t].push_back((*list)[i]);
  list.reset();

  std::vector<std::thread> threads;
  std::vector<int> mismatches(shares.size(), 0);
  for (size_t t = 0; t < shares.size(); ++t)
    threads.emplace_back([&, t] {
      std::vector<std::shared_ptr<DiveItem>> mine = std::move(shares[t]);
      for (int round = 0; round < 20; ++round) {
        std::vector<std::shared_ptr<DiveItem>> copies(mine.begin(), mine.end());
        for (size_t k = 0; k < copies.size(); ++k) {
          const size_t i = t + k * shares.size();
          if (copies[k]->primaryKey() != 1000 + static_cast<int64_t>(i) || copies[k]->profile1Data() != profile ||
              copies[k]->diveSite() != std::optional<std::string>("Site " + std::to_string(i)))
            ++mismatches[t];
        }
      }
      // Let go from the back, so that blocks die on different threads.
      while (!mine.empty()) mine.pop_back();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(shares.size(), 0));
  EXPECT_EQ(profile.use_count(), 1);
}

class DiveListEntriesTest : public RecordStorageTest {
protected:
  // `count` dives numbered 1 to count, each at its own site.
  void makeDives(int count) {
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
         ") INSERT INTO Logbook (Number, Divedate, Entrytime, Place, Divetime, Depth, UUID) SELECT i, "
         "'2020-01-01', '10:00', 'Site ' || i, i, 10, 'UUID-' || i FROM n");
  }
};

// A screen holding dives of the list keeps whole dives after the list reloads and after one of
// them is deleted, and a held dive still stores through the new list.
TEST_F(DiveListEntriesTest, HeldEntriesOutliveAReloadAndADeletion) {
  const int count = static_cast<int>(kBlock) + 10;
  makeDives(count);
  ASSERT_TRUE(data().loadBasicDataForAllDiveItems());
  DivesData::DiveList* list = data().diveList();
  ASSERT_EQ(list->size(), static_cast<size_t>(count));
  std::shared_ptr<DiveItem> first = list->front();
  std::shared_ptr<DiveItem> last = list->back();
  std::shared_ptr<DiveItem> deleted = (*list)[5];

  data().reloadData();
  EXPECT_EQ(first->diveNumber(), std::optional<int64_t>(1));
  EXPECT_EQ(first->diveSite(), std::optional<std::string>("Site 1"));
  EXPECT_EQ(last->diveNumber(), std::optional<int64_t>(count));
  EXPECT_EQ(last->diveSite(), std::optional<std::string>("Site " + std::to_string(count)));
  list = data().diveList();
  ASSERT_EQ(list->size(), static_cast<size_t>(count));
  EXPECT_NE(list->front().get(), first.get()) << "a reload makes new records";

  ASSERT_TRUE(data().removeDiveItem(deleted));
  EXPECT_EQ(data().diveList()->size(), static_cast<size_t>(count - 1));
  EXPECT_EQ(deleted->diveNumber(), std::optional<int64_t>(6));
  EXPECT_EQ(deleted->diveSite(), std::optional<std::string>("Site 6"));
  EXPECT_EQ(value("SELECT count(*) FROM Logbook WHERE Number=6"), "0");

  // The dive held from before the reload still writes its row.
  last->setDiveTime(99.0);
  ASSERT_TRUE(data().updateDiveItemValues(last));
  EXPECT_EQ(value("SELECT Divetime = 99 FROM Logbook WHERE Number=" + std::to_string(count)), "1");
}

}  // namespace
