// The Wi-Fi sync protocol as a desktop client speaks it: bytes over a loopback connection.
#include <functional>

#include "Platform/ui/Device.h"
#include "sync/SyncPairingStore.h"
#include "SyncFixtures.h"

namespace {

using benthar::test::bigEndian32;
using benthar::test::documentsFile;
using benthar::test::fileBytes;

const std::string kVersion = "Vbentharsync 1.02";

class SyncProtocolTest : public benthar::test::SyncServerFixture {
public:
  std::string remembered;
  std::shared_ptr<ui::AlertView> older;
  // A code that is not the one on the device.
  std::string wrongCode() const {
    std::string code = *screen_->expectingPairingCode();
    code[0] = code[0] == '9' ? '1' : static_cast<char>(code[0] + 1);
    return code;
  }
  void answerRequest(const std::string& button) {
    auto alert = screen_->remoteDescriptionAlert();
    ASSERT_TRUE(alert);
    for (int i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == button) {
        alert->tapButtonAtIndex(i);
        return;
      }
    FAIL() << "no button " << button;
  }
  void reconnect() {
    client_.close();
    ASSERT_TRUE(waitForStop());
    ASSERT_TRUE(connect());
  }
};

// One exchange of a case: what the client sends (or does) and the bytes it then reads.
struct Exchange {
  std::function<std::string(SyncProtocolTest&)> send;
  std::string reply;
  std::function<void(SyncProtocolTest&)> after = {};
};

Exchange sends(std::string bytes, std::string reply) {
  return {[bytes](SyncProtocolTest&) { return bytes; }, std::move(reply)};
}
Exchange then(std::function<void(SyncProtocolTest&)> action, std::string reply = "") {
  return {[](SyncProtocolTest&) { return std::string(); }, std::move(reply), std::move(action)};
}

struct ProtocolCase {
  const char* name;
  std::function<void(SyncProtocolTest&)> before;
  std::vector<Exchange> exchanges;
};

TEST_F(SyncProtocolTest, ByteExchanges) {
  auto shownCode = [](SyncProtocolTest& t) { return "m" + *t.screen_->expectingPairingCode(); };
  auto wrong = [](SyncProtocolTest& t) { return "m" + t.wrongCode(); };
  const std::vector<ProtocolCase> cases = {
      {"version and kind before pairing", {}, {sends("v", kVersion), sends("k", "Kios phone       "), sends("vk", kVersion + "Kios phone       ")}},
      {"kind of a tablet",
       [](SyncProtocolTest&) { ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad); },
       {sends("k", "Kios pad         ")}},
      {"g unpaired is refused and the bytes that came with it are dropped", {}, {sends("gvk", "B"), sends("v", kVersion)}},
      {"p and d unpaired are refused", {}, {sends("p", "B"), sends(std::string("d\0\0\0\1", 5), "B")}},
      {"an unknown byte is refused", {}, {sends("z", "B"), sends("v", kVersion)}},
      {"no code, then the shown code pairs and g sends the logbook",
       [](SyncProtocolTest&) {
         std::filesystem::create_directories(foundation::Paths::documents());
         foundation::FileManager::defaultManager().writeAtomically(documentsFile("Logbook.sql"), {'L', 'O', 'G'});
       },
       {sends("m0000", "C"), {shownCode, "M"}, sends("g", "G" + bigEndian32(3) + "LOG")}},
      {"g without a logbook file sends the size 0", {}, {sends("m0000", "C"), {shownCode, "M"}, sends("g", "G" + bigEndian32(0))}},
      {"a paired code pairs again on the next connection without a code shown",
       {},
       {sends("m0000", "C"),
        {shownCode, "M",
         [](SyncProtocolTest& t) {
           t.remembered = *t.screen_->expectingPairingCode();
           EXPECT_FALSE(t.screen_->expectingPairingCode()) << "the code is forgotten once it paired";
           t.reconnect();
         }},
        {[](SyncProtocolTest& t) { return "m" + t.remembered; }, "M",
         [](SyncProtocolTest& t) { EXPECT_FALSE(t.screen_->pairingAlert()) << "nothing is shown for a remembered code"; }},
        sends("g", "G" + bigEndian32(0))}},
      {"a wrong code while one is shown shows a new one",
       {},
       {sends("m0000", "C"),
        {wrong, "C",
         [](SyncProtocolTest& t) {
           ASSERT_TRUE(t.screen_->pairingAlert());
           EXPECT_NE(t.screen_->pairingAlert()->message().find(*t.screen_->expectingPairingCode()), std::string::npos);
           EXPECT_EQ(ui::ModalChoice::visibleChoices().size(), 1u) << "the earlier code's alert is gone";
         }},
        {shownCode, "M"}}},
      {"a wrong code on a paired connection is refused with what came after it",
       {},
       {sends("m0000", "C"), {shownCode, "M"}, sends("m1234v", "B"), sends("v", kVersion)}},
      {"a remembered client is answered at once",
       [](SyncProtocolTest&) { SyncPairingStore::rememberClient("Desk A"); },
       {sends(std::string("hDesk A\0", 8), "H"), sends("g", "G" + bigEndian32(0))}},
      {"an unknown client waits for the user, who remembers it",
       {},
       {sends(std::string("hDesk B\0", 8), ""),
        then([](SyncProtocolTest& t) { EXPECT_EQ(t.client_.receiveAvailable(), "") << "nothing before the user answers"; }),
        sends("v", kVersion),
        then([](SyncProtocolTest& t) { t.answerRequest("Accept & Remember"); }, "H"),
        then([](SyncProtocolTest& t) { t.reconnect(); }),
        sends(std::string("hDesk B\0", 8), "H")}},
      {"a rejected client stays unpaired",
       {},
       {sends(std::string("hDesk C\0", 8), ""), then([](SyncProtocolTest& t) { t.answerRequest("Reject"); }, "B"), sends("g", "B")}},
      {"accepted once, the client is not remembered",
       {},
       {sends(std::string("hDesk D\0", 8), ""),
        then([](SyncProtocolTest& t) { t.answerRequest("Accept Once"); }, "H"),
        sends("g", "G" + bigEndian32(0)),
        then([](SyncProtocolTest& t) { EXPECT_FALSE(SyncPairingStore::isRememberedClient("Desk D")); })}},
      {"a second h replaces the first request and only its answer is sent",
       {},
       {sends(std::string("hOne\0", 5), ""),
        then([](SyncProtocolTest& t) { t.older = t.screen_->remoteDescriptionAlert(); }),
        sends(std::string("hTwo\0", 5), ""),
        then([](SyncProtocolTest& t) {
          ASSERT_NE(t.screen_->remoteDescriptionAlert(), t.older);
          EXPECT_NE(t.screen_->remoteDescriptionAlert()->message().find("Two"), std::string::npos);
          EXPECT_EQ(t.screen_->remoteDescriptionAlert()->message().find("One"), std::string::npos);
          t.older->tapButtonAtIndex(2);
          EXPECT_EQ(t.client_.receiveAvailable(), "") << "the older request's buttons do nothing";
          t.answerRequest("Accept & Remember");
        }, "H"),
        then([](SyncProtocolTest& t) {
          EXPECT_EQ(t.client_.receiveAvailable(), "") << "exactly one reply";
          EXPECT_TRUE(SyncPairingStore::isRememberedClient("Two"));
          EXPECT_FALSE(SyncPairingStore::isRememberedClient("One"));
        })}},
      {"a description of more than 1024 bytes is refused",
       {},
       {sends("h" + std::string(1025, 'x'), "B"), then([](SyncProtocolTest& t) { EXPECT_FALSE(t.screen_->remoteDescriptionAlert()); }),
        sends("v", kVersion)}},
      {"p at the free space is refused, below it accepted",
       [](SyncProtocolTest& t) { t.store_->free = 1000; },
       {{[](SyncProtocolTest& t) { t.pair(); return "p" + bigEndian32(1000); }, "N"}, sends("p" + bigEndian32(999), "P")}},
      {"p 0 is accepted but announces nothing", {}, {{[](SyncProtocolTest& t) { t.pair(); return "p" + bigEndian32(0); }, "P"}, sends("d", "B")}},
      {"d after a completed upload is refused",
       {},
       {{[](SyncProtocolTest& t) { t.pair(); return "p" + bigEndian32(5); }, "P"}, sends("d12345", "D"), sends("dxyz", "B"),
        then([](SyncProtocolTest&) { EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), "12345"); })}},
      {"commands after an upload in the same read are answered",
       {},
       {{[](SyncProtocolTest& t) { t.pair(); return "p" + bigEndian32(3); }, "P"},
        sends("dabcvk", "D" + kVersion + "Kios phone       "),
        then([](SyncProtocolTest&) { EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), "abc"); })}},
      {"every size the four bytes carry is announced where the disk has room",
       {},
       {{[](SyncProtocolTest& t) { t.pair(); return "p" + bigEndian32((1u << 30) + 1); }, "P"},
        sends("p" + bigEndian32(0x80000000u), "P"), sends("p" + bigEndian32(0xFFFFFFFFu), "P"),
        then([](SyncProtocolTest& t) { EXPECT_TRUE(t.logHas("size of file remote wants to send is: '4294967295'")); }),
        then([](SyncProtocolTest& t) { t.store_->free = 0xFFFFFFFFu; }), sends("p" + bigEndian32(0xFFFFFFFFu), "N"),
        sends("p" + bigEndian32(0xFFFFFFFEu), "P")}},
      {"several commands in one read are answered in order",
       {},
       {sends("vkm0000", kVersion + "Kios phone       C")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.before) c.before(*this);
    ASSERT_TRUE(connect());
    for (const auto& e : c.exchanges) {
      std::string bytes = e.send(*this);
      // A step that sends reads its reply before it looks further; one that only acts gets
      // the reply its action causes.
      if (!bytes.empty()) {
        ASSERT_TRUE(client_.send(bytes));
      } else if (e.after) {
        e.after(*this);
      }
      if (!e.reply.empty()) {
        EXPECT_EQ(client_.receive(e.reply.size()), e.reply);
      }
      if (!bytes.empty() && e.reply.empty()) {
        EXPECT_EQ(client_.receiveAvailable(0.1), "") << "no reply yet";
      }
      if (!bytes.empty() && e.after) e.after(*this);
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(client_.receiveAvailable(), "") << "no reply more than expected";
    EXPECT_TRUE(screen_->isConnected());
  }
}

