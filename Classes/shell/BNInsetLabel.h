// BNInsetLabel: a label that draws its text inside edge insets (the footers of tables).
#pragma once

#include <memory>
#include <string>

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

  // The centred grey footer under a section editor's rows that invites the user to tap Edit
  // (`text` is already localised); some screens draw it with a white shadow.
  static std::shared_ptr<BNInsetLabel> editHintFooter(const std::string& text, bool withShadow) {
    auto label = std::make_shared<BNInsetLabel>(ui::Rect{0, 0, 320, 40});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color{0.298, 0.337, 0.424, 1});
    if (withShadow) {
      label->setShadowColor(ui::Color::whiteColor());
      label->setShadowOffset({0, 1});
    }
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setNumberOfLines(0);
    label->setText(text);
    label->setEdgeInsets({0, 10, 30, 10});
    return label;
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
  ui::Rect textRectForBounds(const ui::Rect& bounds) override { return bounds.inset(edgeInsets_); }
  void drawTextInRect(graphics::Context& context, const ui::Rect& rect) override {
    ui::Label::drawTextInRect(context, textRectForBounds(rect));
  }

private:
  ui::EdgeInsets edgeInsets_;
};
