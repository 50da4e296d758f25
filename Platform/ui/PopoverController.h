// PopoverController: a controller shown in a floating panel beside what it points at (pad).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

class BarButtonItem;
class PopoverController;
class View;
class ViewController;

using PopoverArrowDirection = unsigned;
namespace PopoverArrow {
inline constexpr PopoverArrowDirection Up = 1 << 0;
inline constexpr PopoverArrowDirection Down = 1 << 1;
inline constexpr PopoverArrowDirection Left = 1 << 2;
inline constexpr PopoverArrowDirection Right = 1 << 3;
inline constexpr PopoverArrowDirection Any = Up | Down | Left | Right;
inline constexpr PopoverArrowDirection Unknown = ~0u;
}  // namespace PopoverArrow

class PopoverControllerDelegate {
public:
  virtual ~PopoverControllerDelegate() = default;
};
class PopoverControllerShouldDismiss : public virtual PopoverControllerDelegate {
public:
  virtual bool popoverControllerShouldDismissPopover(PopoverController& popover) = 0;
};
class PopoverControllerDidDismiss : public virtual PopoverControllerDelegate {
public:
  virtual void popoverControllerDidDismissPopover(PopoverController& popover) = 0;
};

class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
  explicit PopoverController(std::shared_ptr<ViewController> content) : content_(std::move(content)) {}
  ~PopoverController();

  const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
  void setContentViewController(std::shared_ptr<ViewController> vc, bool animated = false);
  // What the panel shows: the content, or the last controller presented over it in its
  // current context (an editor the content opened inside the popover).
  std::shared_ptr<ViewController> displayedViewController() const;
  // What the panel's controllers presented over the window (a form sheet above the panel),
  // oldest first.
  std::vector<std::shared_ptr<ViewController>> sheetsOverWindow() const;
  // Whether `vc` (or a controller it is a child of) is the content of a visible popover.
  static bool holdsController(const ViewController& vc);
  // The panel's content size (the content's preferred size unless set). A navigation controller's
  // pushed controller that asks for a size has it; the root has the panel's own.
  Size popoverContentSize() const;
  void setPopoverContentSize(Size s, bool animated = false) { contentSize_ = s; }
  PopoverControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(PopoverControllerDelegate* d) { delegate_ = d; }
  bool isPopoverVisible() const { return visible_; }
  // What it points at: a bar button item, or a rectangle in a view.
  const BarButtonItem* barButtonItem() const { return fromItem_; }
  // Length of the arrow between the anchor and the panel, and the least space kept to the
  // window's edges.
  static constexpr double kArrowLength = 13;
  static constexpr double kEdgeMargin = 5;
  // Less room than this between the anchor and the keyboard, and the panel rises over the anchor.
  static constexpr double kLeastRoomBesideKeyboard = 200;
  // The anchor in window coordinates (a bar button's slot in its bar; empty when it is not found).
  Rect anchorRect() const { return anchorRect_; }
  // Where the arrow points (Unknown while hidden): a permitted side where the whole content
  // fits (up or down first, towards the side of the anchor with more room), else one where it
  // fits shortened; the panel then sits in the window on that side.
  PopoverArrowDirection popoverArrowDirection() const;
  // The panel in window coordinates (empty while hidden), clear of the keyboard while it shows.
  Rect frame() const;

  void presentPopoverFromBarButtonItem(BarButtonItem* item, PopoverArrowDirection arrows, bool animated);
  void presentPopoverFromRect(Rect rect, View* inView, PopoverArrowDirection arrows, bool animated);
  // Dismisses as code does (the delegate is not told).
  void dismissPopoverAnimated(bool animated);
  // As a person taps outside the panel: asks the delegate, dismisses and tells it.
  bool tapOutside();

  // The keyboard came or went: the panels move or shrink to stay clear of it, and their
  // contents follow.
  static void keyboardDidChange();
  // A navigation stack inside a panel changed: the panels take the sizes their contents ask
  // for now.
  static void contentSizeDidChange();
  // The window turned to another orientation: each panel points at its anchor again (a bar
  // button's slot, a rectangle of a view), where the new layout shows it.
  static void windowDidRotate();
  // The popovers shown now, oldest first.
  static std::vector<std::shared_ptr<PopoverController>> visiblePopovers();

private:
  void present(bool animated);
  void findAnchorAgain();
  static void fitContentsToPanels();
  std::shared_ptr<ViewController> content_;
  Size contentSize_;
  PopoverControllerDelegate* delegate_ = nullptr;
  bool visible_ = false;
  const BarButtonItem* fromItem_ = nullptr;
  Rect anchorRect_;
  std::weak_ptr<View> anchorView_;  // with the rectangle in it, for a popover from a rectangle
  Rect rectInAnchorView_;
  PopoverArrowDirection permittedArrows_ = PopoverArrow::Any;
};

// The slot of `item` in the bars of the popovers' panels or the key window, in window coordinates
// (none where no bar shows it).
std::optional<Rect> barButtonItemSlot(const BarButtonItem& item);

}  // namespace ui
