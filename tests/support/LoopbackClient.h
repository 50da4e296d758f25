// LoopbackClient: the far end of a TCP connection to 127.0.0.1, for tests of servers that run
// on the main run loop. Every wait pumps that loop and is bounded in real time.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/dispatch/RunLoop.h"

namespace benthar::test {

class LoopbackClient {
public:
  // Seconds of real time any one wait may take.
  static constexpr double kWaitLimit = 10.0;

  LoopbackClient() = default;
  ~LoopbackClient() { close(); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool connect(uint16_t port) {
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    int yes = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  bool isConnected() const { return fd_ >= 0; }

  bool send(const std::string& bytes) { return send(std::vector<uint8_t>(bytes.begin(), bytes.end())); }
  bool send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The server drains the socket only while its loop runs.
        dispatch::RunLoop::main().runUntil([] { return true; }, 0.01);
        continue;
      }
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // Pumps the loop until `count` bytes have come (or the peer closed, or time ran out); answers
  // what came, at most `count` bytes.
  std::string receive(size_t count, double limit = kWaitLimit) {
    pumpUntil([&] { return pull() || received_.size() >= count; }, limit);
    size_t n = std::min(count, received_.size());
    std::string out = received_.substr(0, n);
    received_.erase(0, n);
    return out;
  }
  // Pumps the loop a short real time and answers whatever came meanwhile.
  std::string receiveAvailable(double limit = 0.2) {
    dispatch::RunLoop::main().runUntil([&] { pull(); return false; }, limit);
    pull();
    std::string out;
    out.swap(received_);
    return out;
  }
  // Pumps until the server closes the connection; answers whether it did.
  bool waitForClose(double limit = kWaitLimit) {
    pumpUntil([&] { return pull(); }, limit);
    return closedByPeer_;
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Ends the connection with a reset instead of an orderly close.
  void reset() {
    if (fd_ < 0) return;
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
  }

private:
  // Runs the loop in short slices until `done`: nothing wakes the loop for this socket, so a
  // single wait could sleep through bytes that arrive after its last look.
  static void pumpUntil(const std::function<bool()>& done, double limit) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done() && std::chrono::steady_clock::now() < end) dispatch::RunLoop::main().runUntil(done, 0.01);
  }

  // Takes what waits; answers whether the peer has closed.
  bool pull() {
    if (fd_ < 0) return true;
    char buffer[65536];
    for (;;) {
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        received_.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closedByPeer_ = true;
      return closedByPeer_;
    }
  }

  int fd_ = -1;
  std::string received_;
  bool closedByPeer_ = false;
};

// A 32-bit number as the wire writes it, most significant byte first.
inline std::string bigEndian32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

}  // namespace benthar::test
