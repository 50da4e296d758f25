#include "Platform/foundation/PropertyList.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

#include "Platform/foundation/FileManager.h"

namespace foundation {

namespace {

constexpr const char* kDomain = "PropertyList";
// Error codes of the PropertyList domain.
constexpr int kErrorUnreadable = 1;    // bytes that are neither an XML nor a binary property list
constexpr int kErrorUnsupported = 2;   // a value with no property-list form (null), or a stray node
constexpr int kErrorTooLarge = 3;      // more bytes than the library can take in one buffer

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

// Builds the library's tree; answers nullptr and fills *error for a value with no plist form.
plist_t toNode(const Value& v, Error* error) {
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
        plist_t child = toNode(item, error);
        if (!child) return nullptr;
        plist_array_append_item(array.get(), child);
      }
      return array.release();
    }
    case Value::Type::Dictionary: {
      PlistPtr dict(plist_new_dict());
      for (const auto& [key, item] : *v.dictionaryPtr()) {
        plist_t child = toNode(item, error);
        if (!child) return nullptr;
        plist_dict_set_item(dict.get(), key.c_str(), child);
      }
      return dict.release();
    }
  }
  return nullptr;
}

std::optional<Value> fromNode(plist_t node, Error* error) {
  switch (plist_get_node_type(node)) {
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
        std::optional<Value> item = fromNode(plist_array_get_item(node, i), error);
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
        std::optional<Value> item = fromNode(child, error);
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

}  // namespace

std::optional<Value> propertyListFromData(const Data& bytes, Error* error) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    fail(error, kDomain, kErrorTooLarge, "The property list is too large to read.");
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
  return fromNode(root, error);
}

std::optional<Data> dataFromPropertyList(const Value& value, PropertyListFormat format, Error* error) {
  PlistPtr root(toNode(value, error));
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
  Data bytes(reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out) + length);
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
