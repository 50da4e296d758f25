// Container: the application's folder in the user's cloud storage, shared by every device of
// the account. It exists for a home only while an account is signed in there. Homes given the
// same folder (`--cloud DIR` or BENTHAR_CLOUD) behave as devices of one account.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Platform/foundation/Error.h"

namespace cloud {

class Container {
public:
  // The container's root, made when missing, or nothing while no account is signed in (or the
  // lookup seam says so). May block; callers look it up off the main thread.
  static std::optional<std::filesystem::path> ubiquityContainerURL();

  // The shared folder of the account; empty to use <home>/Library/Cloud/Container. The
  // executable sets it from `--cloud DIR`; BENTHAR_CLOUD is read when nothing was set.
  static void setSharedFolder(const std::filesystem::path& folder);
  static std::filesystem::path folder();

  // Test seam: replaces the lookup (nullptr restores it).
  static void setLookupForTesting(std::function<std::optional<std::filesystem::path>()> lookup);

  // The folder of the container's own bookkeeping (versions, downloads, the lock), which is
  // never listed as content.
  static constexpr const char* kPrivateFolderName = ".cloud";
  static std::filesystem::path privateFolder(const std::filesystem::path& root);
  // The container that holds `p`, or nothing.
  static std::optional<std::filesystem::path> rootContaining(const std::filesystem::path& p);
  // `p` relative to its container, as a text that names it on every device.
  static std::string relativeName(const std::filesystem::path& root, const std::filesystem::path& p);
};

}  // namespace cloud
