#include "Platform/contacts/VCard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <tuple>

#include <unicode/ucnv.h>

namespace contacts::vcard {
namespace {

// Octets of a physical line before it is folded, as the format asks.
constexpr size_t kFoldWidth = 75;
// Seconds into a GMT day at which a date-only birthday is placed, so that it shows as the
// same calendar day in every time zone.
constexpr int64_t kBirthdaySecondsIntoDay = 12 * 3600;

// Our own properties and parameters.
constexpr const char* kRecordIDProperty = "X-RECORD-ID";
constexpr const char* kUnifiedContactProperty = "X-UNIFIED-CONTACT";
constexpr const char* kPhoneticFirstNameProperty = "X-PHONETIC-FIRST-NAME";
constexpr const char* kPhoneticLastNameProperty = "X-PHONETIC-LAST-NAME";
constexpr const char* kKindProperty = "X-KIND";
constexpr const char* kLabelParameter = "X-LABEL";
constexpr const char* kCountryCodeParameter = "X-COUNTRY-CODE";

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}
std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// --- Dates -------------------------------------------------------------------------------

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool readDigits(std::string_view s, size_t& pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += count;
  out = v;
  return true;
}

void skipChar(std::string_view s, size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) ++pos;
}

// "1980-05-17", "19800517", or either with a time "T13:45:00Z" / "T134500+0200".
std::optional<foundation::Date> parseDate(std::string_view s) {
  size_t pos = 0;
  int y = 0, m = 0, d = 0;
  if (!readDigits(s, pos, 4, y)) return std::nullopt;
  skipChar(s, pos, '-');
  if (!readDigits(s, pos, 2, m)) return std::nullopt;
  skipChar(s, pos, '-');
  if (!readDigits(s, pos, 2, d)) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const int64_t day = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  if (pos == s.size()) return foundation::Date{static_cast<double>(day * 86400 + kBirthdaySecondsIntoDay)};
  if (s[pos] != 'T' && s[pos] != 't') return std::nullopt;
  ++pos;
  int hh = 0, mm = 0, ss = 0;
  if (!readDigits(s, pos, 2, hh)) return std::nullopt;
  skipChar(s, pos, ':');
  if (!readDigits(s, pos, 2, mm)) return std::nullopt;
  skipChar(s, pos, ':');
  if (!readDigits(s, pos, 2, ss)) return std::nullopt;
  if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
    ++pos;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
  }
  int64_t offset = 0;
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    const int sign = s[pos] == '-' ? -1 : 1;
    ++pos;
    int oh = 0, om = 0;
    if (!readDigits(s, pos, 2, oh)) return std::nullopt;
    skipChar(s, pos, ':');
    if (pos < s.size() && !readDigits(s, pos, 2, om)) return std::nullopt;
    offset = sign * (oh * 3600 + om * 60);
  }
  if (pos != s.size() || hh > 23 || mm > 59 || ss > 60) return std::nullopt;
  return foundation::Date{static_cast<double>(day * 86400 + hh * 3600 + mm * 60 + ss - offset)};
}

std::string formatDate(foundation::Date date) {
  const double t = std::floor(date.secondsSince1970);
  const int64_t secs = static_cast<int64_t>(t);
  int64_t day = secs / 86400;
  int64_t rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    --day;
  }
  int64_t y = 0;
  unsigned m = 0, d = 0;
  civilFromDays(day, y, m, d);
  char buf[64];
  if (rem == kBirthdaySecondsIntoDay) {
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  } else {
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
  }
  return buf;
}

// --- Content lines -----------------------------------------------------------------------

struct Parameter {
  std::string name;  // upper case
  std::vector<std::string> values;
};

struct ContentLine {
  std::string name;  // upper case, group removed
  std::vector<Parameter> parameters;
  std::string value;

  const Parameter* parameter(const std::string& n) const {
    for (const Parameter& p : parameters)
      if (p.name == n) return &p;
    return nullptr;
  }
  // Every TYPE value, upper case (several TYPE parameters and comma lists alike).
  std::set<std::string> types() const {
    std::set<std::string> t;
    for (const Parameter& p : parameters)
      if (p.name == "TYPE")
        for (const std::string& v : p.values) t.insert(upper(v));
    return t;
  }
};

// Splits `s` at `sep` outside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    else if (s[i] == sep && !quoted) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(s.substr(start));
  return parts;
}

std::string unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return std::string(v.substr(1, v.size() - 2));
  return std::string(v);
}

std::optional<ContentLine> parseContentLine(std::string_view line) {
  bool quoted = false;
  size_t colon = std::string_view::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return std::nullopt;
  ContentLine cl;
  cl.value = std::string(line.substr(colon + 1));
  const std::vector<std::string_view> head = splitOutsideQuotes(line.substr(0, colon), ';');
  std::string_view name = head[0];
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  if (name.empty()) return std::nullopt;
  cl.name = upper(name);
  for (size_t i = 1; i < head.size(); ++i) {
    const std::string_view p = head[i];
    if (p.empty()) continue;
    const size_t eq = p.find('=');
    Parameter param;
    if (eq == std::string_view::npos) {
      // A bare value ("TEL;HOME;FAX:") is an older form of TYPE, or of ENCODING for the
      // encodings that form knows.
      const std::string bare = upper(p);
      const bool encoding = bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
      param.name = encoding ? "ENCODING" : "TYPE";
      param.values.push_back(std::string(p));
    } else {
      param.name = upper(p.substr(0, eq));
      for (std::string_view v : splitOutsideQuotes(p.substr(eq + 1), ',')) param.values.push_back(unquote(v));
    }
    cl.parameters.push_back(std::move(param));
  }
  return cl;
}

