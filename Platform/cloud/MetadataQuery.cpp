#include "Platform/cloud/MetadataQuery.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/cloud/Container.h"
#include "Platform/cloud/Downloads.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/NotificationCenter.h"

namespace cloud {
namespace {

// Running queries, touched on the main thread only.
std::vector<std::weak_ptr<MetadataQuery>>& running() {
  static std::vector<std::weak_ptr<MetadataQuery>> v;
  return v;
}

struct Watch {
  std::mutex mutex;
  bool enabled = false;
  int fd = -1;
  std::set<std::string> watched;
};
Watch& watch() {
  static Watch* w = new Watch();
  return *w;
}

void watchFolder(const std::filesystem::path& folder) {
  Watch& w = watch();
  std::lock_guard<std::mutex> l(w.mutex);
  if (!w.enabled) return;
  if (w.fd < 0) {
    w.fd = inotify_init1(IN_CLOEXEC);
    if (w.fd < 0) return;
    int fd = w.fd;
    std::thread([fd] {
      alignas(inotify_event) char buffer[4096];
      while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
          if (n < 0 && errno == EINTR) continue;
          return;
        }
        MetadataQuery::containerDidChange();
      }
    }).detach();
  }
  if (w.watched.insert(folder.string()).second)
    inotify_add_watch(w.fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
}

}  // namespace

std::shared_ptr<MetadataQuery> MetadataQuery::make() { return std::shared_ptr<MetadataQuery>(new MetadataQuery()); }

MetadataQuery::~MetadataQuery() = default;

void MetadataQuery::setSearchScopes(std::vector<std::string> scopes) { scopes_ = std::move(scopes); }
void MetadataQuery::setNamePattern(std::string pattern) { pattern_ = std::move(pattern); }

bool MetadataQuery::nameMatches(const std::string& pattern, const std::string& name) {
  // Iterative match with one back-tracking point per star.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MetadataQuery::startQuery() {
  if (started_) return false;
  started_ = true;
  auto& r = running();
  r.erase(std::remove_if(r.begin(), r.end(), [](const auto& w) { return w.expired(); }), r.end());
  r.push_back(weak_from_this());
  std::weak_ptr<MetadataQuery> weak = weak_from_this();
  dispatch::RunLoop::main().perform([weak] {
    auto self = weak.lock();
    if (!self || !self->started_) return;
    self->gather();
    foundation::NotificationCenter::defaultCenter().post(DidFinishGatheringNotification, self.get());
  });
  return true;
}

void MetadataQuery::stopQuery() {
  started_ = false;
  pendingUpdate_ = false;
  auto& r = running();
  r.erase(std::remove_if(r.begin(), r.end(),
                         [this](const auto& w) {
                           auto s = w.lock();
                           return !s || s.get() == this;
                         }),
          r.end());
}

void MetadataQuery::disableUpdates() { ++disabled_; }

void MetadataQuery::enableUpdates() {
  if (disabled_ > 0) --disabled_;
  if (disabled_ == 0 && pendingUpdate_) {
    pendingUpdate_ = false;
    changed();
  }
}

void MetadataQuery::changed() {
  if (!started_) return;
  if (disabled_ > 0) {
    pendingUpdate_ = true;
    return;
  }
  gather();
  foundation::NotificationCenter::defaultCenter().post(DidUpdateNotification, this);
}

void MetadataQuery::containerDidChange() {
  dispatch::RunLoop::main().perform([] {
    auto list = running();
    for (auto& weak : list)
      if (auto q = weak.lock()) q->changed();
  });
}

void MetadataQuery::setFileSystemWatchEnabled(bool enabled) {
  std::lock_guard<std::mutex> l(watch().mutex);
  watch().enabled = enabled;
}

void MetadataQuery::gather() {
  results_.clear();
  auto root = Container::ubiquityContainerURL();
  if (!root) return;
  auto& files = foundation::FileManager::defaultManager();
  auto add = [&](const std::filesystem::path& folder, bool documents) {
    watchFolder(folder);
    auto names = files.contentsOfDirectory(folder);
    if (!names) return;
    for (const auto& name : *names) {
      if (name.empty() || name[0] == '.') continue;
      if (!documents && name == "Documents") continue;
      if (!nameMatches(pattern_, name)) continue;
      Item item;
      item.url = folder / name;
      item.fsName = name;
      auto percent = Downloads::percentDownloaded(item.url);
      item.isDownloading = percent.has_value();
      item.percentDownloaded = percent.value_or(0);
      item.downloadingStatus = Downloads::isCurrent(item.url) ? Downloads::StatusCurrent : Downloads::StatusNotDownloaded;
      results_.push_back(std::move(item));
    }
  };
  if (std::find(scopes_.begin(), scopes_.end(), UbiquitousDocumentsScope) != scopes_.end()) add(*root / "Documents", true);
  if (std::find(scopes_.begin(), scopes_.end(), UbiquitousDataScope) != scopes_.end()) add(*root, false);
}

}  // namespace cloud
