#include "Platform/foundation/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <string_view>
#include <vector>

#include "Platform/foundation/FileManager.h"

namespace foundation {

namespace {

constexpr const char* kDomain = "PropertyList";
// Error codes of the PropertyList domain.
constexpr int kErrorUnreadable = 1;    // bytes that are neither an XML nor a binary property list
constexpr int kErrorUnsupported = 2;   // a value with no property-list form (null), or a stray node
constexpr int kErrorTooLarge = 3;      // more bytes than the library can take in one buffer

// The library reads and writes nested containers by recursion, so a hostile file nested a few
// thousand levels deep would overflow the stack. No list of ours comes near this depth.
constexpr size_t kMaxNesting = 256;
// Deeper trees are written without indentation: a tab per level would make the written file
// grow with the square of its depth.
constexpr size_t kMaxIndentedNesting = 8;
// Objects of a binary list may be referred to from many places, and the library copies each
// reference out in full; a few hundred bytes could otherwise stand for billions of values.
constexpr uint64_t kMinNodeAllowance = 1000000;

struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// The library keeps dates as whole seconds plus microseconds since 2001-01-01 in 32 bits.
bool dateToNode(Date d, plist_t& out) {
  const double since2001 = d.timeIntervalSinceReferenceDate();
  double whole = std::floor(since2001);
  double micro = std::round((since2001 - whole) * 1e6);
  if (micro >= 1e6) {
    whole += 1;
    micro -= 1e6;
  }
  if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()))
    return false;
  out = plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>(micro));
  return true;
}

Date nodeToDate(plist_t node) {
  int32_t sec = 0, usec = 0;
  plist_get_date_val(node, &sec, &usec);
  return Date::fromReferenceDate(static_cast<double>(sec) + static_cast<double>(usec) / 1e6);
}

bool failTooDeep(Error* error) {
  return fail(error, kDomain, kErrorUnreadable,
              "The property list is nested more than " + std::to_string(kMaxNesting) + " levels deep.");
}

// Builds the library's tree; answers nullptr and fills *error for a value with no plist form.
// `depth` is the number of containers around `v`; *deepest learns the largest seen.
plist_t toNode(const Value& v, Error* error, size_t depth, size_t* deepest) {
  if ((v.isArray() || v.isDictionary()) && depth + 1 > kMaxNesting) {
    failTooDeep(error);
    return nullptr;
  }
  if (v.isArray() || v.isDictionary()) *deepest = std::max(*deepest, depth + 1);
  switch (v.type()) {
    case Value::Type::Null:
      fail(error, kDomain, kErrorUnsupported, "A property list cannot hold a null value.");
      return nullptr;
    case Value::Type::Bool: return plist_new_bool(v.boolValue() ? 1 : 0);
    // Signed values travel through the library's unsigned node as their two's complement.
    case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.integerValue()));
    case Value::Type::Real: return plist_new_real(v.doubleValue());
    case Value::Type::String: return plist_new_string(v.stringPtr()->c_str());
    case Value::Type::Data: {
      const Data& d = *v.dataPtr();
      return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case Value::Type::Date: {
      plist_t node = nullptr;
      if (!dateToNode(*v.dateValue(), node))
        fail(error, kDomain, kErrorUnsupported, "A property list cannot hold a date this far from 2001.");
      return node;
    }
    case Value::Type::Array: {
      PlistPtr array(plist_new_array());
      for (const Value& item : *v.arrayPtr()) {
        plist_t child = toNode(item, error, depth + 1, deepest);
        if (!child) return nullptr;
        plist_array_append_item(array.get(), child);
      }
      return array.release();
    }
    case Value::Type::Dictionary: {
      PlistPtr dict(plist_new_dict());
      for (const auto& [key, item] : *v.dictionaryPtr()) {
        plist_t child = toNode(item, error, depth + 1, deepest);
        if (!child) return nullptr;
        plist_dict_set_item(dict.get(), key.c_str(), child);
      }
      return dict.release();
    }
  }
  return nullptr;
}

