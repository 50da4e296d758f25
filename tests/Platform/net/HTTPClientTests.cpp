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

#include "support/TestHTTPSServer.h"

namespace benthar::test {
namespace {

std::string fixture(const std::string& name) { return networkFixture(name); }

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
