// Fixtures of the Wi-Fi sync tests: the screen with its server on the main run loop, a file
// store whose free space and faults the test sets, and logbook files told apart by a marker.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"
#include "Platform/net/Reachability.h"
#include "Platform/net/ServicePublisher.h"
#include "Platform/net/Stream.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "database/LogbookDB.h"
#include "support/LoopbackClient.h"
#include "support/TestEnvironment.h"
#include "sync/SyncController.h"
#include "sync/SyncFileStore.h"

namespace benthar::test {

// Free space as the test says; writes fail from a given byte on; the largest single write kept.
class TestFileStore : public SyncFileStore {
public:
  uint64_t free = uint64_t{1} << 40;
  // Writes fail once this many bytes were written (none fail when negative).
  long long failWritesAfter = -1;
  bool failSync = false;
  size_t largestWrite = 0;
  size_t written = 0;

  uint64_t freeSpace() const override { return free; }

protected:
  ssize_t writeBytes(int fd, const uint8_t* bytes, size_t length) override {
    largestWrite = std::max(largestWrite, length);
    if (failWritesAfter >= 0 && static_cast<long long>(written + length) > failWritesAfter) {
      errno = ENOSPC;
      return -1;
    }
    written += length;
    return SyncFileStore::writeBytes(fd, bytes, length);
  }
  bool syncFile(int fd) override { return !failSync && SyncFileStore::syncFile(fd); }
};

// Publishing as without a daemon: refused, with the daemon client's error code.
class RefusingPublisher : public net::ServicePublisher {
public:
  bool publish(Handlers handlers) override {
    auto report = handlers.notPublished;
    dispatch::RunLoop::main().perform([report] {
      if (report) report(-26);
    });
    return true;
  }
  void stop() override {}
};

inline std::filesystem::path documentsFile(const std::string& name) { return foundation::Paths::documents() / name; }

// A logbook from the template with one dive numbered `marker`.
inline void makeLogbook(const std::filesystem::path& path, int marker) {
  std::filesystem::create_directories(path.parent_path());
  auto templatePath = LogbookDB::templateLogbookPath();
  ASSERT_TRUE(templatePath);
  std::filesystem::copy_file(*templatePath, path, std::filesystem::copy_options::overwrite_existing);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Logbook (Number) VALUES (?)", -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_int(st, 1, marker);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The marker of a logbook made by makeLogbook; -1 when the file is missing, 0 when unreadable.
inline int logbookMarker(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return -1;
  sqlite3* db = nullptr;
  int marker = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT MAX(Number) FROM Logbook", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      marker = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return marker;
}

inline std::string fileBytes(const std::filesystem::path& path) {
  auto data = foundation::FileManager::defaultManager().readFile(path);
  return data ? std::string(data->begin(), data->end()) : std::string();
}

class SyncServerFixture : public BentharTest {
public:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
    ui::ModalChoice::clearPresentedForTesting();
    net::StreamFaults::resetForTesting();
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    net::ServicePublisher::setFactoryForTesting(
        [](std::string, std::string, std::string, uint16_t) { return std::make_unique<RefusingPublisher>(); });
    store_ = std::make_shared<TestFileStore>();
    makeScreen();
  }
  void TearDown() override {
    client_.close();
    nav_.reset();
    screen_.reset();
    runUntilIdle();
    net::ServicePublisher::setFactoryForTesting({});
    net::Reachability::setSimulatedStatus(std::nullopt);
    net::StreamFaults::resetForTesting();
    BentharTest::TearDown();
  }
  void makeScreen() {
    screen_ = std::make_shared<SyncController>();
    screen_->setFileStore(store_);
    nav_ = std::make_shared<ui::NavigationController>(screen_);
    nav_->view();
    nav_->transitionAppearance(true, false);
    runUntilIdle();
  }
  // Starts listening and connects the client; answers whether the connection was made.
  bool connect() {
    if (!screen_->isListening()) screen_->startOrStopServer();
    if (!screen_->isListening()) return false;
    port_ = screen_->listeningPort();
    if (!client_.connect(port_)) return false;
    return dispatch::RunLoop::main().runUntil([&] { return logHas("Connection made"); }, LoopbackClient::kWaitLimit);
  }
  // Sends `bytes` and answers the `replyLength` bytes that come back.
  std::string exchange(const std::string& bytes, size_t replyLength) {
    EXPECT_TRUE(client_.send(bytes));
    return client_.receive(replyLength);
  }
  // Pairs with a code shown on the device.
  void pair() {
    ASSERT_EQ(exchange("m0000", 1), "C");
    ASSERT_TRUE(screen_->expectingPairingCode());
    ASSERT_EQ(exchange("m" + *screen_->expectingPairingCode(), 1), "M");
  }
  bool logHas(const std::string& text) const { return screen_->messageLog().find(text) != std::string::npos; }
  // Pumps until the server has stopped.
  bool waitForStop() {
    return dispatch::RunLoop::main().runUntil([&] { return !screen_->isConnected(); }, LoopbackClient::kWaitLimit);
  }

  std::shared_ptr<TestFileStore> store_;
  std::shared_ptr<SyncController> screen_;
  std::shared_ptr<ui::NavigationController> nav_;
  LoopbackClient client_;
  uint16_t port_ = 0;  // the port last connected to
};

}  // namespace benthar::test