std::optional<Value> fromNode(plist_t node, Error* error, size_t depth) {
  const plist_type type = plist_get_node_type(node);
  if ((type == PLIST_ARRAY || type == PLIST_DICT) && depth + 1 > kMaxNesting) {
    failTooDeep(error);
    return std::nullopt;
  }
  switch (type) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return Value(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      return Value(std::string(s ? s : "", s ? length : 0));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* p = plist_get_data_ptr(node, &length);
      const auto* bytes = reinterpret_cast<const uint8_t*>(p);
      return Value(Data(bytes, bytes + (p ? length : 0)));
    }
    case PLIST_DATE: return Value(nodeToDate(node));
    case PLIST_UID: {
      // Keyed archives' object references; no value type of ours stands for them.
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return Value(static_cast<int64_t>(u));
    }
    case PLIST_ARRAY: {
      Array items;
      const uint32_t n = plist_array_get_size(node);
      items.reserve(n);
      for (uint32_t i = 0; i < n; ++i) {
        std::optional<Value> item = fromNode(plist_array_get_item(node, i), error, depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
      }
      return Value(std::move(items));
    }
    case PLIST_DICT: {
      Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, it, &key, &child);
        if (!child) {
          free(key);
          break;
        }
        std::string k = key ? key : "";
        free(key);
        std::optional<Value> item = fromNode(child, error, depth + 1);
        if (!item) {
          free(it);
          return std::nullopt;
        }
        dict[std::move(k)] = std::move(*item);
      }
      free(it);
      return Value(std::move(dict));
    }
    default:
      fail(error, kDomain, kErrorUnsupported, "The property list holds a node of an unknown kind.");
      return std::nullopt;
  }
}

// --- Checks made before the library sees the bytes ----------------------------------------

bool startsWithAt(const Data& b, size_t i, std::string_view s) {
  return b.size() - i >= s.size() && std::equal(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(i));
}

// Index just past the first `close` at or after `i`, or the end of the bytes.
size_t skipPast(const Data& b, size_t i, std::string_view close) {
  for (; i < b.size(); ++i)
    if (startsWithAt(b, i, close)) return i + close.size();
  return b.size();
}

// True when no element of the XML text lies more than `limit` elements deep. Declarations,
// comments and character data are skipped; quoted attribute values may hold '>'.
bool xmlNestingWithin(const Data& b, size_t limit) {
  size_t depth = 0;
  size_t i = 0;
  while (i < b.size()) {
    if (b[i] != '<') {
      ++i;
      continue;
    }
    if (startsWithAt(b, i, "<?")) {
      i = skipPast(b, i + 2, "?>");
    } else if (startsWithAt(b, i, "<!--")) {
      i = skipPast(b, i + 4, "-->");
    } else if (startsWithAt(b, i, "<![CDATA[")) {
      i = skipPast(b, i + 9, "]]>");
    } else if (startsWithAt(b, i, "<!")) {
      // A document type, perhaps with an internal subset in brackets.
      int brackets = 0;
      char quote = 0;
      for (i += 2; i < b.size(); ++i) {
        const char c = static_cast<char>(b[i]);
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          ++brackets;
        } else if (c == ']') {
          --brackets;
        } else if (c == '>' && brackets <= 0) {
          ++i;
          break;
        }
      }
    } else {
      const bool closing = i + 1 < b.size() && b[i + 1] == '/';
      char quote = 0;
      size_t end = i + 1;
      for (; end < b.size(); ++end) {
        const char c = static_cast<char>(b[end]);
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (end >= b.size()) return true;  // unterminated: the library refuses it
      if (closing) {
        if (depth > 0) --depth;
      } else if (b[end - 1] != '/' && ++depth > limit) {
        return false;
      }
      i = end + 1;
    }
  }
  return true;
}

uint64_t bigEndian(const Data& b, size_t at, size_t width) {
  uint64_t v = 0;
  for (size_t k = 0; k < width; ++k) v = (v << 8) | b[at + k];
  return v;
}

