#include <filesystem>

#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/UserDefaults.h"
#include "ShellTestSupport.h"
#include "tanks/MixPicker.h"

namespace benthar::test {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

class ShellCloudTest : public ShellTest {
protected:
  std::shared_ptr<BentharAppDelegate_iPhone> launchPhone() {
    auto delegate = makePhone();
    delegate->setDataServices(recordingServices());
    launch(delegate);
    return delegate;
  }
  static Value mix(Value o2, Value he) { return Value(Dictionary{{"O2", std::move(o2)}, {"He", std::move(he)}}); }
  static std::optional<Value> mixesFile() { return foundation::readPropertyListFile(MixPicker::mixItemsFilePath()); }
};

TEST_F(ShellCloudTest, SigningInAndOutIsTrackedStoredAndAnnounced) {
  int announced = 0;
  int stateUpdates = 0;
  foundation::ScopedObserver a(CloudStorageManager::ICloudAvailabilityStatusChangedNotification, nullptr,
                               [&](const foundation::Notification&) { ++announced; });
  foundation::ScopedObserver b(CloudStorageManager::ICloudStateUpdatedNotification, nullptr,
                               [&](const foundation::Notification&) { ++stateUpdates; });
  auto delegate = launchPhone();
  auto& defaults = foundation::UserDefaults::standard();
  EXPECT_EQ(announced, 1);  // the look at launch
  EXPECT_FALSE(delegate->iCloudStorageCurrentlyAvailable());
  EXPECT_FALSE(defaults.hasPersistentValue(BentharAppDelegate::kUbiquityIdentityTokenKey));

  cloud::UbiquityIdentity::simulateAccountChange("account-1");
  runUntilIdle();
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(stateUpdates, 1);
  EXPECT_TRUE(delegate->iCloudStorageCurrentlyAvailable());
  EXPECT_TRUE(CloudStorageManager::sharedManager().isCloudEnabled());
  auto stored = defaults.dataForKey(BentharAppDelegate::kUbiquityIdentityTokenKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(cloud::UbiquityIdentity::unarchivedToken(*stored), std::optional<std::string>("account-1"));

  cloud::UbiquityIdentity::simulateAccountChange(std::nullopt);
  runUntilIdle();
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(stateUpdates, 2);
  EXPECT_FALSE(delegate->iCloudStorageCurrentlyAvailable());
  EXPECT_FALSE(CloudStorageManager::sharedManager().isCloudEnabled());
  EXPECT_FALSE(defaults.hasPersistentValue(BentharAppDelegate::kUbiquityIdentityTokenKey));
}

TEST_F(ShellCloudTest, AnAccountSignedInBeforeLaunchIsFoundAtLaunch) {
  cloud::UbiquityIdentity::simulateAccountChange("account-2");
  auto delegate = launchPhone();
  EXPECT_TRUE(delegate->iCloudStorageCurrentlyAvailable());
  EXPECT_TRUE(CloudStorageManager::sharedManager().isCloudEnabled());
  // The key-value store was asked to synchronise at launch.
  EXPECT_EQ(cloud::KeyValueStore::defaultStore().synchronizeCount(), 1);
}

TEST_F(ShellCloudTest, SavedMixesFromElsewhereReachTheMixesFileOnlyInTheirOwnForm) {
  const Value good(Array{mix(Value(21), Value(0)), mix(Value(18.5), Value(45)), mix(Value(100), Value(0))});
  const Value earlier(Array{mix(Value(32), Value(0))});
  struct Case {
    const char* what;
    Value mixes;
    cloud::ChangeReason reason;
    bool written;
  };
  const Case cases[] = {
      {"server change", good, cloud::ChangeReason::ServerChange, true},
      {"initial sync", good, cloud::ChangeReason::InitialSyncChange, true},
      {"empty list", Value(Array{}), cloud::ChangeReason::ServerChange, true},
      {"quota violation", good, cloud::ChangeReason::QuotaViolationChange, false},
      {"account change", good, cloud::ChangeReason::AccountChange, false},
      {"not a list", Value(Dictionary{{"O2", Value(21)}, {"He", Value(0)}}), cloud::ChangeReason::ServerChange, false},
      {"a text among the mixes", Value(Array{mix(Value(21), Value(0)), Value("EAN32")}), cloud::ChangeReason::ServerChange, false},
      {"oxygen over 100", Value(Array{mix(Value(101), Value(0))}), cloud::ChangeReason::ServerChange, false},
      {"negative helium", Value(Array{mix(Value(21), Value(-1))}), cloud::ChangeReason::ServerChange, false},
      {"percentages as texts", Value(Array{mix(Value("21"), Value("0"))}), cloud::ChangeReason::ServerChange, false},
      {"percentages as truth values", Value(Array{mix(Value(true), Value(false))}), cloud::ChangeReason::ServerChange, false},
      // A missing value counts as 0, as the mixes screen reads it.
      {"helium missing", Value(Array{Value(Dictionary{{"O2", Value(21)}})}), cloud::ChangeReason::ServerChange, true},
      {"an empty entry", Value(Array{Value(Dictionary{})}), cloud::ChangeReason::ServerChange, true},
  };
  auto delegate = launchPhone();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(foundation::writePropertyListFile(MixPicker::mixItemsFilePath(), earlier));
    cloud::KeyValueStore::defaultStore().simulateExternalChange({{"MixItems", c.mixes}}, c.reason);
    runUntilIdle();
    auto file = mixesFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, c.written ? c.mixes : earlier);
  }
}

TEST_F(ShellCloudTest, ChangesWithoutMixesOrWithoutAReasonLeaveTheMixesFileAlone) {
  auto delegate = launchPhone();
  auto& store = cloud::KeyValueStore::defaultStore();
  store.setObject("MixItems", Value(Array{mix(Value(21), Value(0))}));
  store.simulateExternalChange({{"OtherKey", Value(1)}}, cloud::ChangeReason::ServerChange);
  store.postExternalChangeNotification(std::nullopt, {"MixItems"});
  store.postExternalChangeNotification(-1, {"MixItems"});
  runUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(MixPicker::mixItemsFilePath()));

  store.postExternalChangeNotification(0, {"OtherKey", "MixItems"});
  runUntilIdle();
  EXPECT_EQ(mixesFile(), std::optional<Value>(Value(Array{mix(Value(21), Value(0))})));
}

TEST_F(ShellCloudTest, WithoutAKeyValueStoreNothingIsWatched) {
  capabilities::Capabilities answers;
  answers.ubiquitousKeyValueStore = false;
  capabilities::Capabilities::setForTesting(answers);
  auto delegate = launchPhone();
  cloud::KeyValueStore::defaultStore().simulateExternalChange({{"MixItems", Value(Array{})}},
                                                              cloud::ChangeReason::ServerChange);
  runUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(MixPicker::mixItemsFilePath()));
  EXPECT_EQ(cloud::KeyValueStore::defaultStore().synchronizeCount(), 0);
}

}  // namespace
}  // namespace benthar::test
