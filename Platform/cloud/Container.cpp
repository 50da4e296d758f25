#include "Platform/cloud/Container.h"

#include <cstdlib>
#include <mutex>

#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"

namespace cloud {
namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::filesystem::path& sharedFolder() {
  static std::filesystem::path p;
  return p;
}
std::function<std::optional<std::filesystem::path>()>& lookupSeam() {
  static std::function<std::optional<std::filesystem::path>()> f;
  return f;
}

}  // namespace

void Container::setSharedFolder(const std::filesystem::path& folder) {
  std::lock_guard<std::mutex> l(lock());
  sharedFolder() = folder;
}

std::filesystem::path Container::folder() {
  {
    std::lock_guard<std::mutex> l(lock());
    if (!sharedFolder().empty()) return sharedFolder();
  }
  if (const char* env = std::getenv("BENTHAR_CLOUD"); env && *env) return std::filesystem::path(env);
  return foundation::Paths::library() / "Cloud" / "Container";
}

void Container::setLookupForTesting(std::function<std::optional<std::filesystem::path>()> lookup) {
  std::lock_guard<std::mutex> l(lock());
  lookupSeam() = std::move(lookup);
}

std::optional<std::filesystem::path> Container::ubiquityContainerURL() {
  std::function<std::optional<std::filesystem::path>()> seam;
  {
    std::lock_guard<std::mutex> l(lock());
    seam = lookupSeam();
  }
  if (seam) return seam();
  if (!UbiquityIdentity::currentToken()) return std::nullopt;
  std::filesystem::path root = folder();
  auto& files = foundation::FileManager::defaultManager();
  if (!files.isDirectory(root / "Documents") && !files.createDirectory(root / "Documents", true)) return std::nullopt;
  if (!files.isDirectory(privateFolder(root))) files.createDirectory(privateFolder(root), true);
  return root;
}

std::filesystem::path Container::privateFolder(const std::filesystem::path& root) { return root / kPrivateFolderName; }

std::optional<std::filesystem::path> Container::rootContaining(const std::filesystem::path& p) {
  std::filesystem::path at = p.lexically_normal();
  while (at.has_relative_path() && at != at.root_path()) {
    at = at.parent_path();
    if (foundation::FileManager::defaultManager().isDirectory(privateFolder(at))) return at;
  }
  return std::nullopt;
}

std::string Container::relativeName(const std::filesystem::path& root, const std::filesystem::path& p) {
  return p.lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

}  // namespace cloud
