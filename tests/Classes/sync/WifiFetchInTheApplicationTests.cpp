// A desktop client fetching the logbook from the launched application: the logbook it gets is
// repaired and complete, and the application's database opens again afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/app/ShellTestSupport.h"
#include "SyncFixtures.h"
#include "database/DiveItem.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/PersonalData.h"
#include "sync/SyncController.h"

namespace benthar::test {
namespace {

class WifiFetchInTheApplication : public ShellTest {
protected:
  // Earlier tests may leave the shared connection open on their own home folder.
  static void closeLogbook() {
    ui::ModalChoice::clearPresentedForTesting();
    DivesData::finalizeStatements();
    BuddyData::finalizeStatements();
    PersonalData::finalizeStatements();
    LogbookDB::closeDB();
  }
  void SetUp() override {
    ShellTest::SetUp();
    closeLogbook();
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    net::ServicePublisher::setFactoryForTesting(
        [](std::string, std::string, std::string, uint16_t) { return std::make_unique<RefusingPublisher>(); });
  }
  void TearDown() override {
    client_.close();
    runUntilIdle();
    net::ServicePublisher::setFactoryForTesting({});
    net::Reachability::setSimulatedStatus(std::nullopt);
    closeLogbook();
    ShellTest::TearDown();
  }
  std::string receiveLong(size_t count) {
    std::string got;
    for (int slice = 0; slice < 600 && got.size() < count; ++slice) got += client_.receive(count - got.size(), 0.05);
    return got;
  }
  static std::string column(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        auto* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "<null>";
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }

  LoopbackClient client_;
};

TEST_F(WifiFetchInTheApplication, TheFetchedLogbookIsRepairedAndComplete) {
  auto delegate = makePhone();
  launch(delegate);
  ASSERT_EQ(BentharAppDelegate::sharedDelegate(), delegate.get());
  auto screen = std::make_shared<SyncController>();
  screen->setFileStore(std::make_shared<TestFileStore>());
  auto nav = std::make_shared<ui::NavigationController>(screen);
  nav->view();
  nav->transitionAppearance(true, false);
  runUntilIdle();

  auto dive = std::make_shared<DiveItem>();
  dive->setDiveNumber(88);
  ASSERT_TRUE(DivesData::sharedLogbook().updateDiveItemValues(dive));
  // A stamp in the 12-hour form older versions wrote, while the connection is open.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(documentsFile("Logbook.sql").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 1000);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE Logbook SET Updated='2014-01-02T03:04:05 PM' WHERE Number=88", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  screen->startOrStopServer();
  ASSERT_TRUE(screen->isListening());
  ASSERT_TRUE(client_.connect(screen->listeningPort()));
  ASSERT_TRUE(client_.send("m0000"));
  ASSERT_EQ(client_.receive(1), "C");
  ASSERT_TRUE(screen->expectingPairingCode());
  ASSERT_TRUE(client_.send("m" + *screen->expectingPairingCode()));
  ASSERT_EQ(client_.receive(1), "M");

  ASSERT_TRUE(client_.send("g"));
  std::string head = client_.receive(5);
  ASSERT_EQ(head.size(), 5u);
  ASSERT_EQ(head[0], 'G');
  uint32_t size = static_cast<uint32_t>(static_cast<uint8_t>(head[1])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(head[2])) << 16 |
                  static_cast<uint32_t>(static_cast<uint8_t>(head[3])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(head[4]));
  std::string file = receiveLong(size);
  ASSERT_EQ(file.size(), size);

  auto fetched = home() / "fetched.sql";
  {
    std::ofstream out(fetched, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  EXPECT_EQ(column(fetched, "SELECT COUNT(*) FROM Logbook WHERE Number=88"), "1");
  EXPECT_EQ(column(fetched, "SELECT Updated FROM Logbook WHERE Number=88"), "2014-01-02T15:04:05");

  // The application goes on with its logbook once the connection is over.
  client_.close();
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return !screen->isConnected(); }, LoopbackClient::kWaitLimit));
  auto next = std::make_shared<DiveItem>();
  next->setDiveNumber(89);
  EXPECT_TRUE(DivesData::sharedLogbook().updateDiveItemValues(next));
  EXPECT_EQ(column(documentsFile("Logbook.sql"), "SELECT COUNT(*) FROM Logbook WHERE Number IN (88, 89)"), "2");
}

}  // namespace
}  // namespace benthar::test
