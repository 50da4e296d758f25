#include "Platform/net/TCPListener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace net {

TCPListener::~TCPListener() { stop(); }

bool TCPListener::start(int* error, uint16_t port) {
  if (fd_ >= 0) return true;
  auto failWith = [&](int e) {
    if (error) *error = e;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
    return false;
  };
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return failWith(errno);
  int yes = 1;
  if (::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0) return failWith(errno);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return failWith(errno);
  if (::listen(fd_, 4) != 0) return failWith(errno);
  socklen_t length = sizeof address;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return failWith(errno);
  port_ = ntohs(address.sin_port);
  source_ = dispatch::RunLoop::main().addDescriptorSource(fd_, dispatch::DescriptorReadable,
                                                          [this](unsigned) { acceptReady(); });
  return true;
}

void TCPListener::stop() {
  if (source_) dispatch::RunLoop::main().removeDescriptorSource(source_);
  source_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  port_ = 0;
}

void TCPListener::acceptReady() {
  while (fd_ >= 0) {
    int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) return;  // nothing more waits (or the attempt went away)
    std::shared_ptr<InputStream> input;
    std::shared_ptr<OutputStream> output;
    createStreamPair(client, input, output);
    // The handler may stop or destroy the listener.
    if (acceptHandler_) {
      AcceptHandler handler = acceptHandler_;
      handler(*this, std::move(input), std::move(output));
      return;
    }
  }
}

}  // namespace net
