#include "equipment/PushNotificationOperationQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

#include "Platform/dispatch/Queue.h"

namespace {

std::mutex gTransportMutex;
std::shared_ptr<net::HTTPTransport> gTransport;

std::shared_ptr<net::HTTPTransport> transportToUse() {
  std::lock_guard<std::mutex> l(gTransportMutex);
  if (!gTransport) gTransport = std::make_shared<net::CurlTransport>();
  return gTransport;
}

}  // namespace

PushNotificationOperationQueue::PushNotificationOperationQueue(std::optional<PushServiceConfiguration> configuration)
    : dispatch::OperationQueue("PushNotificationOperationQueue"),
      configuration_(std::move(configuration)),
      transport_(transportToUse()),
      databaseQueue_(std::make_unique<dispatch::OperationQueue>("PushNotificationDatabaseQueue")),
      networkQueue_(std::make_unique<dispatch::OperationQueue>("PushNotificationNetworkQueue")),
      self_(std::make_shared<PushNotificationOperationQueue*>(this)) {
  setMaxConcurrentOperationCount(1);
  databaseQueue_->setMaxConcurrentOperationCount(1);
}

PushNotificationOperationQueue::~PushNotificationOperationQueue() {
  networkErrorHandler_ = nullptr;
  invalidate();
  PushNotificationDB::closeDB();
}

void PushNotificationOperationQueue::setTransportForTesting(std::shared_ptr<net::HTTPTransport> transport) {
  std::lock_guard<std::mutex> l(gTransportMutex);
  gTransport = std::move(transport);
}

template <class F>
auto PushNotificationOperationQueue::onDatabaseQueue(F work) -> decltype(work()) {
  decltype(work()) result{};
  if (!databaseQueue_) return result;
  databaseQueue_->addOperationWithBlock([&](dispatch::Operation& op) {
    if (!op.isCancelled()) result = work();
  });
  databaseQueue_->waitUntilAllOperationsAreFinished();
  return result;
}

std::optional<std::vector<PushNotificationEquipmentServiceItem>> PushNotificationOperationQueue::scheduledEquipmentServiceItems() {
  return onDatabaseQueue([this] { return database_.equipmentServiceItems(); });
}

void PushNotificationOperationQueue::reportNetworkError(const std::shared_ptr<PushNotificationRequest>& request) {
  std::weak_ptr<PushNotificationOperationQueue*> alive = self_;
  dispatch::Queue::mainQueue()->async([alive, request] {
    auto self = alive.lock();
    if (!self || !(*self)->networkErrorHandler_) return;
    (*self)->networkErrorHandler_(request);
  });
}

void PushNotificationOperationQueue::registerForDeviceToken(const std::string& token, RegistrationHandler succeeded,
                                                            RegistrationHandler failed) {
  addOperationWithBlock([this, token, succeeded = std::move(succeeded), failed = std::move(failed)](dispatch::Operation& op) {
    if (op.isCancelled()) return;
    if (networkQueue_) {
      networkQueue_->cancelAllOperations();
      networkQueue_->waitUntilAllOperationsAreFinished();
    }
    net::HTTPRequest http;
    http.method = "PUT";
    if (configuration_) {
      http.url = configuration_->baseURL + "/api/device_tokens/" + token + "/";
      http.credentials = net::BasicCredentials{configuration_->userName, configuration_->password};
    }
    auto request = std::make_shared<PushNotificationRegistrationRequest>(token, std::move(http), transport_);
    request->setOutcomeHandler([succeeded, failed](const std::shared_ptr<PushNotificationRequest>& done) {
      auto registration = std::static_pointer_cast<PushNotificationRegistrationRequest>(done);
      // A refusal of the token is no reason to leave the pushes scheduled: the cancel call follows.
      bool ok = done->answered();
      dispatch::Queue::mainQueue()->async([registration, ok, succeeded, failed] {
        if (ok) {
          if (succeeded) succeeded(registration);
        } else if (failed) {
          failed(registration);
        }
      });
    });
    addOperation(request);
  });
}

std::optional<std::string> PushNotificationOperationQueue::cancelBody(
    const std::optional<std::vector<std::string>>& deleteURLs, const std::optional<std::vector<std::string>>& tokens) {
  bool haveURLs = deleteURLs && !deleteURLs->empty();
  bool haveTokens = tokens && !tokens->empty();
  if (!haveURLs && !haveTokens) return std::nullopt;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  if (haveURLs) body["cancel"] = *deleteURLs;
  if (haveTokens) body["cancel_device_tokens"] = *tokens;
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::shared_ptr<dispatch::Operation> PushNotificationOperationQueue::deleteScheduledNotificationsForDeviceToken(
    std::optional<std::string> token, std::function<void()> finished) {
  auto cancelCall = std::make_shared<dispatch::BlockOperation>([this, token](dispatch::Operation& op) {
    if (op.isCancelled()) return;
    auto urls = onDatabaseQueue([this] { return database_.equipmentServiceDeleteURLs(); });
    std::optional<std::vector<std::string>> tokens;
    if (token) {
      tokens = onDatabaseQueue([this] { return database_.equipmentServiceDeviceTokens(); });
      if (!tokens) tokens = std::vector<std::string>{};
      if (std::find(tokens->begin(), tokens->end(), *token) == tokens->end()) tokens->push_back(*token);
    }
    auto body = cancelBody(urls, tokens);
    if (!body || !networkQueue_ || op.isCancelled()) return;

    net::HTTPRequest http;
    http.method = "POST";
    if (configuration_) {
      http.url = configuration_->baseURL + "/api/push/scheduled/";
      http.credentials = net::BasicCredentials{configuration_->userName, configuration_->password};
    }
    http.headers = {{"Content-Type", "application/json"}};
    http.body = std::move(*body);
    auto request = std::make_shared<PushNotificationRequest>(std::move(http), transport_);
    request->setOutcomeHandler([this](const std::shared_ptr<PushNotificationRequest>& done) {
      if (done->answered()) {
        // Only a 200 took the cancellation; any other reply keeps the rows, and the clean-up
        // still ends, as the service has given its answer.
        if (done->response()->status == 200)
          onDatabaseQueue([this] { return database_.deleteAllEquipmentServiceItems(); });
        return;
      }
      // No reply: the rows stay for another try.
      cancelAllOperations();
      reportNetworkError(done);
    });
    networkQueue_->addOperation(request);
    networkQueue_->waitUntilAllOperationsAreFinished();
  });
  if (finished) cancelCall->setCompletionBlock(std::move(finished));
  addOperation(cancelCall);
  return cancelCall;
}

void PushNotificationOperationQueue::invalidate() {
  // Everything is cancelled first and the queue's own work is awaited before the two queues it
  // uses go away, so no operation is left holding a released queue.
  for (auto* queue : {databaseQueue_.get(), networkQueue_.get()})
    if (queue) queue->cancelAllOperations();
  cancelAllOperations();
  waitUntilAllOperationsAreFinished();
  for (auto* queue : {databaseQueue_.get(), networkQueue_.get()}) {
    if (!queue) continue;
    queue->cancelAllOperations();
    queue->waitUntilAllOperationsAreFinished();
  }
  databaseQueue_.reset();
  networkQueue_.reset();
}
