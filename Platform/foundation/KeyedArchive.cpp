#include "Platform/foundation/KeyedArchive.h"

#include <cmath>
#include <map>
#include <memory>
#include <plist/plist.h>
#include <string>
#include <vector>

namespace foundation {

namespace {

constexpr const char* kDomain = "KeyedArchive";
constexpr int kErrorUnsupported = 1;
constexpr int kErrorUnreadable = 2;

struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

plist_t classNode(const char* name) {
  plist_t c = plist_new_dict();
  plist_t classes = plist_new_array();
  plist_array_append_item(classes, plist_new_string(name));
  plist_array_append_item(classes, plist_new_string("NSObject"));
  plist_dict_set_item(c, "$classes", classes);
  plist_dict_set_item(c, "$classname", plist_new_string(name));
  return c;
}

// The object table as the archiver lays it out: "$null" first, then each object in the order
// it is first met, class descriptions after the objects that use them.
class Writer {
public:
  Writer() : objects_(plist_new_array()) { plist_array_append_item(objects_, plist_new_string("$null")); }
  ~Writer() {
    if (objects_) plist_free(objects_);
  }
  uint64_t add(plist_t node) {
    plist_array_append_item(objects_, node);
    return plist_array_get_size(objects_) - 1;
  }
  uint64_t classUID(const char* name) {
    auto& slot = classes_[name];
    if (!slot) slot = add(classNode(name));
    return slot;
  }
  std::optional<uint64_t> value(const Value& v) {
    if (v.isString()) return add(plist_new_string(v.stringPtr()->c_str()));
    if (v.isNull()) {
      uint64_t me = add(plist_new_dict());
      plist_dict_set_item(plist_array_get_item(objects_, static_cast<uint32_t>(me)), "$class", plist_new_uid(classUID("NSNull")));
      return me;
    }
    if (v.isDate()) {
      uint64_t me = add(plist_new_dict());
      plist_t node = plist_array_get_item(objects_, static_cast<uint32_t>(me));
      plist_dict_set_item(node, "NS.time", plist_new_real(v.dateValue()->timeIntervalSinceReferenceDate()));
      plist_dict_set_item(node, "$class", plist_new_uid(classUID("NSDate")));
      return me;
    }
    return std::nullopt;
  }
  plist_t release() {
    plist_t o = objects_;
    objects_ = nullptr;
    return o;
  }
  plist_t objects_;
  std::map<std::string, uint64_t> classes_;
};

bool refuseWith(Error* error, int code, const std::string& text) {
  if (error) *error = Error{kDomain, code, text};
  return false;
}

// Reading: every reference is checked against the table before it is followed.
struct Reader {
  plist_t objects = nullptr;
  uint32_t count = 0;

