// View: a rectangle in points with subviews, visibility and layout; the headless view tree.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/Layer.h"
#include "Platform/ui/Color.h"
#include "Platform/ui/Geometry.h"
#include "Platform/ui/Responder.h"

namespace graphics {
class Context;
}

namespace ui {

class Window;
class ViewController;
class Touch;
struct Event;
using Touches = std::vector<std::shared_ptr<Touch>>;

enum class ContentMode {
  ScaleToFill = 0,
  ScaleAspectFit = 1,
  ScaleAspectFill = 2,
  Redraw = 3,
  Center = 4,
  Top = 5,
  Bottom = 6,
  Left = 7,
  Right = 8,
  TopLeft = 9,
  TopRight = 10,
  BottomLeft = 11,
  BottomRight = 12,
};

// Which margins and sizes follow the superview when its size changes.
using AutoresizingMask = unsigned;
namespace Autoresizing {
inline constexpr AutoresizingMask None = 0;
inline constexpr AutoresizingMask FlexibleLeftMargin = 1 << 0;
inline constexpr AutoresizingMask FlexibleWidth = 1 << 1;
inline constexpr AutoresizingMask FlexibleRightMargin = 1 << 2;
inline constexpr AutoresizingMask FlexibleTopMargin = 1 << 3;
inline constexpr AutoresizingMask FlexibleHeight = 1 << 4;
inline constexpr AutoresizingMask FlexibleBottomMargin = 1 << 5;
inline constexpr AutoresizingMask FlexibleSize = FlexibleWidth | FlexibleHeight;
}  // namespace Autoresizing

// What an accessibility element is to a person who cannot see it.
enum class AccessibilityTraits : unsigned {
  None = 0,
  Button = 1,
  StaticText = 1 << 6,
  UpdatesFrequently = 1 << 9,
  Adjustable = 1 << 12,
  AllowsDirectInteraction = 1 << 13,
  Header = 1 << 16,
};
constexpr AccessibilityTraits operator|(AccessibilityTraits a, AccessibilityTraits b) {
  return static_cast<AccessibilityTraits>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasTrait(AccessibilityTraits traits, AccessibilityTraits t) {
  return (static_cast<unsigned>(traits) & static_cast<unsigned>(t)) != 0;
}

// An animation, finished at once; its length is kept so tests can tell animated from not.
struct AnimationRecord {
  std::string kind;  // "view", "push", "pop", "present", "dismiss", "bars", ...
  double duration = 0;
  double delay = 0;
};

class View : public Responder, public std::enable_shared_from_this<View> {
public:
  explicit View(Rect frame = {});
  ~View() override;

  // --- Geometry ---
  Rect frame() const { return frame_; }
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return Point{frame_.midX(), frame_.midY()}; }
  void setCenter(Point c);
  // Converts between this view's coordinates and `other`'s (nullptr: the window's).
  Point convertPoint(Point p, const View* other) const;
  Rect convertRect(const Rect& r, const View* other) const;

  // --- Hierarchy ---
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, size_t index);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  bool isDescendantOfView(const View* view) const;
  // This view or the first descendant (depth first) with the tag.
  View* viewWithTag(int tag);
  virtual Window* window() const;
  // The first descendant (depth first, this view included) of type T.
  template <class T>
  T* firstDescendant() {
    if (auto* t = dynamic_cast<T*>(this)) return t;
    for (auto& v : subviews_)
      if (auto* t = v->template firstDescendant<T>()) return t;
    return nullptr;
  }

