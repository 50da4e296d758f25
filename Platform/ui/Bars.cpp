#include "Platform/ui/Bars.h"

#include "Platform/ui/Control.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Platform/graphics/Image.h"

namespace ui {

namespace {
const char* systemItemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done: return "Done";
    case BarButtonSystemItem::Cancel: return "Cancel";
    case BarButtonSystemItem::Edit: return "Edit";
    case BarButtonSystemItem::Save: return "Save";
    case BarButtonSystemItem::Add: return "+";
    case BarButtonSystemItem::FlexibleSpace: return "";
    case BarButtonSystemItem::FixedSpace: return "";
    case BarButtonSystemItem::Compose: return "Compose";
    case BarButtonSystemItem::Reply: return "Reply";
    case BarButtonSystemItem::Action: return "Action";
    case BarButtonSystemItem::Organize: return "Organize";
    case BarButtonSystemItem::Bookmarks: return "Bookmarks";
    case BarButtonSystemItem::Search: return "Search";
    case BarButtonSystemItem::Refresh: return "Refresh";
    case BarButtonSystemItem::Stop: return "Stop";
    case BarButtonSystemItem::Camera: return "Camera";
    case BarButtonSystemItem::Trash: return "Trash";
    case BarButtonSystemItem::Play: return "Play";
    case BarButtonSystemItem::Pause: return "Pause";
    case BarButtonSystemItem::Rewind: return "Rewind";
    case BarButtonSystemItem::FastForward: return "FastForward";
    case BarButtonSystemItem::Undo: return "Undo";
    case BarButtonSystemItem::Redo: return "Redo";
    case BarButtonSystemItem::PageCurl: return "PageCurl";
  }
  return "";
}
}  // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem item, Action action) {
  std::shared_ptr<BarButtonItem> b(new BarButtonItem());
  b->systemItem_ = item;
  b->title_ = systemItemTitle(item);
  b->style_ = item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered;
  b->action_ = std::move(action);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, Action action) {
  std::shared_ptr<BarButtonItem> b(new BarButtonItem());
  b->title_ = std::move(title);
  b->style_ = style;
  b->action_ = std::move(action);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<graphics::Image> image, BarButtonItemStyle style,
                                                        Action action) {
  std::shared_ptr<BarButtonItem> b(new BarButtonItem());
  b->image_ = std::move(image);
  b->style_ = style;
  b->action_ = std::move(action);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  std::shared_ptr<BarButtonItem> b(new BarButtonItem());
  b->customView_ = std::move(view);
  return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
  auto b = withSystemItem(BarButtonSystemItem::FixedSpace);
  b->width_ = width;
  return b;
}

void BarButtonItem::setTitle(std::string t) {
  if (t == title_) return;
  title_ = std::move(t);
  changed();
}

void BarButtonItem::setImage(std::shared_ptr<graphics::Image> i) {
  image_ = std::move(i);
  changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle s) {
  style_ = s;
  changed();
}

void BarButtonItem::setEnabled(bool e) {
  enabled_ = e;
  changed();
}

void BarButtonItem::setWidth(double w) {
  width_ = w;
  changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> v) {
  customView_ = std::move(v);
  changed();
}

void BarButtonItem::setAccessibilityLabel(std::string l) {
  accessibilityLabel_ = std::move(l);
  changed();
}

void BarButtonItem::changed() {
  for (const auto& weak : shownIn_)
    if (auto bar = weak.lock()) {
      bar->setNeedsLayout();
      bar->setNeedsDisplay();
    }
}

bool BarButtonItem::isSpace() const {
  return systemItem_ == BarButtonSystemItem::FlexibleSpace || systemItem_ == BarButtonSystemItem::FixedSpace;
}

std::string BarButtonItem::displayTitle() const {
  if (!title_.empty()) return title_;
  if (!accessibilityLabel_.empty()) return accessibilityLabel_;
  if (customView_) {
    if (auto* button = dynamic_cast<Button*>(customView_.get())) return button->currentTitle();
    if (auto* label = dynamic_cast<Label*>(customView_.get())) return label->text();
    return customView_->accessibilityLabel();
  }
  if (image_) return imageInfo(image_).name;
  return "";
}

bool BarButtonItem::tap() {
  if (!enabled_ || isSpace()) return false;
  if (customView_) {
    if (auto* control = dynamic_cast<Control*>(customView_.get())) return control->tap();
    return false;
  }
  auto keep = shared_from_this();
  return action_.send(*this);
}