// True when the name and parameters of a content line say its value is quoted-printable.
bool isQuotedPrintable(std::string_view line) {
  bool quoted = false;
  size_t colon = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  return upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// A content line with the physical lines it was read from: text[begin, end) of the file, up
// to where the next one begins, so that blank lines stay with the line before them.
struct LogicalLine {
  std::string text;
  size_t begin = 0;
  size_t end = 0;
};

// Physical lines joined again: a line that starts with a space or tab continues the one
// before, and so does the line after a quoted-printable soft break ("=" at the end).
std::vector<LogicalLine> logicalLines(std::string_view text) {
  std::vector<LogicalLine> lines;
  bool softBreak = false;  // the last line ended in a quoted-printable soft break
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view physical = text.substr(i, end - i);
    if (softBreak && !lines.empty()) {
      lines.back().text.append(physical);
    } else if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty()) {
      lines.back().text.append(physical.substr(1));
    } else if (!physical.empty()) {
      lines.push_back(LogicalLine{std::string(physical), i, 0});
    }
    softBreak = !physical.empty() && !lines.empty() && lines.back().text.ends_with('=') &&
                isQuotedPrintable(lines.back().text);
    if (softBreak) lines.back().text.pop_back();
    if (end == text.size()) break;
    i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  for (size_t k = 0; k < lines.size(); ++k) lines[k].end = k + 1 < lines.size() ? lines[k + 1].begin : text.size();
  return lines;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string decodeQuotedPrintable(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '=' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      r.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
      i += 2;
    } else {
      r.push_back(s[i]);
    }
  }
  return r;
}

