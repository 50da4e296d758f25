// The blocks a profile load keeps as their stored texts: whenever and on whatever thread they are
// first asked for, they are the samples the load would have decoded at once.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Classes/database/RecordStorageSupport.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/Profile4Sample.h"
#include "database/ProfileText.h"

using namespace benthar::test;

namespace {

using Texts = std::array<std::string, ProfileText::kBlockCount>;

// `records` records of every block, some with characters that are not digits, and a part of a
// record at the end.
Texts profileTexts(size_t records, std::mt19937& random) {
  const std::string junk = " -+x/:";
  Texts texts;
  for (int block = 1; block <= ProfileText::kBlockCount; ++block) {
    std::string& text = texts[static_cast<size_t>(block - 1)];
    const size_t width = ProfileText::recordWidth(block);
    for (size_t i = 0; i < records * width; ++i) text += static_cast<char>('0' + random() % 10);
    for (size_t i = 0; i < records / 7; ++i) text[random() % text.size()] = junk[random() % junk.size()];
    text += "12";
  }
  return texts;
}

class ProfileLazyDecodingTest : public RecordStorageTest {
protected:
  // A stored dive whose columns hold `texts`, read afresh with its base group.
  std::shared_ptr<DiveItem> diveWithTexts(const Texts& texts) {
    auto made = std::make_shared<DiveItem>();
    made->setDiveNumber(3);
    EXPECT_TRUE(data().updateDiveItemValues(made));
    key_ = made->primaryKey();
    storeTexts(texts);
    data().reloadData();
    for (const auto& dive : *data().diveList())
      if (dive->primaryKey() == key_) {
        EXPECT_TRUE(data().loadBasicDataForDiveItem(*dive));
        return dive;
      }
    ADD_FAILURE() << "dive " << key_ << " is not listed";
    return made;
  }
  void storeTexts(const Texts& texts) {
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db(),
                                 "UPDATE Logbook SET ProfileInt=5, Profile=?, Profile2=?, Profile3=?, Profile4=?, "
                                 "Profile5=? WHERE ID=?",
                                 -1, &update, nullptr),
              SQLITE_OK);
    for (int i = 0; i < ProfileText::kBlockCount; ++i)
      sqlite3_bind_text(update, i + 1, texts[static_cast<size_t>(i)].data(), static_cast<int>(texts[static_cast<size_t>(i)].size()),
                        SQLITE_TRANSIENT);
    sqlite3_bind_int64(update, 6, key_);
    ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
  }
  std::string column(const std::string& name) {
    return value("SELECT " + name + " FROM Logbook WHERE ID=" + std::to_string(key_));
  }
  // Block `block` as the dive holds it, and as decoding `text` at once gives it.
  static void expectDecoded(const DiveItem& dive, int block, const std::string& text) {
    SCOPED_TRACE(block);
    const foundation::Data eager = ProfileText::decode(block, text);
    ASSERT_TRUE(dive.profileData(block));
    EXPECT_EQ(*dive.profileData(block), eager);
    EXPECT_EQ(dive.profilePoints(block), eager.size() / ProfileText::sampleSize(block));
  }

  int64_t key_ = -1;
};

}  // namespace

TEST_F(ProfileLazyDecodingTest, BlocksAskedForLaterAreTheBlocksDecodedAtOnce) {
  std::mt19937 random(7);
  for (size_t records : {1u, 3u, 500u}) {
    SCOPED_TRACE(records);
    const Texts texts = profileTexts(records, random);
    auto dive = diveWithTexts(texts);
    ASSERT_TRUE(data().loadProfileDataForItem(*dive));
    // The counts are known before any block is decoded.
    for (int block = 1; block <= ProfileText::kBlockCount; ++block) EXPECT_EQ(dive->profilePoints(block), records) << block;
    // The row changed after the load does not change what the load read.
    storeTexts(profileTexts(records + 1, random));
    for (int block = ProfileText::kBlockCount; block >= 1; --block)
      expectDecoded(*dive, block, texts[static_cast<size_t>(block - 1)]);
    // Asked again: the same block, not another decoding.
    EXPECT_EQ(dive->profileData(5).get(), dive->profileData(5).get());
  }
}

