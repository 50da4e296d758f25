// Stream: the two halves of one TCP connection as run-loop streams, reporting by events.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/dispatch/RunLoop.h"

namespace net {

enum class StreamEvent { OpenCompleted = 1, HasBytesAvailable = 2, HasSpaceAvailable = 4, ErrorOccurred = 8, EndEncountered = 16 };

enum class StreamStatus { NotOpen = 0, Opening = 1, Open = 2, Reading = 3, Writing = 4, AtEnd = 5, Closed = 6, Error = 7 };

class Stream;

class StreamDelegate {
public:
  virtual ~StreamDelegate() = default;
  virtual void handleEvent(Stream& stream, StreamEvent event) = 0;
};

// The connected socket both halves share; closed when both are closed or gone.
class Socket;
class InputStream;
class OutputStream;
void createStreamPair(int fd, std::shared_ptr<InputStream>& input, std::shared_ptr<OutputStream>& output);

// Test seams for faults a real peer or system would cause.
struct StreamFaults {
  // Every write is refused: it takes nothing and the stream reports an error.
  static void setRefusesWrites(bool refuses);
  static bool refusesWrites();
  // The next read finds the connection reset by the peer.
  static void setResetsOnNextRead(bool resets);
  static bool takeResetOnNextRead();
  static void resetForTesting();
};

class Stream : public std::enable_shared_from_this<Stream> {
public:
  virtual ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Not owned: the delegate clears itself (or closes the stream) before it goes away.
  void setDelegate(StreamDelegate* delegate) { delegate_ = delegate; }
  StreamDelegate* delegate() const { return delegate_; }
  // Events are delivered only while the stream is scheduled on the main run loop.
  void scheduleInRunLoop();
  void removeFromRunLoop();
  // Opening completes on the run loop: OpenCompleted follows as an event.
  void open();
  void close();
  StreamStatus streamStatus() const { return status_; }
  // The system's error number of the last failure (0: none).
  int streamError() const { return error_; }

protected:
  Stream(std::shared_ptr<Socket> socket, bool input);
  // Brings the run-loop source's interest in line with what the stream waits for.
  void updateInterest();
  virtual unsigned wantedEvents() const = 0;
  virtual void descriptorReady(unsigned events) = 0;
  // Delivers `event` on the run loop (later), unless the stream has been closed by then.
  void postEvent(StreamEvent event);
  void deliver(StreamEvent event);
  void fail(int error);

  std::shared_ptr<Socket> socket_;
  StreamDelegate* delegate_ = nullptr;
  StreamStatus status_ = StreamStatus::NotOpen;
  int error_ = 0;
  bool scheduled_ = false;
  dispatch::SourceId source_ = 0;
  uint64_t generation_ = 0;  // moves at close, so events posted before it are dropped
};

class InputStream : public Stream {
public:
  // Reads at most `maxLength` bytes: the count read, 0 at the end or when nothing waits, -1 on
  // an error.
  ssize_t read(uint8_t* buffer, size_t maxLength);
  bool hasBytesAvailable() const { return !pending_.empty(); }

private:
  friend void createStreamPair(int, std::shared_ptr<InputStream>&, std::shared_ptr<OutputStream>&);
  friend class Stream;
  explicit InputStream(std::shared_ptr<Socket> socket) : Stream(std::move(socket), true) {}
  unsigned wantedEvents() const override;
  void descriptorReady(unsigned events) override;
  std::vector<uint8_t> pending_;  // read from the socket, not yet taken
  size_t pendingIndex_ = 0;
  bool announced_ = false;        // a bytes-available event is on its way
};

class OutputStream : public Stream {
public:
  // Writes what the connection takes now: the count, or -1 when the write failed (the stream
  // then reports ErrorOccurred).
  ssize_t write(const uint8_t* buffer, size_t length);
  bool hasSpaceAvailable() const;

private:
  friend void createStreamPair(int, std::shared_ptr<InputStream>&, std::shared_ptr<OutputStream>&);
  friend class Stream;
  explicit OutputStream(std::shared_ptr<Socket> socket) : Stream(std::move(socket), false) {}
  unsigned wantedEvents() const override;
  void descriptorReady(unsigned events) override;
  bool spaceEventOwed_ = false;  // the next writable moment is reported
};

// Makes the stream pair of a connected socket; the pair owns the descriptor from then on.
void createStreamPair(int fd, std::shared_ptr<InputStream>& input, std::shared_ptr<OutputStream>& output);

}  // namespace net