// `bytes` in the named character set, as UTF-8; unchanged when the set is UTF-8 or unknown.
std::string toUTF8(const std::string& bytes, const std::string& charset) {
  const std::string name = upper(charset);
  if (bytes.empty() || name == "UTF-8" || name == "UTF8") return bytes;
  UErrorCode status = U_ZERO_ERROR;
  std::string out(bytes.size() * 4 + 4, '\0');
  const int32_t n = ucnv_convert("UTF-8", charset.c_str(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return bytes;
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string unescape(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      r.push_back(s[i]);
      continue;
    }
    const char n = s[++i];
    r.push_back(n == 'n' || n == 'N' ? '\n' : n);
  }
  return r;
}

// Splits at `sep` where it is not escaped; the parts keep their escapes.
std::vector<std::string_view> splitUnescaped(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') ++i;
    else if (s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(s.substr(start));
  return parts;
}

std::vector<std::string> components(std::string_view value) {
  std::vector<std::string> r;
  for (std::string_view part : splitUnescaped(value, ';')) r.push_back(unescape(part));
  return r;
}

std::string escape(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (c) {
      case '\\': r += "\\\\"; break;
      case ';': r += "\\;"; break;
      case ',': r += "\\,"; break;
      case '\r':
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        r += "\\n";
        break;
      case '\n': r += "\\n"; break;
      default: r.push_back(c);
    }
  }
  return r;
}

// --- Labels ------------------------------------------------------------------------------

enum class Kind { Phone, Email, Address, URL };

std::string labelFromTypes(const ContentLine& cl, Kind kind) {
  if (const Parameter* own = cl.parameter(kLabelParameter); own && !own->values.empty()) return own->values.front();
  const std::set<std::string> t = cl.types();
  auto has = [&](const char* token) { return t.count(token) > 0; };
  if (kind == Kind::Phone) {
    if (has("FAX")) return has("HOME") ? kHomeFaxLabel : has("WORK") ? kWorkFaxLabel : kOtherFaxLabel;
    if (has("CELL")) return kMobileLabel;
    if (has("PAGER")) return kPagerLabel;
    if (has("MAIN")) return kMainLabel;
  }
  if (kind == Kind::URL && has("HOMEPAGE")) return kHomePageLabel;
  if (has("HOME")) return kHomeLabel;
  if (has("WORK")) return kWorkLabel;
  if (has("OTHER")) return kOtherLabel;
  // Types that say nothing a label would.
  static const std::set<std::string> kIgnored = {"PREF",  "VOICE", "INTERNET", "X400",   "DOM",   "INTL", "POSTAL",
                                                  "PARCEL", "MSG",  "BBS",      "MODEM",  "CAR",   "ISDN", "VIDEO",
                                                  "PCS",   "TEXT"};
  for (const std::string& token : t)
    if (!kIgnored.count(token)) return lower(token);
  return {};
}

// The parameters that carry `label` back.
std::string parametersForLabel(const std::string& label, Kind kind) {
  const std::string l = lower(label);
  std::string types;
  if (l.empty()) types = "";
  else if (l == kHomeLabel) types = "HOME";
  else if (l == kWorkLabel) types = "WORK";
  else if (l == kOtherLabel) types = "OTHER";
  else if (kind == Kind::Phone && l == kMobileLabel) types = "CELL";
  else if (kind == Kind::Phone && l == kPagerLabel) types = "PAGER";
  else if (kind == Kind::Phone && l == kMainLabel) types = "MAIN";
  else if (kind == Kind::Phone && l == kHomeFaxLabel) types = "HOME,FAX";
  else if (kind == Kind::Phone && l == kWorkFaxLabel) types = "WORK,FAX";
  else if (kind == Kind::Phone && l == kOtherFaxLabel) types = "OTHER,FAX";
  else if (kind == Kind::URL && l == kHomePageLabel) types = "HOMEPAGE";
  else {
    // A custom label: a quoted parameter value may hold anything but quotes and line breaks.
    std::string quoted;
    for (char c : label) quoted.push_back(c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c);
    std::string r = std::string(";") + kLabelParameter + "=\"" + quoted + "\"";
    return kind == Kind::Email ? ";TYPE=INTERNET" + r : r;
  }
  if (kind == Kind::Email) types = types.empty() ? "INTERNET" : "INTERNET," + types;
  return types.empty() ? "" : ";TYPE=" + types;
}

// --- Cards -------------------------------------------------------------------------------

const char* imageType(const foundation::Data& d) {
  if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') return "PNG";
  if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8) return "JPEG";
  if (d.size() >= 4 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F') return "GIF";
  return nullptr;
}

std::optional<foundation::Data> photoBytes(const ContentLine& cl) {
  const Parameter* encoding = cl.parameter("ENCODING");
  if (encoding && !encoding->values.empty()) {
    const std::string e = upper(encoding->values.front());
    if (e == "B" || e == "BASE64") return base64Decode(cl.value);
    return std::nullopt;
  }
  // A data address: "data:image/jpeg;base64,...".
  const std::string_view v = cl.value;
  if (lower(v.substr(0, 5)) == "data:") {
    const size_t comma = v.find(',');
    if (comma != std::string_view::npos && lower(v.substr(0, comma)).find(";base64") != std::string::npos)
      return base64Decode(v.substr(comma + 1));
  }
  return std::nullopt;
}

void setText(PersonValues& v, Property p, const std::string& text) {
  if (!text.empty()) v.texts[p] = text;
}

// What a content line of a card stands for, so that a card read from a file can be written
// back from its own lines.
enum class Slot {
  Verbatim,  // BEGIN, END, VERSION, lines kept unmodelled or unreadable: always as read
  FormattedName,
  Name,
  Organization,
  Nickname,
  JobTitle,
  PhoneticFirstName,
  PhoneticLastName,
  Note,
  Birthday,
  Phone,
  Email,
  URL,
  Address,
  Photo,
  UID,
  RecordID,
  LinkGroup,
  Kind,
};

struct Taken {
  Slot slot = Slot::Verbatim;
  int32_t entry = -1;  // the identifier of the multi-value entry the line made
};

// The value of a content line as text: quoted-printable decoded, then from its CHARSET.
std::string decodedValue(const ContentLine& cl) {
  std::string value = cl.value;
  if (const Parameter* e = cl.parameter("ENCODING"); e && !e->values.empty() && upper(e->values.front()) == "QUOTED-PRINTABLE")
    value = decodeQuotedPrintable(value);
  if (const Parameter* c = cl.parameter("CHARSET"); c && !c->values.empty()) value = toUTF8(value, c->values.front());
  return value;
}

struct CardBuilder {
  StoredCard card;
  std::string formattedName;
  std::set<std::string> seen;  // single-valued properties already taken
  bool hasRecordID = false;

  bool firstOf(const std::string& name) { return seen.insert(name).second; }

  Taken take(const ContentLine& line, const std::string& rawLine) {
    ContentLine cl = line;
    cl.value = decodedValue(line);
    PersonValues& v = card.values;
    const std::string& n = cl.name;
    if (n == "VERSION" || n == "PRODID") return {};
    if (n == "FN" && firstOf(n)) {
      formattedName = unescape(cl.value);
      return {Slot::FormattedName};
    }
    if (n == "N" && firstOf(n)) {
      const std::vector<std::string> c = components(cl.value);
      const Property order[] = {Property::LastName, Property::FirstName, Property::MiddleName, Property::Prefix, Property::Suffix};
      for (size_t i = 0; i < c.size() && i < 5; ++i) setText(v, order[i], c[i]);
      return {Slot::Name};
    }
    if (n == "ORG" && firstOf(n)) {
      const std::vector<std::string> c = components(cl.value);
      setText(v, Property::Organization, c[0]);
      std::string units;
      for (size_t i = 1; i < c.size(); ++i)
        if (!c[i].empty()) units += (units.empty() ? "" : ", ") + c[i];
      setText(v, Property::Department, units);
      return {Slot::Organization};
    }
    if (n == "NICKNAME" && firstOf(n)) {
      std::string joined;
      for (std::string_view part : splitUnescaped(cl.value, ','))
        if (!part.empty()) joined += (joined.empty() ? "" : ", ") + unescape(part);
      setText(v, Property::Nickname, joined);
      return {Slot::Nickname};
    }
    if (n == "TITLE" && firstOf(n)) {
      setText(v, Property::JobTitle, unescape(cl.value));
      return {Slot::JobTitle};
    }
    if (n == kPhoneticFirstNameProperty && firstOf(n)) {
      setText(v, Property::PhoneticFirstName, unescape(cl.value));
      return {Slot::PhoneticFirstName};
    }
    if (n == kPhoneticLastNameProperty && firstOf(n)) {
      setText(v, Property::PhoneticLastName, unescape(cl.value));
      return {Slot::PhoneticLastName};
    }
    if (n == "NOTE" && firstOf(n)) {
      setText(v, Property::Note, unescape(cl.value));
      return {Slot::Note};
    }
    if (n == "BDAY" && !v.birthday) {
      if ((v.birthday = parseDate(cl.value))) return {Slot::Birthday};
    }
    if (n == "TEL") return {Slot::Phone, v.phones.add(unescape(cl.value), labelFromTypes(cl, Kind::Phone))};
    if (n == "EMAIL") return {Slot::Email, v.emails.add(unescape(cl.value), labelFromTypes(cl, Kind::Email))};
    if (n == "URL") return {Slot::URL, v.urls.add(unescape(cl.value), labelFromTypes(cl, Kind::URL))};
    if (n == "ADR") {
      std::vector<std::string> c = components(cl.value);
      c.resize(7);
      Address a;
      std::string street;
      for (int i = 0; i < 3; ++i)
        if (!c[i].empty()) street += (street.empty() ? "" : "\n") + c[i];
      if (!street.empty()) a[kAddressStreetKey] = street;
      const char* keys[] = {kAddressCityKey, kAddressStateKey, kAddressZIPKey, kAddressCountryKey};
      for (int i = 0; i < 4; ++i)
        if (!c[3 + i].empty()) a[keys[i]] = c[3 + i];
      if (const Parameter* cc = cl.parameter(kCountryCodeParameter); cc && !cc->values.empty() && !cc->values[0].empty())
        a[kAddressCountryCodeKey] = lower(cc->values[0]);
      return {Slot::Address, v.addresses.add(std::move(a), labelFromTypes(cl, Kind::Address))};
    }
    if (n == "PHOTO" && !v.imageData) {
      if ((v.imageData = photoBytes(line))) return {Slot::Photo};
    }
    if (n == "UID" && firstOf(n)) {
      card.uid = unescape(cl.value);
      return {Slot::UID};
    }
    if (n == kRecordIDProperty && firstOf(n)) {
      int32_t id = 0;
      const char* b = cl.value.data();
      const char* e = b + cl.value.size();
      if (auto [p, ec] = std::from_chars(b, e, id); ec == std::errc() && p == e && id > 0) {
        card.recordID = id;
        hasRecordID = true;
      }
      return {Slot::RecordID};
    }
    if (n == kUnifiedContactProperty && firstOf(n)) {
      card.linkGroup = unescape(cl.value);
      return {Slot::LinkGroup};
    }
    if ((n == kKindProperty || n == "KIND") && firstOf("KIND")) {
      const std::string k = lower(cl.value);
      if (k == "org" || k == "organization" || k == "organisation") v.kind = PersonKind::Organization;
      return {Slot::Kind};
    }
    card.otherLines.push_back(rawLine);
    return {};
  }

  StoredCard finish() {
    PersonValues& v = card.values;
    const bool named = v.texts.count(Property::FirstName) || v.texts.count(Property::LastName) ||
                       v.texts.count(Property::Organization);
    if (!named && !formattedName.empty()) {
      // A card with only a display name: an organisation takes it whole, a person splits it
      // into first names and a last name.
      if (v.kind == PersonKind::Organization) {
        v.texts[Property::Organization] = formattedName;
      } else if (const size_t space = formattedName.find_last_of(' '); space != std::string::npos && space > 0) {
        setText(v, Property::FirstName, formattedName.substr(0, formattedName.find_last_not_of(' ', space) + 1));
        setText(v, Property::LastName, formattedName.substr(space + 1));
      } else {
        v.texts[Property::FirstName] = formattedName;
      }
    }
    return std::move(card);
  }
};

// Appends `line` to `out` folded into physical lines of at most kFoldWidth octets.
void appendFolded(std::string& out, const std::string& line, std::string_view eol = "\r\n") {
  size_t pos = 0;
  bool first = true;
  while (true) {
    const size_t room = first ? kFoldWidth : kFoldWidth - 1;
    if (line.size() - pos <= room) {
      if (!first) out += ' ';
      out.append(line, pos, std::string::npos);
      out += eol;
      return;
    }
    size_t cut = pos + room;
    // Never split a character: back up to the start of a UTF-8 sequence.
    while (cut > pos + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    if (!first) out += ' ';
    out.append(line, pos, cut - pos);
    out += eol;
    pos = cut;
    first = false;
  }
}

std::string text(const PersonValues& v, Property p) {
  const auto it = v.texts.find(p);
  return it == v.texts.end() ? std::string() : it->second;
}

// --- The content lines of each value, unfolded -------------------------------------------

std::string nameLine(const PersonValues& v) {
  return "N:" + escape(text(v, Property::LastName)) + ";" + escape(text(v, Property::FirstName)) + ";" +
         escape(text(v, Property::MiddleName)) + ";" + escape(text(v, Property::Prefix)) + ";" +
         escape(text(v, Property::Suffix));
}
std::string formattedNameLine(const PersonValues& v) {
  return "FN:" + escape(compositeNameOf(v, CompositeNameFormat::FirstNameFirst));
}
bool hasOrganization(const PersonValues& v) {
  return v.texts.count(Property::Organization) || v.texts.count(Property::Department);
}
std::string organizationLine(const PersonValues& v) {
  std::string org = "ORG:" + escape(text(v, Property::Organization));
  if (v.texts.count(Property::Department)) org += ";" + escape(text(v, Property::Department));
  return org;
}
std::string kindLine() { return std::string(kKindProperty) + ":organization"; }
std::string textLine(const char* name, const PersonValues& v, Property p) { return std::string(name) + ":" + escape(text(v, p)); }
std::string birthdayLine(const PersonValues& v) { return "BDAY:" + formatDate(*v.birthday); }
std::string addressLine(const MultiValue<Address>::Entry& e) {
  auto part = [&](const char* key) {
    const auto it = e.value.find(key);
    return it == e.value.end() ? std::string() : escape(it->second);
  };
  std::string params = parametersForLabel(e.label, Kind::Address);
  if (const auto cc = e.value.find(kAddressCountryCodeKey); cc != e.value.end() && !cc->second.empty())
    params += std::string(";") + kCountryCodeParameter + "=" + escape(cc->second);
  return "ADR" + params + ":;;" + part(kAddressStreetKey) + ";" + part(kAddressCityKey) + ";" + part(kAddressStateKey) +
         ";" + part(kAddressZIPKey) + ";" + part(kAddressCountryKey);
}
std::string labelledLine(const char* name, const MultiValue<std::string>::Entry& e, Kind kind) {
  return name + parametersForLabel(e.label, kind) + ":" + escape(e.value);
}
std::string photoLine(const PersonValues& v) {
  const char* type = imageType(*v.imageData);
  return std::string("PHOTO;ENCODING=b") + (type ? std::string(";TYPE=") + type : "") + ":" + base64Encode(*v.imageData);
}
std::string uidLine(const StoredCard& c) { return "UID:" + escape(c.uid); }
std::string recordIDLine(const StoredCard& c) { return std::string(kRecordIDProperty) + ":" + std::to_string(c.recordID); }
std::string linkGroupLine(const StoredCard& c) { return std::string(kUnifiedContactProperty) + ":" + escape(c.linkGroup); }

void writeCard(std::string& out, const StoredCard& card) {
  const PersonValues& v = card.values;
  auto line = [&](const std::string& l) { appendFolded(out, l); };
  line("BEGIN:VCARD");
  line("VERSION:3.0");
  line(nameLine(v));
  line(formattedNameLine(v));
  if (v.texts.count(Property::Nickname)) line(textLine("NICKNAME", v, Property::Nickname));
  if (hasOrganization(v)) line(organizationLine(v));
  if (v.kind == PersonKind::Organization) line(kindLine());
  if (v.texts.count(Property::JobTitle)) line(textLine("TITLE", v, Property::JobTitle));
  if (v.texts.count(Property::PhoneticFirstName))
    line(textLine(kPhoneticFirstNameProperty, v, Property::PhoneticFirstName));
  if (v.texts.count(Property::PhoneticLastName)) line(textLine(kPhoneticLastNameProperty, v, Property::PhoneticLastName));
  if (v.birthday) line(birthdayLine(v));
  if (v.texts.count(Property::Note)) line(textLine("NOTE", v, Property::Note));
  for (const auto& e : v.addresses.entries()) line(addressLine(e));
  for (const auto& e : v.phones.entries()) line(labelledLine("TEL", e, Kind::Phone));
  for (const auto& e : v.emails.entries()) line(labelledLine("EMAIL", e, Kind::Email));
  for (const auto& e : v.urls.entries()) line(labelledLine("URL", e, Kind::URL));
  if (v.imageData) line(photoLine(v));
  if (!card.uid.empty()) line(uidLine(card));
  if (card.recordID != kInvalidRecordID) line(recordIDLine(card));
  if (!card.linkGroup.empty()) line(linkGroupLine(card));
  for (const std::string& other : card.otherLines) line(other);
  line("END:VCARD");
}

// --- Reading cards with the lines they came from -----------------------------------------

struct ScannedLine {
  size_t begin = 0, end = 0;  // in the text scanned
  std::string head;           // the group, name and parameters as written, before the colon
  bool encoded = false;       // the value has an ENCODING or CHARSET of its own
  Taken taken;
};

struct ScannedCard {
  StoredCard card;
  bool hasRecordID = false;
  size_t segmentBegin = 0, segmentEnd = 0;  // the card and what follows it up to the next card
  std::vector<ScannedLine> lines;           // BEGIN up to END (or the end of the text)
  bool terminated = false;                  // has its END line
};

std::string headOf(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) return std::string(line.substr(0, i));
  }
  return std::string(line);
}