void NavigationItem::barNeedsLayout() const {
  if (auto bar = bar_.lock()) {
    bar->setNeedsLayout();
    bar->setNeedsDisplay();
  }
}

void NavigationItem::setTitle(std::string t) {
  if (t == title_) return;
  title_ = std::move(t);
  barNeedsLayout();
}

void NavigationItem::setPrompt(std::string p) {
  prompt_ = std::move(p);
  barNeedsLayout();
}

void NavigationItem::setTitleView(std::shared_ptr<View> v) {
  titleView_ = std::move(v);
  if (auto bar = bar_.lock(); bar && bar->topItem_.get() == this) bar->adoptTitleView();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  setLeftBarButtonItems(item ? BarButtonItems{std::move(item)} : BarButtonItems{}, animated);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  setRightBarButtonItems(item ? BarButtonItems{std::move(item)} : BarButtonItems{}, animated);
}

void NavigationItem::setLeftBarButtonItems(BarButtonItems items, bool animated) {
  left_ = std::move(items);
  if (animated) View::recordAnimation("bars", 0.3);
  barNeedsLayout();
}

void NavigationItem::setRightBarButtonItems(BarButtonItems items, bool animated) {
  right_ = std::move(items);
  if (animated) View::recordAnimation("bars", 0.3);
  barNeedsLayout();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  back_ = std::move(item);
  barNeedsLayout();
}

void NavigationItem::setHidesBackButton(bool h, bool animated) {
  hidesBackButton_ = h;
  if (animated) View::recordAnimation("bars", 0.3);
  barNeedsLayout();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool s) {
  supplementBack_ = s;
  barNeedsLayout();
}

std::shared_ptr<TabBarItem> TabBarItem::withSystemItem(TabBarSystemItem item, int tag) {
  static const char* const titles[] = {"More", "Favorites", "Featured", "Top Rated", "Recents", "Contacts",
                                       "History", "Bookmarks", "Search", "Downloads", "Most Recent", "Most Viewed"};
  auto t = std::make_shared<TabBarItem>(titles[static_cast<int>(item)], nullptr, tag);
  t->systemItem_ = item;
  return t;
}

void Toolbar::setItems(BarButtonItems items, bool animated) {
  items_ = std::move(items);
  if (animated) View::recordAnimation("bars", 0.3);
  setNeedsDisplay();
}

Size BarButtonItem::customViewSize() const {
  if (!customView_) return {};
  Size size = customView_->frame().size;
  return size.isEmpty() ? customView_->sizeThatFits(Size{}) : size;
}

double BarButtonItem::drawnWidth() const {
  if (width_ > 0) return width_;
  if (customView_) return customViewSize().width;
  if (image_ && title_.empty()) return image_->size().width + 16;
  return graphics::textSize(displayTitle(), Font::systemFontOfSize(17)).width + 16;
}

namespace {

// A button that shows only its title, at the width its title asks: the one a full bar shortens.
bool titleMayShorten(const BarButtonItem& item) {
  return !item.isSpace() && !item.customView() && item.width() <= 0 && !item.title().empty();
}

// The widest a titled button may be so that the bar's buttons fit `room`: the widest titles give
// way first, down to a button's least width; none at all when everything fits.
double widestTitleFitting(const std::vector<double>& titled, double others, double room) {
  constexpr double kLeastTitledWidth = 44;
  double total = others;
  for (double w : titled) total += w;
  if (total <= room || titled.empty()) return std::numeric_limits<double>::infinity();
  std::vector<double> widths = titled;
  std::sort(widths.begin(), widths.end(), std::greater<>());
  // Capped at `cap`, the first `n` titles take n × cap and the rest what they ask.
  double rest = total - others;
  for (size_t n = 1; n <= widths.size(); ++n) {
    rest -= widths[n - 1];
    const double cap = (room - others - rest) / static_cast<double>(n);
    const double next = n < widths.size() ? widths[n] : 0;
    if (cap >= next) return std::max(kLeastTitledWidth, cap);
  }
  return kLeastTitledWidth;
}

}  // namespace

