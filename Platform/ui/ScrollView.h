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

class ScrollView : public View {
public:
  explicit ScrollView(Rect frame = {}) : View(frame) {}

  // The content point at the view's top-left corner (the bounds' origin).
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset, bool animated = false);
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
