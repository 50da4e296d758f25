#include "Platform/foundation/URL.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(URL, SchemeIsTheLowerCasedTextBeforeTheColon) {
  struct Case {
    const char* text;
    const char* scheme;
  } cases[] = {
      {"HTTPS://example.org/a", "https"}, {"mailto:a@x.org", "mailto"}, {"about:blank", "about"},
      {"x-app+1.0:rest", "x-app+1.0"},    {"no scheme here", ""},       {":nothing", ""},
      {"1abc:x", ""},                     {"a b:c", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(URL::withString(c.text).scheme(), c.scheme) << c.text;
}

TEST(URL, FileURLRoundTripsItsPath) {
  auto url = URL::fileURLWithPath("/tmp/about page é.html");
  EXPECT_EQ(url.absoluteString(), "file:///tmp/about%20page%20%C3%A9.html");
  EXPECT_TRUE(url.isFileURL());
  EXPECT_EQ(url.path(), std::filesystem::path("/tmp/about page é.html"));
  EXPECT_EQ(URL::withString("https://x.org/a").path(), std::filesystem::path());
}

TEST(PercentDecoding, DecodesValidEscapesAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::string> decoded;
  } cases[] = {
      {"a%20b", "a b"},
      {"%C3%A9%e2%82%ac", "\xC3\xA9\xE2\x82\xAC"},
      {"a+b", "a+b"},
      {"", ""},
      {"100%", std::nullopt},
      {"%4", std::nullopt},
      {"%zz", std::nullopt},
      {"%E9", std::nullopt},     // a lone Latin-1 byte is not UTF-8
      {"%C0%AF", std::nullopt},  // overlong form
      {"%ED%A0%80", std::nullopt},  // surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(percentDecoded(c.text), c.decoded) << c.text;
}

}  // namespace
}  // namespace foundation
