// PushNotificationRequest: one HTTP call to the push service, run as an operation; it keeps
// the reply or the failure for whoever handles its outcome.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Platform/dispatch/OperationQueue.h"
#include "Platform/net/HTTPClient.h"

class PushNotificationRequest : public dispatch::Operation {
public:
  using Handler = std::function<void(const std::shared_ptr<PushNotificationRequest>&)>;

  PushNotificationRequest(net::HTTPRequest request, std::shared_ptr<net::HTTPTransport> transport)
      : request_(std::move(request)), transport_(std::move(transport)) {}

  const net::HTTPRequest& request() const { return request_; }
  // Called on the request's own thread once the call is over.
  void setOutcomeHandler(Handler handler) { handler_ = std::move(handler); }

  const std::optional<net::HTTPResponse>& response() const { return response_; }
  const std::optional<net::HTTPFailure>& failure() const { return failure_; }
  // The service answered, whatever the status: only a call that got no reply is worth another try.
  bool answered() const { return response_.has_value(); }
  // Connection failures and time-outs are worth another try when the host is reachable.
  bool failedForTheNetwork() const {
    return failure_ && (failure_->kind == net::FailureKind::Connection || failure_->kind == net::FailureKind::TimedOut);
  }

  void main() override;

private:
  net::HTTPRequest request_;
  std::shared_ptr<net::HTTPTransport> transport_;
  Handler handler_;
  std::optional<net::HTTPResponse> response_;
  std::optional<net::HTTPFailure> failure_;
};
