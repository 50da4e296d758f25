#include "tanks/MixPicker.h"

#include <cmath>

#include "Platform/foundation/Paths.h"

namespace {
bool isPercentage(const foundation::Value* v) {
  if (!v || !(v->isInteger() || v->isReal())) return false;
  double d = v->doubleValue();
  return std::isfinite(d) && d >= 0 && d <= 100;
}
}  // namespace

std::filesystem::path MixPicker::mixItemsFilePath() {
  return foundation::Paths::library() / "com.orvanite.MixItems.plist";
}

bool MixPicker::isValidMixItems(const foundation::Value& items) {
  const foundation::Array* array = items.arrayPtr();
  if (!array) return false;
  for (const auto& mix : *array) {
    if (!mix.isDictionary()) return false;
    if (!isPercentage(mix.find("O2")) || !isPercentage(mix.find("He"))) return false;
  }
  return true;
}
