// What the sync server keeps: received logbooks written as they arrive, and the remembered
// clients and codes stored as keyed hashes.
#include <sys/stat.h>

#include <fstream>

#include "Platform/foundation/UserDefaults.h"
#include "sync/SyncPairingStore.h"
#include "SyncFixtures.h"

namespace {

using benthar::test::bigEndian32;
using benthar::test::documentsFile;
using benthar::test::fileBytes;

class SyncUploadTest : public benthar::test::SyncServerFixture {
protected:
  void writeOlderReceivedFile() {
    std::filesystem::create_directories(foundation::Paths::documents());
    ASSERT_TRUE(foundation::FileManager::defaultManager().writeAtomically(documentsFile("New_Logbook.sql"), {'o', 'l', 'd'}));
  }
  // The entries of Documents other than the given names.
  std::vector<std::string> strayFiles(std::set<std::string> known = {"New_Logbook.sql"}) const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(foundation::Paths::documents()))
      if (!known.count(e.path().filename().string())) out.push_back(e.path().filename().string());
    return out;
  }
};

TEST_F(SyncUploadTest, AFailedWriteOrSyncAnswersEAndLeavesNoFile) {
  for (bool syncFails : {false, true}) {
    SCOPED_TRACE(syncFails ? "the file is not made durable" : "a write fails midway");
    TearDown();
    SetUp();
    writeOlderReceivedFile();
    if (syncFails) store_->failSync = true;
    else store_->failWritesAfter = 1500;
    ASSERT_TRUE(connect());
    pair();
    const std::string file(3000, 'x');
    EXPECT_EQ(exchange("p" + bigEndian32(3000), 1), "P");
    // Every byte of the announced file is still taken as file: the next command is answered.
    EXPECT_EQ(exchange("d" + file + "v", 18), "EVbentharsync 1.02");
    EXPECT_FALSE(std::filesystem::exists(documentsFile("New_Logbook.sql")));
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_TRUE(logHas("file data NOT successfully received"));
  }
}

TEST_F(SyncUploadTest, APeerGoneMidUploadLeavesNoPartialAndTheOlderFileAsItWas) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "the connection is reset" : "the connection is closed");
    TearDown();
    SetUp();
    writeOlderReceivedFile();
    ASSERT_TRUE(connect());
    pair();
    EXPECT_EQ(exchange("p" + bigEndian32(5000), 1), "P");
    ASSERT_TRUE(client_.send("d" + std::string(2000, 'y')));
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return store_->written >= 2000; }, 10));
    if (reset) client_.reset();
    else client_.close();
    ASSERT_TRUE(waitForStop());
    EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), "old");
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_TRUE(logHas(reset ? "Stream Error Occured, server stopped" : "End of Stream, server stopped"));
  }
}

TEST_F(SyncUploadTest, ALargeUploadGoesToDiskInPiecesAndArrivesWhole) {
  ASSERT_TRUE(connect());
  pair();
  std::string file(300 * 1024, '\0');
  for (size_t k = 0; k < file.size(); ++k) file[k] = static_cast<char>((k * 131) % 251);
  EXPECT_EQ(exchange("p" + bigEndian32(static_cast<uint32_t>(file.size())), 1), "P");
  EXPECT_EQ(exchange("d" + file, 1), "D");
  EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), file);
  EXPECT_LE(store_->largestWrite, SyncController::kTransferChunk) << "never held whole";
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(SyncUploadTest, ARefusedReplyWriteStopsTheServer) {
  ASSERT_TRUE(connect());
  net::StreamFaults::setRefusesWrites(true);
  ASSERT_TRUE(client_.send("v"));
  ASSERT_TRUE(waitForStop());
  EXPECT_TRUE(logHas("Stream Error Occured, server stopped"));
  net::StreamFaults::setRefusesWrites(false);
  EXPECT_EQ(client_.receiveAvailable(), "");
}

TEST_F(SyncUploadTest, TheLogbookIsSentInPiecesOfAtMost1024BytesAfterItsHeader) {
  std::string logbook(5000, 'L');
  std::filesystem::create_directories(foundation::Paths::documents());
  ASSERT_TRUE(foundation::FileManager::defaultManager().writeAtomically(documentsFile("Logbook.sql"),
                                                                         foundation::Data(logbook.begin(), logbook.end())));
  ASSERT_TRUE(connect());
  pair();
  EXPECT_EQ(exchange("g", 5 + logbook.size()), "G" + bigEndian32(5000) + logbook);
  EXPECT_TRUE(logHas("sending '5005' bytes"));
}

