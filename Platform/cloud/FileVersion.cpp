#include "Platform/cloud/FileVersion.h"

#include <algorithm>
#include <charconv>

#include "Platform/cloud/Container.h"
#include "Platform/foundation/FileManager.h"

namespace cloud {
namespace {

foundation::FileManager& files() { return foundation::FileManager::defaultManager(); }

std::optional<uint64_t> readNumber(const std::filesystem::path& p) {
  auto bytes = files().readFile(p);
  if (!bytes || bytes->empty()) return std::nullopt;
  uint64_t n = 0;
  auto* begin = reinterpret_cast<const char*>(bytes->data());
  auto r = std::from_chars(begin, begin + bytes->size(), n);
  if (r.ec != std::errc{}) return std::nullopt;
  return n;
}

bool writeNumber(const std::filesystem::path& p, uint64_t n, foundation::Error* error = nullptr) {
  std::string text = std::to_string(n);
  return files().writeAtomically(p, foundation::Data(text.begin(), text.end()), error);
}

constexpr const char* kVersions = "versions";

}  // namespace

std::optional<std::filesystem::path> FileVersion::recordFolder(const std::filesystem::path& item) {
  auto root = Container::rootContaining(item);
  if (!root) return std::nullopt;
  // One flat folder per item: the relative name with its separators spelt out.
  std::string name = Container::relativeName(*root, item);
  std::string flat;
  for (char c : name) {
    if (c == '/') flat += "%2F";
    else if (c == '%') flat += "%25";
    else flat += c;
  }
  return Container::privateFolder(*root) / "items" / flat;
}

uint64_t FileVersion::generationOfItemAtURL(const std::filesystem::path& item) {
  auto folder = recordFolder(item);
  if (!folder) return 0;
  return readNumber(*folder / "generation").value_or(0);
}

uint64_t FileVersion::bumpGenerationOfItemAtURL(const std::filesystem::path& item) {
  auto folder = recordFolder(item);
  if (!folder) return 0;
  files().createDirectory(*folder, true);
  uint64_t next = generationOfItemAtURL(item) + 1;
  writeNumber(*folder / "generation", next);
  return next;
}

bool FileVersion::keepAsConflictVersion(const std::filesystem::path& item, foundation::Error* error) {
  auto folder = recordFolder(item);
  if (!folder) return foundation::fail(error, "Cloud", 1, "\"" + item.string() + "\" lies in no cloud container.");
  std::filesystem::path versions = *folder / kVersions;
  if (!files().createDirectory(versions, true, error)) return false;
  uint64_t next = readNumber(*folder / "nextVersion").value_or(1);
  std::filesystem::path at = versions / std::to_string(next);
  if (!files().createDirectory(at, true, error)) return false;
  if (!writeNumber(*folder / "nextVersion", next + 1, error)) return false;
  return files().moveItem(item, at / item.filename(), error);
}

std::vector<FileVersion> FileVersion::unresolvedConflictVersionsOfItemAtURL(const std::filesystem::path& item) {
  std::vector<FileVersion> out;
  auto folder = recordFolder(item);
  if (!folder) return out;
  auto entries = files().contentsOfDirectory(*folder / kVersions);
  if (!entries) return out;
  std::vector<uint64_t> numbers;
  for (const auto& e : *entries) {
    uint64_t n = 0;
    auto r = std::from_chars(e.data(), e.data() + e.size(), n);
    if (r.ec == std::errc{} && r.ptr == e.data() + e.size()) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  for (uint64_t n : numbers) {
    std::filesystem::path at = *folder / kVersions / std::to_string(n);
    if (files().fileExists(at / "resolved")) continue;
    FileVersion v;
    v.url = at / item.filename();
    if (!files().fileExists(v.url)) continue;
    out.push_back(std::move(v));
  }
  return out;
}

bool FileVersion::setResolved(bool value, foundation::Error* error) {
  std::filesystem::path marker = url.parent_path() / "resolved";
  if (value) {
    if (files().fileExists(marker)) {
      resolved = true;
      return true;
    }
    if (!files().writeAtomically(marker, foundation::Data{}, error)) return false;
  } else if (files().fileExists(marker) && !files().removeItem(marker, error)) {
    return false;
  }
  resolved = value;
  return true;
}

bool FileVersion::removeOtherVersionsOfItemAtURL(const std::filesystem::path& item, foundation::Error* error) {
  auto folder = recordFolder(item);
  if (!folder) return foundation::fail(error, "Cloud", 1, "\"" + item.string() + "\" lies in no cloud container.");
  std::filesystem::path versions = *folder / kVersions;
  if (!files().fileExists(versions)) return true;
  return files().removeItem(versions, error);
}

}  // namespace cloud
