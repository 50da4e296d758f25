#include "Platform/foundation/StringFormat.h"

#include <gtest/gtest.h>

TEST(StringFormat, ObjectPlaceholdersTakeTheirArgumentsInOrderOrByPosition) {
  struct Case {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      {"%@ %@", {"Ann", "Active"}, "Ann Active"},
      {"%2$@, %1$@", {"Ann", "Active"}, "Active, Ann"},
      {"%@ days before", {"30"}, "30 days before"},
      {"100%% %@", {"sure"}, "100% sure"},
      {"%@ and %@", {"one"}, "one and "},  // a missing argument is empty, never a marker
      {"%d stays, %", {"x"}, "%d stays, %"},
      {"%@", {"%@ inside"}, "%@ inside"},  // arguments are not formats
  };
  for (const auto& c : cases) EXPECT_EQ(foundation::formatWithObjects(c.format, c.arguments), c.expected) << c.format;
}