// The group of a content line's head ("item1" of "item1.TEL;TYPE=CELL"), upper case; empty
// when it has none.
std::string groupOf(std::string_view head) {
  const size_t dot = head.find('.');
  if (dot == std::string_view::npos || head.substr(0, dot).find(';') != std::string_view::npos) return {};
  return upper(head.substr(0, dot));
}

std::vector<ScannedCard> scan(std::string_view text) {
  std::vector<ScannedCard> cards;
  std::optional<CardBuilder> current;
  std::vector<ScannedLine> currentLines;
  auto close = [&](bool terminated) {
    ScannedCard sc;
    sc.hasRecordID = current->hasRecordID;
    sc.card = current->finish();
    sc.lines = std::move(currentLines);
    sc.terminated = terminated;
    cards.push_back(std::move(sc));
    current.reset();
    currentLines.clear();
  };
  for (const LogicalLine& raw : logicalLines(text)) {
    const std::optional<ContentLine> cl = parseContentLine(raw.text);
    const bool begins = cl && cl->name == "BEGIN" && upper(cl->value) == "VCARD";
    if (!current) {
      if (!begins) continue;
      current.emplace();
    }
    ScannedLine line{raw.begin, raw.end, cl ? headOf(raw.text) : std::string(), false, {}};
    if (cl) line.encoded = cl->parameter("ENCODING") || cl->parameter("CHARSET");
    if (begins || !cl) {
      // A second BEGIN inside a card, and unreadable lines, are kept as they stand.
      currentLines.push_back(std::move(line));
      continue;
    }
    if (cl->name == "END" && upper(cl->value) == "VCARD") {
      currentLines.push_back(std::move(line));
      close(true);
      continue;
    }
    line.taken = current->take(*cl, raw.text);
    currentLines.push_back(std::move(line));
  }
  if (current) close(false);
  for (size_t i = 0; i < cards.size(); ++i) {
    cards[i].segmentBegin = i == 0 ? 0 : cards[i - 1].segmentEnd;
    cards[i].segmentEnd = i + 1 < cards.size() ? cards[i + 1].lines.front().begin : text.size();
  }
  return cards;
}

