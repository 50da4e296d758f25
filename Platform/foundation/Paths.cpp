#include "Platform/foundation/Paths.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace foundation {
namespace fs = std::filesystem;
namespace {
// Never destroyed: work on the global queue's threads, which are never joined, may still ask
// for the home folder while the process exits.
std::mutex& pathsMutex() {
  static auto* m = new std::mutex;
  return *m;
}
fs::path& homeFolder() {
  static auto* h = new fs::path;
  return *h;
}
fs::path defaultHome() {
  if (const char* e = std::getenv("BENTHAR_HOME"); e && *e) return e;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "benthar";
  const char* h = std::getenv("HOME");
  return fs::path(h && *h ? h : "/tmp") / ".local" / "share" / "benthar";
}
}  // namespace

fs::path Paths::configure(int argc, const char* const* argv) {
  fs::path chosen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
      chosen = argv[i + 1];
      break;
    }
    if (std::strncmp(argv[i], "--home=", 7) == 0) {
      chosen = argv[i] + 7;
      break;
    }
  }
  if (chosen.empty()) chosen = defaultHome();
  setHome(fs::absolute(chosen));
  return home();
}

void Paths::setHome(const fs::path& h) {
  {
    std::lock_guard<std::mutex> l(pathsMutex());
    homeFolder() = h;
  }
  std::error_code ec;
  for (const fs::path& p : {documents(), library(), preferences(), caches(), tmp()}) fs::create_directories(p, ec);
}

fs::path Paths::home() {
  std::lock_guard<std::mutex> l(pathsMutex());
  if (homeFolder().empty()) homeFolder() = defaultHome();
  return homeFolder();
}
fs::path Paths::documents() { return home() / "Documents"; }
fs::path Paths::library() { return home() / "Library"; }
fs::path Paths::preferences() { return home() / "Library" / "Preferences"; }
fs::path Paths::caches() { return home() / "Library" / "Caches"; }
fs::path Paths::tmp() { return home() / "tmp"; }

}  // namespace foundation
