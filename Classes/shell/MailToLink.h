// MailToLink: the recipients and subject a "mailto:" link asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct MailToLink {
  // Decoded; nullopt when the link names no subject.
  std::optional<std::string> subject;
  // Decoded, in the link's order: the address part first, then each "to=".
  std::vector<std::string> toRecipients;
  std::vector<std::string> ccRecipients;

  // Reads a link's address part and its "subject=", "to=" and "cc=" parameters; "body=" and
  // others are passed over. Answers nullopt when the text does not begin with "mailto:".
  static std::optional<MailToLink> parse(const std::string& url);
};