TEST_F(SyncProtocolTest, ArgumentsSplitAtEveryByteStillComplete) {
  ASSERT_TRUE(connect());
  // Each byte is sent alone and the server runs before the next.
  auto sendByteByByte = [&](const std::string& bytes, size_t replyLength) {
    std::string replies;
    for (char c : bytes) {
      EXPECT_TRUE(client_.send(std::string(1, c)));
      replies += client_.receiveAvailable(0.02);
    }
    if (replies.size() < replyLength) replies += client_.receive(replyLength - replies.size());
    return replies;
  };
  EXPECT_EQ(sendByteByByte("m0000", 1), "C");
  EXPECT_TRUE(logHas("still waiting for data for cmd 'm'"));
  EXPECT_EQ(sendByteByByte("m" + *screen_->expectingPairingCode(), 1), "M");

  EXPECT_EQ(sendByteByByte("p" + bigEndian32(4) + "d" + "SQL!" + "v", 2 + kVersion.size()), "PD" + kVersion);
  EXPECT_TRUE(logHas("still waiting for data for cmd 'p'"));
  EXPECT_EQ(fileBytes(documentsFile("New_Logbook.sql")), "SQL!");

  const std::string hello = std::string("hDesk E", 7) + '\0';
  SyncPairingStore::rememberClient("Desk E");
  EXPECT_EQ(sendByteByByte(hello, 1), "H");
  EXPECT_TRUE(logHas("got part of remote sync client description, waiting for more 'Desk'"));
}