  plist_t object(plist_t uidNode) const {
    if (!uidNode || plist_get_node_type(uidNode) != PLIST_UID) return nullptr;
    uint64_t uid = 0;
    plist_get_uid_val(uidNode, &uid);
    if (uid >= count) return nullptr;
    return plist_array_get_item(objects, static_cast<uint32_t>(uid));
  }
  std::optional<std::string> className(plist_t obj) const {
    if (!obj || plist_get_node_type(obj) != PLIST_DICT) return std::nullopt;
    plist_t c = object(plist_dict_get_item(obj, "$class"));
    if (!c || plist_get_node_type(c) != PLIST_DICT) return std::nullopt;
    plist_t name = plist_dict_get_item(c, "$classname");
    if (!name || plist_get_node_type(name) != PLIST_STRING) return std::nullopt;
    char* s = nullptr;
    plist_get_string_val(name, &s);
    std::string out = s ? s : "";
    free(s);
    return out;
  }
  std::optional<std::string> string(plist_t obj) const {
    if (!obj || plist_get_node_type(obj) != PLIST_STRING) return std::nullopt;
    char* s = nullptr;
    plist_get_string_val(obj, &s);
    std::string out = s ? s : "";
    free(s);
    return out;
  }
  std::optional<Value> value(plist_t obj) const {
    if (auto s = string(obj)) {
      if (*s == "$null") return std::nullopt;
      return Value(*s);
    }
    auto name = className(obj);
    if (!name) return std::nullopt;
    if (*name == "NSNull") return Value();
    if (*name == "NSDate") {
      plist_t t = plist_dict_get_item(obj, "NS.time");
      if (!t || plist_get_node_type(t) != PLIST_REAL) return std::nullopt;
      double d = 0;
      plist_get_real_val(t, &d);
      if (!std::isfinite(d)) return std::nullopt;
      return Value(Date::fromReferenceDate(d));
    }
    return std::nullopt;
  }
};

}  // namespace

std::optional<Data> archivedDataWithDictionary(const Dictionary& dictionary, Error* error) {
  Writer w;
  uint64_t root = w.add(plist_new_dict());
  plist_t keys = plist_new_array();
  plist_t values = plist_new_array();
  for (const auto& [k, v] : dictionary) {
    uint64_t key = w.add(plist_new_string(k.c_str()));
    plist_array_append_item(keys, plist_new_uid(key));
    auto val = w.value(v);
    if (!val) {
      plist_free(keys);
      plist_free(values);
      refuseWith(error, kErrorUnsupported, "The value of \"" + k + "\" has no archived form here.");
      return std::nullopt;
    }
    plist_array_append_item(values, plist_new_uid(*val));
  }
  plist_t rootNode = plist_array_get_item(w.objects_, static_cast<uint32_t>(root));
  plist_dict_set_item(rootNode, "NS.keys", keys);
  plist_dict_set_item(rootNode, "NS.objects", values);
  plist_dict_set_item(rootNode, "$class", plist_new_uid(w.classUID("NSDictionary")));

  PlistPtr archive(plist_new_dict());
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(root));
  plist_dict_set_item(static_cast<plist_t>(archive.get()), "$version", plist_new_uint(100000));
  plist_dict_set_item(static_cast<plist_t>(archive.get()), "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_dict_set_item(static_cast<plist_t>(archive.get()), "$top", top);
  plist_dict_set_item(static_cast<plist_t>(archive.get()), "$objects", w.release());

  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(static_cast<plist_t>(archive.get()), &bin, &length);
  if (!bin) {
    refuseWith(error, kErrorUnsupported, "The archive could not be encoded.");
    return std::nullopt;
  }
  Data out(reinterpret_cast<uint8_t*>(bin), reinterpret_cast<uint8_t*>(bin) + length);
  free(bin);
  return out;
}

std::optional<Dictionary> unarchivedDictionary(const Data& bytes, size_t maxBytes, Error* error) {
  if (bytes.size() > maxBytes) {
    refuseWith(error, kErrorUnreadable, "The archive is larger than " + std::to_string(maxBytes) + " bytes.");
    return std::nullopt;
  }
  // Only the binary form: a text property list is no archive of ours.
  if (bytes.size() < 8 || std::string(bytes.begin(), bytes.begin() + 6) != "bplist") {
    refuseWith(error, kErrorUnreadable, "The data is not a keyed archive.");
    return std::nullopt;
  }
  plist_t parsed = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &parsed);
  PlistPtr archive(parsed);
  auto refuse = [&](const std::string& why) -> std::optional<Dictionary> {
    refuseWith(error, kErrorUnreadable, why);
    return std::nullopt;
  };
  if (!parsed || plist_get_node_type(parsed) != PLIST_DICT) return refuse("The data is not a keyed archive.");
  Reader r;
  r.objects = plist_dict_get_item(parsed, "$objects");
  plist_t top = plist_dict_get_item(parsed, "$top");
  if (!r.objects || plist_get_node_type(r.objects) != PLIST_ARRAY || !top || plist_get_node_type(top) != PLIST_DICT)
    return refuse("The data is not a keyed archive.");
  r.count = plist_array_get_size(r.objects);
  plist_t root = r.object(plist_dict_get_item(top, "root"));
  auto name = r.className(root);
  if (!name || (*name != "NSDictionary" && *name != "NSMutableDictionary"))
    return refuse("The archive's root object is not a dictionary.");
  plist_t keys = plist_dict_get_item(root, "NS.keys");
  plist_t values = plist_dict_get_item(root, "NS.objects");
  if (!keys || !values || plist_get_node_type(keys) != PLIST_ARRAY || plist_get_node_type(values) != PLIST_ARRAY ||
      plist_array_get_size(keys) != plist_array_get_size(values))
    return refuse("The archive's dictionary is malformed.");
  Dictionary out;
  for (uint32_t i = 0; i < plist_array_get_size(keys); ++i) {
    auto key = r.string(r.object(plist_array_get_item(keys, i)));
    if (!key || *key == "$null") return refuse("A key of the archive's dictionary is not a string.");
    auto value = r.value(r.object(plist_array_get_item(values, i)));
    if (!value) return refuse("The value of \"" + *key + "\" is not a string, date or null.");
    out[*key] = *value;
  }
  return out;
}

}  // namespace foundation
