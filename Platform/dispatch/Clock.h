// Clock: the time the run loop schedules by, real or virtual.
#pragma once

#include <atomic>
#include <memory>

#include "Platform/foundation/Date.h"

namespace dispatch {

using foundation::TimeInterval;

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since 1970, GMT.
  virtual TimeInterval now() const = 0;
  virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
public:
  TimeInterval now() const override;
  bool isVirtual() const override { return false; }
};

// Time moves only when the run loop's advance() moves it. Starts at a fixed moment so that
// tests are repeatable (2026-01-01 12:00:00 GMT unless told otherwise).
class VirtualClock final : public Clock {
public:
  explicit VirtualClock(TimeInterval start = 1767268800.0) : now_(start) {}
  TimeInterval now() const override { return now_.load(); }
  bool isVirtual() const override { return true; }
  void set(TimeInterval t) { now_.store(t); }

private:
  std::atomic<TimeInterval> now_;
};

}  // namespace dispatch