std::vector<Rect> Toolbar::itemFrames() const {
  constexpr double kMargin = 8;
  const Rect b = bounds();
  const double room = std::max(0.0, b.width() - 2 * kMargin);
  std::vector<double> titled;
  double others = 0;
  int flexible = 0;
  for (const auto& item : items_) {
    if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) ++flexible;
    else if (titleMayShorten(*item)) titled.push_back(item->drawnWidth());
    else others += item->drawnWidth();
  }
  // As on the device, a bar too narrow for its buttons shortens its longest titles (they end
  // in "…") rather than pushing buttons out of it.
  const double widest = widestTitleFitting(titled, others, room);
  auto widthOf = [&](const BarButtonItem& item) {
    return titleMayShorten(item) ? std::min(widest, item.drawnWidth()) : item.drawnWidth();
  };
  double fixed = 0;
  for (const auto& item : items_)
    if (item->systemItem() != BarButtonSystemItem::FlexibleSpace) fixed += widthOf(*item);
  const double spare = std::max(0.0, room - fixed);
  std::vector<Rect> frames;
  double x = kMargin;
  for (const auto& item : items_) {
    const double w = item->systemItem() == BarButtonSystemItem::FlexibleSpace ? spare / flexible : widthOf(*item);
    frames.emplace_back(x, b.y(), w, b.height());
    x += w;
  }
  return frames;
}

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back) {
  auto self = std::static_pointer_cast<NavigationBar>(weak_from_this().lock());
  for (const auto& old : {topItem_, backItem_})
    if (old && old != top && old != back && old->bar_.lock() == self) old->bar_.reset();
  topItem_ = std::move(top);
  backItem_ = std::move(back);
  if (self)
    for (const auto& shown : {topItem_, backItem_})
      if (shown) shown->bar_ = self;
  adoptTitleView();
  setNeedsLayout();
  setNeedsDisplay();
}

void NavigationBar::adoptTitleView() {
  const std::shared_ptr<View> wanted = topItem_ ? topItem_->titleView() : nullptr;
  auto held = titleView_.lock();
  if (held == wanted && (!wanted || wanted->superview() == this)) return;
  if (held && held != wanted && held->superview() == this) held->removeFromSuperview();
  titleView_ = wanted;
  placedTitleFrame_.reset();
  askedTitleSize_.reset();
  if (wanted) {
    // The size it comes with is the one it asks for, wherever the bar then puts it.
    if (!wanted->frame().size.isEmpty()) askedTitleSize_ = wanted->frame().size;
    addSubview(wanted);
  }
  setNeedsLayout();
  setNeedsDisplay();
}

Size NavigationBar::titleViewWantedSize(Size room) const {
  const auto& view = topItem_->titleView();
  Size wanted = view->frame().size;
  // Once placed, the view's frame is the bar's doing; until it is set again it still asks for
  // what it asked for before.
  if (view == titleView_.lock() && placedTitleFrame_ && view->frame() == *placedTitleFrame_)
    wanted = askedTitleSize_.value_or(Size{});
  if (wanted.isEmpty()) wanted = view->sizeThatFits(room);
  return wanted;
}

void NavigationBar::watchItems() {
  auto self = weak_from_this();
  auto unwatch = [&](BarButtonItem& item) {
    auto& bars = item.shownIn_;
    // Entries of bars gone, and this bar's own (the same owner).
    bars.erase(std::remove_if(bars.begin(), bars.end(),
                              [&](const auto& b) { return b.expired() || (!b.owner_before(self) && !self.owner_before(b)); }),
               bars.end());
  };
  for (const auto& weak : watchedItems_)
    if (auto item = weak.lock()) unwatch(*item);
  watchedItems_.clear();
  if (!topItem_) return;
  BarButtonItems shown = topItem_->leftBarButtonItems();
  shown.insert(shown.end(), topItem_->rightBarButtonItems().begin(), topItem_->rightBarButtonItems().end());
  if (backItem_ && backItem_->backBarButtonItem()) shown.push_back(backItem_->backBarButtonItem());
  for (const auto& item : shown) {
    if (!item) continue;
    item->shownIn_.push_back(self);
    watchedItems_.push_back(item);
  }
}

void NavigationBar::layoutSubviews() {
  View::layoutSubviews();
  watchItems();
  auto view = titleView_.lock();
  if (!view || view->superview() != this || !topItem_ || topItem_->titleView() != view) return;
  const Rect place = itemLayout().title;
  if (!(placedTitleFrame_ && view->frame() == *placedTitleFrame_)) {
    const Size own = view->frame().size;
    if (own.isEmpty()) askedTitleSize_.reset();
    else askedTitleSize_ = own;
  }
  placedTitleFrame_ = place;
  if (!(view->frame() == place)) view->setFrame(place);
  view->setNeedsDisplay();
}

