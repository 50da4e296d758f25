#include "Platform/foundation/Value.h"

namespace foundation {

Value::Value(const Value& o) { *this = o; }

Value& Value::operator=(const Value& o) {
  if (this == &o) return *this;
  // Containers are copied deeply so that a copy never shares mutable state with its source.
  if (auto a = std::get_if<std::shared_ptr<Array>>(&o.v_)) {
    v_ = std::make_shared<Array>(**a);
  } else if (auto d = std::get_if<std::shared_ptr<Dictionary>>(&o.v_)) {
    v_ = std::make_shared<Dictionary>(**d);
  } else {
    v_ = o.v_;
  }
  return *this;
}

Value::Type Value::type() const {
  switch (v_.index()) {
    case 0: return Type::Null;
    case 1: return Type::Bool;
    case 2: return Type::Integer;
    case 3: return Type::Real;
    case 4: return Type::String;
    case 5: return Type::Data;
    case 6: return Type::Date;
    case 7: return Type::Array;
    default: return Type::Dictionary;
  }
}

bool Value::boolValue(bool fallback) const {
  if (auto b = std::get_if<bool>(&v_)) return *b;
  if (auto i = std::get_if<int64_t>(&v_)) return *i != 0;
  if (auto d = std::get_if<double>(&v_)) return *d != 0;
  return fallback;
}

int64_t Value::integerValue(int64_t fallback) const {
  if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto i = std::get_if<int64_t>(&v_)) return *i;
  if (auto d = std::get_if<double>(&v_)) return static_cast<int64_t>(*d);
  return fallback;
}

double Value::doubleValue(double fallback) const {
  if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  if (auto d = std::get_if<double>(&v_)) return *d;
  return fallback;
}

const std::string* Value::stringPtr() const { return std::get_if<std::string>(&v_); }

std::string Value::stringValue(const std::string& fallback) const {
  if (auto s = stringPtr()) return *s;
  return fallback;
}

const Data* Value::dataPtr() const { return std::get_if<Data>(&v_); }

std::optional<Date> Value::dateValue() const {
  if (auto d = std::get_if<Date>(&v_)) return *d;
  return std::nullopt;
}

const Array* Value::arrayPtr() const {
  if (auto a = std::get_if<std::shared_ptr<Array>>(&v_)) return a->get();
  return nullptr;
}

const Dictionary* Value::dictionaryPtr() const {
  if (auto d = std::get_if<std::shared_ptr<Dictionary>>(&v_)) return d->get();
  return nullptr;
}

Array* Value::mutableArrayPtr() {
  if (auto a = std::get_if<std::shared_ptr<Array>>(&v_)) return a->get();
  return nullptr;
}

Dictionary* Value::mutableDictionaryPtr() {
  if (auto d = std::get_if<std::shared_ptr<Dictionary>>(&v_)) return d->get();
  return nullptr;
}

const Value* Value::find(const std::string& key) const {
  const Dictionary* d = dictionaryPtr();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

bool Value::operator==(const Value& o) const {
  if (type() != o.type()) return false;
  if (auto a = arrayPtr()) return *a == *o.arrayPtr();
  if (auto d = dictionaryPtr()) return *d == *o.dictionaryPtr();
  return v_ == o.v_;
}

}  // namespace foundation
