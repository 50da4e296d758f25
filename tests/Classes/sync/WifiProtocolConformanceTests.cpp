// A desktop client of the Wi-Fi sync protocol, written against the wire format alone, talking
// to the sync screen's server over a loopback TCP socket. The "user" at the device reads the
// code from the alert on screen and answers the connection request by tapping its buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "SyncFixtures.h"

namespace benthar::test {
namespace {

const std::string kVersion = "Vbentharsync 1.02";

std::string wireSize(uint32_t v) { return bigEndian32(v); }

uint32_t readSize(const std::string& four) {
  if (four.size() != 4) return 0xffffffffu;
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(four[i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

class WifiProtocolConformance : public SyncServerFixture {
protected:
  void SetUp() override {
    SyncServerFixture::SetUp();
    makeLogbook(documentsFile("Logbook.sql"), 1);
  }
  // Connects as a desktop client does: the first command goes out as soon as TCP is up, without
  // waiting for anything from the device.
  bool dial() {
    if (!screen_->isListening()) screen_->startOrStopServer();
    if (!screen_->isListening()) return false;
    port_ = screen_->listeningPort();
    return client_.connect(port_);
  }

  // The alert with this title that the device shows on top, if any.
  static std::shared_ptr<ui::AlertView> shownAlert(const std::string& title) {
    auto shown = ui::ModalChoice::visibleChoices();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      auto alert = std::dynamic_pointer_cast<ui::AlertView>(*it);
      if (alert && alert->title() == title) return alert;
    }
    return nullptr;
  }
  // What the user reads off the device's screen: the code at the head of the pairing alert.
  static std::string codeOnScreen() {
    auto alert = shownAlert("Please enter the code:");
    if (!alert) return {};
    const std::string& m = alert->message();
    const std::string tail = "\n\nwhen promoted by the application on the computer that you selected to synchronize with your Benthar.";
    EXPECT_GE(m.size(), 4 + tail.size());
    EXPECT_EQ(m.substr(4), tail);
    return m.substr(0, 4);
  }
  // The user taps a button of the connection request.
  static bool answerRequest(const std::string& button) {
    auto alert = shownAlert("Sync Connection Requested");
    if (!alert) return false;
    for (int i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == button) {
        alert->tapButtonAtIndex(i);
        return true;
      }
    return false;
  }

  // Pairs with the code shown on the device ("m0000", read the code, "m<code>").
  void pairByCode() {
    ASSERT_EQ(exchange("m0000", 1), "C");
    std::string code = codeOnScreen();
    ASSERT_EQ(code.size(), 4u);
    ASSERT_EQ(exchange("m" + code, 1), "M");
    lastCode_ = code;
  }
  // Receives a long reply. The server may have written all of it while part still waits in the
  // kernel for room at this end, where no loop source watches; so wait in short slices.
  std::string receiveLong(size_t count) {
    std::string got;
    for (int slice = 0; slice < 600 && got.size() < count; ++slice) got += client_.receive(count - got.size(), 0.05);
    return got;
  }
  // Sends "g" and answers the file that follows "G" and its size.
  std::string fetch() {
    EXPECT_TRUE(client_.send("g"));
    std::string head = client_.receive(5);
    EXPECT_EQ(head.size(), 5u);
    if (head.size() != 5) return {};
    EXPECT_EQ(head[0], 'G');
    uint32_t size = readSize(head.substr(1));
    std::string file = receiveLong(size);
    EXPECT_EQ(file.size(), size);
    return file;
  }
  // "p" then "d": answers the two replies.
  std::string upload(const std::string& bytes) {
    std::string p = exchange("p" + wireSize(static_cast<uint32_t>(bytes.size())), 1);
    if (p != "P") return p;
    return p + exchange("d" + bytes, 1);
  }
  // Nothing more comes from the device for a while.
  void expectSilence(double seconds = 0.2) { EXPECT_EQ(client_.receiveAvailable(seconds), ""); }

  std::string lastCode_;
};

TEST_F(WifiProtocolConformance, TheServiceIsAnnouncedForTheListeningPort) {
  struct Announced {
    std::string type, domain, name;
    uint16_t port = 0;
  };
  auto announced = std::make_shared<Announced>();
  net::ServicePublisher::setFactoryForTesting([announced](std::string type, std::string domain, std::string name, uint16_t port) {
    *announced = Announced{type, domain, name, port};
    return std::make_unique<RefusingPublisher>();
  });
  ASSERT_TRUE(dial());
  // The publisher takes the type without its final dot.
  EXPECT_EQ(announced->type, "_bentharsync._tcp");
  EXPECT_EQ(announced->domain, "local");
  EXPECT_EQ(announced->name, "");
  EXPECT_EQ(announced->port, port_);
  EXPECT_EQ(exchange("v", 17), kVersion);
}

TEST_F(WifiProtocolConformance, VersionAndKindAreAnsweredBeforePairingAndInOrder) {
  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange("v", 17), kVersion);
  EXPECT_EQ(exchange("k", 17), "Kios phone       ");
  // Pipelined in one write, answered in order.
  EXPECT_EQ(exchange("kvk", 51), "Kios phone       " + kVersion + "Kios phone       ");
  expectSilence();
}

TEST_F(WifiProtocolConformance, KindNamesThePad) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  ASSERT_TRUE(dial());
  std::string kind = exchange("k", 17);
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
  EXPECT_EQ(kind, "Kios pad         ");
}

TEST_F(WifiProtocolConformance, CommandsThatNeedPairingAreRefusedAndTheirBytesDiscarded) {
  ASSERT_TRUE(dial());
  ASSERT_EQ(exchange("v", 17), kVersion);
  // Each refused command takes whatever came with it; the next write starts afresh.
  for (std::string bytes : {std::string("gv"), "p" + wireSize(10), std::string("dv"), std::string("xvk")}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(exchange(bytes, 1), "B");
    expectSilence();
    EXPECT_EQ(exchange("v", 17), kVersion);
  }
}

TEST_F(WifiProtocolConformance, AZeroByteIsAnUnknownCommandBeforeAndAfterPairing) {
  const std::string zero(1, '\0');
  ASSERT_TRUE(dial());
  // Alone, and with bytes behind it that go with it.
  EXPECT_EQ(exchange(zero, 1), "B");
  expectSilence();
  EXPECT_EQ(exchange(zero + "v", 1), "B");
  expectSilence();
  EXPECT_EQ(exchange("v", 17), kVersion);
  pairByCode();
  EXPECT_EQ(exchange(zero, 1), "B");
  expectSilence();
  // Still paired: the logbook comes.
  EXPECT_EQ(fetch(), fileBytes(documentsFile("Logbook.sql")));
}

TEST_F(WifiProtocolConformance, PairingByTheCodeOnScreenThenFetchingTheLogbook) {
  makeLogbook(documentsFile("Logbook.sql"), 41);
  ASSERT_TRUE(dial());
  ASSERT_EQ(exchange("v", 17), kVersion);
  ASSERT_EQ(exchange("m0000", 1), "C");
  std::string code = codeOnScreen();
  ASSERT_EQ(code.size(), 4u);
  EXPECT_NE(code, "0000");
  for (char c : code) EXPECT_TRUE(c >= '0' && c <= '9') << code;
  ASSERT_EQ(exchange("m" + code, 1), "M");
  EXPECT_EQ(shownAlert("Please enter the code:"), nullptr);

  std::string file = fetch();
  EXPECT_GT(file.size(), 1024u);
  EXPECT_EQ(file, fileBytes(documentsFile("Logbook.sql")));
  EXPECT_EQ(file.substr(0, 16), std::string("SQLite format 3\0", 16));
  // The connection goes on serving after the transfer.
  EXPECT_EQ(exchange("v", 17), kVersion);
  EXPECT_EQ(fetch(), file);
  // A command behind "g" in the same write is answered after the whole file.
  ASSERT_TRUE(client_.send("gv"));
  std::string both = receiveLong(5 + file.size() + 17);
  EXPECT_EQ(both, "G" + wireSize(static_cast<uint32_t>(file.size())) + file + kVersion);
}

TEST_F(WifiProtocolConformance, FetchingWithoutALogbookAnswersSizeZero) {
  std::filesystem::remove(documentsFile("Logbook.sql"));
  ASSERT_TRUE(dial());
  pairByCode();
  EXPECT_EQ(exchange("g", 5), "G" + wireSize(0));
  EXPECT_EQ(exchange("v", 17), kVersion);
}

TEST_F(WifiProtocolConformance, AWrongCodeShowsANewOneAndTheNewOnePairs) {
  ASSERT_TRUE(dial());
  ASSERT_EQ(exchange("m0000", 1), "C");
  std::string first = codeOnScreen();
  ASSERT_EQ(first.size(), 4u);
  std::string wrong = first == "1234" ? "4321" : "1234";
  ASSERT_EQ(exchange("m" + wrong, 1), "C");
  std::string second = codeOnScreen();
  ASSERT_EQ(second.size(), 4u);
  // Still unpaired.
  EXPECT_EQ(exchange("g", 1), "B");
  ASSERT_EQ(exchange("m" + second, 1), "M");
  EXPECT_EQ(fetch().empty(), false);
}

TEST_F(WifiProtocolConformance, TwoMistypedCodesStillLeaveTheUserAPairing) {
  ASSERT_TRUE(dial());
  ASSERT_EQ(exchange("m0000", 1), "C");
  for (int miss = 0; miss < 2; ++miss) {
    std::string shown = codeOnScreen();
    ASSERT_EQ(shown.size(), 4u);
    std::string typo = shown;
    typo[3] = shown[3] == '9' ? '8' : static_cast<char>(shown[3] + 1);
    ASSERT_EQ(exchange("m" + typo, 1), "C");
  }
  ASSERT_EQ(exchange("m" + codeOnScreen(), 1), "M");
  EXPECT_FALSE(fetch().empty());
}

TEST_F(WifiProtocolConformance, ACodeThatOncePairedPairsAtOnceOnALaterConnection) {
  ASSERT_TRUE(dial());
  pairByCode();
  std::string code = lastCode_;
  client_.close();
  ASSERT_TRUE(waitForStop());

  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange("m" + code, 1), "M");
  EXPECT_EQ(shownAlert("Please enter the code:"), nullptr);
  EXPECT_FALSE(fetch().empty());
  // A paired connection answers a code that matches nothing with "B" and stays paired.
  EXPECT_EQ(exchange("m9q9q", 1), "B");
  EXPECT_EQ(exchange("v", 17), kVersion);
}

TEST_F(WifiProtocolConformance, OnlyTheLastFivePairedCodesPairAtOnce) {
  std::vector<std::string> codes;
  for (int n = 0; n < 6; ++n) {
    ASSERT_TRUE(dial());
    pairByCode();
    codes.push_back(lastCode_);
    client_.close();
    ASSERT_TRUE(waitForStop());
    // Codes drawn in one second may be the same; let each pairing draw its own.
    advance(1.5);
  }
  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange("m" + codes[5], 1), "M");
  client_.close();
  ASSERT_TRUE(waitForStop());
  if (std::find(codes.begin() + 1, codes.end(), codes[0]) != codes.end()) GTEST_SKIP() << "the first code was drawn again";
  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange("m" + codes[0], 1), "C");
}

