#include "tanks/MixPicker.h"

#include <cmath>

#include "Platform/cloud/KeyValueStore.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"

namespace {
bool isPercentage(const foundation::Value* v) {
  if (!v || !(v->isInteger() || v->isReal())) return false;
  double d = v->doubleValue();
  return std::isfinite(d) && d >= 0 && d <= 100;
}

foundation::Value mix(int o2, int he) { return foundation::Value(foundation::Dictionary{{"O2", o2}, {"He", he}}); }

// The mixes of a property-list file, when it holds mixes at all.
std::optional<foundation::Array> mixesInFile(const std::optional<std::filesystem::path>& path) {
  if (!path) return std::nullopt;
  std::optional<foundation::Value> items = foundation::readPropertyListFile(*path);
  if (!items || !MixPicker::isValidMixItems(*items)) return std::nullopt;
  return *items->arrayPtr();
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

const foundation::Array& MixPicker::mixItems() {
  if (!mixItems_) mixItems_ = mixesInFile(mixItemsFilePath());
  if (!mixItems_) mixItems_ = mixesInFile(foundation::Bundle::main().pathForResource("com.orvanite.DefaultMixItems", "plist"));
  // Air, the two common nitrox mixes and oxygen.
  if (!mixItems_) mixItems_ = foundation::Array{mix(21, 0), mix(32, 0), mix(36, 0), mix(100, 0)};
  return *mixItems_;
}

bool MixPicker::updateMixItems() {
  const foundation::Value items(mixItems());
  std::optional<foundation::Data> data = foundation::dataFromPropertyList(items, foundation::PropertyListFormat::XML);
  const bool written = data && foundation::FileManager::defaultManager().writeAtomically(mixItemsFilePath(), *data);
  cloud::KeyValueStore::defaultStore().setObject("MixItems", items);
  return written;
}
