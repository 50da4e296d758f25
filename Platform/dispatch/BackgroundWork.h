// BackgroundWork: a count of work handed to worker threads that may still post back to the
// main run loop. The loop lets virtual time move only when the count is zero, so a test's
// worker results come back before a later timer fires.
#pragma once

#include <cstddef>

namespace dispatch {

class BackgroundWork {
public:
  static void begin();
  // Wakes the main run loop when the last piece of work ends.
  static void end();
  static size_t outstanding();

  // Counts one piece of work for its lifetime.
  class Scope {
  public:
    Scope() { begin(); }
    ~Scope() { end(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

}  // namespace dispatch
