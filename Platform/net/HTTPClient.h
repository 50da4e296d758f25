// HTTPClient: one HTTP request at a time over an injectable transport. The transport the
// application uses speaks HTTPS through libcurl and checks the peer's certificate and host name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace net {

struct BasicCredentials {
  std::string user;
  std::string password;
};

struct HTTPRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::optional<BasicCredentials> credentials;
  double timeoutSeconds = 30;
};

struct HTTPResponse {
  long status = 0;
  std::string body;
};

// Why no reply came: the host could not be resolved or reached, it did not answer in time, or
// anything else (the TLS handshake and certificate checks included).
enum class FailureKind { Connection, TimedOut, Other };

struct HTTPFailure {
  FailureKind kind = FailureKind::Other;
  std::string description;
};

using HTTPResult = std::variant<HTTPResponse, HTTPFailure>;

class HTTPTransport {
public:
  virtual ~HTTPTransport() = default;
  // Sends the request and waits for the whole reply. Safe from any thread.
  virtual HTTPResult send(const HTTPRequest& request) = 0;
};

class CurlTransport : public HTTPTransport {
public:
  // The certificate authorities the peer must be signed by: the system's bundle unless named.
  explicit CurlTransport(std::string caFile = kSystemCABundle) : caFile_(std::move(caFile)) {}
  static constexpr const char* kSystemCABundle = "/etc/ssl/certs/ca-certificates.crt";
  HTTPResult send(const HTTPRequest& request) override;

private:
  std::string caFile_;
};

}  // namespace net
