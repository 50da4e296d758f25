// The libcurl transport against a TLS server of the test's own on 127.0.0.1. The fixtures
// beside this file are a test CA, a server certificate it signed for 127.0.0.1, one it signed
// for another host name, and a second CA with a server certificate of its own.
#include "Platform/net/HTTPClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

std::string fixture(const std::string& name) { return fixturePath("Platform/net/fixtures/" + name).string(); }

// Serves one TLS connection at a time: reads a request and answers it, or (stalling) reads and
// never answers. It stops by itself when the test ends.
class TestHTTPSServer {
public:
  TestHTTPSServer(const std::string& certificate, const std::string& key, bool stall = false) : stall_(stall) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-handshake
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context_, fixture(certificate).c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context_, fixture(key).c_str(), SSL_FILETYPE_PEM);
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~TestHTTPSServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
    SSL_CTX_free(context_);
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  std::string lastRequest() {
    std::lock_guard<std::mutex> l(mutex_);
    return lastRequest_;
  }

private:
  // Waits for the descriptor while the test runs; false once the server is told to stop.
  bool waitFor(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  void serve() {
    while (waitFor(listener_)) {
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      SSL* ssl = SSL_new(context_);
      SSL_set_fd(ssl, client);
      if (waitFor(client) && SSL_accept(ssl) == 1) answer(ssl, client);
      SSL_free(ssl);
      close(client);
    }
  }
  void answer(SSL* ssl, int client) {
    std::string request;
    char buffer[4096];
    size_t wanted = std::string::npos;
    while (request.size() < wanted) {
      if (SSL_pending(ssl) == 0 && !waitFor(client)) return;
      int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
      size_t end = request.find("\r\n\r\n");
      if (end != std::string::npos && wanted == std::string::npos) {
        size_t length = 0;
        size_t at = request.find("Content-Length: ");
        if (at != std::string::npos && at < end) length = std::stoul(request.substr(at + 16));
        wanted = end + 4 + length;
      }
    }
    {
      std::lock_guard<std::mutex> l(mutex_);
      lastRequest_ = request;
    }
    if (stall_) {
      while (!stop_) waitFor(client);
      return;
    }
    const std::string body = "{\"ok\":true}";
    std::string reply = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    SSL_shutdown(ssl);
  }

  bool stall_;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::string lastRequest_;
};

net::HTTPRequest postTo(const std::string& url) {
  net::HTTPRequest r;
  r.method = "POST";
  r.url = url;
  r.headers = {{"Content-Type", "application/json"}};
  r.body = R"({"cancel_device_tokens":["AB01"]})";
  r.credentials = net::BasicCredentials{"user-name", "pass:word"};
  r.timeoutSeconds = 5;
  return r;
}

class HTTPClientTest : public BentharTest {};

TEST_F(HTTPClientTest, ASignedServerGetsTheMethodPathHeadersAndBodyAndItsReplyComesBack) {
  TestHTTPSServer server("server.pem", "server.key");
  net::CurlTransport transport(fixture("ca.pem"));
  auto result = transport.send(postTo(server.url("/api/push/scheduled/")));
  auto* reply = std::get_if<net::HTTPResponse>(&result);
  ASSERT_TRUE(reply) << std::get<net::HTTPFailure>(result).description;
  EXPECT_EQ(reply->status, 201);
  EXPECT_EQ(reply->body, "{\"ok\":true}");
  std::string request = server.lastRequest();
  EXPECT_EQ(request.rfind("POST /api/push/scheduled/ HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << request;
  // "user-name:pass:word" in base 64.
  EXPECT_NE(request.find("\r\nAuthorization: Basic dXNlci1uYW1lOnBhc3M6d29yZA==\r\n"), std::string::npos) << request;
  EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), R"({"cancel_device_tokens":["AB01"]})");

  net::HTTPRequest put;
  put.method = "PUT";
  put.url = server.url("/api/device_tokens/AB01/");
  put.timeoutSeconds = 5;
  result = transport.send(put);
  ASSERT_TRUE(std::holds_alternative<net::HTTPResponse>(result));
  EXPECT_EQ(server.lastRequest().rfind("PUT /api/device_tokens/AB01/ HTTP/1.1\r\n", 0), 0u) << server.lastRequest();
}

TEST_F(HTTPClientTest, UntrustedPeersAndPlainAddressesAreRefused) {
  struct Case {
    const char* what;
    const char* certificate;
    const char* key;
    const char* trusted;
  };
  const Case cases[] = {
      {"signed by a CA not trusted", "other-server.pem", "other-server.key", "ca.pem"},
      {"issued for another host", "wrong-host.pem", "wrong-host.key", "ca.pem"},
      {"the system's bundle does not know the test CA", "server.pem", "server.key", net::CurlTransport::kSystemCABundle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestHTTPSServer server(c.certificate, c.key);
    net::CurlTransport transport(c.trusted);
    auto result = transport.send(postTo(server.url("/")));
    auto* failure = std::get_if<net::HTTPFailure>(&result);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, net::FailureKind::Other);
    EXPECT_TRUE(server.lastRequest().empty());
  }
  net::CurlTransport transport(fixture("ca.pem"));
  auto result = transport.send(postTo("http://127.0.0.1:1/"));
  ASSERT_TRUE(std::holds_alternative<net::HTTPFailure>(result));
  EXPECT_EQ(std::get<net::HTTPFailure>(result).kind, net::FailureKind::Other);
}

TEST_F(HTTPClientTest, AClosedPortIsAConnectionFailureAndAStalledServerATimeOut) {
  int port;
  {
    // A port that was just free and now has nobody listening.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    close(s);
  }
  net::CurlTransport transport(fixture("ca.pem"));
  auto result = transport.send(postTo("https://127.0.0.1:" + std::to_string(port) + "/"));
  ASSERT_TRUE(std::holds_alternative<net::HTTPFailure>(result));
  EXPECT_EQ(std::get<net::HTTPFailure>(result).kind, net::FailureKind::Connection);

  TestHTTPSServer stalling("server.pem", "server.key", /*stall=*/true);
  auto request = postTo(stalling.url("/"));
  request.timeoutSeconds = 0.5;
  result = transport.send(request);
  ASSERT_TRUE(std::holds_alternative<net::HTTPFailure>(result));
  EXPECT_EQ(std::get<net::HTTPFailure>(result).kind, net::FailureKind::TimedOut);
  EXPECT_FALSE(stalling.lastRequest().empty());
}

}  // namespace
}  // namespace benthar::test
