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
#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile4Sample.h"
#include "database/Profile5Sample.h"
#include "database/ProfileText.h"
#include "database/TankItem.h"

using namespace benthar::test;

namespace {

template <class Sample>
DiveItem::ProfileBlock block(const std::vector<Sample>& samples) {
  foundation::Data bytes(samples.size() * sizeof(Sample));
  if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  return std::make_shared<const foundation::Data>(std::move(bytes));
}

template <class Sample>
std::vector<Sample> samples(const DiveItem::ProfileBlock& data) {
  std::vector<Sample> out(data ? data->size() / sizeof(Sample) : 0);
  if (!out.empty()) std::memcpy(out.data(), data->data(), out.size() * sizeof(Sample));
  return out;
}

Profile1Sample depth(float metres) {
  Profile1Sample s;
  s.depth = metres;
  return s;
}

class ProfileStorageTest : public RecordStorageTest {
protected:
  std::shared_ptr<DiveItem> storedDive() {
    auto dive = std::make_shared<DiveItem>();
    dive->setDiveNumber(7);
    EXPECT_TRUE(data().updateDiveItemValues(dive));
    return dive;
  }
  // A fresh record of the stored dive, with its base group read (which tells whether it has a
  // profile).
  std::shared_ptr<DiveItem> reread(int64_t key) {
    data().reloadData();
    for (const auto& dive : *data().diveList())
      if (dive->primaryKey() == key) {
        EXPECT_TRUE(data().loadBasicDataForDiveItem(*dive));
        return dive;
      }
    ADD_FAILURE() << "dive " << key << " is not listed";
    return std::make_shared<DiveItem>();
  }
  std::string column(const std::string& name, int64_t key) {
    return value("SELECT " + name + " FROM Logbook WHERE ID=" + std::to_string(key));
  }

};

}  // namespace

TEST_F(ProfileStorageTest, WrittenTextIsExactAndReadsBack) {
  auto dive = storedDive();
  Profile1Sample flagged = depth(12.3f);
  flagged.deco = 1;
  flagged.error = 1;
  dive->setProfileInterval(10);
  dive->setProfile1Data(block(std::vector<Profile1Sample>{flagged, depth(5)}));
  dive->setProfile2Data(block(std::vector<Profile2Sample>{{-1.5f, 200.5f, 0, 42}, {5, 199, 0, 41}}));
  dive->setProfile4Data(block(std::vector<Profile4Sample>{{99, 3, 6}}));
  dive->setProfile5Data(block(std::vector<Profile5Sample>{{1.23f, 0.5f, 9.99f, 123.4f, 0, 1.5f}}));
  ASSERT_TRUE(data().updateDiveItemProfile(*dive));

  const int64_t key = dive->primaryKey();
  EXPECT_EQ(column("ProfileInt", key), "10");
  EXPECT_EQ(column("Profile", key), "012301001000005000000000");
  EXPECT_EQ(column("Profile2", key), "-1520050042" "05019900041");
  EXPECT_EQ(column("Profile3", key), "NULL");  // absent beside a present block 2
  EXPECT_EQ(column("Profile4", key), "099003006");
  EXPECT_EQ(column("Profile5", key), "1230509991234000015");

  auto back = reread(key);
  ASSERT_TRUE(back->hasProfile());
  ASSERT_TRUE(data().loadProfileDataForItem(*back));
  EXPECT_EQ(back->profileInterval(), 10u);
  EXPECT_EQ(back->profile1Points(), 2u);
  EXPECT_EQ(samples<Profile1Sample>(back->profile1Data())[0].depth, 12.3f);
  EXPECT_EQ(samples<Profile2Sample>(back->profile2Data())[0].temperature, -1.5f);
  EXPECT_FALSE(back->profile3Data());
  EXPECT_EQ(samples<Profile4Sample>(back->profile4Data())[0].depthFirstDeco, 6);
  EXPECT_EQ(samples<Profile5Sample>(back->profile5Data())[0].value6, 1.5f);
  EXPECT_FLOAT_EQ(*back->maxDepth(), 12.3f);
  EXPECT_FLOAT_EQ(*back->avergaeDepth(), 8.65f);
  EXPECT_FLOAT_EQ(*back->maxTemp(), 5);
  EXPECT_FLOAT_EQ(*back->minTemp(), -1.5f);
  EXPECT_NE(column("Updated", key), "NULL");
}

