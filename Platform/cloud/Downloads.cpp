#include "Platform/cloud/Downloads.h"

#include <map>
#include <mutex>

#include "Platform/cloud/Container.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/cloud/MetadataQuery.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"

namespace cloud {
namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<std::string, double>& underWay() {
  static std::map<std::string, double> m;
  return m;
}
Downloads::Seam& seam() {
  static Downloads::Seam s = Downloads::Seam::Proceed;
  return s;
}
bool& publishingRefused() {
  static bool b = false;
  return b;
}

// What this home holds: relative item name to generation, in the home folder.
std::filesystem::path recordPath() { return foundation::Paths::library() / "Cloud" / "Downloaded.plist"; }

std::string keyFor(const std::filesystem::path& item) {
  auto root = Container::rootContaining(item);
  if (!root) return {};
  return root->lexically_normal().generic_string() + "|" + Container::relativeName(*root, item);
}

uint64_t heldGeneration(const std::string& key) {
  auto stored = foundation::readPropertyListFile(recordPath());
  if (!stored) return 0;
  const foundation::Value* v = stored->find(key);
  return v ? static_cast<uint64_t>(v->integerValue(0)) : 0;
}

void step(std::string key, std::filesystem::path item) {
  double percent;
  {
    std::lock_guard<std::mutex> l(lock());
    auto it = underWay().find(key);
    if (it == underWay().end()) return;
    if (seam() == Downloads::Seam::Hold) return;
    it->second += 100.0 / Downloads::kSteps;
    percent = it->second;
    if (percent >= 100) underWay().erase(it);
  }
  if (percent >= 100) Downloads::noteCurrent(item, FileVersion::generationOfItemAtURL(item));
  else dispatch::RunLoop::main().addTimer(Downloads::kStepSeconds, 0, false, [key, item] { step(key, item); });
  MetadataQuery::containerDidChange();
}

}  // namespace

bool Downloads::isCurrent(const std::filesystem::path& item) {
  std::string key = keyFor(item);
  if (key.empty()) return true;
  uint64_t generation = FileVersion::generationOfItemAtURL(item);
  // Items no document ever wrote are plain files of this container.
  if (generation == 0) return true;
  std::lock_guard<std::mutex> l(lock());
  return heldGeneration(key) == generation;
}

std::optional<double> Downloads::percentDownloaded(const std::filesystem::path& item) {
  std::lock_guard<std::mutex> l(lock());
  auto it = underWay().find(keyFor(item));
  if (it == underWay().end()) return std::nullopt;
  return it->second;
}

bool Downloads::startDownloading(const std::filesystem::path& item, foundation::Error* error) {
  std::string key = keyFor(item);
  if (key.empty() || !foundation::FileManager::defaultManager().fileExists(item))
    return foundation::fail(error, "Cloud", 5, "\"" + item.string() + "\" is no item of the cloud container.");
  {
    std::lock_guard<std::mutex> l(lock());
    if (seam() == Seam::Refuse) return foundation::fail(error, "Cloud", 6, "The download was refused.");
    if (underWay().count(key)) return true;
  }
  if (isCurrent(item)) return true;
  {
    std::lock_guard<std::mutex> l(lock());
    underWay()[key] = 0;
  }
  dispatch::RunLoop::main().addTimer(kStepSeconds, 0, false, [key, item] { step(key, item); });
  MetadataQuery::containerDidChange();
  return true;
}

std::optional<std::string> Downloads::URLForPublishing(const std::filesystem::path& item, foundation::Error* error) {
  {
    std::lock_guard<std::mutex> l(lock());
    if (publishingRefused()) {
      foundation::fail(error, "Cloud", 7, "No link can be made now.");
      return std::nullopt;
    }
  }
  if (keyFor(item).empty() || !foundation::FileManager::defaultManager().fileExists(item)) {
    foundation::fail(error, "Cloud", 5, "\"" + item.string() + "\" is no item of the cloud container.");
    return std::nullopt;
  }
  return "file://" + std::filesystem::absolute(item).lexically_normal().generic_string();
}

void Downloads::noteCurrent(const std::filesystem::path& item, uint64_t generation) {
  std::string key = keyFor(item);
  if (key.empty()) return;
  std::lock_guard<std::mutex> l(lock());
  auto stored = foundation::readPropertyListFile(recordPath());
  foundation::Dictionary d;
  if (stored && stored->isDictionary()) d = *stored->dictionaryPtr();
  d[key] = foundation::Value(static_cast<int64_t>(generation));
  foundation::FileManager::defaultManager().createDirectory(recordPath().parent_path(), true);
  foundation::writePropertyListFile(recordPath(), foundation::Value(d));
}

void Downloads::setSeamForTesting(Seam s) {
  std::lock_guard<std::mutex> l(lock());
  seam() = s;
  if (s == Seam::Proceed) return;
  if (s == Seam::Refuse) underWay().clear();
}

void Downloads::setPublishingRefusedForTesting(bool refused) {
  std::lock_guard<std::mutex> l(lock());
  publishingRefused() = refused;
}

}  // namespace cloud