TEST_F(WifiProtocolConformance, AStaleRememberedCodeLeadsToANewCode) {
  ASSERT_TRUE(dial());
  // Never paired on this device: the client's remembered code shows a code instead.
  ASSERT_EQ(exchange("m2468", 1), "C");
  std::string code = codeOnScreen();
  ASSERT_EQ(code.size(), 4u);
  ASSERT_EQ(exchange("m" + code, 1), "M");
}

TEST_F(WifiProtocolConformance, HelloWaitsForTheUserAndRememberedClientsPairAtOnce) {
  ASSERT_TRUE(dial());
  ASSERT_TRUE(client_.send(std::string("hDesk of Ann\0", 13)));
  // Commands completed meanwhile are answered first; the "H" waits for the user.
  EXPECT_EQ(exchange("v", 17), kVersion);
  expectSilence();
  auto request = shownAlert("Sync Connection Requested");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->message(), "Desk of Ann\n\nwould like to sync with Benthar.");
  ASSERT_TRUE(answerRequest("Accept & Remember"));
  EXPECT_EQ(client_.receive(1), "H");
  EXPECT_FALSE(fetch().empty());
  client_.close();
  ASSERT_TRUE(waitForStop());

  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange(std::string("hDesk of Ann\0", 13), 1), "H");
  EXPECT_EQ(shownAlert("Sync Connection Requested"), nullptr);
  EXPECT_FALSE(fetch().empty());
}