TEST_F(SyncProtocolTest, ThreeWrongCodesStopTheServer) {
  ASSERT_TRUE(connect());
  EXPECT_EQ(exchange("m0000", 1), "C");
  EXPECT_EQ(exchange("m" + wrongCode(), 1), "C");
  EXPECT_EQ(exchange("m" + wrongCode(), 1), "C");
  ASSERT_TRUE(client_.send("m" + wrongCode()));
  EXPECT_TRUE(client_.waitForClose());
  EXPECT_FALSE(screen_->isConnected());
  EXPECT_FALSE(screen_->isListening()) << "a new connection needs the user again";
  EXPECT_TRUE(logHas("Server stopped after too many wrong pairing codes"));
  EXPECT_FALSE(screen_->pairingAlert());
}

TEST_F(SyncProtocolTest, OnlyOneClientAndNoneAfterItEnds) {
  ASSERT_TRUE(connect());
  const uint16_t port = screen_->listeningPort();
  EXPECT_EQ(port, 0) << "the listener is released once a client is taken";
  benthar::test::LoopbackClient second;
  EXPECT_FALSE(second.connect(screen_->listeningPort()));
  client_.close();
  ASSERT_TRUE(waitForStop());
  EXPECT_TRUE(logHas("End of Stream, server stopped"));
  EXPECT_FALSE(screen_->isListening());
  EXPECT_EQ(screen_->enableDisableSyncButton()->title(), "Enable Sync");
}