// Walks the object graph of a binary list without recursion. Answers false when it is not a
// graph the library can be trusted with: a reference out of range or in a cycle, containers
// nested more than `depthLimit` deep, or more than `nodeLimit` values once every reference is
// copied out.
bool binaryWithinLimits(const Data& b, size_t depthLimit, uint64_t nodeLimit) {
  constexpr size_t kHeader = 8, kTrailer = 32;
  if (b.size() < kHeader + kTrailer) return false;
  const size_t trailer = b.size() - kTrailer;
  const size_t offsetSize = b[trailer + 6], refSize = b[trailer + 7];
  const uint64_t count = bigEndian(b, trailer + 8, 8), top = bigEndian(b, trailer + 16, 8);
  const uint64_t table = bigEndian(b, trailer + 24, 8);
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count) return false;
  if (table < kHeader || table > trailer || (trailer - table) / offsetSize < count) return false;

  struct Container {
    bool isContainer = false;
    size_t firstRef = 0;
    uint64_t refs = 0;
  };
  // The references an object holds, or none for a scalar; false for an object out of bounds.
  auto containerOf = [&](uint64_t index, Container& out) {
    const uint64_t offset = bigEndian(b, static_cast<size_t>(table + index * offsetSize), offsetSize);
    if (offset < kHeader || offset >= trailer) return false;
    size_t at = static_cast<size_t>(offset);
    const uint8_t marker = b[at++];
    const uint8_t kind = marker >> 4;
    out = Container{};
    // Arrays, sets and dictionaries (keys and values both refer to objects).
    if (kind != 0xA && kind != 0xB && kind != 0xC && kind != 0xD) return true;
    uint64_t n = marker & 0x0F;
    if (n == 0x0F) {
      if (at >= trailer || (b[at] >> 4) != 0x1) return false;
      const size_t width = size_t{1} << (b[at] & 0x0F);
      ++at;
      if (width > 8 || trailer - at < width) return false;
      n = bigEndian(b, at, width);
      at += width;
    }
    if (kind == 0xD) {
      if (n > std::numeric_limits<uint64_t>::max() / 2) return false;
      n *= 2;
    }
    if ((trailer - at) / refSize < n) return false;
    out = Container{true, at, n};
    return true;
  };

  enum : uint8_t { kUnseen, kOnPath, kDone };
  std::vector<uint8_t> state(static_cast<size_t>(count), kUnseen);
  std::vector<uint32_t> height(static_cast<size_t>(count), 0);  // containers down to the deepest leaf
  std::vector<uint64_t> nodes(static_cast<size_t>(count), 0);   // values once copied out, capped
  struct Frame {
    uint64_t index;
    Container container;
    uint64_t next;
  };
  std::vector<Frame> path;
  auto enter = [&](uint64_t index) {
    Container c;
    if (!containerOf(index, c)) return false;
    state[index] = kOnPath;
    path.push_back(Frame{index, c, 0});
    return path.size() <= depthLimit + 1;
  };
  if (!enter(top)) return false;
  while (!path.empty()) {
    Frame& f = path.back();
    if (f.next < f.container.refs) {
      const uint64_t child = bigEndian(b, static_cast<size_t>(f.container.firstRef + f.next * refSize), refSize);
      ++f.next;
      if (child >= count || state[child] == kOnPath) return false;
      if (state[child] == kUnseen && !enter(child)) return false;
      continue;
    }
    // Every child is done: this object's own figures.
    uint32_t h = 0;
    uint64_t n = 1;
    for (uint64_t k = 0; k < f.container.refs; ++k) {
      const uint64_t child = bigEndian(b, static_cast<size_t>(f.container.firstRef + k * refSize), refSize);
      h = std::max(h, height[child]);
      n = std::min(nodeLimit + 1, n + nodes[child]);
    }
    height[f.index] = h + (f.container.isContainer ? 1 : 0);
    nodes[f.index] = n;
    state[f.index] = kDone;
    if (height[f.index] > depthLimit || n > nodeLimit) return false;
    path.pop_back();
  }
  return true;
}

