#include "Platform/net/Stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "Platform/net/TCPListener.h"
#include "support/LoopbackClient.h"
#include "support/TestEnvironment.h"

namespace {

using benthar::test::LoopbackClient;

class RunLoopDescriptorTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ASSERT_EQ(::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC), 0);
  }
  void TearDown() override {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
    BentharTest::TearDown();
  }
  int pipe_[2] = {-1, -1};
};

TEST_F(RunLoopDescriptorTest, ReadySourceRunsInRunUntilIdleAndCanRemoveItself) {
  auto& loop = dispatch::RunLoop::main();
  int calls = 0;
  dispatch::SourceId id = 0;
  id = loop.addDescriptorSource(pipe_[0], dispatch::DescriptorReadable, [&](unsigned events) {
    ++calls;
    EXPECT_TRUE(events & dispatch::DescriptorReadable);
    char c;
    while (::read(pipe_[0], &c, 1) == 1) {
    }
    loop.removeDescriptorSource(id);
  });
  runUntilIdle();
  EXPECT_EQ(calls, 0) << "nothing to read yet";
  ASSERT_EQ(::write(pipe_[1], "x", 1), 1);
  runUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(loop.isDescriptorSourceValid(id));
  ASSERT_EQ(::write(pipe_[1], "y", 1), 1);
  runUntilIdle();
  EXPECT_EQ(calls, 1) << "a removed source is not called";
}

TEST_F(RunLoopDescriptorTest, QuietSourceIsNotCalledAndRunUntilWaitsForAnotherThread) {
  auto& loop = dispatch::RunLoop::main();
  int calls = 0;
  auto id = loop.addDescriptorSource(pipe_[0], 0, [&](unsigned) { ++calls; });
  // Never drained: the loop still comes back.
  ASSERT_EQ(::write(pipe_[1], "x", 1), 1);
  runUntilIdle();
  EXPECT_EQ(calls, 0);
  loop.setDescriptorSourceEvents(id, dispatch::DescriptorReadable);
  char c;
  ASSERT_EQ(::read(pipe_[0], &c, 1), 1);
  std::thread writer([fd = pipe_[1]] { [[maybe_unused]] auto n = ::write(fd, "z", 1); });
  EXPECT_TRUE(loop.runUntil([&] { return calls > 0; }, 10));
  writer.join();
  runUntilIdle();
  EXPECT_GT(calls, 1) << "a source that stays ready is called again";
  loop.removeDescriptorSource(id);
}

TEST_F(RunLoopDescriptorTest, PerformFromAnotherThreadEndsARunUntilWait) {
  auto& loop = dispatch::RunLoop::main();
  bool ran = false;
  std::thread poster([&] { loop.perform([&] { ran = true; }); });
  EXPECT_TRUE(loop.runUntil([&] { return ran; }, 10));
  poster.join();
}

