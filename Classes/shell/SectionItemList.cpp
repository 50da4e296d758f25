#include "Classes/shell/SectionItemList.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <list>
#include <mutex>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/PropertyList.h"

namespace {

using Tables = SectionItemListBase::Tables;

constexpr const char* kResourceName = "SectionItemList";
constexpr const char* kResourceType = "plist";
constexpr const char* kIndexTitlesKey = "SectionIndexTitles";
constexpr const char* kSectionTitlesKey = "SectionTitles";
constexpr const char* kSimpleKey = "SimpleRangeOfSectionsBasedOnSectionTitles";
constexpr const char* kRangesKey = "SectionRanges";

std::u16string toUtf16(const std::string& s) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  return std::u16string(u.getBuffer(), u.getBuffer() + u.length());
}

std::string toUtf8(char16_t c) {
  std::string out;
  icu::UnicodeString(static_cast<UChar>(c)).toUTF8String(out);
  return out;
}

// As the platform's letter set: every letter and mark category.
bool isLetter(char16_t c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK)) != 0; }

// An array of strings with at least one entry, else nothing.
std::optional<std::vector<std::string>> nonEmptyStrings(const foundation::Value* value) {
  if (!value || !value->isArray() || value->arrayPtr()->empty()) return std::nullopt;
  std::vector<std::string> strings;
  for (const auto& entry : *value->arrayPtr()) {
    if (!entry.isString()) return std::nullopt;
    strings.push_back(entry.stringValue());
  }
  return strings;
}

// One entry of SectionRanges: a character, a pair, or several pairs. A dangling half of a pair
// makes the entry (and so the table) unusable.
std::optional<std::vector<CharacterRange>> rangesFromText(const std::string& text) {
  std::u16string chars = toUtf16(text);
  if (chars.size() == 1) return std::vector<CharacterRange>{CharacterRange(chars[0], chars[0])};
  if (chars.size() % 2 != 0) return std::nullopt;
  std::vector<CharacterRange> ranges;
  for (size_t i = 0; i < chars.size(); i += 2) ranges.emplace_back(chars[i], chars[i + 1]);
  return ranges;
}

// The resource in the user's language wins over the plain one, folder by folder.
std::optional<std::filesystem::path> resourcePath() {
  const std::string file = std::string(kResourceName) + "." + kResourceType;
  const std::string language = foundation::Locale::current().languageCode();
  std::error_code ec;
  for (const auto& folder : foundation::Bundle::main().resourceFolders()) {
    for (const auto& candidate : {folder / (language + ".lproj") / file, folder / file, folder / "en.lproj" / file})
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return foundation::Bundle::main().pathForResource(kResourceName, kResourceType);
}

// Every table ever installed stays alive, so references handed out never dangle.
std::mutex tablesMutex;
std::list<Tables> installedTables;
std::atomic<const Tables*> currentTables{nullptr};

const Tables& install(Tables tables) {
  std::lock_guard<std::mutex> lock(tablesMutex);
  installedTables.push_back(std::move(tables));
  currentTables.store(&installedTables.back());
  return installedTables.back();
}

}  // namespace

Tables SectionItemListBase::builtInTables() {
  Tables tables;
  tables.indexTitles.push_back(kSearchIndexTitle);
  for (char c = 'A'; c <= 'Z'; ++c) {
    tables.indexTitles.emplace_back(1, c);
    tables.sectionTitles.emplace_back(1, c);
  }
  tables.indexTitles.push_back("#");
  tables.sectionTitles.push_back("#");
  tables.simple = true;
  tables.base = u'A';
  return tables;
}

std::optional<Tables> SectionItemListBase::tablesFromPropertyList(const foundation::Value& plist) {
  if (!plist.isDictionary()) return std::nullopt;
  auto indexTitles = nonEmptyStrings(plist.find(kIndexTitlesKey));
  auto sectionTitles = nonEmptyStrings(plist.find(kSectionTitlesKey));
  if (!indexTitles || !sectionTitles) return std::nullopt;
  Tables tables;
  tables.indexTitles = std::move(*indexTitles);
  tables.sectionTitles = std::move(*sectionTitles);
  const foundation::Value* simple = plist.find(kSimpleKey);
  tables.simple = simple && simple->boolValue();
  if (tables.simple) {
    std::u16string first = toUtf16(tables.sectionTitles.front());
    if (first.empty()) return std::nullopt;
    tables.base = first.front();
    return tables;
  }
  const foundation::Value* ranges = plist.find(kRangesKey);
  if (!ranges || !ranges->isArray()) return std::nullopt;
  for (const auto& entry : *ranges->arrayPtr()) {
    if (!entry.isString()) return std::nullopt;
    auto parsed = rangesFromText(entry.stringValue());
    if (!parsed) return std::nullopt;
    tables.ranges.push_back(std::move(*parsed));
  }
  // A character in no range gets the number of entries as its position; only when the entries
  // cover every section but the catch-all does that position mean the catch-all.
  if (tables.ranges.size() + 1 < tables.sectionTitles.size()) return std::nullopt;
  return tables;
}

