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

class SyncExecutableTest : public BentharTest {};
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
  const auto script = home() / "sync.script";
  std::ofstream(script) << "network wifi\n"
                           "tap tab More\n"
                           "tap row Sync\n"
                           "tap row \"Wi-Fi Synchronization\"\n"
                           "tap button \"Enable Sync\"\n"
                           "wait for \"on port:\" 30\n"
                           "show\n"
                           "wait for \"Sync Connection Requested\" 30\n"
                           "tap button \"Accept & Remember\"\n"
                           "wait for \"End of Stream\" 30\n"
                           "show\n"
                           "tap button \"Switch to New Logbook\"\n"
                           "show\n"
                           "tap button Okay\n";
  RunningExecutable app;
  ASSERT_TRUE(app.start(device, script));
  auto port = app.waitFor(std::regex("on port: ([0-9]+)"), 30);
  ASSERT_TRUE(port) << app.output();

  DesktopClient client;
  ASSERT_TRUE(client.connect(static_cast<uint16_t>(std::stoi(*port))));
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

}  // namespace
}  // namespace benthar::test
