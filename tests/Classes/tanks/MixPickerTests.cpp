#include <filesystem>

#include <gtest/gtest.h>

#include "Platform/cloud/KeyValueStore.h"
#include "Platform/foundation/PropertyList.h"
#include "support/TestEnvironment.h"
#include "tanks/MixPicker.h"

namespace benthar::test {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

Value mix(Value o2, Value he) { return Value(Dictionary{{"O2", std::move(o2)}, {"He", std::move(he)}}); }

class MixPickerTest : public BentharTest {};

TEST_F(MixPickerTest, TheMixesComeFromTheSavedFileElseFromTheApplication) {
  struct Case {
    const char* what;
    std::optional<Value> file;
    bool fromFile;
  };
  const Value saved(Array{mix(Value(32), Value(0)), mix(Value(18.5), Value(45))});
  const Case cases[] = {
      {"no file", std::nullopt, false},
      {"saved mixes", saved, true},
      {"an empty list", Value(Array{}), true},
      {"not a list", Value(Dictionary{{"O2", Value(21)}, {"He", Value(0)}}), false},
      {"oxygen as text", Value(Array{mix(Value("32"), Value(0))}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(MixPicker::mixItemsFilePath());
    if (c.file) {
      ASSERT_TRUE(foundation::writePropertyListFile(MixPicker::mixItemsFilePath(), *c.file));
    }
    MixPicker picker;
    const Array& items = picker.mixItems();
    if (c.fromFile) {
      EXPECT_EQ(Value(items), *c.file);
    } else {
      ASSERT_FALSE(items.empty());
      EXPECT_TRUE(MixPicker::isValidMixItems(Value(items)));
      EXPECT_EQ(items.front(), mix(Value(21.0), Value(0.0)));  // air first
    }
  }
}

TEST_F(MixPickerTest, TheFileIsReadOnceAndSavingWritesItAndTheCloudStore) {
  const Value first(Array{mix(Value(32), Value(0))});
  ASSERT_TRUE(foundation::writePropertyListFile(MixPicker::mixItemsFilePath(), first));
  MixPicker picker;
  EXPECT_EQ(Value(picker.mixItems()), first);
  // Later changes of the file are not seen by a picker that has read it.
  ASSERT_TRUE(foundation::writePropertyListFile(MixPicker::mixItemsFilePath(), Value(Array{})));
  EXPECT_EQ(Value(picker.mixItems()), first);

  const Value edited(Array{mix(Value(21), Value(35)), mix(Value(50), Value(0))});
  picker.setMixItems(*edited.arrayPtr());
  ASSERT_TRUE(picker.updateMixItems());
  EXPECT_EQ(foundation::readPropertyListFile(MixPicker::mixItemsFilePath()), std::optional<Value>(edited));
  EXPECT_EQ(cloud::KeyValueStore::defaultStore().objectForKey("MixItems"), std::optional<Value>(edited));
  EXPECT_EQ(Value(MixPicker().mixItems()), edited);
}

}  // namespace
}  // namespace benthar::test