TEST_F(ProfileStorageTest, WritesLeaveWhatTheyDoNotHold) {
  auto dive = storedDive();
  const int64_t key = dive->primaryKey();
  exec("UPDATE Logbook SET Profile2='x2', Profile3='x3', Profile4='x4', Profile5='x5', Updated='old' WHERE ID=" +
       std::to_string(key));

  // Without block 1 nothing at all is written, whatever the other blocks hold.
  dive->setProfile2Data(block(std::vector<Profile2Sample>{{20, 100, 0, 0}}));
  EXPECT_FALSE(data().updateDiveItemProfile(*dive));
  EXPECT_EQ(column("Profile2", key), "x2");
  EXPECT_EQ(column("Updated", key), "old");

  // Blocks 2 to 5 absent: only the interval, block 1 and the stamp change.
  dive->setProfile2Data(nullptr);
  dive->setProfile1Data(block(std::vector<Profile1Sample>{}));
  EXPECT_TRUE(data().updateDiveItemProfile(*dive));
  EXPECT_EQ(column("Profile", key), "");
  for (const char* c : {"Profile2", "Profile3", "Profile4", "Profile5"}) EXPECT_EQ(column(c, key), std::string("x") + c[7]);
  EXPECT_NE(column("Updated", key), "old");

  // A dive not stored yet has no row to write.
  auto unsaved = std::make_shared<DiveItem>();
  unsaved->setProfile1Data(block(std::vector<Profile1Sample>{depth(3)}));
  EXPECT_FALSE(data().updateDiveItemProfile(*unsaved));
}

TEST_F(ProfileStorageTest, AWriteThatFailsPartWayLeavesTheRowAsItWas) {
  auto dive = storedDive();
  const int64_t key = dive->primaryKey();
  exec("UPDATE Logbook SET Profile='old', Profile4='x4', Updated='old' WHERE ID=" + std::to_string(key));
  // The last of the three statements is refused.
  exec("CREATE TRIGGER refuseProfile4 BEFORE UPDATE OF Profile4 ON Logbook BEGIN SELECT RAISE(ABORT, 'no'); END");
  dive->setProfile1Data(block(std::vector<Profile1Sample>{depth(3)}));
  dive->setProfile2Data(block(std::vector<Profile2Sample>{{20, 100, 0, 0}}));
  dive->setProfile4Data(block(std::vector<Profile4Sample>{{1, 2, 3}}));
  EXPECT_FALSE(data().updateDiveItemProfile(*dive));
  EXPECT_EQ(column("Profile", key), "old");
  EXPECT_EQ(column("Profile2", key), "NULL");
  EXPECT_EQ(column("Updated", key), "old");

  exec("DROP TRIGGER refuseProfile4");
  EXPECT_TRUE(data().updateDiveItemProfile(*dive));
  EXPECT_EQ(column("Profile4", key), "001002003");
}

