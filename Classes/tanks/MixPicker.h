// MixPicker: the saved gas mixes (the file part).
#pragma once

#include <filesystem>
#include <optional>

#include "Platform/foundation/Value.h"

class MixPicker {
public:
  // The saved mixes: "com.orvanite.MixItems.plist" in the user's Library folder.
  static std::filesystem::path mixItemsFilePath();
  // Whether `items` has the form of the saved mixes: an array of dictionaries whose "O2" and
  // "He" are numbers (not truth values) from 0 to 100.
  static bool isValidMixItems(const foundation::Value& items);

  // The mixes, read on first use: the saved file, else the mixes the application ships, else a
  // short list of its own. Each is a dictionary with the percentages "O2" and "He".
  const foundation::Array& mixItems();
  void setMixItems(foundation::Array items) { mixItems_ = std::move(items); }
  // Saves the mixes to the file (atomically, as an XML property list) and puts the same list in
  // the cloud key-value store under "MixItems", so the user's other devices get it. False when
  // the file could not be written.
  bool updateMixItems();

private:
  std::optional<foundation::Array> mixItems_;
};