TEST_F(WifiProtocolConformance, AcceptOnceAndReject) {
  ASSERT_TRUE(dial());
  ASSERT_TRUE(client_.send(std::string("hLaptop\0", 8)));
  expectSilence();
  ASSERT_TRUE(answerRequest("Reject"));
  EXPECT_EQ(client_.receive(1), "B");
  EXPECT_EQ(exchange("g", 1), "B");

  ASSERT_TRUE(client_.send(std::string("hLaptop\0", 8)));
  expectSilence();
  ASSERT_TRUE(answerRequest("Accept Once"));
  EXPECT_EQ(client_.receive(1), "H");
  EXPECT_FALSE(fetch().empty());
  client_.close();
  ASSERT_TRUE(waitForStop());

  // Accepted once is not remembered.
  ASSERT_TRUE(dial());
  ASSERT_TRUE(client_.send(std::string("hLaptop\0", 8)));
  expectSilence();
  EXPECT_NE(shownAlert("Sync Connection Requested"), nullptr);
}

TEST_F(WifiProtocolConformance, ASecondHelloReplacesTheFirstRequest) {
  ASSERT_TRUE(dial());
  ASSERT_TRUE(client_.send(std::string("hFirst\0", 7)));
  expectSilence();
  auto first = shownAlert("Sync Connection Requested");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(client_.send(std::string("hSecond\0", 8)));
  expectSilence();
  auto second = shownAlert("Sync Connection Requested");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->message(), "Second\n\nwould like to sync with Benthar.");
  // The older request, if still shown, no longer answers.
  if (first != second && first->isVisible()) first->tapButtonAtIndex(first->cancelButtonIndex());
  expectSilence();
  ASSERT_TRUE(answerRequest("Accept Once"));
  EXPECT_EQ(client_.receive(1), "H");
  expectSilence();
}