TEST_F(SyncProtocolTest, LogLinesOfAConnection) {
  ASSERT_TRUE(connect());
  pair();
  EXPECT_EQ(exchange("p" + bigEndian32(2), 1), "P");
  EXPECT_EQ(exchange("dok", 1), "D");
  EXPECT_EQ(exchange("g", 5), "G" + bigEndian32(0));
  client_.close();
  ASSERT_TRUE(waitForStop());
  const std::string code = screen_->messageLog().substr(screen_->messageLog().find("pair using code: ") + 17, 4);
  const std::string expected =
      "Server started"
      "\r\nBonjour service was not published: Error Code = -26 on port: " +
      std::to_string(port_) +
      "\r\nConnection made"
      "\r\n... got pairing code of '0000'"
      "\r\npair using code: " +
      code + "\r\n... got pairing code of '" + code +
      "'"
      "\r\n... size of file remote wants to send is: '2'"
      "\r\nfile data recieved successfully"
      "\r\nsending '5' bytes"
      "\r\nEnd of Stream, server stopped";
  EXPECT_EQ(screen_->messageLog(), expected);
}

}  // namespace

namespace {

class SyncSendingTest : public benthar::test::SyncServerFixture {};

TEST_F(SyncSendingTest, TheFirstWriteOfABurstWaitsAMillisecondAndTheIndicatorFollowsTheQueue) {
  ASSERT_TRUE(connect());
  // Listening started the indicator, so the first reply goes at once and stops it.
  EXPECT_EQ(exchange("v", 17), "Vbentharsync 1.02");
  EXPECT_FALSE(screen_->sendingDataIndicator()->isAnimating());
  ASSERT_TRUE(client_.send("k"));
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return screen_->sendingDataIndicator()->isAnimating(); }, 10));
  runUntilIdle();
  EXPECT_EQ(client_.receiveAvailable(0), "") << "held back until the indicator shows";
  advance(0.001);
  EXPECT_EQ(client_.receive(17), "Kios phone       ");
  EXPECT_FALSE(screen_->sendingDataIndicator()->isAnimating());
}

}  // namespace
