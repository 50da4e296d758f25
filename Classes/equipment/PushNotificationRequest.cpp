#include "equipment/PushNotificationRequest.h"

void PushNotificationRequest::main() {
  if (isCancelled()) return;
  net::HTTPResult result = transport_ ? transport_->send(request_)
                                      : net::HTTPResult(net::HTTPFailure{net::FailureKind::Other, "No transport"});
  if (auto* reply = std::get_if<net::HTTPResponse>(&result))
    response_ = std::move(*reply);
  else
    failure_ = std::get<net::HTTPFailure>(std::move(result));
  if (handler_) handler_(std::static_pointer_cast<PushNotificationRequest>(shared_from_this()));
}
