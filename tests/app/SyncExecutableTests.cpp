// Wi-Fi synchronisation end to end: a script drives the executable's sync screen while the test,
// as the desktop program, talks to the port the screen prints, over loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "Classes/sync/SyncFixtures.h"
#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

// A blocking client whose every read gives up after a bounded real time.
class DesktopClient {
public:
  ~DesktopClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connect(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{30, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    return fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  bool send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  std::string receive(size_t count) {
    std::string out;
    char buffer[65536];
    while (out.size() < count) {
      ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - out.size()), 0);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }
  void close() {
    ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};

class SyncExecutableTest : public BentharTest {
protected:
  // Starts the executable on `device` with its Wi-Fi sync screen listening and connects `client`
  // to the port it shows; the user answers the connection request with `accept`, and the script
  // goes on with `afterTheEnd` once the client has gone.
  void startAndConnect(RunningExecutable& app, DesktopClient& client, const std::filesystem::path& device,
                       const std::string& accept, const std::string& afterTheEnd) {
    const auto script = home() / "sync.script";
    std::ofstream(script) << "network wifi\n"
                             "tap tab More\n"
                             "tap row Sync\n"
                             "tap row \"Wi-Fi Synchronization\"\n"
                             "tap button \"Enable Sync\"\n"
                             "wait for \"on port:\" 30\n"
                             "show\n"
                             "wait for \"Sync Connection Requested\" 30\n"
                             "tap button \""
                          << accept << "\"\nwait for \"End of Stream\" 30\nshow\n"
                          << afterTheEnd;
    ASSERT_TRUE(app.start(device, script));
    auto port = app.waitFor(std::regex("on port: ([0-9]+)"), 30);
    ASSERT_TRUE(port) << app.output();
    ASSERT_TRUE(client.connect(static_cast<uint16_t>(std::stoi(*port))));
  }
};

class SyncStartExecutableTest : public ExecutableRunTest {};

// A Wi-Fi reception killed midway left its hidden partial file; the next start removes it and
// keeps the finished received logbook.
TEST_F(SyncStartExecutableTest, TheStartRemovesThePartialFileOfAReceptionCutShort) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook("INSERT INTO Logbook (Number) VALUES (1)"));
  const auto documents = device() / "Documents";
  std::ofstream(documents / ".New_Logbook.sql.Qw3rTy") << std::string(64 * 1024, 'x');
  makeLogbook(documents / "New_Logbook.sql", 2);
  succeeded(runScript("start", "show\nquit\n"), "start");
  EXPECT_FALSE(std::filesystem::exists(documents / ".New_Logbook.sql.Qw3rTy"));
  EXPECT_TRUE(std::filesystem::exists(documents / "New_Logbook.sql"));
  EXPECT_EQ(query("SELECT count(*) FROM Logbook"), "1\n");
}

TEST_F(SyncExecutableTest, ADesktopClientPairsFetchesAndSendsAndTheUserSwitchesToWhatItSent) {
  const auto device = home() / "device";
  const auto sent = home() / "sent.sql";
  makeLogbook(sent, 42);
  const std::string logbook = fileBytes(sent);
  ASSERT_FALSE(logbook.empty());
  RunningExecutable app;
  DesktopClient client;
  startAndConnect(app, client, device, "Accept & Remember", "tap button \"Switch to New Logbook\"\nshow\ntap button Okay\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(client.send("v"));
  EXPECT_EQ(client.receive(17), "Vbentharsync 1.02");
  ASSERT_TRUE(client.send("k"));
  EXPECT_EQ(client.receive(17), "Kios phone       ");
  ASSERT_TRUE(client.send(std::string("hTest Desktop", 13) + '\0'));
  EXPECT_EQ(client.receive(1), "H") << app.output();
  ASSERT_TRUE(client.send("p" + bigEndian32(static_cast<uint32_t>(logbook.size()))));
  EXPECT_EQ(client.receive(1), "P");
  ASSERT_TRUE(client.send("d" + logbook));
  EXPECT_EQ(client.receive(1), "D");
  ASSERT_TRUE(client.send("g"));
  std::string header = client.receive(5);
  ASSERT_EQ(header.size(), 5u);
  ASSERT_EQ(header[0], 'G');
  const uint32_t size = (uint32_t{static_cast<uint8_t>(header[1])} << 24) | (uint32_t{static_cast<uint8_t>(header[2])} << 16) |
                        (uint32_t{static_cast<uint8_t>(header[3])} << 8) | uint32_t{static_cast<uint8_t>(header[4])};
  const std::string fetched = client.receive(size);
  EXPECT_EQ(fetched.size(), size);
  EXPECT_GT(size, 0u) << "the device's logbook was made for the fetch";
  client.close();

  EXPECT_EQ(app.finish(60), 0) << app.output();
  EXPECT_NE(app.output().find("Alert: Success."), std::string::npos) << app.output();
  const auto documents = device / "Documents";
  // The active logbook is the file sent (reopened since, so compared by its contents).
  EXPECT_EQ(logbookMarker(documents / "Logbook.sql"), 42);
  EXPECT_TRUE(fileBytes(documents / "Backup_Logbook.sql") == fetched) << "the old one is the backup";
  EXPECT_EQ(logbookMarker(documents / "Backup_Logbook.sql"), 0) << "the logbook made for the fetch has no dives";
  EXPECT_FALSE(std::filesystem::exists(documents / "New_Logbook.sql"));
}

// Sizes only the protocol limits, through the executable's own file store: an upload of 1.5 GiB
// is announced where the disk has room, and a logbook larger than the reply's four-byte size
// carries is refused with a line in the log, nothing of it sent.
TEST_F(SyncExecutableTest, LargeUploadsAreTakenWhereThereIsRoomAndALogbookPastFourGiBIsRefusedWhole) {
  const auto device = home() / "device";
  const auto logbook = device / "Documents" / "Logbook.sql";
  makeLogbook(logbook, 7);
  // Opened once as the application opens it, then made larger than the protocol carries by a
  // sparse tail behind its pages (which the database leaves alone).
  foundation::Paths::setHome(device);
  ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  LogbookDB::closeDB();
  foundation::Paths::setHome(home());
  const uint64_t size = (uint64_t{1} << 32) + 4096;
  std::filesystem::resize_file(logbook, size);
  RunningExecutable app;
  DesktopClient client;
  startAndConnect(app, client, device, "Accept Once", "");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(client.send(std::string("hTest Desktop", 13) + '\0'));
  EXPECT_EQ(client.receive(1), "H") << app.output();
  ASSERT_TRUE(client.send("p" + bigEndian32(uint32_t{3} << 29)));
  EXPECT_EQ(client.receive(1), "P") << "1.5 GiB fits the disk";
  ASSERT_TRUE(client.send("g"));
  EXPECT_EQ(client.receive(1), "B");
  ASSERT_TRUE(client.send("v"));
  EXPECT_EQ(client.receive(17), "Vbentharsync 1.02") << "nothing of the logbook came before";
  client.close();

  EXPECT_EQ(app.finish(60), 0) << app.output();
  EXPECT_NE(app.output().find("logbook too large to send, nothing was sent: '" + std::to_string(size) + "' bytes"),
            std::string::npos)
      << app.output();
  EXPECT_EQ(std::filesystem::file_size(logbook), size);
  EXPECT_EQ(logbookMarker(logbook), 7);
}

}  // namespace
}  // namespace benthar::test