// The library's XML without the white space between elements, for trees too deep to indent.
// Text of strings and keys is kept as it stands; base64 lines lose their breaks, which
// readers skip anyway.
std::string compactXML(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  bool inText = false;       // after a <string> or <key> start tag
  bool afterProlog = false;  // after a declaration or document type
  size_t i = 0;
  while (i < xml.size()) {
    if (xml[i] == '<') {
      size_t end = xml.find('>', i);
      end = end == std::string_view::npos ? xml.size() : end + 1;
      const std::string_view tag = xml.substr(i, end - i);
      out.append(tag);
      inText = tag == "<string>" || tag == "<key>";
      afterProlog = tag.starts_with("<?") || tag.starts_with("<!");
      i = end;
      continue;
    }
    size_t end = xml.find('<', i);
    if (end == std::string_view::npos) end = xml.size();
    const std::string_view run = xml.substr(i, end - i);
    if (inText) {
      out.append(run);
    } else {
      for (char c : run)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
      if (afterProlog) out.push_back('\n');
    }
    i = end;
  }
  if (!out.empty() && out.back() != '\n') out.push_back('\n');
  return out;
}

}  // namespace

std::optional<Value> propertyListFromData(const Data& bytes, Error* error) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    fail(error, kDomain, kErrorTooLarge, "The property list is too large to read.");
    return std::nullopt;
  }
  const bool binary = startsWithAt(bytes, 0, "bplist00");
  if (binary ? !binaryWithinLimits(bytes, kMaxNesting, std::max<uint64_t>(kMinNodeAllowance, bytes.size()))
             : !xmlNestingWithin(bytes, kMaxNesting + 2)) {
    // The extra two XML levels are the document element and a value inside the deepest container.
    if (binary)
      fail(error, kDomain, kErrorUnreadable,
           "The property list is malformed: its objects refer in a loop, out of range, too deep or too often.");
    else
      failTooDeep(error);
    return std::nullopt;
  }
  plist_t root = nullptr;
  if (!bytes.empty())
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) {
    fail(error, kDomain, kErrorUnreadable, "The data is not a readable property list.");
    return std::nullopt;
  }
  PlistPtr owner(root);
  return fromNode(root, error, 0);
}

std::optional<Data> dataFromPropertyList(const Value& value, PropertyListFormat format, Error* error) {
  size_t deepest = 0;
  PlistPtr root(toNode(value, error, 0, &deepest));
  if (!root) return std::nullopt;
  char* out = nullptr;
  uint32_t length = 0;
  if (format == PropertyListFormat::XML)
    plist_to_xml(root.get(), &out, &length);
  else
    plist_to_bin(root.get(), &out, &length);
  if (!out) {
    fail(error, kDomain, kErrorUnsupported, "The value could not be written as a property list.");
    return std::nullopt;
  }
  Data bytes;
  if (format == PropertyListFormat::XML && deepest > kMaxIndentedNesting) {
    const std::string compact = compactXML(std::string_view(out, length));
    bytes.assign(compact.begin(), compact.end());
  } else {
    bytes.assign(reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out) + length);
  }
  if (format == PropertyListFormat::XML)
    plist_to_xml_free(out);
  else
    plist_to_bin_free(out);
  return bytes;
}

std::optional<Value> readPropertyListFile(const std::filesystem::path& p, Error* error) {
  std::optional<Data> bytes = FileManager::defaultManager().readFile(p, error);
  if (!bytes) return std::nullopt;
  std::optional<Value> value = propertyListFromData(*bytes, error);
  if (!value && error) error->description = "\u201c" + p.string() + "\u201d: " + error->description;
  return value;
}

bool writePropertyListFile(const std::filesystem::path& p, const Value& value, PropertyListFormat format,
                           Error* error) {
  std::optional<Data> bytes = dataFromPropertyList(value, format, error);
  if (!bytes) return false;
  return FileManager::defaultManager().writeAtomically(p, *bytes, error);
}

}  // namespace foundation
