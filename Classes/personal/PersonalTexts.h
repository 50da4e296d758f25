// Texts the personal screens share: whether a text holds anything but white space, and the
// owner's name line of the headers.
#pragma once

#include <optional>
#include <string>

// True when `text` has a character other than white space (blanks and line breaks).
bool hasNonWhitespace(const std::optional<std::string>& text);

// The used parts (those with a character other than white space) joined with one blank; with
// `trim` each used part is first trimmed of surrounding white space. Nothing when no part is used.
std::optional<std::string> ownerNameLine(const std::optional<std::string>& firstName,
                                         const std::optional<std::string>& lastName, bool trim);

// The grey placeholder shown for an owner without a name: "First Last".
std::string ownerNamePlaceholder();
