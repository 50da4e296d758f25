// Bundle: the application's resources, string tables and information values.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Value.h"

namespace foundation {

class Bundle {
public:
  // Resources are looked up, in order, in $BENTHAR_RESOURCES, beside the installed executable
  // (<exe>/../share/benthar/Resources, <exe>/Resources), in the build tree's generated
  // resources and in the source tree's Resources folder.
  static Bundle& main();

  // Resource "name.type" in any of the folders (also in their en.lproj subfolder).
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type) const;

  // The text for `key` in table `table` ("Localizable" when empty), from en.lproj/<table>.strings;
  // a key the table lacks answers `value` when it is not empty, else the key itself.
  std::string localizedString(const std::string& key, const std::string& table = "",
                              const std::string& value = "") const;

  // Information values (Info.plist in the resources): CFBundleShortVersionString and the like.
  std::optional<Value> infoValue(const std::string& key) const;
  std::string shortVersionString() const;
  std::string bundleIdentifier() const;

  // The resource folders searched, first first.
  std::vector<std::filesystem::path> resourceFolders() const;
  // Test hook: searches `folder` before every other.
  void addResourceFolderFirst(const std::filesystem::path& folder);

private:
  Bundle();
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> folders_;
  mutable std::map<std::string, std::map<std::string, std::string>> tables_;
  mutable std::optional<Dictionary> info_;
};

// Parses the text of a .strings table: "key" = "value"; pairs, /* */ and // comments,
// the escapes \" \\ \n \t \r \UXXXX, UTF-8 (a UTF-16 file with a byte-order mark is converted).
// Malformed lines are skipped.
std::map<std::string, std::string> parseStringsTable(const std::string& text);

// Shorthand for Bundle::main().localizedString(key, table).
std::string localized(const std::string& key, const std::string& table = "");

}  // namespace foundation
