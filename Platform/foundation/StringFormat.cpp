#include "Platform/foundation/StringFormat.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>

namespace foundation {

std::string formatWithObjects(const std::string& format, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size());
  size_t next = 0;
  auto argument = [&](size_t index) -> const std::string& {
    static const std::string empty;
    return index < arguments.size() ? arguments[index] : empty;
  };
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    char d = format[i + 1];
    if (d == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (d == '@') {
      out += argument(next++);
      ++i;
      continue;
    }
    // "%N$@": a positional argument.
    size_t j = i + 1;
    size_t position = 0;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) position = position * 10 + (format[j++] - '0');
    if (j > i + 1 && j + 1 < format.size() && format[j] == '$' && format[j + 1] == '@' && position > 0) {
      out += argument(position - 1);
      i = j + 1;
      continue;
    }
    out += c;
  }
  return out;
}

namespace {

bool isBlank(UChar32 c) { return c >= 0 && u_isblank(c); }

}  // namespace

std::string trimmingBlanks(const std::string& text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t at = begin;
    UChar32 c;
    U8_NEXT(s, at, length, c);
    if (!isBlank(c)) break;
    begin = at;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t at = end;
    UChar32 c;
    U8_PREV(s, begin, at, c);
    if (!isBlank(c)) break;
    end = at;
  }
  return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

}  // namespace foundation