TEST_F(ProfileLazyDecodingTest, ThreadsAskingAtOnceGetOneDecodedBlock) {
  std::mt19937 random(11);
  const Texts texts = profileTexts(2000, random);
  auto dive = diveWithTexts(texts);
  ASSERT_TRUE(data().loadProfileDataForItem(*dive));
  constexpr int kThreads = 4;
  std::array<std::array<const foundation::Data*, ProfileText::kBlockCount>, kThreads> seen{};
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // Each thread goes through the blocks in its own order.
        for (int i = 0; i < ProfileText::kBlockCount; ++i) {
          const int block = 1 + (i + t) % ProfileText::kBlockCount;
          seen[static_cast<size_t>(t)][static_cast<size_t>(block - 1)] = dive->profileData(block).get();
        }
      });
    for (auto& thread : threads) thread.join();
  }
  for (int block = 1; block <= ProfileText::kBlockCount; ++block) {
    for (int t = 1; t < kThreads; ++t)
      EXPECT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(block - 1)], seen[0][static_cast<size_t>(block - 1)]) << block;
    expectDecoded(*dive, block, texts[static_cast<size_t>(block - 1)]);
  }
}

TEST_F(ProfileLazyDecodingTest, EditsStoresAndReloadsAfterAKeptBlock) {
  std::mt19937 random(5);
  const Texts texts = profileTexts(40, random);
  auto dive = diveWithTexts(texts);

  // An edit before the block was asked for replaces it.
  ASSERT_TRUE(data().loadProfileDataForItem(*dive));
  const Profile4Sample edited{7, 8, 9};
  foundation::Data bytes(sizeof edited);
  std::memcpy(bytes.data(), &edited, sizeof edited);
  auto replacement = std::make_shared<const foundation::Data>(bytes);
  dive->setProfile4Data(replacement);
  EXPECT_EQ(dive->profile4Data(), replacement);
  EXPECT_EQ(dive->profile4Points(), 1u);
  dive->setProfile3Data(nullptr);
  EXPECT_FALSE(dive->profile3Data());
  EXPECT_EQ(dive->profile3Points(), 0u);

  // A store writes the kept block as decoding it at once would have written it.
  ASSERT_TRUE(data().updateDiveItemProfile(*dive));
  EXPECT_EQ(column("Profile4"), "007008009");
  EXPECT_EQ(column("Profile3"), "NULL");
  EXPECT_EQ(column("Profile5"), ProfileText::encode(5, ProfileText::decode(5, texts[4])));

  // A reload reads the row as it is now, whether or not the old block was asked for.
  for (bool askedBefore : {false, true}) {
    SCOPED_TRACE(askedBefore);
    ASSERT_TRUE(data().loadProfileDataForItem(*dive));
    if (askedBefore) {
      ASSERT_TRUE(dive->profile5Data());
    }
    const Texts changed = profileTexts(askedBefore ? 30 : 20, random);
    storeTexts(changed);
    ASSERT_TRUE(data().loadProfileDataForItem(*dive));
    for (int block = 1; block <= ProfileText::kBlockCount; ++block)
      expectDecoded(*dive, block, changed[static_cast<size_t>(block - 1)]);
  }

  // Dropped and read again; a profile taken away clears the kept blocks too.
  dive->purgeAdditionalData();
  for (int block = 1; block <= ProfileText::kBlockCount; ++block) {
    EXPECT_FALSE(dive->profileData(block)) << block;
    EXPECT_EQ(dive->profilePoints(block), 0u) << block;
  }
  storeTexts(texts);
  ASSERT_TRUE(data().loadProfileDataForItem(*dive));
  expectDecoded(*dive, 3, texts[2]);
  exec("UPDATE Logbook SET Profile=NULL WHERE ID=" + std::to_string(key_));
  ASSERT_TRUE(data().loadProfileDataForItem(*dive));
  for (int block = 1; block <= ProfileText::kBlockCount; ++block) {
    EXPECT_FALSE(dive->profileData(block)) << block;
    EXPECT_EQ(dive->profilePoints(block), 0u) << block;
  }
}