TEST_F(WifiProtocolConformance, ADescriptionBeyondASCIIIsRememberedAsSent) {
  const std::string description = "Ann\xe2\x80\x99s Mac \xc3\xa9t\xc3\xa9";
  ASSERT_TRUE(dial());
  ASSERT_TRUE(client_.send("h" + description + std::string(1, '\0')));
  expectSilence();
  ASSERT_TRUE(answerRequest("Accept & Remember"));
  ASSERT_EQ(client_.receive(1), "H");
  client_.close();
  ASSERT_TRUE(waitForStop());
  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange("h" + description + std::string(1, '\0'), 1), "H");
}

TEST_F(WifiProtocolConformance, AReasonablyLongDescriptionIsAsked) {
  // A host name, a program name and version: the sort of text a desktop client sends.
  std::string description = "Ann's MacBook Pro (Desktop Logbook 3.4.1, build 20141103) on en0 at 192.168.100.200 - " + std::string(160, 'x');
  ASSERT_TRUE(dial());
  ASSERT_TRUE(client_.send("h" + description + std::string(1, '\0')));
  expectSilence();
  auto request = shownAlert("Sync Connection Requested");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->message(), description + "\n\nwould like to sync with Benthar.");
  ASSERT_TRUE(answerRequest("Accept Once"));
  EXPECT_EQ(client_.receive(1), "H");
}

