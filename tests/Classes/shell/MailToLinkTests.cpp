#include "shell/MailToLink.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

struct MailToCase {
  const char* url;
  std::optional<std::string> subject;
  Strings to;
  Strings cc;
};

class MailToLinkParse : public ::testing::TestWithParam<MailToCase> {};

TEST_P(MailToLinkParse, ReadsRecipientsAndSubject) {
  const MailToCase& c = GetParam();
  auto link = MailToLink::parse(c.url);
  ASSERT_TRUE(link) << c.url;
  EXPECT_EQ(link->subject, c.subject) << c.url;
  EXPECT_EQ(link->toRecipients, c.to) << c.url;
  EXPECT_EQ(link->ccRecipients, c.cc) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Links, MailToLinkParse,
    ::testing::Values(
        // Nothing after the scheme: no recipients, no subject (the screen fills in its defaults).
        MailToCase{"mailto:", std::nullopt, {}, {}},
        MailToCase{"mailto:a@example.org", std::nullopt, {"a@example.org"}, {}},
        // "?" at once: no address part.
        MailToCase{"mailto:?to=b@example.org", std::nullopt, {"b@example.org"}, {}},
        // One recipient, a percent-encoded subject and two cc values.
        MailToCase{"mailto:a@example.org?subject=Dive%20log%20%C3%A9t%C3%A9&cc=b@example.org&cc=c@example.org",
                   "Dive log \xC3\xA9t\xC3\xA9", {"a@example.org"}, {"b@example.org", "c@example.org"}},
        // Further "to=" join the address part; the last subject wins; body and unknown names pass.
        MailToCase{"mailto:a@x.org?to=b@x.org&subject=One&body=Hello%20there&x-foo=1&subject=Two&to=c@x.org",
                   "Two", {"a@x.org", "b@x.org", "c@x.org"}, {}},
        // Parameter names are read without regard to case.
        MailToCase{"mailto:a@x.org?Subject=Hi&CC=b@x.org", "Hi", {"a@x.org"}, {"b@x.org"}},
        // The HTML entity as separator: the parameter after it is kept.
        MailToCase{"mailto:a@x.org?subject=Hi&amp;cc=b@x.org&amp;to=c@x.org", "Hi", {"a@x.org", "c@x.org"}, {"b@x.org"}},
        // Only the whole entity separates: a parameter that begins with "amp" is its own.
        MailToCase{"mailto:a@x.org?subject=Hi&ampcc=b@x.org&cc=c@x.org", "Hi", {"a@x.org"}, {"c@x.org"}},
        // An empty value ends the scan; what was read stays.
        MailToCase{"mailto:a@x.org?cc=b@x.org&subject=&cc=c@x.org", std::nullopt, {"a@x.org"}, {"b@x.org"}},
        // A name at the very end adds nothing.
        MailToCase{"mailto:a@x.org?cc=", std::nullopt, {"a@x.org"}, {}},
        // Escapes that cannot be decoded leave the text as written.
        MailToCase{"mailto:a@x.org?subject=100%25%20sure%zz", "100%25%20sure%zz", {"a@x.org"}, {}},
        MailToCase{"mailto:a@x.org?subject=caf%E9", "caf%E9", {"a@x.org"}, {}},
        // Decoded lists split at ", ", an encoded separator too.
        MailToCase{"mailto:a@x.org%2C%20b@x.org?cc=c@x.org,%20d@x.org", std::nullopt, {"a@x.org", "b@x.org"},
                   {"c@x.org", "d@x.org"}}));

TEST(MailToLink, RefusesOtherSchemes) {
  for (const char* url : {"https://example.org", "mail:a@x.org", "tel:123", ""})
    EXPECT_FALSE(MailToLink::parse(url)) << url;
}

}  // namespace
