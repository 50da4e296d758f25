// ProgressView: a bar that fills as work progresses.
#pragma once

#include <algorithm>

#include "Platform/ui/View.h"

namespace ui {

enum class ProgressViewStyle { Default = 0, Bar = 1 };

class ProgressView : public View {
public:
  explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default) : style_(style) {
    setFrame(Rect{0, 0, 150, 9});
  }
  ProgressViewStyle progressViewStyle() const { return style_; }
  // From 0 to 1; values outside are pinned.
  float progress() const { return progress_; }
  void setProgress(float p, bool animated = false) {
    progress_ = std::clamp(p, 0.0f, 1.0f);
    if (animated) View::recordAnimation("progress", 0.25);
    setNeedsDisplay();
  }

private:
  ProgressViewStyle style_;
  float progress_ = 0;
};

}  // namespace ui
