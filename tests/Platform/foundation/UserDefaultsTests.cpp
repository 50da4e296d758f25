#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

Data fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files beside the defaults file that an unreadable one was set aside as.
std::vector<std::filesystem::path> setAsideFiles() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(foundation::Paths::preferences()))
    if (entry.path().filename().string().find("-unreadable-") != std::string::npos) found.push_back(entry.path());
  return found;
}

TEST_F(UserDefaultsTest, AnUnreadableFileCountsAsEmptyAndIsSetAsideByteForByteBeforeTheFirstWrite) {
  // Reading fails as a file without read permission does (the tests may run with every right).
  struct NoReading : foundation::FileManager {
    std::optional<Data> readFile(const std::filesystem::path& p, foundation::Error* error) const override {
      if (p.filename() != "com.orvanite.Benthar.plist") return FileManager::readFile(p, error);
      foundation::fail(error, "POSIX", 13, "Could not read " + p.string() + ": Permission denied.");
      return std::nullopt;
    }
  } noReading;
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<array>";
  struct Case {
    const char* name;
    std::string text;
    foundation::FileManager* files;
  };
  const Case cases[] = {
      {"truncated", "<plist><dict><key>broken", nullptr},
      {"garbage", std::string("\x00\xff\x13 not a list", 15), nullptr},
      {"not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>", nullptr},
      {"nested 5,000 levels", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>" + deep, nullptr},
      {"unreadable", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Owner</key><string>Bo</string></dict></plist>",
       &noReading},
  };
  foundation::setLogToStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(foundation::Paths::preferences());
    std::filesystem::create_directories(foundation::Paths::preferences());
    std::ofstream(storedFile(), std::ios::binary) << c.text;
    const Data before = fileBytes(storedFile());
    UserDefaults::resetStandard();
    std::vector<std::string> logged;
    foundation::setLogSink([&](const foundation::LogRecord& r) { logged.push_back(r.message); });
    if (c.files) foundation::FileManager::setDefaultManagerForTesting(c.files);
    UserDefaults& d = UserDefaults::standard();
    EXPECT_EQ(d.persistentDomain(), Dictionary{});
    // Reading alone moves nothing.
    EXPECT_TRUE(setAsideFiles().empty());
    d.setBool("FreeDiveMode?", true);
    ASSERT_TRUE(d.synchronize());
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    foundation::setLogSink({});
    const std::vector<std::filesystem::path> aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileBytes(aside[0]), before);
    EXPECT_EQ(aside[0].extension(), ".plist");
    EXPECT_EQ(stored(), Value(Dictionary{{"FreeDiveMode?", true}}));
    const bool reported = std::any_of(logged.begin(), logged.end(), [&](const std::string& m) {
      return m.find(aside[0].filename().string()) != std::string::npos;
    });
    EXPECT_TRUE(reported);
    // Later writes go on as usual and set nothing more aside.
    d.setBool("FreeDiveMode?", false);
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(setAsideFiles().size(), 1u);
  }
  foundation::setLogToStderr(true);
}

TEST_F(UserDefaultsTest, ADeepButReadableFileIsWrittenBackWithoutGrowing) {
  // 255 arrays inside the dictionary: as deep as a list may be.
  std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>deep</key>";
  for (int i = 0; i < 255; ++i) text += "<array>";
  text += "<integer>1</integer>";
  for (int i = 0; i < 255; ++i) text += "</array>";
  text += "</dict></plist>";
  std::filesystem::create_directories(foundation::Paths::preferences());
  std::ofstream(storedFile(), std::ios::binary) << text;
  UserDefaults& d = UserDefaults::standard();
  ASSERT_TRUE(d.arrayForKey("deep"));
  d.setBool("on", true);
  ASSERT_TRUE(d.synchronize());
  EXPECT_TRUE(setAsideFiles().empty());
  // No larger than what was read, but for the document type line and the new key.
  EXPECT_LE(std::filesystem::file_size(storedFile()), text.size() + 200);
  std::optional<Value> back = stored();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->find("deep"), *d.objectForKey("deep"));
}

TEST_F(UserDefaultsTest, WhenAnUnreadableFileCannotBeSetAsideNothingIsWrittenOverIt) {
  struct NoMoving : foundation::FileManager {
    bool moveItem(const std::filesystem::path&, const std::filesystem::path&, foundation::Error* error) override {
      return foundation::fail(error, "POSIX", 30, "Read-only file system.");
    }
  } noMoving;
  std::filesystem::create_directories(foundation::Paths::preferences());
  std::ofstream(storedFile(), std::ios::binary) << "<plist><dict><key>broken";
  const Data before = fileBytes(storedFile());
  foundation::setLogToStderr(false);
  UserDefaults& d = UserDefaults::standard();
  d.setString("Owner", "Ann");
  foundation::FileManager::setDefaultManagerForTesting(&noMoving);
  EXPECT_FALSE(d.synchronize());
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_EQ(fileBytes(storedFile()), before);
  EXPECT_TRUE(setAsideFiles().empty());
  // Once the file can be moved, the pending change is written after it is set aside.
  EXPECT_TRUE(d.synchronize());
  foundation::setLogToStderr(true);
  ASSERT_EQ(setAsideFiles().size(), 1u);
  EXPECT_EQ(fileBytes(setAsideFiles()[0]), before);
  EXPECT_EQ(stored(), Value(Dictionary{{"Owner", "Ann"}}));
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
