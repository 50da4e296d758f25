// Value: the property-list value type (null, bool, integer, real, string, data, date, array, dictionary).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/foundation/Date.h"

namespace foundation {

using Data = std::vector<uint8_t>;

class Value;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;

// A property-list value. Arrays and dictionaries hold values by value; copies are deep.
class Value {
public:
  enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(int64_t{i}) {}
  Value(int64_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Data d) : v_(std::move(d)) {}
  Value(Date d) : v_(d) {}
  Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
  Value(Dictionary d) : v_(std::make_shared<Dictionary>(std::move(d))) {}

  Value(const Value& o);
  Value& operator=(const Value& o);
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept = default;

  Type type() const;
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isBool() || isInteger() || isReal(); }
  bool isString() const { return type() == Type::String; }
  bool isData() const { return type() == Type::Data; }
  bool isDate() const { return type() == Type::Date; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // Typed reads. The number reads convert between bool, integer and real as NSNumber does;
  // any other type answers the fallback.
  bool boolValue(bool fallback = false) const;
  int64_t integerValue(int64_t fallback = 0) const;
  double doubleValue(double fallback = 0) const;
  // Strings; numbers are not converted.
  const std::string* stringPtr() const;
  std::string stringValue(const std::string& fallback = {}) const;
  const Data* dataPtr() const;
  std::optional<Date> dateValue() const;
  const Array* arrayPtr() const;
  const Dictionary* dictionaryPtr() const;
  Array* mutableArrayPtr();
  Dictionary* mutableDictionaryPtr();

  // Dictionary lookup; a missing key or a non-dictionary answers nullptr.
  const Value* find(const std::string& key) const;

  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

private:
  using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Data, Date,
                               std::shared_ptr<Array>, std::shared_ptr<Dictionary>>;
  Storage v_;
};

}  // namespace foundation
