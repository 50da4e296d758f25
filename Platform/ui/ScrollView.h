// ScrollView: a view whose bounds move over a larger content area.
#pragma once

#include "Platform/ui/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
  virtual ~ScrollViewDelegate() = default;
};
class ScrollViewDidScroll : public virtual ScrollViewDelegate {
public:
  virtual void scrollViewDidScroll(ScrollView& scrollView) = 0;
};

// A scroll that a person flicked has come to rest.
class ScrollViewDidEndDecelerating : public virtual ScrollViewDelegate {
public:
  virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) = 0;
};
// A scroll that code animated (setContentOffset or scrollRectToVisible, animated) has ended.
class ScrollViewDidEndScrollingAnimation : public virtual ScrollViewDelegate {
public:
  virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) = 0;
};

class ScrollView : public View {
public:
  // What scrolls out of the view is cut off at its edges, as the device does; a scroll view that
  // shows its content beyond itself says so.
  explicit ScrollView(Rect frame = {}) : View(frame) { setClipsToBounds(true); }

  // The content point at the view's top-left corner (the bounds' origin).
  Point contentOffset() const { return bounds().origin; }
  // Animated, the delegate hears of the animation's end 0.3 s later (when the offset changed).
  void setContentOffset(Point offset, bool animated = false);
  // As a person flicks the view: it scrolls to `offset` (clamped; a paging view to the nearest
  // page) and comes to rest, and the delegate hears each.
  void flickTo(Point offset);
  static constexpr double kScrollAnimationDuration = 0.3;
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size s) { contentSize_ = s; }
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets e) { contentInset_ = e; }
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets e) { indicatorInsets_ = e; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e) { scrollEnabled_ = e; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool p) { pagingEnabled_ = p; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double z, bool animated = false);
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double z) { minimumZoomScale_ = z; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double z) { maximumZoomScale_ = z; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool s) { scrollsToTop_ = s; }

  // Scrolls the least distance that shows `rect` (content coordinates).
  void scrollRectToVisible(const Rect& rect, bool animated);
  // The offset clamped to the content (with insets), as a scroll comes to rest.
  Point clampedOffset(Point offset) const;

  ScrollViewDelegate* scrollDelegate() const { return scrollDelegate_; }
  void setScrollDelegate(ScrollViewDelegate* d) { scrollDelegate_ = d; }

private:
  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  double zoomScale_ = 1;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  bool scrollsToTop_ = true;
  ScrollViewDelegate* scrollDelegate_ = nullptr;
};

}  // namespace ui