// The line end a card's text uses, for the lines written into it.
std::string_view lineEndOf(std::string_view text) {
  const size_t lf = text.find('\n');
  if (lf == std::string_view::npos || (lf > 0 && text[lf - 1] == '\r')) return "\r\n";
  return "\n";
}

// Whether the entries of one kind can be written line by line in the places of the lines they
// were read from: the entries kept from the file are still in file order, and new ones follow.
template <class T>
bool keepsFileOrder(const MultiValue<T>& read, const MultiValue<T>& now) {
  int32_t last = -1;
  bool newSeen = false;
  for (const auto& e : now.entries()) {
    if (!read.indexForIdentifier(e.identifier)) {
      newSeen = true;
      continue;
    }
    if (newSeen || e.identifier <= last) return false;
    last = e.identifier;
  }
  return true;
}

// Writes `card` from the text it was read from (see serialize).
void writeCardFromSource(std::string& out, const StoredCard& card) {
  const std::string_view source = card.sourceText;
  std::vector<ScannedCard> scanned = scan(source);
  if (scanned.size() != 1 || scanned[0].lines.empty() || !scanned[0].terminated) {
    writeCard(out, card);
    return;
  }
  const ScannedCard& sc = scanned[0];
  const PersonValues& was = sc.card.values;
  const PersonValues& now = card.values;
  const std::string_view eol = lineEndOf(source.substr(sc.lines.front().begin));
  auto raw = [&](const ScannedLine& l) { out.append(source.substr(l.begin, l.end - l.begin)); };
  auto fresh = [&](const std::string& l) { appendFolded(out, l, eol); };

  auto same = [&](Property p) { return text(was, p) == text(now, p) && was.texts.count(p) == now.texts.count(p); };
  const bool sameNames = same(Property::FirstName) && same(Property::LastName) && same(Property::MiddleName) &&
                         same(Property::Prefix) && same(Property::Suffix);
  const bool sameComposite = compositeNameOf(was, CompositeNameFormat::FirstNameFirst) ==
                             compositeNameOf(now, CompositeNameFormat::FirstNameFirst);
  const bool sameOrganization = same(Property::Organization) && same(Property::Department);

  std::set<Slot> seen;  // the values that had a line of their own
  const bool phonesInPlace = keepsFileOrder(was.phones, now.phones);
  const bool emailsInPlace = keepsFileOrder(was.emails, now.emails);
  const bool urlsInPlace = keepsFileOrder(was.urls, now.urls);
  const bool addressesInPlace = keepsFileOrder(was.addresses, now.addresses);

  // One entry's line: as read while the entry is as read; with a new value under the line's
  // own group and parameters while its label stands; else encoded afresh.
  auto labelled = [&](const ScannedLine& l, const MultiValue<std::string>& before, const MultiValue<std::string>& after,
                      bool inPlace, bool firstLine, const char* name, Kind kind) {
    // Out of file order: every entry goes where the first line of their kind stood.
    if (!inPlace) {
      if (firstLine)
        for (const auto& e : after.entries()) fresh(labelledLine(name, e, kind));
      return;
    }
    const std::optional<size_t> i = after.indexForIdentifier(l.taken.entry);
    if (!i) return;
    const auto& e = after.entries()[*i];
    const auto& old = before.entries()[*before.indexForIdentifier(l.taken.entry)];
    if (e == old) raw(l);
    else if (e.label == old.label && !l.encoded) fresh(l.head + ":" + escape(e.value));
    else fresh(labelledLine(name, e, kind));
  };

  const std::vector<ScannedLine>& lines = sc.lines;
  // An entry written in a group ("item1.TEL" with "item1.X-ABLabel") takes the other lines of
  // its group with it when it is removed or given another label, so no label is left behind
  // that says something else.
  std::set<std::string> droppedGroups, keptGroups;
  for (const ScannedLine& l : lines) {
    const std::string group = groupOf(l.head);
    if (group.empty()) continue;
    bool dropped = false;
    auto check = [&](const auto& before, const auto& after, bool inPlace) {
      if (!inPlace) {
        dropped = true;
        return;
      }
      const std::optional<size_t> i = after.indexForIdentifier(l.taken.entry);
      dropped = !i || after.entries()[*i].label != before.entries()[*before.indexForIdentifier(l.taken.entry)].label;
    };
    switch (l.taken.slot) {
      case Slot::Phone: check(was.phones, now.phones, phonesInPlace); break;
      case Slot::Email: check(was.emails, now.emails, emailsInPlace); break;
      case Slot::URL: check(was.urls, now.urls, urlsInPlace); break;
      case Slot::Address: check(was.addresses, now.addresses, addressesInPlace); break;
      default: continue;
    }
    (dropped ? droppedGroups : keptGroups).insert(group);
  }
  for (const std::string& g : keptGroups) droppedGroups.erase(g);

  out.append(source.substr(sc.segmentBegin, lines.front().begin - sc.segmentBegin));
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const ScannedLine& l = lines[k];
    const Slot slot = l.taken.slot;
    const bool firstLine = seen.insert(slot).second;
    switch (slot) {
      case Slot::Verbatim:
        if (!droppedGroups.count(groupOf(l.head))) raw(l);
        break;
      case Slot::FormattedName: sameComposite ? raw(l) : fresh(formattedNameLine(now)); break;
      case Slot::Name: sameNames ? raw(l) : fresh(nameLine(now)); break;
      case Slot::Organization:
        if (sameOrganization) raw(l);
        else if (hasOrganization(now)) fresh(organizationLine(now));
        break;
      case Slot::Kind:
        if (was.kind == now.kind) raw(l);
        else if (now.kind == PersonKind::Organization) fresh(kindLine());
        break;
      case Slot::Nickname:
        if (same(Property::Nickname)) raw(l);
        else if (now.texts.count(Property::Nickname)) fresh(textLine("NICKNAME", now, Property::Nickname));
        break;
      case Slot::JobTitle:
        if (same(Property::JobTitle)) raw(l);
        else if (now.texts.count(Property::JobTitle)) fresh(textLine("TITLE", now, Property::JobTitle));
        break;
      case Slot::PhoneticFirstName:
        if (same(Property::PhoneticFirstName)) raw(l);
        else if (now.texts.count(Property::PhoneticFirstName))
          fresh(textLine(kPhoneticFirstNameProperty, now, Property::PhoneticFirstName));
        break;
      case Slot::PhoneticLastName:
        if (same(Property::PhoneticLastName)) raw(l);
        else if (now.texts.count(Property::PhoneticLastName))
          fresh(textLine(kPhoneticLastNameProperty, now, Property::PhoneticLastName));
        break;
      case Slot::Note:
        if (same(Property::Note)) raw(l);
        else if (now.texts.count(Property::Note)) fresh(textLine("NOTE", now, Property::Note));
        break;
      case Slot::Birthday:
        if (was.birthday == now.birthday) raw(l);
        else if (now.birthday) fresh(birthdayLine(now));
        break;
      case Slot::Photo:
        if (was.imageData == now.imageData) raw(l);
        else if (now.imageData) fresh(photoLine(now));
        break;
      case Slot::UID:
        if (sc.card.uid == card.uid) raw(l);
        else if (!card.uid.empty()) fresh(uidLine(card));
        break;
      case Slot::RecordID:
        if (sc.hasRecordID && sc.card.recordID == card.recordID) raw(l);
        else if (card.recordID != kInvalidRecordID) fresh(recordIDLine(card));
        break;
      case Slot::LinkGroup:
        if (sc.card.linkGroup == card.linkGroup) raw(l);
        else if (!card.linkGroup.empty()) fresh(linkGroupLine(card));
        break;
      case Slot::Phone: labelled(l, was.phones, now.phones, phonesInPlace, firstLine, "TEL", Kind::Phone); break;
      case Slot::Email: labelled(l, was.emails, now.emails, emailsInPlace, firstLine, "EMAIL", Kind::Email); break;
      case Slot::URL: labelled(l, was.urls, now.urls, urlsInPlace, firstLine, "URL", Kind::URL); break;
      case Slot::Address: {
        if (!addressesInPlace) {
          if (firstLine)
            for (const auto& e : now.addresses.entries()) fresh(addressLine(e));
          break;
        }
        const std::optional<size_t> i = now.addresses.indexForIdentifier(l.taken.entry);
        if (!i) break;
        const auto& e = now.addresses.entries()[*i];
        if (e == was.addresses.entries()[*was.addresses.indexForIdentifier(l.taken.entry)]) raw(l);
        else fresh(addressLine(e));
        break;
      }
    }
  }

  // What the card holds now that no line of it was read from, before its END.
  auto missing = [&](Slot s) { return !seen.count(s); };
  if (missing(Slot::Name) && !sameNames) fresh(nameLine(now));
  if (missing(Slot::FormattedName) && !sameComposite) fresh(formattedNameLine(now));
  if (missing(Slot::Nickname) && !same(Property::Nickname) && now.texts.count(Property::Nickname))
    fresh(textLine("NICKNAME", now, Property::Nickname));
  if (missing(Slot::Organization) && !sameOrganization && hasOrganization(now)) fresh(organizationLine(now));
  if (missing(Slot::Kind) && now.kind != was.kind && now.kind == PersonKind::Organization) fresh(kindLine());
  if (missing(Slot::JobTitle) && !same(Property::JobTitle) && now.texts.count(Property::JobTitle))
    fresh(textLine("TITLE", now, Property::JobTitle));
  for (auto [slot, property, name] : {std::tuple{Slot::PhoneticFirstName, Property::PhoneticFirstName, kPhoneticFirstNameProperty},
                                      std::tuple{Slot::PhoneticLastName, Property::PhoneticLastName, kPhoneticLastNameProperty}})
    if (missing(slot) && !same(property) && now.texts.count(property)) fresh(textLine(name, now, property));
  if (missing(Slot::Birthday) && now.birthday && now.birthday != was.birthday) fresh(birthdayLine(now));
  if (missing(Slot::Note) && !same(Property::Note) && now.texts.count(Property::Note))
    fresh(textLine("NOTE", now, Property::Note));
  // New entries follow the kept ones (out of order, all were written in place already).
  auto added = [](const auto& before, const auto& after, bool inPlace, auto&& write) {
    if (!inPlace) return;
    for (const auto& e : after.entries())
      if (!before.indexForIdentifier(e.identifier)) write(e);
  };
  added(was.addresses, now.addresses, addressesInPlace, [&](const auto& e) { fresh(addressLine(e)); });
  added(was.phones, now.phones, phonesInPlace, [&](const auto& e) { fresh(labelledLine("TEL", e, Kind::Phone)); });
  added(was.emails, now.emails, emailsInPlace, [&](const auto& e) { fresh(labelledLine("EMAIL", e, Kind::Email)); });
  added(was.urls, now.urls, urlsInPlace, [&](const auto& e) { fresh(labelledLine("URL", e, Kind::URL)); });
  if (missing(Slot::Photo) && now.imageData && now.imageData != was.imageData) fresh(photoLine(now));
  if (missing(Slot::UID) && !card.uid.empty()) fresh(uidLine(card));
  if (missing(Slot::RecordID) && card.recordID != kInvalidRecordID) fresh(recordIDLine(card));
  if (missing(Slot::LinkGroup) && !card.linkGroup.empty()) fresh(linkGroupLine(card));
  // The END line, with whatever followed it up to the next card.
  out.append(source.substr(lines.back().begin, sc.segmentEnd - lines.back().begin));
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::optional<DecodedText> decodeText(std::string_view bytes) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
    return DecodedText{std::string(bytes.substr(3)), TextEncoding::UTF8WithBOM};
  const bool little = bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE;
  const bool big = bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF;
  if (!little && !big) return DecodedText{std::string(bytes), TextEncoding::UTF8};
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unit = [&](size_t i) -> uint32_t { return little ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1); };
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 2; i < bytes.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return DecodedText{std::move(out), little ? TextEncoding::UTF16LE : TextEncoding::UTF16BE};
}

