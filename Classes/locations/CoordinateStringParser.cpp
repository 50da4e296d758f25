#include "locations/CoordinateStringParser.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"

namespace {

std::u32string decoded(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      // A stray byte stands for itself; it can be neither a digit nor a letter we look for.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string encoded(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Folds one character for the sets' case-blind membership tests.
char32_t folded(char32_t c) {
  std::u32string f = decoded(foundation::foldCase(encoded(std::u32string(1, c))));
  return f.size() == 1 ? f[0] : c;
}

bool inSet(const std::u32string& set, char32_t c) {
  char32_t fc = folded(c);
  for (char32_t member : set)
    if (member == c || folded(member) == fc) return true;
  return false;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isWhite(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }
bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

void addTranslations(std::u32string& set, const std::u32string& base, const std::vector<std::string>& keys,
                     const std::function<std::string(const std::string&)>& translate) {
  set = base;
  for (const auto& key : keys) {
    std::u32string translation = decoded(translate(key));
    if (translation.empty() || base.find(translation[0]) != std::u32string::npos) continue;
    set += translation;
  }
}

// The longest leading part "[+-]digits[.digits]" of a number token, 0 when it has none.
double leadingNumber(const std::string& token) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  size_t digits = i;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
  if (i == digits) return 0;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
  }
  return std::strtod(token.substr(0, i).c_str(), nullptr);
}

std::optional<double> axisValue(const std::vector<std::string>& numbers, std::optional<char32_t> letter,
                                const CoordinateLetterSets& letters) {
  if (numbers.empty() || numbers.size() > 3) return std::nullopt;
  double value = std::fabs(leadingNumber(numbers[0]));
  if (numbers.size() > 1) value += leadingNumber(numbers[1]) / 60;
  if (numbers.size() > 2) value += leadingNumber(numbers[2]) / 3600;
  if (!numbers[0].empty() && numbers[0][0] == '-') value = -value;
  if (letter && inSet(letters.negative, *letter)) value = -value;
  return value;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

CoordinateLetterSets CoordinateLetterSets::make(const std::function<std::string(const std::string&)>& translate) {
  CoordinateLetterSets sets;
  addTranslations(sets.all, U"NSEW", {"N", "S", "E", "W"}, translate);
  addTranslations(sets.latitude, U"NS", {"N", "S"}, translate);
  addTranslations(sets.longitude, U"EW", {"E", "W"}, translate);
  addTranslations(sets.negative, U"SW", {"S", "W"}, translate);
  return sets;
}

const CoordinateLetterSets& CoordinateLetterSets::shared() {
  static dispatch::OnceFlag once;
  static CoordinateLetterSets sets;
  dispatch::once(once, [] {
    sets = make([](const std::string& key) { return foundation::localized(key); });
  });
  return sets;
}

std::optional<location::Location> locationFromCoordinateString(const std::string& text) {
  return locationFromCoordinateString(text, CoordinateLetterSets::shared(), foundation::Locale::current().decimalSeparator());
}

std::optional<location::Location> locationFromCoordinateString(const std::string& input, const CoordinateLetterSets& letters,
                                                               const std::string& decimalSeparator) {
  std::u32string text = decoded(input);
  auto isLetter = [&](char32_t c) { return inSet(letters.all, c); };

  size_t first = text.find_first_not_of(U" \t");
  if (first == std::u32string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(U" \t") - first + 1);

  // A letter that ends the text (or its last line) needs the blank a letter token ends with.
  if (isLetter(text.back())) {
    text.push_back(U' ');
  } else if (text.size() >= 2 && isLineBreak(text.back()) && isLetter(text[text.size() - 2])) {
    text.insert(text.size() - 1, 1, U' ');
  }
  // A letter stuck to a number on either side becomes a token of its own: N12.5, and 12.5S.
  std::u32string spaced;
  spaced.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    spaced.push_back(text[i]);
    if (i + 1 >= text.size()) break;
    bool letterThenDigit = isLetter(text[i]) && isDigit(text[i + 1]);
    bool digitThenLetter = isDigit(text[i]) && isLetter(text[i + 1]);
    if (letterThenDigit || digitThenLetter) spaced.push_back(U' ');
  }
  text = spaced;

  std::vector<std::u32string> tokens;
  for (size_t i = 0; i < text.size();) {
    if (isLetter(text[i]) && i + 1 < text.size() && isWhite(text[i + 1])) {
      tokens.push_back(text.substr(i, 2));
      i += 2;
      continue;
    }
    size_t j = i;
    if (text[j] == U'+' || text[j] == U'-') ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      if (j < text.size() && (text[j] == U'.' || text[j] == U',')) ++j;
      while (j < text.size() && isDigit(text[j])) ++j;
      tokens.push_back(text.substr(i, j - i));
      i = j;
      continue;
    }
    ++i;
  }
  if (tokens.size() < 2) return std::nullopt;

  std::optional<char32_t> latitudeLetter, longitudeLetter;
  bool latitudeFirst = true;
  bool letterMet = false;
  std::vector<std::string> numbers;
  for (auto token : tokens) {
    while (!token.empty() && isWhite(token.back())) token.pop_back();
    while (!token.empty() && isWhite(token.front())) token.erase(0, 1);
    if (token.size() == 1 && inSet(letters.latitude, token[0])) {
      if (!letterMet) latitudeFirst = true;
      letterMet = true;
      latitudeLetter = token[0];
    } else if (token.size() == 1 && inSet(letters.longitude, token[0])) {
      if (!letterMet) latitudeFirst = false;
      letterMet = true;
      longitudeLetter = token[0];
    } else {
      numbers.push_back(replacedAll(encoded(token), decimalSeparator, "."));
    }
  }

  size_t half = numbers.size() / 2;
  std::vector<std::string> firstAxis(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(half));
  std::vector<std::string> secondAxis(numbers.begin() + static_cast<std::ptrdiff_t>(half), numbers.end());
  const auto& latitudeNumbers = latitudeFirst ? firstAxis : secondAxis;
  const auto& longitudeNumbers = latitudeFirst ? secondAxis : firstAxis;
  auto latitude = axisValue(latitudeNumbers, latitudeLetter, letters);
  auto longitude = axisValue(longitudeNumbers, longitudeLetter, letters);
  if (!latitude || !longitude) return std::nullopt;
  return location::Location(*latitude, *longitude);
}