TEST_F(WifiProtocolConformance, OnlyTheLastFiveRememberedClientsAreRemembered) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(dial());
    ASSERT_TRUE(client_.send("hClient " + std::to_string(n) + std::string(1, '\0')));
    expectSilence();
    ASSERT_TRUE(answerRequest("Accept & Remember"));
    ASSERT_EQ(client_.receive(1), "H");
    client_.close();
    ASSERT_TRUE(waitForStop());
  }
  ASSERT_TRUE(dial());
  EXPECT_EQ(exchange("hClient 2" + std::string(1, '\0'), 1), "H");
  ASSERT_TRUE(client_.send("hClient 1" + std::string(1, '\0')));
  expectSilence();
  EXPECT_NE(shownAlert("Sync Connection Requested"), nullptr);
}

TEST_F(WifiProtocolConformance, CommandsSplitAcrossReadsComplete) {
  makeLogbook(documentsFile("Logbook.sql"), 7);
  ASSERT_TRUE(dial());
  auto dribble = [&](const std::string& bytes) {
    for (char c : bytes) {
      ASSERT_TRUE(client_.send(std::string(1, c)));
      expectSilence(0.02);
    }
  };
  // The code itself in pieces.
  dribble("m00");
  ASSERT_TRUE(client_.send("00"));
  ASSERT_EQ(client_.receive(1), "C");
  std::string code = codeOnScreen();
  ASSERT_EQ(code.size(), 4u);
  dribble("m" + code.substr(0, 3));
  ASSERT_TRUE(client_.send(code.substr(3)));
  ASSERT_EQ(client_.receive(1), "M");
  // A description and an announcement in pieces.
  dribble(std::string("hDribbling", 10));
  ASSERT_TRUE(client_.send(std::string("\0", 1)));
  expectSilence();
  ASSERT_TRUE(answerRequest("Reject"));
  ASSERT_EQ(client_.receive(1), "B");
  std::string logbook = fileBytes(documentsFile("Logbook.sql"));
  std::string size = wireSize(static_cast<uint32_t>(logbook.size()));
  dribble("p" + size.substr(0, 3));
  ASSERT_TRUE(client_.send(size.substr(3)));
  ASSERT_EQ(client_.receive(1), "P");
  dribble("d" + logbook.substr(0, 5));
  ASSERT_TRUE(client_.send(logbook.substr(5)));
  EXPECT_EQ(client_.receive(1), "D");
  EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), logbook);
}

TEST_F(WifiProtocolConformance, UploadStoresTheLogbookAndLaterBytesAreCommands) {
  makeLogbook(documentsFile("Logbook.sql"), 1);
  std::filesystem::path desk = home() / "desk.sql";
  makeLogbook(desk, 77);
  std::string logbook = fileBytes(desk);
  ASSERT_GT(logbook.size(), 4096u);

  ASSERT_TRUE(dial());
  pairByCode();
  ASSERT_EQ(exchange("p" + wireSize(static_cast<uint32_t>(logbook.size())), 1), "P");
  // The upload, then two commands, in one write.
  EXPECT_EQ(exchange("d" + logbook + "vk", 35), "D" + kVersion + "Kios phone       ");
  EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), logbook);
  EXPECT_EQ(logbookMarker(documentsFile("Logbook.sql")), 1);
  // "d" again without a new announcement.
  EXPECT_EQ(exchange("dv", 1), "B");
  expectSilence();
  client_.close();
  ASSERT_TRUE(waitForStop());

  // The user switches to it afterwards.
  ASSERT_FALSE(screen_->switchLogbookButton()->isHidden());
  screen_->swapToNewDatabase();
  runUntilIdle();
  EXPECT_EQ(logbookMarker(documentsFile("Logbook.sql")), 77);
  EXPECT_EQ(logbookMarker(documentsFile("Backup_Logbook.sql")), 1);
}

