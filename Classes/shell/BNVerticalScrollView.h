// BNVerticalScrollView: a scroll view for pages that scroll vertically only — the content is
// always as wide as the view.
#pragma once

#include "Platform/ui/ScrollView.h"

class BNVerticalScrollView : public ui::ScrollView {
public:
  explicit BNVerticalScrollView(ui::Rect frame = {}) : ui::ScrollView(frame) {}

  void layoutSubviews() override {
    ui::ScrollView::layoutSubviews();
    setContentSize(ui::Size{bounds().width(), contentSize().height});
  }
};
