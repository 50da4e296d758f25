// PhotoLibrary: the device's pictures that the image picker chooses from, the PNG and JPEG
// files in the home folder's Media/DCIM. The picker shows them in a grid under its bar (a tap
// picks one whole), or says that there are none.
#pragma once

#include <filesystem>
#include <vector>

namespace ui {

class PhotoLibrary {
public:
  static std::filesystem::path folder();
  // The pictures, by file name.
  static std::vector<std::filesystem::path> photos();
};

}  // namespace ui
