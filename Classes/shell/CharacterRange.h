// CharacterRange: an inclusive range of 16-bit characters, the members of one index section.
#pragma once

class CharacterRange {
public:
  // A single character is a range whose start and end are equal.
  CharacterRange(char16_t start, char16_t end) : start_(start), end_(end) {}

  char16_t start() const { return start_; }
  char16_t end() const { return end_; }
  bool contains(char16_t c) const { return start_ <= c && c <= end_; }

  bool operator==(const CharacterRange&) const = default;

private:
  char16_t start_;
  char16_t end_;
};
