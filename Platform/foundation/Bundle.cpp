#include "Platform/foundation/Bundle.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/PropertyList.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultTable = "Localizable";
constexpr const char* kLocalizedFolder = "en.lproj";
// Answered when Info.plist lacks the identifier, so the defaults file keeps its name.
constexpr const char* kFallbackBundleIdentifier = "com.orvanite.Benthar";
constexpr char32_t kReplacementCharacter = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
char32_t combineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// UTF-16 text (after its byte-order mark) to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
  std::string out;
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (isHighSurrogate(u) && i + 3 < bytes.size() && isLowSurrogate(unit(i + 2))) {
      appendUtf8(out, combineSurrogates(u, unit(i + 2)));
      i += 2;
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

std::string textAsUtf8(const std::string& text) {
  auto starts = [&](const char* bom, size_t n) { return text.size() >= n && text.compare(0, n, bom, n) == 0; };
  if (starts("\xFF\xFE", 2)) return utf16ToUtf8(text, 2, false);
  if (starts("\xFE\xFF", 2)) return utf16ToUtf8(text, 2, true);
  if (starts("\xEF\xBB\xBF", 3)) return text.substr(3);
  return text;
}

// A recursive-descent reader of the .strings grammar. On a malformed entry the reader drops it
// and resumes on the line after the one the entry began on.
class StringsReader {
public:
  explicit StringsReader(const std::string& text) : s_(text) {}

  std::map<std::string, std::string> read() {
    std::map<std::string, std::string> table;
    for (;;) {
      skipSpaceAndComments();
      if (pos_ >= s_.size()) break;
      const size_t entryStart = pos_;
      std::string key, value;
      if (readEntry(key, value)) {
        table[key] = value;
        continue;
      }
      pos_ = s_.find('\n', entryStart);
      if (pos_ == std::string::npos) break;
    }
    return table;
  }

private:
  bool readEntry(std::string& key, std::string& value) {
    if (!readToken(key)) return false;
    skipSpaceAndComments();
    if (peek() == ';') {  // "key"; stands for "key" = "key";
      ++pos_;
      value = key;
      return true;
    }
    if (peek() != '=') return false;
    ++pos_;
    skipSpaceAndComments();
    if (!readToken(value)) return false;
    skipSpaceAndComments();
    if (peek() != ';') return false;
    ++pos_;
    return true;
  }

  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  void skipSpaceAndComments() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (s_.compare(pos_, 2, "//") == 0) {
        pos_ = s_.find('\n', pos_);
        if (pos_ == std::string::npos) pos_ = s_.size();
      } else if (s_.compare(pos_, 2, "/*") == 0) {
        const size_t end = s_.find("*/", pos_ + 2);
        pos_ = end == std::string::npos ? s_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  static bool isBareCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '$' || c == ':' || c == '/';
  }

  bool readToken(std::string& out) {
    if (peek() == '"') return readQuoted(out);
    const size_t start = pos_;
    while (pos_ < s_.size() && isBareCharacter(s_[pos_]) && s_.compare(pos_, 2, "//") != 0 &&
           s_.compare(pos_, 2, "/*") != 0)
      ++pos_;
    out = s_.substr(start, pos_ - start);
    return !out.empty();
  }

  bool readQuoted(std::string& out) {
    ++pos_;  // opening quote
    out.clear();
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'U':
        case 'u': readUnicodeEscape(out); break;
        default:
          if (e >= '0' && e <= '7') {
            readOctalEscape(out, e);
          } else {
            out += e;  // \" \\ \' and any other character stand for themselves
          }
      }
    }
    return false;  // unterminated
  }

  // Up to four hexadecimal digits after \U; a surrogate pair written as two escapes is joined.
  std::optional<char32_t> readHex4() {
    char32_t v = 0;
    size_t digits = 0;
    while (digits < 4 && pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
      const char h = s_[pos_++];
      v = v * 16 + static_cast<char32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return v;
  }

  void readUnicodeEscape(std::string& out) {
    std::optional<char32_t> u = readHex4();
    if (!u) return;
    if (isHighSurrogate(*u) && (s_.compare(pos_, 2, "\\U") == 0 || s_.compare(pos_, 2, "\\u") == 0)) {
      const size_t save = pos_;
      pos_ += 2;
      std::optional<char32_t> low = readHex4();
      if (low && isLowSurrogate(*low)) {
        appendUtf8(out, combineSurrogates(*u, *low));
        return;
      }
      pos_ = save;
    }
    appendUtf8(out, *u);
  }

  void readOctalEscape(std::string& out, char first) {
    unsigned v = static_cast<unsigned>(first - '0');
    for (int i = 0; i < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++i)
      v = v * 8 + static_cast<unsigned>(s_[pos_++] - '0');
    appendUtf8(out, static_cast<char32_t>(v));
  }

  const std::string& s_;
  size_t pos_ = 0;
};

