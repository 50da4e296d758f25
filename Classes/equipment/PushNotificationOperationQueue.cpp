#include "equipment/PushNotificationOperationQueue.h"

PushNotificationOperationQueue::PushNotificationOperationQueue()
    : dispatch::OperationQueue("PushNotificationOperationQueue"),
      databaseQueue_(std::make_unique<dispatch::OperationQueue>("PushNotificationDatabaseQueue")),
      networkQueue_(std::make_unique<dispatch::OperationQueue>("PushNotificationNetworkQueue")) {
  setMaxConcurrentOperationCount(1);
  databaseQueue_->setMaxConcurrentOperationCount(1);
}

void PushNotificationOperationQueue::invalidate() {
  for (auto* queue : {databaseQueue_.get(), networkQueue_.get()}) {
    if (!queue) continue;
    queue->cancelAllOperations();
    queue->waitUntilAllOperationsAreFinished();
  }
  databaseQueue_.reset();
  networkQueue_.reset();
  cancelAllOperations();
  waitUntilAllOperationsAreFinished();
}
