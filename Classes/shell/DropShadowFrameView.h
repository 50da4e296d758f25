// DropShadowFrameView: a plain view with rounded corners that cut its contents.
#pragma once

#include "Platform/ui/View.h"

class DropShadowFrameView : public ui::View {
public:
  explicit DropShadowFrameView(ui::Rect frame = {}) : ui::View(frame) { awakeFromNib(); }
  void awakeFromNib() {
    layer().cornerRadius = 5;
    layer().masksToBounds = true;
  }
};