fs::path executablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

}  // namespace

std::map<std::string, std::string> parseStringsTable(const std::string& text) {
  const std::string utf8 = textAsUtf8(text);
  return StringsReader(utf8).read();
}

Bundle& Bundle::main() {
  static Bundle bundle;
  return bundle;
}

Bundle::Bundle() {
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("BENTHAR_RESOURCES"); env && *env) candidates.emplace_back(env);
  if (fs::path exe = executablePath(); !exe.empty()) {
    candidates.push_back(exe.parent_path().parent_path() / "share" / "benthar" / "Resources");
    candidates.push_back(exe.parent_path() / "Resources");
  }
  candidates.emplace_back(BENTHAR_BUILD_RESOURCES_DIR);
  candidates.emplace_back(BENTHAR_SOURCE_RESOURCES_DIR);
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (!fs::is_directory(c, ec)) continue;
    const fs::path normal = fs::weakly_canonical(c, ec);
    const fs::path& folder = ec ? c : normal;
    bool seen = false;
    for (const fs::path& f : folders_) seen = seen || f == folder;
    if (!seen) folders_.push_back(folder);
  }
}

std::vector<fs::path> Bundle::resourceFolders() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return folders_;
}

void Bundle::addResourceFolderFirst(const fs::path& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  folders_.insert(folders_.begin(), folder);
  tables_.clear();
  info_.reset();
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
  const std::string file = type.empty() ? name : name + "." + type;
  if (file.empty()) return std::nullopt;
  for (const fs::path& folder : resourceFolders()) {
    for (const fs::path& candidate : {folder / file, folder / kLocalizedFolder / file}) {
      std::error_code ec;
      if (fs::exists(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::string Bundle::localizedString(const std::string& key, const std::string& table, const std::string& value) const {
  const std::string tableName = table.empty() ? kDefaultTable : table;
  std::unique_lock<std::mutex> lock(mutex_);
  auto cached = tables_.find(tableName);
  if (cached == tables_.end()) {
    lock.unlock();
    std::map<std::string, std::string> entries;
    if (std::optional<fs::path> p = pathForResource(tableName, "strings")) {
      if (std::optional<Data> bytes = FileManager::defaultManager().readFile(*p))
        entries = parseStringsTable(std::string(bytes->begin(), bytes->end()));
    }
    lock.lock();
    cached = tables_.emplace(tableName, std::move(entries)).first;
  }
  auto found = cached->second.find(key);
  if (found != cached->second.end()) return found->second;
  return value.empty() ? key : value;
}

std::optional<Value> Bundle::infoValue(const std::string& key) const {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!info_) {
    lock.unlock();
    Dictionary info;
    if (std::optional<fs::path> p = pathForResource("Info", "plist")) {
      if (std::optional<Value> v = readPropertyListFile(*p); v && v->isDictionary()) info = *v->dictionaryPtr();
    }
    lock.lock();
    if (!info_) info_ = std::move(info);
  }
  auto it = info_->find(key);
  if (it == info_->end()) return std::nullopt;
  return it->second;
}

std::string Bundle::shortVersionString() const {
  std::optional<Value> v = infoValue("CFBundleShortVersionString");
  return v ? v->stringValue() : std::string();
}

std::string Bundle::bundleIdentifier() const {
  std::optional<Value> v = infoValue("CFBundleIdentifier");
  if (v && v->isString() && !v->stringPtr()->empty()) return *v->stringPtr();
  return kFallbackBundleIdentifier;
}

std::string localized(const std::string& key, const std::string& table) {
  return Bundle::main().localizedString(key, table);
}

}  // namespace foundation