TEST_F(WifiProtocolConformance, ALargeUploadArrivesWhole) {
  std::filesystem::path desk = home() / "desk.sql";
  makeLogbook(desk, 5);
  // Grow the logbook past a few hundred kilobytes the way a real one grows.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(desk.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Logbook (Number, Comments) VALUES (?, ?)", -1, &st, nullptr), SQLITE_OK);
    std::string comment(2000, 'c');
    for (int n = 1; n < 5; ++n) {
      sqlite3_bind_int(st, 1, n);
      for (int k = 0; k < 40; ++k) {
        sqlite3_bind_text(st, 2, comment.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  std::string logbook = fileBytes(desk);
  ASSERT_GT(logbook.size(), 300000u);
  ASSERT_TRUE(dial());
  pairByCode();
  EXPECT_EQ(upload(logbook), "PD");
  EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), logbook);
}

TEST_F(WifiProtocolConformance, AnnouncementsThatDoNotFitAreRefused) {
  store_->free = 100000;
  ASSERT_TRUE(dial());
  pairByCode();
  // No more room than announced: "N"; and nothing is announced afterwards.
  EXPECT_EQ(exchange("p" + wireSize(100000), 1), "N");
  EXPECT_EQ(exchange("dv", 1), "B");
  expectSilence();
  EXPECT_EQ(exchange("p" + wireSize(0x80000000u), 1), "N");
  EXPECT_EQ(exchange("p" + wireSize(0xffffffffu), 1), "N");
  // Size 0 is accepted, but announces nothing.
  EXPECT_EQ(exchange("p" + wireSize(0), 1), "P");
  EXPECT_EQ(exchange("d", 1), "B");
  // The room that is there is usable.
  EXPECT_EQ(exchange("p" + wireSize(99999), 1), "P");
}

TEST_F(WifiProtocolConformance, ANewLogbookThatCannotBeWrittenIsAnsweredE) {
  std::filesystem::path desk = home() / "desk.sql";
  makeLogbook(desk, 5);
  std::string logbook = fileBytes(desk);
  makeLogbook(documentsFile("New_Logbook.sql"), 3);
  store_->failWritesAfter = 100;
  ASSERT_TRUE(dial());
  pairByCode();
  EXPECT_EQ(upload(logbook), "PE");
  EXPECT_FALSE(std::filesystem::exists(documentsFile("New_Logbook.sql")));
  // The connection goes on.
  EXPECT_EQ(exchange("v", 17), kVersion);
}

TEST_F(WifiProtocolConformance, ClosingInTheMiddleOfAnUploadKeepsTheOlderFile) {
  std::filesystem::path desk = home() / "desk.sql";
  makeLogbook(desk, 5);
  std::string logbook = fileBytes(desk);
  makeLogbook(documentsFile("New_Logbook.sql"), 3);
  std::string older = fileBytes(documentsFile("New_Logbook.sql"));
  ASSERT_TRUE(dial());
  pairByCode();
  ASSERT_EQ(exchange("p" + wireSize(static_cast<uint32_t>(logbook.size())), 1), "P");
  ASSERT_TRUE(client_.send("d" + logbook.substr(0, logbook.size() / 2)));
  expectSilence();
  client_.close();
  ASSERT_TRUE(waitForStop());
  EXPECT_TRUE(logHas("End of Stream, server stopped"));
  EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), older);
  // The device stopped its server: no one can connect until the user enables it again.
  EXPECT_FALSE(screen_->isListening());
  LoopbackClient late;
  EXPECT_FALSE(late.connect(port_));
}

TEST_F(WifiProtocolConformance, AResetInTheMiddleOfAFetchStopsTheServer) {
  makeLogbook(documentsFile("Logbook.sql"), 9);
  ASSERT_TRUE(dial());
  pairByCode();
  ASSERT_TRUE(client_.send("g"));
  EXPECT_EQ(client_.receive(1), "G");
  client_.reset();
  ASSERT_TRUE(waitForStop());
  EXPECT_EQ(logbookMarker(documentsFile("Logbook.sql")), 9);
}

TEST_F(WifiProtocolConformance, OneClientAtATime) {
  ASSERT_TRUE(dial());
  uint16_t port = screen_->listeningPort();
  ASSERT_EQ(exchange("v", 17), kVersion);
  EXPECT_FALSE(screen_->isListening());
  LoopbackClient second;
  if (second.connect(port)) {
    ASSERT_TRUE(second.send("v"));
    EXPECT_EQ(second.receive(17, 0.5), "");
  }
  // The first is still served.
  EXPECT_EQ(exchange("k", 17), "Kios phone       ");
}

}  // namespace
}  // namespace benthar::test
