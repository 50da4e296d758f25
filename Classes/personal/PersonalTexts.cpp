#include "personal/PersonalTexts.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"

namespace {

bool isLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& text) {
  // Blanks (Unicode's horizontal spaces) and line breaks, in any mixture, at either end.
  std::string s = text;
  for (;;) {
    std::string t = foundation::trimmingBlanks(s);
    size_t b = 0, e = t.size();
    while (b < e && isLineSpace(t[b])) ++b;
    while (e > b && isLineSpace(t[e - 1])) --e;
    t = t.substr(b, e - b);
    if (t == s) return t;
    s = t;
  }
}

}  // namespace

bool hasNonWhitespace(const std::optional<std::string>& text) { return text && !trimmed(*text).empty(); }

std::optional<std::string> ownerNameLine(const std::optional<std::string>& firstName,
                                         const std::optional<std::string>& lastName, bool trim) {
  std::optional<std::string> first, last;
  if (hasNonWhitespace(firstName)) first = trim ? trimmed(*firstName) : *firstName;
  if (hasNonWhitespace(lastName)) last = trim ? trimmed(*lastName) : *lastName;
  if (first && last) return *first + " " + *last;
  if (first) return first;
  return last;
}

std::string ownerNamePlaceholder() {
  return foundation::formatWithObjects(
      "%@ %@", {foundation::localized("First", "BuddyEditor"), foundation::localized("Last", "BuddyEditor")});
}
