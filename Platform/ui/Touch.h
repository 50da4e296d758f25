// Touch: a finger on the screen, found its view by hit testing and followed until it lifts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

class TabBarController;
class View;
class ViewController;
class Window;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

class Touch {
public:
  TouchPhase phase() const { return phase_; }
  // 1 for a first tap, 2 for a second one soon after at about the same place, and so on.
  int tapCount() const { return tapCount_; }
  // Seconds since 1970, as the wall clock read when the touch last changed.
  double timestamp() const { return timestamp_; }
  // The view the touch began in (nullptr once it went away).
  View* view() const { return view_.lock().get(); }
  // Where the finger is, and was before its last move, in `view`'s coordinates (nullptr: the
  // coordinates of the tree the touch is in: the window's, or a popover panel's).
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  // Whether the touch's end was passed up to the top of its view tree without a view, or a tap
  // recognizer of one the touch lies in, taking it.
  bool endWentUnanswered() const { return endUnanswered_; }

private:
  friend class Finger;
  friend class View;
  bool endUnanswered_ = false;
  TouchPhase phase_ = TouchPhase::Began;
  int tapCount_ = 1;
  double timestamp_ = 0;
  std::weak_ptr<View> view_;
  Point location_;  // in the root's coordinates
  Point previous_;
};

using Touches = std::vector<std::shared_ptr<Touch>>;

struct Event {
  double timestamp = 0;
  Touches allTouches;
};

// One finger that a person (or a test, or a command) puts on the screen, moves and lifts.
// Points are in screen coordinates; the touch goes to the view hit there, in the topmost
// popover panel that holds the point, else in the window. While an alert is up nothing is hit.
class Finger {
public:
  explicit Finger(Window* window = nullptr) : window_(window) {}
  ~Finger();
  Finger(const Finger&) = delete;
  Finger& operator=(const Finger&) = delete;

  // Touches down; answers the view that took the touch (nullptr: none was hit and nothing is
  // sent). A touch still down is cancelled first.
  View* down(Point screenPoint);
  void moveTo(Point screenPoint);
  void up();
  // As the system takes the touch away (an alert, a call).
  void cancel();
  bool isDown() const { return touch_ != nullptr; }
  const std::shared_ptr<Touch>& touch() const { return touch_; }

  // How far (points) and how soon (seconds) after the last tap a new one counts as the next
  // tap of a series, and how far a finger may wander for its touch to stay a tap.
  static constexpr double kTapDistance = 20;
  static constexpr double kTapInterval = 0.35;
  static constexpr double kTapSlop = 10;

private:
  void send(TouchPhase phase);
  std::shared_ptr<Touch> touch_;
  std::shared_ptr<View> root_;
  Point rootOrigin_;  // the root's top-left corner on the screen
  Point downAt_;
  bool wandered_ = false;
  Window* window_;
  // The last tap, for tap counts.
  bool lastWasTap_ = false;
  Point lastTapAt_;
  double lastTapTime_ = 0;
  int lastTapCount_ = 0;
};

}  // namespace ui

namespace ui {

class PopoverController;

// What a touch at a point of the screen lands on, as the device decides it: nothing while an
// alert, the tab customising sheet or (where it covers the point) the keyboard takes it; a
// touch outside the popovers, while one is shown and no sheet lies over it, only closes the
// top one; outside a sheet presented over the screen it goes nowhere; else the view the hit
// test answers in the topmost popover panel or view of the window that holds the point.
struct ScreenHit {
  View* view = nullptr;
  std::shared_ptr<View> root;  // the tree of `view`: the window, or a popover panel's content
  Point rootOrigin;            // the root's top-left corner on the screen
  // When no view was hit: what took the touch ("the alert", "the keyboard", "the popover", ...).
  std::string cover;
  std::shared_ptr<PopoverController> outside;  // the popover a touch here closes
};
ScreenHit hitOnScreen(Window& window, Point screenPoint);

// Where a finger would touch `area` of `target` (in its bounds' coordinates; all of it when
// empty): a point of it in sight at which the hit test answers the target, a view inside it,
// or a view it lies in (the target itself takes no touches). When no such point exists,
// `error` says why: what lies over the target ("under the keyboard", "under the sheet", "under
// \"Buddies you add ...\""), or that it is out of sight.
struct Reach {
  Point point;  // on the screen
  View* hit = nullptr;
  std::string error;
  explicit operator bool() const { return error.empty(); }
};
Reach reach(View& target, Rect area = {});

// The tab bar controller at or under `vc`, depth first (nullptr when there is none).
TabBarController* tabBarControllerIn(ViewController* vc);

}  // namespace ui
