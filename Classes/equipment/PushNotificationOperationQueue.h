// PushNotificationOperationQueue: the operations that clear what earlier versions left on the
// hosted reminder service, with the database and network queues they use.
#pragma once

#include <memory>

#include "Platform/dispatch/OperationQueue.h"

class PushNotificationOperationQueue : public dispatch::OperationQueue {
public:
  PushNotificationOperationQueue();

  dispatch::OperationQueue* databaseQueue() const { return databaseQueue_.get(); }
  dispatch::OperationQueue* networkQueue() const { return networkQueue_.get(); }

  // Cancels and drains the database and network queues, releases them, then cancels and
  // drains its own operations.
  void invalidate();

private:
  std::unique_ptr<dispatch::OperationQueue> databaseQueue_;
  std::unique_ptr<dispatch::OperationQueue> networkQueue_;
};