  // --- Appearance ---
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> c) { backgroundColor_ = c; setNeedsDisplay(); }
  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> c) { tintColor_ = c; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool c) { clipsToBounds_ = c; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode m) { contentMode_ = m; }
  // The decoration the renderer draws: rounded corners, masking, border, shadow.
  graphics::Layer& layer() { return layer_; }
  const graphics::Layer& layer() const { return layer_; }
  // Shown: not hidden, not transparent, and so are its superviews, up to a window.
  bool isVisibleOnScreen() const;

  // --- Layout ---
  AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(AutoresizingMask m) { autoresizingMask_ = m; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }
  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  // Runs layoutSubviews() where it is due, here and below.
  void layoutIfNeeded();
  // Places the subviews; the base does nothing (autoresizing already ran).
  virtual void layoutSubviews() {}
  virtual Size sizeThatFits(Size size) const { return frame_.size; }
  void sizeToFit();

  // --- Drawing (the renderer walks the tree: background, layer, then draw(), then subviews) ---
  void setNeedsDisplay() { needsDisplay_ = true; }
  bool needsDisplay() const { return needsDisplay_; }
  void clearNeedsDisplay() { needsDisplay_ = false; }
  // The view's own content in its bounds' coordinates. The background colour and the layer's
  // shadow are drawn before, subviews and the border after. The base draws the platform's look
  // of the standard views (images, bars, cells, controls); subclasses that draw their own
  // content override it, calling it first to keep that look.
  virtual void draw(graphics::Context& context);

  // --- Touches (see Touch.h) ---
  // The deepest visible, interactive descendant (this view included) whose bounds hold `point`
  // (own coordinates), later subviews first; nullptr when none does.
  virtual View* hitTest(Point point);
  virtual bool pointInside(Point point) const { return bounds_.contains(point); }
  bool isMultipleTouchEnabled() const { return multipleTouch_; }
  void setMultipleTouchEnabled(bool m) { multipleTouch_ = m; }
  // A touch that began in this view; the base passes each on to the superview.
  virtual void touchesBegan(const Touches& touches, const Event& event);
  virtual void touchesMoved(const Touches& touches, const Event& event);
  virtual void touchesEnded(const Touches& touches, const Event& event);
  virtual void touchesCancelled(const Touches& touches, const Event& event);

  // --- Accessibility (also how the screen text names image-only controls) ---
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string l) { accessibilityLabel_ = std::move(l); }
  const std::string& accessibilityHint() const { return accessibilityHint_; }
  void setAccessibilityHint(std::string h) { accessibilityHint_ = std::move(h); }
  // A name for scripts and tests that a person never hears (a screen's outlet name).
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string i) { accessibilityIdentifier_ = std::move(i); }
  virtual std::string accessibilityValue() const { return accessibilityValue_; }
  void setAccessibilityValue(std::string v) { accessibilityValue_ = std::move(v); }
  virtual AccessibilityTraits accessibilityTraits() const { return accessibilityTraits_; }
  // Swipes up and down on an element with the adjustable trait.
  virtual void accessibilityIncrement() {}
  virtual void accessibilityDecrement() {}
  void setAccessibilityTraits(AccessibilityTraits t) { accessibilityTraits_ = t; }
  bool isAccessibilityElement() const { return accessibilityElement_; }
  void setIsAccessibilityElement(bool e) { accessibilityElement_ = e; }

  // The controller whose view this is, if any (kept by the controller, never owning).
  ViewController* viewController() const { return viewController_; }

  // --- Animations: run at once, completion called with true, duration recorded ---
  static void animateWithDuration(double duration, const std::function<void()>& animations,
                                  const std::function<void(bool)>& completion = {});
  static void animateWithDuration(double duration, double delay, const std::function<void()>& animations,
                                  const std::function<void(bool)>& completion = {});
  // Records an animation that a container performs (a push, a modal sheet).
  static void recordAnimation(std::string kind, double duration, double delay = 0);
  static const std::vector<AnimationRecord>& recordedAnimations();
  static void clearRecordedAnimations();

protected:
  virtual void willMoveToSuperview(View* newSuperview) {}
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* subview) {}
  virtual void willRemoveSubview(View* subview) {}
  // After a subview's frame was set or its centre moved.
  virtual void subviewFrameDidChange(View& subview) {}
  // When the size of bounds changes: autoresizing of the subviews, then a layout request.
  virtual void boundsSizeDidChange(Size oldSize);

private:
  friend class ViewController;
  void detachFromSuperview();
  void notifyMovedToWindow();
  void resizeSubviews(Size oldSize);
  void applyAutoresizing(Size oldSuper, Size newSuper);

  Rect frame_;
  Rect bounds_;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  bool hidden_ = false;
  double alpha_ = 1;
  bool opaque_ = true;
  std::optional<Color> backgroundColor_;
  std::optional<Color> tintColor_;
  bool clipsToBounds_ = false;
  bool userInteractionEnabled_ = true;
  bool multipleTouch_ = false;
  int tag_ = 0;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  AutoresizingMask autoresizingMask_ = Autoresizing::None;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  std::string accessibilityLabel_;
  std::string accessibilityIdentifier_;
  std::string accessibilityHint_;
  std::string accessibilityValue_;
  AccessibilityTraits accessibilityTraits_ = AccessibilityTraits::None;
  bool accessibilityElement_ = false;
  graphics::Layer layer_;
  ViewController* viewController_ = nullptr;
};

}  // namespace ui
