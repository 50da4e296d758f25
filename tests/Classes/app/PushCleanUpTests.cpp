#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/dispatch/BackgroundWork.h"
#include "Platform/foundation/UserDefaults.h"
#include "ShellTestSupport.h"
#include "support/TestHTTPSServer.h"
#include "equipment/PushNotificationDB.h"

namespace benthar::test {
namespace {

using net::FailureKind;
using net::HTTPFailure;
using net::HTTPRequest;
using net::HTTPResponse;
using net::HTTPResult;

// Answers each call with the next scripted result and keeps what was asked.
class ScriptedTransport : public net::HTTPTransport {
public:
  explicit ScriptedTransport(std::deque<HTTPResult> script) : script_(std::move(script)) {}
  HTTPResult send(const HTTPRequest& request) override {
    std::unique_lock<std::mutex> l(mutex_);
    sent_.push_back(request);
    dispatch::RunLoop::main().wake();  // a test may be waiting for this call
    if (sent_.size() == holdCall_) released_.wait(l, [this] { return released; });
    if (script_.empty()) return HTTPFailure{FailureKind::Connection, "no server"};
    HTTPResult next = script_.front();
    script_.pop_front();
    return next;
  }
  // Keeps the `call`th call (1-based) waiting until release().
  void hold(size_t call) { holdCall_ = call; }
  void release() {
    std::lock_guard<std::mutex> l(mutex_);
    released = true;
    released_.notify_all();
  }
  std::vector<HTTPRequest> sent() {
    std::lock_guard<std::mutex> l(mutex_);
    return sent_;
  }
  // "PUT /api/..." for each call, the base address left out.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& r : sent()) out.push_back(r.method + " " + r.url.substr(std::string("https://psh.bn.invalid").size()));
    return out;
  }

private:
  std::mutex mutex_;
  std::deque<HTTPResult> script_;
  std::vector<HTTPRequest> sent_;
  size_t holdCall_ = 0;
  bool released = false;
  std::condition_variable released_;
};

const std::vector<uint8_t> kTokenBytes = {0xAB, 0x01, 0xFF, 0x3c};
constexpr const char* kToken = "AB01FF3C";
const HTTPResult kOK = HTTPResponse{200, "{}"};

class PushCleanUpTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    PushNotificationDB::closeDB();
    ui::Device::currentDevice().setMultitaskingSupported(true);
    ui::Application::sharedApplication().setRemoteNotificationRegistrationForTesting(
        [this](unsigned types) -> ui::Application::RemoteRegistrationAnswer {
          askedTypes_ = types;
          if (refuseToken_) return foundation::Error{"Push", 3000, "no token"};
          return kTokenBytes;
        });
    PushServiceAvailabilityMonitor::setResolverForTesting([this](const std::string& host) {
      resolved_.push_back(host);
      return reachable_;
    });
  }
  void TearDown() override {
    delegate_.reset();
    PushNotificationDB::closeDB();
    ShellTest::TearDown();
  }

  void script(std::deque<HTTPResult> results) {
    transport_ = std::make_shared<ScriptedTransport>(std::move(results));
    PushNotificationOperationQueue::setTransportForTesting(transport_);
  }
  static void knownState(bool known) { foundation::UserDefaults::standard().setBool("PushServerInKnownState?", known); }
  static bool knownState() { return foundation::UserDefaults::standard().boolForKey("PushServerInKnownState?"); }
  static void storeWith(const std::string& sql) {
    PushNotificationDB::createEditableCopyOfDatabaseIfNeeded();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PushNotificationDB::databasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  static int storedRows() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(PushNotificationDB::databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return -1;
    }
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM EquipmentService", -1, &count, nullptr);
    int n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return n;
  }
  // Launches; the first scheduling, a tenth of a second in, starts the clean-up.
  void start() {
    delegate_ = makePhone();
    delegate_->setDataServices(recordingServices());
    launch(delegate_);
    advance(0.1);
    settle();
  }
  // Runs until no worker has anything left and the main loop is idle; time stands still.
  static void settle() {
    dispatch::RunLoop::main().runUntil(
        [] { return dispatch::BackgroundWork::outstanding() == 0 && dispatch::RunLoop::main().pendingTaskCount() == 0; },
        30);
  }
  // Ends the process as far as the clean-up sees it: the next start() is the next launch.
  void endProcess() {
    delegate_.reset();
    PushNotificationDB::closeDB();
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    ui::Device::currentDevice().setMultitaskingSupported(true);
    ui::Application::sharedApplication().setRemoteNotificationRegistrationForTesting(
        [](unsigned) -> ui::Application::RemoteRegistrationAnswer { return kTokenBytes; });
  }
  static nlohmann::json bodyOf(const HTTPRequest& r) { return nlohmann::json::parse(r.body); }
  int registrations() const { return ui::Application::sharedApplication().remoteNotificationRegistrationCount(); }

  std::shared_ptr<BentharAppDelegate_iPhone> delegate_;
  std::shared_ptr<ScriptedTransport> transport_;
  unsigned askedTypes_ = 0;
  bool refuseToken_ = false;
  bool reachable_ = true;
  std::vector<std::string> resolved_;
};

