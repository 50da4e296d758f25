// SystemSheet: how the platform's own sheets (the share sheet, the print panel) stand on the
// screen. Over a whole screen (a phone) their card rises from the bottom over the dimmed
// screen, with Cancel apart below it, as an action sheet stands; in a popover (a pad) the card
// fills the panel and Cancel closes it. Each sheet fills its card itself; this lays it out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/ui/Control.h"
#include "Platform/ui/View.h"

namespace ui {

class SystemSheet {
public:
  static constexpr double kMargin = 8;        // around the card on a phone, and inside it
  static constexpr double kTitleHeight = 44;  // the card's title line
  static constexpr double kCancelHeight = 44;

  // `root` is the sheet's view: it dims the screen behind a card, and holds the card and Cancel.
  SystemSheet(std::string title, std::function<void()> cancel);

  const std::shared_ptr<View>& root() const { return root_; }
  // Where the sheet puts its own views, below the title.
  const std::shared_ptr<View>& card() const { return card_; }
  const std::shared_ptr<Label>& titleLabel() const { return title_; }
  const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

  // Whether the card rises over the whole screen (else it fills a popover).
  bool isOverScreen() const { return overScreen_; }
  void setOverScreen(bool over);
  // Places the card, its title and Cancel in the root's bounds for a body `bodyHeight` tall;
  // answers the body's frame in the card.
  Rect layout(double bodyHeight);
  // The size a popover needs to show a body that tall, `width` wide.
  static Size popoverSize(double width, double bodyHeight);

private:
  std::shared_ptr<View> root_;
  std::shared_ptr<View> card_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<Button> cancel_;
  bool overScreen_ = true;
};

}  // namespace ui
