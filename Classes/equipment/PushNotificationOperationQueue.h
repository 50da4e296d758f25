// PushNotificationOperationQueue: the operations that clear what earlier versions left on the
// hosted reminder service, one at a time, with the database queue every store call runs on and
// the network queue the cancel call runs on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/dispatch/OperationQueue.h"
#include "Platform/net/HTTPClient.h"
#include "equipment/PushNotificationDB.h"
#include "equipment/PushNotificationRegistrationRequest.h"
#include "equipment/PushServiceConfiguration.h"

class PushNotificationOperationQueue : public dispatch::OperationQueue {
public:
  using RegistrationHandler = std::function<void(const std::shared_ptr<PushNotificationRegistrationRequest>&)>;
  using ErrorHandler = std::function<void(const std::shared_ptr<PushNotificationRequest>&)>;

  explicit PushNotificationOperationQueue(std::optional<PushServiceConfiguration> configuration = std::nullopt);
  // Closes the push schedule store.
  ~PushNotificationOperationQueue();

  dispatch::OperationQueue* databaseQueue() const { return databaseQueue_.get(); }
  dispatch::OperationQueue* networkQueue() const { return networkQueue_.get(); }

  // The delegate's handler of network failures, called on the main thread.
  void setNetworkErrorHandler(ErrorHandler handler) { networkErrorHandler_ = std::move(handler); }
  // Test seam: the transport every queue made afterwards sends with (the libcurl one unless set).
  static void setTransportForTesting(std::shared_ptr<net::HTTPTransport> transport);

  // Queues the registration of `token`; `succeeded` or `failed` hears the outcome on the main
  // thread.
  void registerForDeviceToken(const std::string& token, RegistrationHandler succeeded, RegistrationHandler failed);
  // Queues the cancel call for every recorded push and the device's tokens (with `token`).
  // `finished`, when given, runs on the operation's thread once it is over (also when it was
  // cancelled before it began).
  std::shared_ptr<dispatch::Operation> deleteScheduledNotificationsForDeviceToken(std::optional<std::string> token,
                                                                                   std::function<void()> finished = {});
  // The pending recorded pushes, read on the database queue while the caller waits.
  std::optional<std::vector<PushNotificationEquipmentServiceItem>> scheduledEquipmentServiceItems();

  // The cancel call's body: the recorded delete addresses under "cancel" and the tokens under
  // "cancel_device_tokens"; nothing when there is neither.
  static std::optional<std::string> cancelBody(const std::optional<std::vector<std::string>>& deleteURLs,
                                               const std::optional<std::vector<std::string>>& tokens);

  // Cancels and drains the database and network queues, releases them, then cancels and
  // drains its own operations.
  void invalidate();

private:
  // Runs `work` on the database queue and waits; nothing once the queue is gone.
  template <class F>
  auto onDatabaseQueue(F work) -> decltype(work());
  void reportNetworkError(const std::shared_ptr<PushNotificationRequest>& request);

  std::optional<PushServiceConfiguration> configuration_;
  std::shared_ptr<net::HTTPTransport> transport_;
  PushNotificationDB database_;
  std::unique_ptr<dispatch::OperationQueue> databaseQueue_;
  std::unique_ptr<dispatch::OperationQueue> networkQueue_;
  ErrorHandler networkErrorHandler_;
  // Lets queued work tell whether the queue still exists.
  std::shared_ptr<PushNotificationOperationQueue*> self_;
};
