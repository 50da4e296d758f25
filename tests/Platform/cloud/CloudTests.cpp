#include <filesystem>

#include "Platform/cloud/KeyValueStore.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/foundation/NotificationCenter.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using foundation::Array;
using foundation::Value;

class CloudTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    cloud::KeyValueStore::resetDefaultStore();
  }
};

TEST_F(CloudTest, TheKeyValueStoreKeepsItsValuesInTheHomeFolder) {
  auto& store = cloud::KeyValueStore::defaultStore();
  store.setObject("MixItems", Value(Array{Value(1)}));
  store.setObject("Other", Value("x"));
  store.removeObjectForKey("Other");
  ASSERT_TRUE(store.synchronize());
  cloud::KeyValueStore::resetDefaultStore();
  EXPECT_EQ(store.objectForKey("MixItems"), std::optional<Value>(Value(Array{Value(1)})));
  EXPECT_EQ(store.objectForKey("Other"), std::nullopt);
  EXPECT_EQ(std::filesystem::path(store.storagePath()).parent_path(), home() / "Library" / "Cloud");
}

TEST_F(CloudTest, ChangesFromElsewhereAreTakenAndAnnouncedOnTheMainLoop) {
  auto& store = cloud::KeyValueStore::defaultStore();
  store.setObject("Gone", Value(1));
  std::vector<foundation::Notification> seen;
  foundation::ScopedObserver observer(cloud::KeyValueStore::DidChangeExternallyNotification, &store,
                                      [&](const foundation::Notification& n) { seen.push_back(n); });
  store.simulateExternalChange({{"MixItems", Value(Array{})}, {"Gone", Value()}}, cloud::ChangeReason::InitialSyncChange);
  // Taken at once, announced when the main loop runs.
  EXPECT_EQ(store.objectForKey("MixItems"), std::optional<Value>(Value(Array{})));
  EXPECT_EQ(store.objectForKey("Gone"), std::nullopt);
  EXPECT_TRUE(seen.empty());
  runUntilIdle();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].userInfo.at(cloud::KeyValueStore::kChangeReasonKey), Value(1));
  EXPECT_EQ(seen[0].userInfo.at(cloud::KeyValueStore::kChangedKeysKey), Value(Array{Value("Gone"), Value("MixItems")}));
  // And they are in the file, for the next launch.
  cloud::KeyValueStore::resetDefaultStore();
  EXPECT_EQ(store.objectForKey("MixItems"), std::optional<Value>(Value(Array{})));
}

TEST_F(CloudTest, TheAccountTokenIsKeptAndItsChangesAnnounced) {
  int changes = 0;
  foundation::ScopedObserver observer(cloud::UbiquityIdentity::DidChangeNotification, nullptr,
                                      [&](const foundation::Notification&) { ++changes; });
  EXPECT_EQ(cloud::UbiquityIdentity::currentToken(), std::nullopt);
  cloud::UbiquityIdentity::simulateAccountChange("token-a");
  EXPECT_EQ(cloud::UbiquityIdentity::currentToken(), std::optional<std::string>("token-a"));
  runUntilIdle();
  EXPECT_EQ(changes, 1);
  cloud::UbiquityIdentity::simulateAccountChange(std::nullopt);
  runUntilIdle();
  EXPECT_EQ(cloud::UbiquityIdentity::currentToken(), std::nullopt);
  EXPECT_EQ(changes, 2);
  auto archived = cloud::UbiquityIdentity::archivedToken("token-b");
  EXPECT_EQ(cloud::UbiquityIdentity::unarchivedToken(archived), std::optional<std::string>("token-b"));
  EXPECT_EQ(cloud::UbiquityIdentity::unarchivedToken({1, 2, 3}), std::nullopt);
}

}  // namespace
}  // namespace benthar::test
