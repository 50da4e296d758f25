// MetadataQuery: a live listing of the cloud container. It gathers once after start and
// posts the finish-gathering notification, then an update notification after each change
// (seen by a watch of the container's folders, or announced by containerDidChange), both on
// the main thread with the query as object.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cloud {

class MetadataQuery : public std::enable_shared_from_this<MetadataQuery> {
public:
  static constexpr const char* DidFinishGatheringNotification = "NSMetadataQueryDidFinishGatheringNotification";
  static constexpr const char* DidUpdateNotification = "NSMetadataQueryDidUpdateNotification";
  // The container's "Documents" folder, and everything else in it.
  static constexpr const char* UbiquitousDocumentsScope = "NSMetadataQueryUbiquitousDocumentsScope";
  static constexpr const char* UbiquitousDataScope = "NSMetadataQueryUbiquitousDataScope";

  struct Item {
    std::filesystem::path url;
    std::string fsName;
    std::string downloadingStatus;   // Downloads::StatusCurrent or StatusNotDownloaded
    bool isDownloading = false;
    double percentDownloaded = 0;
  };

  static std::shared_ptr<MetadataQuery> make();
  ~MetadataQuery();

  void setSearchScopes(std::vector<std::string> scopes);
  // A pattern over the file name, '*' any run of characters and '?' any one, as LIKE matches.
  void setNamePattern(std::string pattern);

  bool startQuery();
  void stopQuery();
  bool isStarted() const { return started_; }
  // While disabled, changes wait; enabling delivers one update when something changed.
  void disableUpdates();
  void enableUpdates();
  const std::vector<Item>& results() const { return results_; }

  // Announces a change of the container to every running query (on the main run loop).
  static void containerDidChange();
  // Whether running queries also watch the container's folders (the executable turns it on).
  static void setFileSystemWatchEnabled(bool enabled);

  static bool nameMatches(const std::string& pattern, const std::string& name);

private:
  MetadataQuery() = default;
  void gather();
  void changed();

  std::vector<std::string> scopes_;
  std::string pattern_ = "*";
  std::vector<Item> results_;
  bool started_ = false;
  int disabled_ = 0;
  bool pendingUpdate_ = false;
};

}  // namespace cloud