void SectionItemListBase::loadLocalizedPropertyList() {
  std::optional<Tables> tables;
  if (auto path = resourcePath()) {
    if (auto plist = foundation::readPropertyListFile(*path)) {
      tables = tablesFromPropertyList(*plist);
      if (!tables) BN_LOG_ERROR("%s is incomplete; using the built-in tables", path->c_str());
    }
  }
  install(tables ? std::move(*tables) : builtInTables());
}

const Tables& SectionItemListBase::tables() {
  if (const Tables* current = currentTables.load()) return *current;
  static std::once_flag firstLoad;
  std::call_once(firstLoad, [] {
    if (!currentTables.load()) loadLocalizedPropertyList();
  });
  return *currentTables.load();
}

const std::vector<std::string>& SectionItemListBase::sectionIndexTitles() { return tables().indexTitles; }
const std::vector<std::string>& SectionItemListBase::sectionTitles() { return tables().sectionTitles; }
bool SectionItemListBase::isSimpleRangeOfSections() { return tables().simple; }

int SectionItemListBase::sectionIndexForCharacter(char16_t c) {
  const Tables& t = tables();
  if (t.simple) return static_cast<int>(c) - static_cast<int>(t.base);
  for (size_t i = 0; i < t.ranges.size(); ++i) {
    const auto& ranges = t.ranges[i];
    if (std::any_of(ranges.begin(), ranges.end(), [c](const CharacterRange& r) { return r.contains(c); }))
      return static_cast<int>(i);
  }
  return static_cast<int>(t.ranges.size());
}

size_t SectionItemListBase::sectionTitlePositionForKey(const std::optional<std::string>& key) {
  const size_t last = tables().sectionTitles.size() - 1;
  if (!key || key->empty()) return last;
  const char16_t first = toUtf16(*key).front();
  if (!isLetter(first)) return last;
  // "ä", "Ä" and "a" all belong to "A".
  std::u16string folded = toUtf16(foundation::uppercase(foundation::foldCaseAndDiacritics(toUtf8(first))));
  if (folded.empty()) return last;
  int position = sectionIndexForCharacter(folded.front());
  if (position < 0 || static_cast<size_t>(position) >= last) return last;
  return static_cast<size_t>(position);
}

std::vector<size_t> SectionItemListBase::sortedOrder(const std::vector<std::optional<std::string>>& keys) {
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const foundation::Locale& locale = foundation::Locale::current();
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const auto& ka = keys[a];
    const auto& kb = keys[b];
    if (!ka || !kb) return !ka && kb;
    return foundation::localizedCompare(*ka, *kb, locale) < 0;
  });
  return order;
}

int SectionItemListBase::sectionForIndexTitle(const std::vector<std::string>& keptTitles, const std::string& touched,
                                              int index) {
  if (index == 0) return -1;  // the search symbol: the caller scrolls to the search bar
  if (index == 1) return 0;
  const int last = static_cast<int>(keptTitles.size()) - 1;
  if (last < 0) return -1;
  const auto& indexTitles = sectionIndexTitles();
  if (index == static_cast<int>(indexTitles.size()) - 1) return last;
  std::string title = touched;
  if (title == kPlaceholderIndexTitle && index + 1 < static_cast<int>(indexTitles.size())) title = indexTitles[index + 1];

  if (isSimpleRangeOfSections()) {
    for (int s = 0; s <= last; ++s) {
      int order = keptTitles[s].compare(title);
      if (order == 0) return s;
      if (order > 0) return std::max(s - 1, 0);
    }
    return last;
  }
  for (int s = 0; s <= last; ++s)
    if (keptTitles[s] == title) return s;
  const auto& all = sectionTitles();
  const auto found = std::find(all.begin(), all.end(), title);
  for (auto earlier = found; earlier != all.begin();) {
    --earlier;
    const auto kept = std::find(keptTitles.begin(), keptTitles.end(), *earlier);
    if (kept != keptTitles.end()) return static_cast<int>(kept - keptTitles.begin());
  }
  return 0;
}
