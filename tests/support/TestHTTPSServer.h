// TestHTTPSServer: a TLS server of the test's own on 127.0.0.1, with the test CA's fixtures
// beside the network tests: a CA ("ca.pem"), a server certificate it signed for 127.0.0.1
// ("server.pem", "server.key"), one it signed for another host name ("wrong-host.*"), and a
// second CA's server certificate ("other-server.*").
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"

namespace benthar::test {

inline std::string networkFixture(const std::string& name) {
  return fixturePath("Platform/net/fixtures/" + name).string();
}

// Serves one TLS connection at a time: reads a request and answers it, or (stalling) reads and
// never answers. It stops by itself when the test ends.
class TestHTTPSServer {
public:
  TestHTTPSServer(const std::string& certificate, const std::string& key, bool stall = false) : stall_(stall) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-handshake
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context_, networkFixture(certificate).c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context_, networkFixture(key).c_str(), SSL_FILETYPE_PEM);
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
    return requests_.empty() ? std::string() : requests_.back();
  }
  // Every request read, in order.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> l(mutex_);
    return requests_;
  }
  // The statuses of the next replies, in order; after them every reply is a 201.
  void answerWith(std::deque<int> statuses) {
    std::lock_guard<std::mutex> l(mutex_);
    statuses_ = std::move(statuses);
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
    int status = 201;
    {
      std::lock_guard<std::mutex> l(mutex_);
      requests_.push_back(request);
      if (!statuses_.empty()) {
        status = statuses_.front();
        statuses_.pop_front();
      }
    }
    if (stall_) {
      while (!stop_) waitFor(client);
      return;
    }
    const std::string body = "{\"ok\":true}";
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " Reply\r\nContent-Type: application/json\r\nContent-Length: " +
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
  std::vector<std::string> requests_;
  std::deque<int> statuses_;
};

}  // namespace benthar::test