constexpr const char* kTwoForAnOlderToken =
    "INSERT INTO EquipmentService VALUES ('0011', 'https://psh.bn.invalid/d/1', '2099-01-01T00:00:00', '1', NULL, "
    "NULL, NULL);"
    "INSERT INTO EquipmentService VALUES ('0011', 'https://psh.bn.invalid/d/2', '2099-02-01T00:00:00', '2', NULL, "
    "NULL, NULL);";

TEST_F(PushCleanUpTest, TheCleanUpAsksOnlyWhatTheKnownStateAndTheStoreLeaveOpen) {
  struct Case {
    const char* what;
    bool known;
    const char* rows;  // nullptr: no store
    std::deque<HTTPResult> replies;
    std::vector<std::string> calls;
    bool knownAfter;
    int rowsAfter;  // -1: no store
    const char* cancelBody = nullptr;
  };
  const Case cases[] = {
      {"known, no store", true, nullptr, {}, {}, true, -1},
      {"known, only past pushes", true,
       "INSERT INTO EquipmentService VALUES ('0011', 'u', '2011-01-01T00:00:00', '1', NULL, NULL, NULL);", {}, {}, true,
       -1},
      {"not known, no store", false, nullptr, {kOK, kOK},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, true, -1,
       R"({"cancel_device_tokens":["AB01FF3C"]})"},
      {"known, pending pushes", true, kTwoForAnOlderToken, {kOK, kOK},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, true, -1,
       R"({"cancel":["https://psh.bn.invalid/d/1","https://psh.bn.invalid/d/2"],"cancel_device_tokens":["0011","AB01FF3C"]})"},
      {"registration refused by the service", false, kTwoForAnOlderToken, {HTTPResponse{403, ""}, kOK},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, true, -1},
      {"cancel answered 401", false, kTwoForAnOlderToken, {kOK, HTTPResponse{401, ""}},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, true, -1},
      {"cancel answered 500", false, kTwoForAnOlderToken, {kOK, HTTPResponse{500, ""}},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, true, -1},
      {"cancel answered 204", false, kTwoForAnOlderToken, {kOK, HTTPResponse{204, ""}},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, true, -1},
      {"TLS failure", false, kTwoForAnOlderToken, {kOK, HTTPFailure{FailureKind::Other, "bad certificate"}},
       {"PUT /api/device_tokens/AB01FF3C/", "POST /api/push/scheduled/"}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    foundation::UserDefaults::resetStandard();
    std::filesystem::remove(PushNotificationDB::databasePath());
    knownState(c.known);
    if (c.rows) storeWith(c.rows);
    script(c.replies);
    start();
    EXPECT_EQ(transport_->calls(), c.calls);
    if (c.cancelBody) {
      ASSERT_EQ(transport_->sent().size(), 2u);
      EXPECT_EQ(transport_->sent()[1].body, c.cancelBody);
    }
    EXPECT_EQ(registrations(), c.calls.empty() ? 0 : 1);
    EXPECT_EQ(knownState(), c.knownAfter);
    EXPECT_EQ(PushNotificationDB::editableCopyOfDatabaseExists(), c.rowsAfter >= 0);
    EXPECT_EQ(storedRows(), c.rowsAfter);
    // Whatever the outcome, nothing is left running or shown, and no retry is planned.
    EXPECT_EQ(delegate_->watchOperation(), nullptr);
    EXPECT_EQ(delegate_->deviceToken(), std::nullopt);
    EXPECT_EQ(delegate_->removalOfEquipmentNotificationsSupportBackgroundTask(), ui::BackgroundTaskInvalid);
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
    EXPECT_EQ(dispatch::RunLoop::main().nextTimerFireTime() < dispatch::RunLoop::main().clock().now() + 6 &&
                  dispatch::RunLoop::main().nextTimerFireTime() >= 0,
              false);
    endProcess();
  }
}

TEST_F(PushCleanUpTest, TheCallsCarryTheAccountAndTheCancelBodyNamesEveryPushAndToken) {
  knownState(false);
  storeWith(kTwoForAnOlderToken +
            std::string("INSERT INTO EquipmentService VALUES ('AB01FF3C', 'https://psh.bn.invalid/d/\"3', "
                        "'2099-03-01T00:00:00', '1', NULL, NULL, NULL);"));
  script({kOK, kOK});
  start();
  EXPECT_EQ(askedTypes_, capabilities::NotificationType::Badge);
  auto sent = transport_->sent();
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& r : sent) {
    ASSERT_TRUE(r.credentials);
    EXPECT_EQ(r.credentials->user, foundation::UserDefaults::standard().stringForKey("PushServiceUserName"));
    EXPECT_EQ(r.credentials->password, foundation::UserDefaults::standard().stringForKey("PushServicePassword"));
    EXPECT_EQ(r.url.rfind("https://", 0), 0u);
  }
  EXPECT_TRUE(sent[0].body.empty());
  EXPECT_EQ(sent[1].headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));
  // The stored address with a quote in it stays one string of the list.
  EXPECT_EQ(bodyOf(sent[1]), nlohmann::json::parse(R"({"cancel":["https://psh.bn.invalid/d/1","https://psh.bn.invalid/d/2",)"
                                                   R"("https://psh.bn.invalid/d/\"3"],"cancel_device_tokens":["0011","AB01FF3C"]})"));
  EXPECT_EQ(sent[1].body.find("{\"cancel\":["), 0u);
  EXPECT_TRUE(knownState());
  EXPECT_FALSE(PushNotificationDB::editableCopyOfDatabaseExists());
  // Known and clean: a later start asks nothing.
  delegate_->removeEquipmentPushNotificationSupport();
  settle();
  EXPECT_EQ(registrations(), 1);
}

TEST_F(PushCleanUpTest, TheCancelBodyTakesTheTokensWhenThereAreNoPushes) {
  EXPECT_EQ(PushNotificationOperationQueue::cancelBody(std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(PushNotificationOperationQueue::cancelBody(std::vector<std::string>{}, std::vector<std::string>{}), std::nullopt);
  EXPECT_EQ(PushNotificationOperationQueue::cancelBody(std::nullopt, std::vector<std::string>{"AB"}),
            R"({"cancel_device_tokens":["AB"]})");
  EXPECT_EQ(PushNotificationOperationQueue::cancelBody(std::vector<std::string>{"u"}, std::nullopt), R"({"cancel":["u"]})");
  EXPECT_EQ(PushNotificationOperationQueue::cancelBody(std::vector<std::string>{"a\\b"}, std::vector<std::string>{"T"}),
            R"({"cancel":["a\\b"],"cancel_device_tokens":["T"]})");
}

TEST_F(PushCleanUpTest, ATimeOutWhileTheHostIsReachableStartsAgainFiveSecondsLater) {
  knownState(false);
  storeWith(kTwoForAnOlderToken);
  script({kOK, HTTPFailure{FailureKind::TimedOut, "timed out"}, kOK, kOK});
  start();
  EXPECT_EQ(delegate_->deviceToken(), std::nullopt);
  EXPECT_FALSE(knownState());
  EXPECT_EQ(storedRows(), 2);
  EXPECT_EQ(resolved_, std::vector<std::string>{"psh.bn.invalid"});
  EXPECT_EQ(registrations(), 1);
  advance(4.9);
  settle();
  EXPECT_EQ(registrations(), 1);
  advance(0.1);
  settle();
  EXPECT_EQ(registrations(), 2);
  EXPECT_EQ(transport_->calls().size(), 4u);
  EXPECT_TRUE(knownState());
  EXPECT_FALSE(PushNotificationDB::editableCopyOfDatabaseExists());
  EXPECT_EQ(delegate_->pushServiceAvailabilityMonitor(), nullptr);
}

TEST_F(PushCleanUpTest, AConnectionFailureWhileTheHostIsUnreachableWaitsForTheNetwork) {
  knownState(false);
  reachable_ = false;
  script({HTTPFailure{FailureKind::Connection, "could not connect"}, kOK, kOK});
  start();
  auto monitor = delegate_->pushServiceAvailabilityMonitor();
  ASSERT_TRUE(monitor);
  EXPECT_TRUE(monitor->isMonitoring());
  advance(60);
  settle();
  EXPECT_EQ(registrations(), 1);
  monitor->setReachable(true);
  settle();
  EXPECT_EQ(registrations(), 2);
  EXPECT_EQ(transport_->calls().size(), 3u);
  EXPECT_TRUE(knownState());
  EXPECT_EQ(delegate_->pushServiceAvailabilityMonitor(), nullptr);
  EXPECT_FALSE(monitor->isMonitoring());
}

TEST_F(PushCleanUpTest, WithoutAnAccountOrAnHttpsAddressNothingIsSent) {
  const std::pair<const char*, const char*> settings[] = {
      {"PushServiceUserName", ""}, {"PushServicePassword", ""}, {"PushServiceBaseURL", ""},
      {"PushServiceBaseURL", "http://psh.bn.invalid"}};
  for (const auto& [key, value] : settings) {
    SCOPED_TRACE(key);
    foundation::UserDefaults::resetStandard();
    std::filesystem::remove(PushNotificationDB::databasePath());
    knownState(true);
    storeWith(kTwoForAnOlderToken);
    foundation::UserDefaults::standard().setObject(key, foundation::Value(value));
    script({kOK, kOK});
    start();
    EXPECT_TRUE(transport_->calls().empty());
    EXPECT_EQ(registrations(), 0);
    EXPECT_TRUE(knownState());
    EXPECT_EQ(storedRows(), 2);
    endProcess();
  }
}

TEST_F(PushCleanUpTest, ARefusedTokenOrAnExpiredTaskLeavesTheKnownStateForTheNextStart) {
  knownState(false);
  refuseToken_ = true;
  storeWith(kTwoForAnOlderToken);
  script({kOK, kOK});
  transport_->hold(2);
  start();
  EXPECT_EQ(registrations(), 1);
  EXPECT_TRUE(transport_->calls().empty());
  EXPECT_FALSE(knownState());

  // The task expires while the cancel call is under way.
  refuseToken_ = false;
  auto& app = ui::Application::sharedApplication();
  app.registerForRemoteNotificationTypes(capabilities::NotificationType::Badge);
  dispatch::RunLoop::main().runUntil([this] { return transport_->sent().size() == 2; }, 30);
  ASSERT_EQ(delegate_->deviceToken(), std::optional<std::string>(kToken));
  ASSERT_NE(delegate_->removalOfEquipmentNotificationsSupportBackgroundTask(), ui::BackgroundTaskInvalid);
  app.expireBackgroundTasks();
  runUntilIdle();
  EXPECT_EQ(delegate_->deviceToken(), std::nullopt);
  EXPECT_EQ(delegate_->removalOfEquipmentNotificationsSupportBackgroundTask(), ui::BackgroundTaskInvalid);
  transport_->release();
  settle();
  EXPECT_EQ(delegate_->watchOperation(), nullptr);
  EXPECT_FALSE(knownState());
  EXPECT_TRUE(PushNotificationDB::editableCopyOfDatabaseExists());
}

// A service of the test's own on 127.0.0.1 answers the registration and then the cancel call.
// Any answer ends the clean-up: the store goes, the known state is set, and the next launch
// asks nothing of the platform or the service.
TEST_F(PushCleanUpTest, AnyReplyOfAServiceOnLoopbackEndsTheCleanUp) {
  TestHTTPSServer server("server.pem", "server.key");
  PushNotificationOperationQueue::setTransportForTesting(std::make_shared<net::CurlTransport>(networkFixture("ca.pem")));
  const std::pair<int, int> replies[] = {{200, 200}, {403, 200}, {500, 200}, {200, 401}, {200, 500}, {403, 401}};
  for (const auto& [registration, cancel] : replies) {
    SCOPED_TRACE(std::to_string(registration) + " " + std::to_string(cancel));
    foundation::UserDefaults::resetStandard();
    std::filesystem::remove(PushNotificationDB::databasePath());
    foundation::UserDefaults::standard().setObject("PushServiceBaseURL", foundation::Value(server.url("")));
    knownState(false);
    storeWith(kTwoForAnOlderToken);
    server.answerWith({registration, cancel});
    const size_t before = server.requests().size();
    start();
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].rfind("PUT /api/device_tokens/AB01FF3C/ HTTP/1.1\r\n", 0), 0u) << requests[before];
    EXPECT_EQ(requests[before + 1].rfind("POST /api/push/scheduled/ HTTP/1.1\r\n", 0), 0u) << requests[before + 1];
    EXPECT_NE(requests[before + 1].find(R"("cancel_device_tokens":["0011","AB01FF3C"])"), std::string::npos);
    EXPECT_TRUE(knownState());
    EXPECT_FALSE(PushNotificationDB::editableCopyOfDatabaseExists());
    EXPECT_EQ(delegate_->watchOperation(), nullptr);
    EXPECT_EQ(delegate_->pushServiceAvailabilityMonitor(), nullptr);
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
    endProcess();

    start();
    EXPECT_EQ(registrations(), 0) << "the next launch";
    EXPECT_EQ(server.requests().size(), before + 2);
    endProcess();
  }
}

TEST_F(PushCleanUpTest, TheTokenReadsAsUpperCaseHexadecimal) {
  EXPECT_EQ(BentharAppDelegate::deviceTokenText(kTokenBytes), kToken);
  EXPECT_EQ(BentharAppDelegate::deviceTokenText({}), "");
  EXPECT_EQ(BentharAppDelegate::deviceTokenText({0x00, 0x0a, 0xf0}), "000AF0");
}

}  // namespace
}  // namespace benthar::test
