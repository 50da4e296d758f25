#include "database/NameKey.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "Platform/foundation/Locale.h"

namespace {

// One code point of UTF-8 text: where it starts and ends, and whether it is white space.
// Malformed bytes count as one code point that is not white space.
struct CodePoint {
  size_t begin;
  size_t end;
  bool whiteSpace;
};

std::vector<CodePoint> codePointsOf(const std::string& text) {
  std::vector<CodePoint> points;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t begin = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    points.push_back({size_t(begin), size_t(i), c >= 0 && u_isUWhiteSpace(c)});
  }
  return points;
}

}  // namespace

std::string NameKey::trimmingWhiteSpace(const std::string& text) {
  const std::vector<CodePoint> points = codePointsOf(text);
  size_t first = 0, last = points.size();
  while (first < last && points[first].whiteSpace) ++first;
  while (last > first && points[last - 1].whiteSpace) --last;
  if (first == last) return {};
  return text.substr(points[first].begin, points[last - 1].end - points[first].begin);
}

std::vector<std::string> NameKey::wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const CodePoint& p : codePointsOf(text)) {
    if (!p.whiteSpace) {
      word.append(text, p.begin, p.end - p.begin);
      continue;
    }
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string NameKey::keyForName(const std::string& name) {
  std::string joined;
  for (const std::string& w : wordsOf(name)) joined += w;
  // Lower case the same way whatever the user's region (no Turkish dotless i).
  static const foundation::Locale kRoot("en_US_POSIX");
  return foundation::lowercase(joined, kRoot);
}
