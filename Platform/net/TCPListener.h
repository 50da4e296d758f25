// TCPListener: a listening IPv4 TCP socket on the main run loop that hands each accepted
// connection over as a stream pair.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/net/Stream.h"

namespace net {

class TCPListener {
public:
  using AcceptHandler = std::function<void(TCPListener&, std::shared_ptr<InputStream>, std::shared_ptr<OutputStream>)>;

  TCPListener() = default;
  ~TCPListener();
  TCPListener(const TCPListener&) = delete;
  TCPListener& operator=(const TCPListener&) = delete;

  // Called on the main thread for every connection accepted while the listener is open. A
  // handler that does not keep the streams lets them close the connection.
  void setAcceptHandler(AcceptHandler handler) { acceptHandler_ = std::move(handler); }

  // Listens on every local IPv4 address at `port`, or at a port the system chooses when it is 0
  // (address reuse allowed). Answers whether it listens; *error gets the system's error number
  // otherwise (EADDRINUSE for a port another listens on).
  bool start(int* error = nullptr, uint16_t port = 0);
  void stop();
  bool isListening() const { return fd_ >= 0; }
  // The port listened on (0 while not listening).
  uint16_t port() const { return port_; }

private:
  void acceptReady();

  int fd_ = -1;
  uint16_t port_ = 0;
  dispatch::SourceId source_ = 0;
  AcceptHandler acceptHandler_;
};

}  // namespace net
