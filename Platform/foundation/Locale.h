// Locale: the user's region setting and locale-aware comparison and folding (ICU).
#pragma once

#include <string>

namespace foundation {

// Posted (no object) when the user's locale changes; formatted dates and numbers are stale.
inline constexpr const char* CurrentLocaleDidChangeNotification = "CurrentLocaleDidChangeNotification";

class Locale {
public:
  // The user's locale, "en_US" unless BENTHAR_LOCALE, LC_ALL or LANG name another (test hook:
  // setCurrent).
  static const Locale& current();
  static void setCurrent(const std::string& identifier);

  explicit Locale(std::string identifier);
  const std::string& identifier() const { return id_; }
  std::string languageCode() const;
  std::string countryCode() const;
  std::string decimalSeparator() const;
  std::string groupingSeparator() const;
  bool usesMetricSystem() const;  // false for US, Liberia and Myanmar
  std::string amSymbol() const;
  std::string pmSymbol() const;

private:
  std::string id_;
};

// Locale-aware comparison as the platform's localizedCompare / localizedCaseInsensitiveCompare:
// answers <0, 0 or >0.
int localizedCompare(const std::string& a, const std::string& b, const Locale& locale = Locale::current());
int localizedCaseInsensitiveCompare(const std::string& a, const std::string& b, const Locale& locale = Locale::current());

// Full Unicode case folding of UTF-8 text.
std::string foldCase(const std::string& s);
// Case folding plus removal of diacritics ("Émile" → "emile").
std::string foldCaseAndDiacritics(const std::string& s);
std::string uppercase(const std::string& s, const Locale& locale = Locale::current());
std::string lowercase(const std::string& s, const Locale& locale = Locale::current());
// The number of Unicode code points in UTF-8 text.
size_t codePointCount(const std::string& s);

}  // namespace foundation