TEST_F(ProfileStorageTest, StoredTextShapesWhatIsRead) {
  auto dive = storedDive();
  const int64_t key = dive->primaryKey();
  const std::string where = " WHERE ID=" + std::to_string(key);
  exec("UPDATE Logbook SET Profile='012300000000' " + where);
  auto back = reread(key);

  // 25 characters are two samples.
  exec("UPDATE Logbook SET ProfileInt=NULL, Profile='0123000000000050000000009' " + where);
  ASSERT_TRUE(data().loadProfileDataForItem(*back));
  EXPECT_EQ(back->profile1Points(), 2u);
  EXPECT_EQ(back->profileInterval(), 0u);

  // Further columns shorter than one record leave their blocks as they were.
  auto kept = block(std::vector<Profile4Sample>{{1, 2, 3}});
  back->setProfile4Data(kept);
  exec("UPDATE Logbook SET Profile4='12345678' " + where);
  ASSERT_TRUE(data().loadProfileDataForItem(*back));
  EXPECT_EQ(back->profile4Data(), kept);

  // A first column shorter than one record changes nothing and still succeeds.
  exec("UPDATE Logbook SET Profile='01230' " + where);
  ASSERT_TRUE(data().loadProfileDataForItem(*back));
  EXPECT_EQ(back->profile1Points(), 2u);

  // NULL clears every block.
  exec("UPDATE Logbook SET Profile=NULL " + where);
  ASSERT_TRUE(data().loadProfileDataForItem(*back));
  for (int b = 1; b <= 5; ++b) EXPECT_FALSE(back->profileData(b)) << b;

  // A dive without a profile is not read.
  back->setHasProfile(false);
  exec("UPDATE Logbook SET Profile='012300000000' " + where);
  EXPECT_FALSE(data().loadProfileDataForItem(*back));
  EXPECT_FALSE(back->profile1Data());
}

TEST_F(ProfileStorageTest, TankFiguresFollowTheTanksBreathed) {
  struct Case {
    const char* name;
    std::vector<int32_t> tanks;  // tank of each sample; empty for no block 2
    double firstDepth, firstTime;
    std::optional<double> tank1Depth, tank2Depth;  // figures of further tanks numbered 1 and 2
  };
  // Depths 10, 20, 30, 40 at a 30-second interval.
  const Case cases[] = {
      {"no tank samples", {}, 25, 2.0, std::nullopt, std::nullopt},
      {"all on tank 1: the first tank's", {1, 1, 1, 1}, 25, 2.0, std::nullopt, std::nullopt},
      {"tanks 0 and 2", {0, 0, 2, 2}, 15, 1.0, std::nullopt, 35},
      {"tanks 1 and 2", {1, 1, 2, 2}, 25, 0.0, 15, 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dive = storedDive();
    std::vector<Profile1Sample> depths;
    std::vector<Profile2Sample> tanks;
    for (size_t i = 0; i < 4; ++i) depths.push_back(depth(10.0f * static_cast<float>(i + 1)));
    for (int32_t t : c.tanks) tanks.push_back({20, 100, t, 0});
    dive->setProfileInterval(30);
    dive->setProfile1Data(block(depths));
    if (!tanks.empty()) dive->setProfile2Data(block(tanks));
    ASSERT_TRUE(data().updateDiveItemProfile(*dive));

    auto back = reread(dive->primaryKey());
    auto one = std::make_shared<TankItem>();
    one->setTankID(1);
    one->setTankAverageDepth(99.0);
    auto two = std::make_shared<TankItem>();
    two->setTankID(2);
    back->setTanksUsed(DiveItem::TankList{one, two});
    ASSERT_TRUE(data().loadProfileDataForItem(*back));
    EXPECT_NEAR(*back->tankAverageDepth(), c.firstDepth, 1e-4);
    EXPECT_NEAR(*back->tankDiveTime(), c.firstTime, 1e-4);
    EXPECT_EQ(one->tankAverageDepth(), c.tank1Depth ? c.tank1Depth : std::optional<double>(99.0));
    EXPECT_EQ(two->tankAverageDepth(), c.tank2Depth);
  }
}

// The blocks a profile load keeps as their stored texts: whenever and on whatever thread they are
// first asked for, they are the samples the load would have decoded at once.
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

class ProfileLazyDecodingTest : public ProfileStorageTest {
protected:
  // A stored dive whose columns hold `texts`, read afresh with its base group.
  std::shared_ptr<DiveItem> diveWithTexts(const Texts& texts) {
    key_ = storedDive()->primaryKey();
    storeTexts(texts);
    return reread(key_);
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
  std::string column(const std::string& name) { return ProfileStorageTest::column(name, key_); }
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