// Records the events of both halves of one accepted connection.
class Recorder : public net::StreamDelegate {
public:
  void handleEvent(net::Stream& stream, net::StreamEvent event) override {
    const bool input = &stream == in.get();
    events.push_back(std::string(input ? "in " : "out ") + name(event));
    if (input && event == net::StreamEvent::HasBytesAvailable) {
      uint8_t buffer[4];
      ssize_t n = in->read(buffer, readSize);
      if (n > 0) received.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
  }
  static std::string name(net::StreamEvent e) {
    switch (e) {
      case net::StreamEvent::OpenCompleted: return "open";
      case net::StreamEvent::HasBytesAvailable: return "bytes";
      case net::StreamEvent::HasSpaceAvailable: return "space";
      case net::StreamEvent::ErrorOccurred: return "error";
      case net::StreamEvent::EndEncountered: return "end";
    }
    return "?";
  }
  bool saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  std::shared_ptr<net::InputStream> in;
  std::shared_ptr<net::OutputStream> out;
  std::vector<std::string> events;
  std::string received;
  size_t readSize = 4;
};

class TCPListenerTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    net::StreamFaults::resetForTesting();
    listener_.setAcceptHandler([this](net::TCPListener&, std::shared_ptr<net::InputStream> in,
                                      std::shared_ptr<net::OutputStream> out) {
      ++accepted_;
      rec_.in = std::move(in);
      rec_.out = std::move(out);
      for (net::Stream* s : {static_cast<net::Stream*>(rec_.in.get()), static_cast<net::Stream*>(rec_.out.get())}) {
        s->setDelegate(&rec_);
        s->scheduleInRunLoop();
        s->open();
      }
    });
    ASSERT_TRUE(listener_.start());
    ASSERT_NE(listener_.port(), 0);
  }
  void TearDown() override {
    if (rec_.in) rec_.in->close();
    if (rec_.out) rec_.out->close();
    net::StreamFaults::resetForTesting();
    BentharTest::TearDown();
  }
  void connectAndOpen() {
    ASSERT_TRUE(client_.connect(listener_.port()));
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return rec_.saw("in open") && rec_.saw("out space"); }, 10));
  }
  net::TCPListener listener_;
  Recorder rec_;
  LoopbackClient client_;
  int accepted_ = 0;
};

TEST_F(TCPListenerTest, AcceptedConnectionOpensReadsInPortionsWritesAndEnds) {
  connectAndOpen();
  EXPECT_EQ(accepted_, 1);
  EXPECT_EQ(rec_.events[0], "in open");
  EXPECT_EQ(rec_.events[1], "out open");
  // Ten bytes read four at a time: the stream announces what is left until all is taken.
  ASSERT_TRUE(client_.send("0123456789"));
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return rec_.received.size() == 10; }, 10));
  EXPECT_EQ(rec_.received, "0123456789");
  EXPECT_EQ(std::count(rec_.events.begin(), rec_.events.end(), "in bytes"), 3);

  ASSERT_TRUE(rec_.out->hasSpaceAvailable());
  const std::string reply = "Vbentharsync 1.02";
  EXPECT_EQ(rec_.out->write(reinterpret_cast<const uint8_t*>(reply.data()), reply.size()), 17);
  EXPECT_EQ(client_.receive(17), reply);

  client_.close();
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return rec_.saw("in end"); }, 10));
  EXPECT_EQ(rec_.in->streamStatus(), net::StreamStatus::AtEnd);
}

TEST_F(TCPListenerTest, RefusedWriteTakesNothingAndReportsAnError) {
  connectAndOpen();
  net::StreamFaults::setRefusesWrites(true);
  const uint8_t byte = 'B';
  EXPECT_EQ(rec_.out->write(&byte, 1), -1);
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return rec_.saw("out error"); }, 10));
  EXPECT_EQ(rec_.out->streamStatus(), net::StreamStatus::Error);
  EXPECT_EQ(client_.receiveAvailable(), "");
}

TEST_F(TCPListenerTest, PeerResetIsAnErrorNotAnEnd) {
  for (bool simulated : {false, true}) {
    SCOPED_TRACE(simulated ? "through the seam" : "a real reset");
    rec_ = Recorder{};
    connectAndOpen();
    if (simulated) {
      net::StreamFaults::setResetsOnNextRead(true);
      ASSERT_TRUE(client_.send("x"));
    } else {
      client_.reset();
    }
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return rec_.saw("in error") || rec_.saw("in end"); }, 10));
    EXPECT_TRUE(rec_.saw("in error"));
    EXPECT_EQ(rec_.in->streamStatus(), net::StreamStatus::Error);
    rec_.in->close();
    rec_.out->close();
    client_.close();
  }
}

TEST_F(TCPListenerTest, StoppedListenerTakesNoConnection) {
  const uint16_t port = listener_.port();
  listener_.stop();
  EXPECT_FALSE(listener_.isListening());
  EXPECT_FALSE(client_.connect(port));
  runUntilIdle();
  EXPECT_EQ(accepted_, 0);
}

}  // namespace
