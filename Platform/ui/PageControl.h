// PageControl: a row of dots, one per page, with the current one lit. A tap on either side of
// the lit dot moves one page that way and sends ValueChanged.
#pragma once

#include "Platform/ui/Control.h"

namespace ui {

class PageControl : public Control {
public:
  explicit PageControl(Rect frame = {}) : Control(frame) {}

  int numberOfPages() const { return numberOfPages_; }
  // Keeps the current page below the new count.
  void setNumberOfPages(int pages);
  int currentPage() const { return currentPage_; }
  // Set by code: clamped to the pages, no ValueChanged.
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool h) { hidesForSinglePage_ = h; }
  // As a person taps towards page `page`: the control moves there (clamped) and sends
  // ValueChanged when the page changed. Answers whether it moved.
  bool tapToPage(int page);
  // A tap on the right half moves forward one page, on the left half back one.
  bool tap() override;
  Size sizeForNumberOfPages(int pages) const;
  // VoiceOver reads the dots as "page 2 of 3" and steps them with a swipe up or down.
  std::string accessibilityValue() const override;
  AccessibilityTraits accessibilityTraits() const override;
  void accessibilityIncrement() override { tapToPage(currentPage_ + 1); }
  void accessibilityDecrement() override { tapToPage(currentPage_ - 1); }
  void draw(graphics::Context& context) override;

private:
  int numberOfPages_ = 0;
  int currentPage_ = 0;
  bool hidesForSinglePage_ = false;
};

}  // namespace ui
