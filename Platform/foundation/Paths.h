// Paths: the home folder with Documents, Library, Library/Caches and tmp.
#pragma once

#include <filesystem>
#include <string>

namespace foundation {

class Paths {
public:
  // Chooses the home folder: "--home DIR" (or "--home=DIR") among the arguments, then the
  // environment variable BENTHAR_HOME, then $XDG_DATA_HOME/benthar (or ~/.local/share/benthar).
  // Creates the home folder and its standard subfolders. Returns the chosen folder.
  static std::filesystem::path configure(int argc, const char* const* argv);
  // Sets the home folder directly (tests) and creates its subfolders.
  static void setHome(const std::filesystem::path& home);

  static std::filesystem::path home();
  static std::filesystem::path documents();  // home/Documents
  static std::filesystem::path library();    // home/Library
  static std::filesystem::path preferences();// home/Library/Preferences
  static std::filesystem::path caches();     // home/Library/Caches
  static std::filesystem::path tmp();        // home/tmp
};

}  // namespace foundation