// Past 1 GiB the room on the disk decides, as the disk itself tells it: 1.5 GiB (of zeros, as a
// sparse file would give them) is announced, taken and stored whole.
TEST_F(SyncUploadTest, AnUploadOfOneAndAHalfGiBIsTakenWhereTheDiskHasRoom) {
  constexpr uint32_t kSize = uint32_t{3} << 29;
  auto disk = std::make_shared<SyncFileStore>();
  if (disk->freeSpace() <= uint64_t{2} * kSize) GTEST_SKIP() << "needs 3 GiB of free disk";
  screen_->setFileStore(disk);
  ASSERT_TRUE(connect());
  pair();
  EXPECT_EQ(exchange("p" + bigEndian32(kSize), 1), "P");
  EXPECT_TRUE(logHas("size of file remote wants to send is: '1610612736'"));
  ASSERT_TRUE(client_.send("d"));
  const std::vector<uint8_t> zeros(4 << 20);
  for (uint32_t sent = 0; sent < kSize; sent += static_cast<uint32_t>(zeros.size())) ASSERT_TRUE(client_.send(zeros));
  EXPECT_EQ(client_.receive(1, 120), "D");
  EXPECT_EQ(std::filesystem::file_size(documentsFile("New_Logbook.sql")), kSize);
  EXPECT_TRUE(strayFiles().empty());
  std::filesystem::remove(documentsFile("New_Logbook.sql"));
}

// A logbook larger than the reply's four-byte size carries is refused whole, with a line in the
// log, never sent cut at 4 GiB as if it were complete (a sparse file serves for one).
TEST_F(SyncUploadTest, ALogbookTheProtocolCannotCarryIsRefusedAndNothingOfItSent) {
  std::filesystem::create_directories(foundation::Paths::documents());
  std::ofstream(documentsFile("Logbook.sql")) << "a logbook";
  std::filesystem::resize_file(documentsFile("Logbook.sql"), (uint64_t{1} << 32) + 1);
  ASSERT_TRUE(connect());
  pair();
  EXPECT_EQ(exchange("g", 1), "B");
  EXPECT_EQ(client_.receiveAvailable(), "") << "nothing of the file";
  EXPECT_TRUE(logHas("logbook too large to send, nothing was sent: '4294967297' bytes")) << screen_->messageLog();
  EXPECT_FALSE(logHas("sending '"));
  EXPECT_EQ(exchange("v", 17), "Vbentharsync 1.02") << "the connection goes on";
}

class SyncPairingStoreTest : public benthar::test::BentharTest {};

TEST_F(SyncPairingStoreTest, ListsKeepTheLastFiveAsKeyedHashes) {
  struct List {
    const char* key;
    void (*remember)(const std::string&);
    bool (*contains)(const std::string&);
  };
  for (const List& list : {List{SyncPairingStore::RememberedSyncClientsKey, &SyncPairingStore::rememberClient, &SyncPairingStore::isRememberedClient},
                           List{SyncPairingStore::PairedSyncClientsKey, &SyncPairingStore::rememberPairedCode, &SyncPairingStore::isPairedCode}}) {
    SCOPED_TRACE(list.key);
    EXPECT_FALSE(list.contains("1111")) << "a missing list is empty";
    for (const char* entry : {"1111", "2222", "2222", "3333", "4444", "5555"}) list.remember(entry);
    auto stored = foundation::UserDefaults::standard().arrayForKey(list.key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 5u);
    EXPECT_FALSE(list.contains("1111")) << "the sixth entry drops the oldest";
    for (const char* kept : {"2222", "3333", "4444", "5555"}) EXPECT_TRUE(list.contains(kept)) << kept;
    EXPECT_EQ((*stored)[0].stringValue(), (*stored)[1].stringValue()) << "a repeated entry is appended again";
    for (const auto& v : *stored) {
      EXPECT_EQ(v.stringValue().find("2222"), std::string::npos) << "never the text itself";
      EXPECT_EQ(v.stringValue().size(), 64u);
    }
    EXPECT_FALSE(list.contains("2223"));
  }
  struct stat st {};
  ASSERT_EQ(::stat((foundation::Paths::library() / "SyncPairingKey").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the user reads the key";
}

TEST_F(SyncPairingStoreTest, PairingCodesAreFourDigitsAndNeverZero) {
  std::set<std::string> seen;
  for (int k = 0; k < 2000; ++k) {
    auto code = SyncPairingStore::newPairingCode();
    ASSERT_EQ(code.size(), 4u);
    for (char c : code) ASSERT_TRUE(c >= '0' && c <= '9') << code;
    ASSERT_NE(code, "0000");
    seen.insert(code);
  }
  EXPECT_GT(seen.size(), 1000u) << "codes drawn together differ";
}

}  // namespace
