// MixPicker: the saved gas mixes (the file part).
#pragma once

#include <filesystem>

#include "Platform/foundation/Value.h"

class MixPicker {
public:
  // The saved mixes: "com.orvanite.MixItems.plist" in the user's Library folder.
  static std::filesystem::path mixItemsFilePath();
  // Whether `items` has the form of the saved mixes: an array of dictionaries whose "O2" and
  // "He" are numbers (not truth values) from 0 to 100.
  static bool isValidMixItems(const foundation::Value& items);
};
