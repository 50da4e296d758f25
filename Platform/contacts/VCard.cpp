#include "Platform/contacts/VCard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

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
      // A bare value ("TEL;HOME;FAX:") is an older form of TYPE.
      param.name = "TYPE";
      param.values.push_back(std::string(p));
    } else {
      param.name = upper(p.substr(0, eq));
      for (std::string_view v : splitOutsideQuotes(p.substr(eq + 1), ',')) param.values.push_back(unquote(v));
    }
    cl.parameters.push_back(std::move(param));
  }
  return cl;
}

// Physical lines joined again: a line that starts with a space or tab continues the one before.
std::vector<std::string> unfold(std::string_view text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  std::vector<std::string> lines;
  size_t i = 0;
  while (i <= text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view physical = text.substr(i, end - i);
    if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty())
      lines.back().append(physical.substr(1));
    else if (!physical.empty())
      lines.emplace_back(physical);
    if (end == text.size()) break;
    i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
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

struct CardBuilder {
  StoredCard card;
  std::string formattedName;
  std::set<std::string> seen;  // single-valued properties already taken
  bool hasRecordID = false;

  bool firstOf(const std::string& name) { return seen.insert(name).second; }

  void take(const ContentLine& cl, const std::string& rawLine) {
    PersonValues& v = card.values;
    const std::string& n = cl.name;
    if (n == "VERSION" || n == "PRODID") return;
    if (n == "FN" && firstOf(n)) {
      formattedName = unescape(cl.value);
      return;
    }
    if (n == "N" && firstOf(n)) {
      const std::vector<std::string> c = components(cl.value);
      const Property order[] = {Property::LastName, Property::FirstName, Property::MiddleName, Property::Prefix, Property::Suffix};
      for (size_t i = 0; i < c.size() && i < 5; ++i) setText(v, order[i], c[i]);
      return;
    }
    if (n == "ORG" && firstOf(n)) {
      const std::vector<std::string> c = components(cl.value);
      setText(v, Property::Organization, c[0]);
      std::string units;
      for (size_t i = 1; i < c.size(); ++i)
        if (!c[i].empty()) units += (units.empty() ? "" : ", ") + c[i];
      setText(v, Property::Department, units);
      return;
    }
    if (n == "NICKNAME" && firstOf(n)) {
      std::string joined;
      for (std::string_view part : splitUnescaped(cl.value, ','))
        if (!part.empty()) joined += (joined.empty() ? "" : ", ") + unescape(part);
      setText(v, Property::Nickname, joined);
      return;
    }
    if (n == "TITLE" && firstOf(n)) return setText(v, Property::JobTitle, unescape(cl.value));
    if (n == "NOTE" && firstOf(n)) return setText(v, Property::Note, unescape(cl.value));
    if (n == "BDAY" && !v.birthday) {
      if ((v.birthday = parseDate(cl.value))) return;
    }
    if (n == "TEL") {
      v.phones.add(unescape(cl.value), labelFromTypes(cl, Kind::Phone));
      return;
    }
    if (n == "EMAIL") {
      v.emails.add(unescape(cl.value), labelFromTypes(cl, Kind::Email));
      return;
    }
    if (n == "URL") {
      v.urls.add(unescape(cl.value), labelFromTypes(cl, Kind::URL));
      return;
    }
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
      v.addresses.add(std::move(a), labelFromTypes(cl, Kind::Address));
      return;
    }
    if (n == "PHOTO" && !v.imageData) {
      if ((v.imageData = photoBytes(cl))) return;
    }
    if (n == "UID" && firstOf(n)) {
      card.uid = unescape(cl.value);
      return;
    }
    if (n == kRecordIDProperty && firstOf(n)) {
      int32_t id = 0;
      const char* b = cl.value.data();
      const char* e = b + cl.value.size();
      if (auto [p, ec] = std::from_chars(b, e, id); ec == std::errc() && p == e && id > 0) {
        card.recordID = id;
        hasRecordID = true;
      }
      return;
    }
    if (n == kUnifiedContactProperty && firstOf(n)) {
      card.linkGroup = unescape(cl.value);
      return;
    }
    if ((n == kKindProperty || n == "KIND") && firstOf("KIND")) {
      const std::string k = lower(cl.value);
      if (k == "org" || k == "organization" || k == "organisation") v.kind = PersonKind::Organization;
      return;
    }
    card.otherLines.push_back(rawLine);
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
void appendFolded(std::string& out, const std::string& line) {
  size_t pos = 0;
  bool first = true;
  while (true) {
    const size_t room = first ? kFoldWidth : kFoldWidth - 1;
    if (line.size() - pos <= room) {
      if (!first) out += ' ';
      out.append(line, pos, std::string::npos);
      out += "\r\n";
      return;
    }
    size_t cut = pos + room;
    // Never split a character: back up to the start of a UTF-8 sequence.
    while (cut > pos + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    if (!first) out += ' ';
    out.append(line, pos, cut - pos);
    out += "\r\n";
    pos = cut;
    first = false;
  }
}

std::string text(const PersonValues& v, Property p) {
  const auto it = v.texts.find(p);
  return it == v.texts.end() ? std::string() : it->second;
}

void writeCard(std::string& out, const StoredCard& card) {
  const PersonValues& v = card.values;
  auto line = [&](const std::string& l) { appendFolded(out, l); };
  line("BEGIN:VCARD");
  line("VERSION:3.0");
  line("N:" + escape(text(v, Property::LastName)) + ";" + escape(text(v, Property::FirstName)) + ";" +
       escape(text(v, Property::MiddleName)) + ";" + escape(text(v, Property::Prefix)) + ";" +
       escape(text(v, Property::Suffix)));
  line("FN:" + escape(compositeNameOf(v, CompositeNameFormat::FirstNameFirst)));
  if (v.texts.count(Property::Nickname)) line("NICKNAME:" + escape(text(v, Property::Nickname)));
  if (v.texts.count(Property::Organization) || v.texts.count(Property::Department)) {
    std::string org = "ORG:" + escape(text(v, Property::Organization));
    if (v.texts.count(Property::Department)) org += ";" + escape(text(v, Property::Department));
    line(org);
  }
  if (v.kind == PersonKind::Organization) line(std::string(kKindProperty) + ":organization");
  if (v.texts.count(Property::JobTitle)) line("TITLE:" + escape(text(v, Property::JobTitle)));
  if (v.birthday) line("BDAY:" + formatDate(*v.birthday));
  if (v.texts.count(Property::Note)) line("NOTE:" + escape(text(v, Property::Note)));
  for (const auto& e : v.addresses.entries()) {
    auto part = [&](const char* key) {
      const auto it = e.value.find(key);
      return it == e.value.end() ? std::string() : escape(it->second);
    };
    std::string params = parametersForLabel(e.label, Kind::Address);
    if (const auto cc = e.value.find(kAddressCountryCodeKey); cc != e.value.end() && !cc->second.empty())
      params += std::string(";") + kCountryCodeParameter + "=" + escape(cc->second);
    line("ADR" + params + ":;;" + part(kAddressStreetKey) + ";" + part(kAddressCityKey) + ";" + part(kAddressStateKey) +
         ";" + part(kAddressZIPKey) + ";" + part(kAddressCountryKey));
  }
  for (const auto& e : v.phones.entries()) line("TEL" + parametersForLabel(e.label, Kind::Phone) + ":" + escape(e.value));
  for (const auto& e : v.emails.entries()) line("EMAIL" + parametersForLabel(e.label, Kind::Email) + ":" + escape(e.value));
  for (const auto& e : v.urls.entries()) line("URL" + parametersForLabel(e.label, Kind::URL) + ":" + escape(e.value));
  if (v.imageData) {
    const char* type = imageType(*v.imageData);
    line(std::string("PHOTO;ENCODING=b") + (type ? std::string(";TYPE=") + type : "") + ":" + base64Encode(*v.imageData));
  }
  if (!card.uid.empty()) line("UID:" + escape(card.uid));
  if (card.recordID != kInvalidRecordID) line(std::string(kRecordIDProperty) + ":" + std::to_string(card.recordID));
  if (!card.linkGroup.empty()) line(std::string(kUnifiedContactProperty) + ":" + escape(card.linkGroup));
  for (const std::string& other : card.otherLines) line(other);
  line("END:VCARD");
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::vector<StoredCard> parse(std::string_view input) {
  std::vector<StoredCard> cards;
  std::optional<CardBuilder> current;
  std::vector<bool> keptID;
  for (const std::string& raw : unfold(input)) {
    const std::optional<ContentLine> cl = parseContentLine(raw);
    if (!cl) continue;
    if (cl->name == "BEGIN" && upper(cl->value) == "VCARD") {
      if (!current) current.emplace();
      continue;
    }
    if (!current) continue;
    if (cl->name == "END" && upper(cl->value) == "VCARD") {
      keptID.push_back(current->hasRecordID);
      cards.push_back(current->finish());
      current.reset();
      continue;
    }
    current->take(*cl, raw);
  }
  // Ids: the first card to claim an id keeps it; the rest get fresh ones in file order.
  std::set<RecordID> used;
  for (size_t i = 0; i < cards.size(); ++i) {
    if (keptID[i] && used.insert(cards[i].recordID).second) continue;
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
  for (const StoredCard& c : cards) writeCard(out, c);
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