void NavigationBar::subviewFrameDidChange(View& subview) {
  // Set from outside the bar: the view asks for a new size, and goes back where the bar puts it.
  if (&subview == titleView_.lock().get() && !(placedTitleFrame_ && subview.frame() == *placedTitleFrame_)) setNeedsLayout();
}

NavigationBarLayout NavigationBar::itemLayout() const {
  NavigationBarLayout layout;
  Rect b = bounds();
  const auto& top = topItem_;
  if (!top) return layout;
  if (!top->prompt().empty() && b.height() > kNavigationBarHeight) {
    const double promptHeight = b.height() - kNavigationBarHeight;
    layout.prompt = Rect(b.x() + 8, b.y() + 4, b.width() - 16, promptHeight - 4);
    b = Rect(b.x(), b.maxY() - kNavigationBarHeight, b.width(), kNavigationBarHeight);
  }
  layout.row = b;
  const Font font = Font::systemFontOfSize(17);
  double right = b.maxX() - 8;
  for (const auto& item : top->rightBarButtonItems()) {
    const double w = item->drawnWidth();
    layout.right.emplace_back(right - w, b.y(), w, b.height());
    right -= w;
  }
  double leftItems = 0;
  for (const auto& item : top->leftBarButtonItems()) leftItems += item->drawnWidth();
  double left = b.x() + 8;
  auto titleViewSize = [&](double room) { return titleViewWantedSize(Size{room, b.height()}); };
  if ((top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton()) && backItem_ && !top->hidesBackButton()) {
    const auto& backButton = backItem_->backBarButtonItem();
    std::string title = backButton ? backButton->title() : backItem_->title();
    // A back button given an empty title on purpose shows only its arrow.
    const bool arrowOnly = backButton && title.empty();
    if (!arrowOnly && (title.empty() || graphics::textSize(title, font).width > 100)) title = "Back";
    // Where the title would not fit beside it, the back button says only "Back", then shows
    // only its arrow.
    const double titleWidth = top->titleView() ? titleViewSize(right - left).width
                                               : graphics::textSize(top->title(), Font::boldSystemFontOfSize(17)).width;
    auto roomLeft = [&](const std::string& t) {
      const double width = 18 + (t.empty() ? 0 : std::min(110.0, graphics::textSize(t, font).width));
      return right - (left + width + 8 + leftItems) - 8;
    };
    if (titleWidth > roomLeft(title) && title != "Back") title = "Back";
    if (titleWidth > roomLeft(title)) title.clear();
    const double width = 18 + (title.empty() ? 0 : std::min(110.0, graphics::textSize(title, font).width));
    layout.back = Rect(left, b.y(), width, b.height());
    layout.backTitle = title;
    left += width + 8;
  }
  for (const auto& item : top->leftBarButtonItems()) {
    const double w = item->drawnWidth();
    layout.left.emplace_back(left, b.y(), w, b.height());
    left += w;
  }
  const double roomX = left + 4, room = std::max(0.0, right - left - 8);
  Size wanted;
  if (top->titleView()) {
    wanted = titleViewSize(room);
    wanted.height = std::min(wanted.height, b.height());
  } else {
    const double full = graphics::textSize(top->title(), Font::boldSystemFontOfSize(NavigationBarLayout::kTitleSize)).width;
    if (full > room && full > 0) {
      // Text width grows with the size, so one step to the ratio lands close; the loop takes up
      // what rounding of the glyphs leaves over.
      double size = std::max(NavigationBarLayout::kSmallestTitleSize, std::floor(NavigationBarLayout::kTitleSize * room / full * 2) / 2);
      while (size > NavigationBarLayout::kSmallestTitleSize &&
             graphics::textSize(top->title(), Font::boldSystemFontOfSize(size)).width > room)
        size -= 0.5;
      layout.titleFontSize = size;
    }
    wanted = Size{graphics::textSize(top->title(), Font::boldSystemFontOfSize(layout.titleFontSize)).width, b.height()};
  }
  const double width = std::min(wanted.width, room);
  double x = b.midX() - width / 2;
  if (x < roomX || x + width > roomX + room) x = roomX + (room - width) / 2;
  layout.title = Rect(x, b.y() + (b.height() - wanted.height) / 2, width, wanted.height);
  return layout;
}

}  // namespace ui
