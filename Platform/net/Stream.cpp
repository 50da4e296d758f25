#include "Platform/net/Stream.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace net {

namespace {
std::atomic<bool> gRefusesWrites{false};
std::atomic<bool> gResetOnNextRead{false};
// Bytes taken from the socket at once; the delegate reads them in its own portions.
constexpr size_t kSocketReadSize = 16 * 1024;
}  // namespace

void StreamFaults::setRefusesWrites(bool refuses) { gRefusesWrites = refuses; }
bool StreamFaults::refusesWrites() { return gRefusesWrites; }
void StreamFaults::setResetsOnNextRead(bool resets) { gResetOnNextRead = resets; }
bool StreamFaults::takeResetOnNextRead() { return gResetOnNextRead.exchange(false); }
void StreamFaults::resetForTesting() {
  gRefusesWrites = false;
  gResetOnNextRead = false;
}

class Socket {
public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // Both halves closed: the connection ends.
  void halfClosed() {
    if (++closedHalves_ >= 2 && fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_;
  int closedHalves_ = 0;
};

void createStreamPair(int fd, std::shared_ptr<InputStream>& input, std::shared_ptr<OutputStream>& output) {
  auto socket = std::make_shared<Socket>(fd);
  input.reset(new InputStream(socket));
  output.reset(new OutputStream(socket));
}

// --- Stream -----------------------------------------------------------------------------------

Stream::Stream(std::shared_ptr<Socket> socket, bool) : socket_(std::move(socket)) {}

Stream::~Stream() {
  if (source_) dispatch::RunLoop::main().removeDescriptorSource(source_);
  if (status_ != StreamStatus::Closed && socket_) socket_->halfClosed();
}

void Stream::scheduleInRunLoop() {
  scheduled_ = true;
  updateInterest();
}

void Stream::removeFromRunLoop() {
  scheduled_ = false;
  if (source_) dispatch::RunLoop::main().removeDescriptorSource(source_);
  source_ = 0;
}

void Stream::open() {
  if (status_ != StreamStatus::NotOpen) return;
  status_ = StreamStatus::Opening;
  postEvent(StreamEvent::OpenCompleted);
}

void Stream::close() {
  if (status_ == StreamStatus::Closed) return;
  removeFromRunLoop();
  ++generation_;
  status_ = StreamStatus::Closed;
  if (socket_) socket_->halfClosed();
}

void Stream::updateInterest() {
  auto& loop = dispatch::RunLoop::main();
  const unsigned wanted = scheduled_ ? wantedEvents() : 0;
  if (!scheduled_ || !socket_ || socket_->fd() < 0) return;
  if (!source_) {
    std::weak_ptr<Stream> weak = weak_from_this();
    source_ = loop.addDescriptorSource(socket_->fd(), wanted, [weak](unsigned events) {
      if (auto self = weak.lock()) self->descriptorReady(events);
    });
    return;
  }
  loop.setDescriptorSourceEvents(source_, wanted);
}

void Stream::postEvent(StreamEvent event) {
  std::weak_ptr<Stream> weak = weak_from_this();
  const uint64_t generation = generation_;
  dispatch::RunLoop::main().perform([weak, generation, event] {
    auto self = weak.lock();
    if (!self || self->generation_ != generation || !self->scheduled_) return;
    self->deliver(event);
  });
}

void Stream::fail(int error) {
  error_ = error;
  status_ = StreamStatus::Error;
  updateInterest();
  postEvent(StreamEvent::ErrorOccurred);
}

void Stream::deliver(StreamEvent event) {
  auto keep = shared_from_this();
  if (event == StreamEvent::OpenCompleted) {
    if (status_ != StreamStatus::Opening) return;
    status_ = StreamStatus::Open;
  }
  if (status_ == StreamStatus::Closed) return;
  if (delegate_) delegate_->handleEvent(*this, event);
  if (status_ == StreamStatus::Closed) return;
  if (event == StreamEvent::OpenCompleted) {
    if (auto* out = dynamic_cast<OutputStream*>(this)) out->spaceEventOwed_ = true;
    updateInterest();
  }
  // Bytes the delegate left are announced again, as the platform does while data waits.
  if (auto* in = dynamic_cast<InputStream*>(this); in && event == StreamEvent::HasBytesAvailable) {
    in->announced_ = false;
    if (in->hasBytesAvailable()) {
      in->announced_ = true;
      postEvent(StreamEvent::HasBytesAvailable);
    } else {
      updateInterest();
    }
  }
}

// --- Input ------------------------------------------------------------------------------------

unsigned InputStream::wantedEvents() const {
  const bool reading = status_ == StreamStatus::Open || status_ == StreamStatus::Reading;
  return reading && pending_.empty() && !announced_ ? dispatch::DescriptorReadable : 0u;
}

void InputStream::descriptorReady(unsigned) {
  if (!pending_.empty() || announced_) return;
  if (status_ != StreamStatus::Open) return;
  if (StreamFaults::takeResetOnNextRead()) {
    fail(ECONNRESET);
    return;
  }
  std::vector<uint8_t> chunk(kSocketReadSize);
  ssize_t n = ::recv(socket_->fd(), chunk.data(), chunk.size(), MSG_DONTWAIT);
  if (n > 0) {
    chunk.resize(static_cast<size_t>(n));
    pending_ = std::move(chunk);
    pendingIndex_ = 0;
    announced_ = true;
    updateInterest();
    deliver(StreamEvent::HasBytesAvailable);
    return;
  }
  if (n == 0) {
    status_ = StreamStatus::AtEnd;
    updateInterest();
    deliver(StreamEvent::EndEncountered);
    return;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
  fail(errno);
}

ssize_t InputStream::read(uint8_t* buffer, size_t maxLength) {
  if (status_ == StreamStatus::Error) return -1;
  if (pending_.empty() || maxLength == 0) return 0;
  size_t n = std::min(maxLength, pending_.size() - pendingIndex_);
  std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(pendingIndex_),
            pending_.begin() + static_cast<std::ptrdiff_t>(pendingIndex_ + n), buffer);
  pendingIndex_ += n;
  if (pendingIndex_ >= pending_.size()) {
    pending_.clear();
    pendingIndex_ = 0;
  }
  return static_cast<ssize_t>(n);
}

// --- Output -----------------------------------------------------------------------------------

unsigned OutputStream::wantedEvents() const {
  const bool writing = status_ == StreamStatus::Open || status_ == StreamStatus::Writing;
  return writing && spaceEventOwed_ ? dispatch::DescriptorWritable : 0u;
}

void OutputStream::descriptorReady(unsigned) {
  if (status_ != StreamStatus::Open || !spaceEventOwed_) return;
  spaceEventOwed_ = false;
  updateInterest();
  deliver(StreamEvent::HasSpaceAvailable);
}

bool OutputStream::hasSpaceAvailable() const {
  if (status_ != StreamStatus::Open || !socket_ || socket_->fd() < 0) return false;
  pollfd p{socket_->fd(), POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT);
}

ssize_t OutputStream::write(const uint8_t* buffer, size_t length) {
  if (status_ != StreamStatus::Open) return -1;
  if (StreamFaults::refusesWrites()) {
    fail(EPIPE);
    return -1;
  }
  ssize_t n = ::send(socket_->fd(), buffer, length, MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      fail(errno);
      return -1;
    }
    n = 0;
  }
  spaceEventOwed_ = true;
  updateInterest();
  return n;
}

}  // namespace net
