// BNInsetLabel: a label that draws its text inside edge insets (the footers of tables).
#pragma once

#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"

class BNInsetLabel : public ui::Label {
public:
  explicit BNInsetLabel(ui::Rect frame = {}) : ui::Label(frame) {}

  const ui::EdgeInsets& edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(const ui::EdgeInsets& insets) {
    if (insets == edgeInsets_) return;
    edgeInsets_ = insets;
    setNeedsLayout();
  }

  // The height of a table footer showing this label's wrapped text across `width` points: the
  // text between the side insets, its bottom inset and 10 points below.
  double footerHeightForWidth(double width) const {
    ui::Size box{width - edgeInsets_.left - edgeInsets_.right, 100};
    ui::Size size = ui::Metrics::current()->sizeOfText(text(), font(), box, ui::LineBreakMode::WordWrap, 0);
    return size.height + edgeInsets_.bottom + 10;
  }

  // The text's size with the insets added.
  ui::Size intrinsicContentSize() const {
    ui::Size size = sizeThatFits(ui::Size{});
    return ui::Size{size.width + edgeInsets_.left + edgeInsets_.right, size.height + edgeInsets_.top + edgeInsets_.bottom};
  }
  void drawTextInRect(graphics::Context& context, const ui::Rect& rect) override {
    ui::Label::drawTextInRect(context, rect.inset(edgeInsets_));
  }

private:
  ui::EdgeInsets edgeInsets_;
};
