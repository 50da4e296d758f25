#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"
#include "support/TestEnvironment.h"

using foundation::Array;
using foundation::Data;
using foundation::Date;
using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;

namespace {

class UserDefaultsTest : public benthar::test::BentharTest {
protected:
  static std::filesystem::path storedFile() {
    return foundation::Paths::preferences() / "com.orvanite.Benthar.plist";
  }
  static std::optional<Value> stored() { return foundation::readPropertyListFile(storedFile()); }
};

TEST_F(UserDefaultsTest, RegistrationDomainAnswersUnderThePersistentOneAndIsNeverStored) {
  UserDefaults& d = UserDefaults::standard();
  EXPECT_EQ(d.storagePath(), storedFile().string());
  d.registerDefaults({{"MetricSystem?", true}, {"CoordinateFormat", int64_t{0}}, {"Name", "diver"}});
  EXPECT_TRUE(d.boolForKey("MetricSystem?"));
  EXPECT_EQ(d.stringForKey("Name"), "diver");
  EXPECT_FALSE(d.hasPersistentValue("Name"));

  // Nothing changed yet: synchronising writes nothing at all.
  EXPECT_TRUE(d.synchronize());
  EXPECT_FALSE(std::filesystem::exists(storedFile()));

  d.setInteger("CoordinateFormat", 2);
  d.setBool("MetricSystem?", false);
  EXPECT_EQ(d.integerForKey("CoordinateFormat"), 2);
  EXPECT_FALSE(d.boolForKey("MetricSystem?"));
  ASSERT_TRUE(d.synchronize());
  EXPECT_EQ(stored(), Value(Dictionary{{"CoordinateFormat", int64_t{2}}, {"MetricSystem?", false}}));

  // Removing a stored value uncovers the registered one again.
  d.removeObjectForKey("MetricSystem?");
  EXPECT_TRUE(d.boolForKey("MetricSystem?"));
  ASSERT_TRUE(d.synchronize());
  EXPECT_EQ(stored(), Value(Dictionary{{"CoordinateFormat", int64_t{2}}}));
  EXPECT_EQ(d.persistentDomain(), (Dictionary{{"CoordinateFormat", int64_t{2}}}));
}

TEST_F(UserDefaultsTest, EveryKindOfValueComesBackThroughTheFile) {
  const Dictionary values = {
      {"flag", true},
      {"count", int64_t{-7}},
      {"big", int64_t{1} << 40},
      {"ratio", 0.25},
      {"text", "\u00c9mile \U0001F420"},
      {"order", Array{"Dives", "Locations", int64_t{3}}},
      {"state", Dictionary{{"row", int64_t{4}}, {"section", int64_t{1}}}},
      {"blob", Data{0, 1, 254, 255}},
      {"when", Date::fromTimeIntervalSince1970(1700000000)},
  };
  {
    UserDefaults& d = UserDefaults::standard();
    for (const auto& [key, value] : values) d.setObject(key, value);
    ASSERT_TRUE(d.synchronize());
  }
  // Forget everything and read the file again, as the next launch does.
  UserDefaults::resetStandard();
  UserDefaults& d = UserDefaults::standard();
  EXPECT_EQ(d.persistentDomain(), values);
  EXPECT_TRUE(d.boolForKey("flag"));
  EXPECT_EQ(d.integerForKey("big"), int64_t{1} << 40);
  EXPECT_EQ(d.doubleForKey("ratio"), 0.25);
  EXPECT_EQ(d.arrayForKey("order"), (Array{"Dives", "Locations", int64_t{3}}));
  EXPECT_EQ(d.dictionaryForKey("state"), (Dictionary{{"row", int64_t{4}}, {"section", int64_t{1}}}));
  EXPECT_EQ(d.dataForKey("blob"), (Data{0, 1, 254, 255}));
  EXPECT_EQ(d.objectForKey("when"), Value(Date::fromTimeIntervalSince1970(1700000000)));
  // A separate instance of the same domain reads the same file.
  UserDefaults other("com.orvanite.Benthar");
  EXPECT_EQ(other.stringForKey("text"), "\u00c9mile \U0001F420");
}

TEST_F(UserDefaultsTest, TypedGettersConvertAsThePlatformDoes) {
  struct Case {
    Value value;
    bool asBool;
    int64_t asInteger;
    double asDouble;
    std::optional<std::string> asString;
  };
  const std::vector<Case> cases = {
      {true, true, 1, 1, "1"},
      {false, false, 0, 0, "0"},
      {int64_t{42}, true, 42, 42, "42"},
      {int64_t{0}, false, 0, 0, "0"},
      {2.5, true, 2, 2.5, "2.5"},
      {"YES", true, 0, 0, "YES"},
      {"no", false, 0, 0, "no"},
      {"true", true, 0, 0, "true"},
      {"  +0012", true, 12, 12, "  +0012"},
      {"-3.75", true, -3, -3.75, "-3.75"},
      {"000", false, 0, 0, "000"},
      {"", false, 0, 0, ""},
      {Array{1}, false, 0, 0, std::nullopt},
      {Data{1}, false, 0, 0, std::nullopt},
  };
  UserDefaults& d = UserDefaults::standard();
  for (const Case& c : cases) {
    d.setObject("k", c.value);
    SCOPED_TRACE(c.asString.value_or("<not text>"));
    EXPECT_EQ(d.boolForKey("k"), c.asBool);
    EXPECT_EQ(d.integerForKey("k"), c.asInteger);
    EXPECT_EQ(d.doubleForKey("k"), c.asDouble);
    EXPECT_EQ(d.stringForKey("k"), c.asString);
  }
  // Missing keys, and the wrong type for the container getters.
  EXPECT_FALSE(d.boolForKey("absent"));
  EXPECT_EQ(d.integerForKey("absent"), 0);
  EXPECT_EQ(d.stringForKey("absent"), std::nullopt);
  EXPECT_EQ(d.objectForKey("absent"), std::nullopt);
  d.setString("k", "text");
  EXPECT_EQ(d.arrayForKey("k"), std::nullopt);
  EXPECT_EQ(d.dictionaryForKey("k"), std::nullopt);
  EXPECT_EQ(d.dataForKey("k"), std::nullopt);
  // A null value removes the key.
  d.setObject("k", Value());
  EXPECT_FALSE(d.hasPersistentValue("k"));
}

TEST_F(UserDefaultsTest, AFailedWriteReportsFalseAndIsRetriedOnTheNextSynchronize) {
  struct FullDisk : foundation::FileManager {
    bool writeAtomically(const std::filesystem::path& p, const Data&, foundation::Error* error) override {
      return foundation::fail(error, "POSIX", 28, "Could not write " + p.string() + ": No space left on device.");
    }
  } full;
  std::vector<std::string> logged;
  foundation::setLogToStderr(false);
  foundation::setLogSink([&](const foundation::LogRecord& r) { logged.push_back(r.message); });
  UserDefaults& d = UserDefaults::standard();
  d.setString("Owner", "Ann");
  foundation::FileManager::setDefaultManagerForTesting(&full);
  EXPECT_FALSE(d.synchronize());
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("No space left"), std::string::npos) << logged[0];
  EXPECT_FALSE(std::filesystem::exists(storedFile()));
  EXPECT_TRUE(d.synchronize());
  EXPECT_EQ(stored(), Value(Dictionary{{"Owner", "Ann"}}));
  foundation::setLogSink({});
  foundation::setLogToStderr(true);
}

TEST_F(UserDefaultsTest, AnUnreadableFileCountsAsEmptyAndIsReplacedOnWrite) {
  std::ofstream(storedFile()) << "<plist><dict><key>broken";
  foundation::setLogToStderr(false);
  UserDefaults& d = UserDefaults::standard();
  EXPECT_EQ(d.persistentDomain(), Dictionary{});
  d.setBool("FreeDiveMode?", true);
  ASSERT_TRUE(d.synchronize());
  foundation::setLogToStderr(true);
  EXPECT_EQ(stored(), Value(Dictionary{{"FreeDiveMode?", true}}));
}

TEST_F(UserDefaultsTest, WritersOnSeveralThreadsLoseNothing) {
  UserDefaults& d = UserDefaults::standard();
  d.registerDefaults({{"shared", int64_t{0}}});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&d, t] {
      for (int i = 0; i < 50; ++i) {
        d.setInteger("t" + std::to_string(t) + "." + std::to_string(i), i);
        (void)d.integerForKey("shared");
        if (i % 10 == 0) d.synchronize();
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE(d.synchronize());
  UserDefaults::resetStandard();
  EXPECT_EQ(UserDefaults::standard().persistentDomain().size(), 200u);
}

}  // namespace