std::string encodeText(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::UTF8) return std::string(text);
  if (encoding == TextEncoding::UTF8WithBOM) return "\xEF\xBB\xBF" + std::string(text);
  const bool little = encoding == TextEncoding::UTF16LE;
  std::string out;
  out.reserve(text.size() * 2 + 2);
  auto put = [&](uint32_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out.push_back(little ? lo : hi);
    out.push_back(little ? hi : lo);
  };
  put(0xFEFF);
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    uint32_t c = 0xFFFD;
    bool valid = length > 0 && i + length <= text.size();
    if (valid) {
      c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
      for (size_t k = 1; k < length; ++k) {
        const unsigned char n = static_cast<unsigned char>(text[i + k]);
        if ((n & 0xC0) != 0x80) valid = false;
        c = (c << 6) | (n & 0x3F);
      }
    }
    if (!valid) {
      // Bytes that are not UTF-8 have no UTF-16 form; each stands as a replacement character.
      put(0xFFFD);
      ++i;
      continue;
    }
    i += length;
    if (c >= 0x10000) {
      c -= 0x10000;
      put(0xD800 + (c >> 10));
      put(0xDC00 + (c & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

bool isUnderstood(std::string_view bytes) {
  const std::optional<DecodedText> decoded = decodeText(bytes);
  if (!decoded) return false;
  if (!scan(decoded->text).empty()) return true;
  return std::all_of(decoded->text.begin(), decoded->text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::vector<StoredCard> parse(std::string_view bytes) {
  const std::optional<DecodedText> decoded = decodeText(bytes);
  if (!decoded) return {};
  const std::string_view input = decoded->text;
  std::vector<ScannedCard> scanned = scan(input);
  std::vector<StoredCard> cards;
  cards.reserve(scanned.size());
  for (ScannedCard& sc : scanned) {
    std::string source(input.substr(sc.segmentBegin, sc.segmentEnd - sc.segmentBegin));
    if (!sc.terminated) {
      // A last card cut off before its END is kept, and ends properly when written back.
      const std::string_view eol = lineEndOf(source);
      if (!source.empty() && source.back() != '\n') source += eol;
      source += "END:VCARD";
      source += eol;
    }
    sc.card.sourceText = std::move(source);
    cards.push_back(std::move(sc.card));
  }
  // Ids: the first card to claim an id keeps it; the rest get fresh ones in file order.
  std::set<RecordID> used;
  for (size_t i = 0; i < cards.size(); ++i) {
    if (scanned[i].hasRecordID && used.insert(cards[i].recordID).second) continue;
    cards[i].recordID = kInvalidRecordID;
  }
  for (StoredCard& c : cards) {
    if (c.recordID != kInvalidRecordID) continue;
    c.recordID = nextFreeRecordID(used);
    used.insert(c.recordID);
  }
  return cards;
}

RecordID nextFreeRecordID(const std::set<RecordID>& used) {
  if (used.empty()) return 1;
  if (*used.rbegin() < std::numeric_limits<RecordID>::max()) return *used.rbegin() + 1;
  RecordID id = 1;
  while (used.count(id)) ++id;
  return id;
}

std::string serialize(const std::vector<StoredCard>& cards) {
  std::string out;
  for (const StoredCard& c : cards) {
    // A card read last from a file may end without a line end; the next starts on a line.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    if (c.sourceText.empty()) writeCard(out, c);
    else writeCardFromSource(out, c);
  }
  return out;
}

std::string base64Encode(const foundation::Data& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out.push_back(kBase64Alphabet[(n >> s) & 63]);
  }
  if (i < bytes.size()) {
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) n |= uint32_t{bytes[i + 1]} << 8;
    out.push_back(kBase64Alphabet[(n >> 18) & 63]);
    out.push_back(kBase64Alphabet[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kBase64Alphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<foundation::Data> base64Decode(std::string_view text) {
  foundation::Data out;
  uint32_t buffer = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    if (padding) return std::nullopt;  // data after padding
    const char* p = std::char_traits<char>::find(kBase64Alphabet, 64, c);
    if (!p) return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(p - kBase64Alphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  if (bits >= 6) return std::nullopt;  // a lone sextet cannot end a quantum
  return out;
}

}  // namespace contacts::vcard
