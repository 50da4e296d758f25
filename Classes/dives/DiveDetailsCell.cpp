#include "dives/DiveDetailsCell.h"

#include "Platform/graphics/Image.h"
#include "Platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Room between two outlets of one line.
constexpr double kColumnGap = 4;

}  // namespace

DiveDetailsCell::DiveDetailsCell(std::string reuseIdentifier, double height, const std::vector<std::string>& labels,
                                 const std::vector<std::string>& switches)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setFrame({0, 0, 320, height});
  for (const auto& name : labels) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::systemFontOfSize(14));
    contentView()->addSubview(label);
    labels_[name] = label;
    ordered_.push_back(label);
  }
  for (const auto& name : switches) {
    auto control = std::make_shared<ui::Switch>();
    contentView()->addSubview(control);
    switches_[name] = control;
    ordered_.push_back(control);
  }
}

const std::shared_ptr<ui::Label>& DiveDetailsCell::label(const std::string& outlet) {
  auto& slot = labels_[outlet];
  if (!slot) slot = std::make_shared<ui::Label>();
  return slot;
}

const std::shared_ptr<ui::Switch>& DiveDetailsCell::switchNamed(const std::string& outlet) {
  auto& slot = switches_[outlet];
  if (!slot) slot = std::make_shared<ui::Switch>();
  return slot;
}

std::shared_ptr<ui::Label> DiveDetailsCell::addTaggedLabel(int tag) {
  auto label = std::make_shared<ui::Label>();
  label->setTag(tag);
  contentView()->addSubview(label);
  ordered_.push_back(label);
  return label;
}

std::shared_ptr<ui::ImageView> DiveDetailsCell::addTaggedImageView(int tag) {
  auto image = std::make_shared<ui::ImageView>();
  image->setTag(tag);
  contentView()->addSubview(image);
  return image;
}

std::shared_ptr<ui::View> DiveDetailsCell::addTaggedView(int tag) {
  auto view = std::make_shared<ui::View>();
  view->setTag(tag);
  contentView()->addSubview(view);
  return view;
}

void DiveDetailsCell::setLineColumns(std::vector<double> shares) {
  lineColumns_ = std::move(shares);
  setNeedsLayout();
}

void DiveDetailsCell::setCaption(const std::string& switchOutlet, const std::string& labelOutlet) {
  captioned_.push_back({switchNamed(switchOutlet), label(labelOutlet)});
  setNeedsLayout();
}

void DiveDetailsCell::setPlaceholder(const std::string& outlet, std::string text) {
  auto& slot = placeholders_[outlet];
  if (!slot) {
    slot = std::make_shared<ui::Label>();
    contentView()->insertSubview(slot, 0);
  }
  const auto& shown = label(outlet);
  slot->setFont(ui::Font::systemFontOfSize(shown->font().pointSize));
  slot->setTextColor(ui::Color::fromRGB255(199, 199, 205));
  slot->setText(std::move(text));
  updatePlaceholder(outlet);
  setNeedsLayout();
}

void DiveDetailsCell::updatePlaceholder(const std::string& outlet) {
  if (auto* caption = placeholder(outlet)) caption->setHidden(!label(outlet)->text().empty());
}

ui::Label* DiveDetailsCell::placeholder(const std::string& outlet) {
  auto it = placeholders_.find(outlet);
  return it == placeholders_.end() ? nullptr : it->second.get();
}

ui::View& DiveDetailsCell::hairline() {
  if (auto* line = contentView()->viewWithTag(kHairlineTag)) return *line;
  auto line = std::make_shared<ui::View>();
  line->setTag(kHairlineTag);
  line->setBackgroundColor(ui::Color::lightGrayColor());
  contentView()->addSubview(line);
  setNeedsLayout();
  return *line;
}

void DiveDetailsCell::setWrapsInColumns(bool wraps) {
  if (wraps == wrapsInColumns_) return;
  wrapsInColumns_ = wraps;
  for (const auto& view : ordered_)
    if (auto* label = dynamic_cast<ui::Label*>(view.get())) label->setNumberOfLines(wraps ? 0 : 1);
  setNeedsLayout();
}

double DiveDetailsCell::heightThatFits(double width, double minimum) {
  setFrame({0, 0, width, minimum});
  setNeedsLayout();
  layoutIfNeeded();
  return std::max(minimum, std::ceil(contentHeight_));
}

void DiveDetailsCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect b = contentView()->bounds();
  if (auto* line = contentView()->viewWithTag(kHairlineTag))
    line->setFrame({kHairlineMargin, b.height() - kHairlineHeight, std::max(0.0, b.width() - kHairlineMargin), kHairlineHeight});
  // The outlets in two columns of lines, as the interface files lay them out.
  const double lineHeight = 18;
  const double half = (b.width() - 30) / 2;
  auto isCaptioned = [&](const ui::View* view) {
    for (const auto& pair : captioned_)
      if (pair.control.get() == view || pair.caption.get() == view) return true;
    return false;
  };
  if (!lineColumns_.empty()) {
    // One line across the row: each outlet takes its share of the width, but a text its share
    // cannot hold takes what it needs from the room the others leave free.
    double x = 15;
    const double width = b.width() - 30;
    std::vector<double> widths(ordered_.size()), needed(ordered_.size());
    double lacking = 0, spare = 0;
    for (size_t k = 0; k < ordered_.size(); ++k) {
      widths[k] = width * (k < lineColumns_.size() ? lineColumns_[k] : 0);
      auto* label = dynamic_cast<ui::Label*>(ordered_[k].get());
      needed[k] = label && !label->text().empty() ? std::ceil(label->sizeThatFits({}).width) + kColumnGap : 0;
      if (needed[k] > widths[k]) lacking += needed[k] - widths[k];
      else spare += widths[k] - needed[k];
    }
    if (lacking > 0 && spare > 0) {
      // Each short column gets its part of what can be freed; the others give in proportion
      // to their free room.
      const double given = std::min(lacking, spare);
      for (size_t k = 0; k < ordered_.size(); ++k)
        widths[k] += needed[k] > widths[k] ? (needed[k] - widths[k]) * given / lacking : -(widths[k] - needed[k]) * given / spare;
    }
    for (size_t k = 0; k < ordered_.size(); ++k) {
      ordered_[k]->setFrame({x, 4, std::max(0.0, widths[k] - kColumnGap), b.height() - 8});
      x += widths[k];
    }
    for (const auto& [outlet, caption] : placeholders_) caption->setFrame(label(outlet)->frame());
    return;
  }
  // The lines of the two columns; each is as high as the taller text on it needs.
  std::vector<ui::View*> grid;
  for (const auto& view : ordered_)
    if (view->tag() != kHairlineTag && !isCaptioned(view.get())) grid.push_back(view.get());
  auto neededHeight = [&](ui::View* view, double width) {
    auto* label = dynamic_cast<ui::Label*>(view);
    return label && !label->isHidden() && !label->text().empty() ? std::ceil(label->sizeThatFits({width, 0}).height) : 0.0;
  };
  std::vector<double> lineHeights((grid.size() + 1) / 2, lineHeight);
  if (wrapsInColumns_)
    for (size_t k = 0; k < grid.size(); ++k) lineHeights[k / 2] = std::max(lineHeights[k / 2], neededHeight(grid[k], half - 4));
  contentHeight_ = 0;
  double y = 4;
  for (size_t i = 0; i < grid.size(); ++i) {
    ui::View* view = grid[i];
    double x = 15 + static_cast<double>(i % 2) * half;
    auto* label = dynamic_cast<ui::Label*>(view);
    if (dynamic_cast<ui::Switch*>(view)) {
      view->setFrame({x, y, 51, 31});
    } else if (label && label->numberOfLines() != 1 && !wrapsInColumns_) {  // a text of lines
      view->setFrame({15, 4, b.width() - 30, b.height() - 8});
      contentHeight_ = std::max(contentHeight_, 4 + neededHeight(view, b.width() - 30) + 4);
    } else {
      // A text of one line keeps the top of its line beside one that wraps.
      const double height = wrapsInColumns_ ? std::max(lineHeight, neededHeight(view, half - 4)) : lineHeight;
      view->setFrame({x, y, half - 4, height});
      contentHeight_ = std::max(contentHeight_, y + height + 4);
    }
    if (i % 2 == 1) y += lineHeights[i / 2];
  }
  if (grid.size() % 2 == 1) y += lineHeights.back();
  // The captioned switches on lines of their own below, the caption from the left, its switch
  // at the end of the line.
  const double top = y + 4;
  const double switchWidth = 51, switchHeight = 31;
  for (size_t k = 0; k < captioned_.size(); ++k) {
    const double switchY = top + static_cast<double>(k) * (switchHeight + 4);
    const double switchX = std::max(15.0, b.width() - 15 - switchWidth);
    captioned_[k].caption->setFrame({15, switchY, std::max(0.0, switchX - 8 - 15), switchHeight});
    captioned_[k].control->setFrame({switchX, switchY, switchWidth, switchHeight});
    contentHeight_ = std::max(contentHeight_, switchY + switchHeight + 4);
    // The switch is called by its caption.
    captioned_[k].control->setAccessibilityLabel(captioned_[k].caption->text());
  }
  for (const auto& [outlet, caption] : placeholders_) caption->setFrame(label(outlet)->frame());
}

namespace {

// The tank row's pictures are drawn at their own size, at most as tall as the row leaves them.
constexpr double kTankPictureSize[] = {24, 48};
constexpr double kMixPictureSize[] = {12, 36};
constexpr double kTankEdge = 10;      // the tank picture's distance to the leading edge
constexpr double kPictureGap = 8;     // between the pictures, and between them and the texts
constexpr double kMixPictureGap = 2;  // between the mix picture's two parts
constexpr double kValueLine = 18;     // one line of values
constexpr double kValueTop = 4;
constexpr double kTrailingMargin = 10;

ui::Size pictureSize(const ui::ImageView& view, const double fallback[2], double tallest) {
  ui::Size size{fallback[0], fallback[1]};
  if (const auto& image = view.image(); image && image->size().width > 0 && image->size().height > 0) size = image->size();
  if (size.height > tallest && tallest > 0) size = {size.width * tallest / size.height, tallest};
  return size;
}

}  // namespace

DiveOverviewTankCell::DiveOverviewTankCell(std::string reuseIdentifier, double height)
    : DiveDetailsCell(std::move(reuseIdentifier), height, {}) {
  // The whole tank first, as VoiceOver reads the row; then each value by its caption, since the
  // row draws no caption of its own.
  addTaggedView(kTankLabelTag)->setIsAccessibilityElement(true);
  addTaggedView(kTankPictureLabelTag);
  for (int tag = kFirstValueTag; tag <= kLastValueTag; ++tag) {
    auto value = addTaggedLabel(tag);
    value->setFont(ui::Font::systemFontOfSize(14));
    value->setIsAccessibilityElement(true);
  }
  for (int tag = kTankPictureTag; tag <= kLowerMixPictureTag; ++tag) addTaggedImageView(tag);
}

void DiveOverviewTankCell::layoutSubviews() {
  DiveDetailsCell::layoutSubviews();
  const ui::Rect b = contentView()->bounds();
  auto image = [&](int tag) -> ui::ImageView& { return *static_cast<ui::ImageView*>(tagged(tag)); };
  const double room = std::max(0.0, b.height() - 2 * kValueTop);
  const ui::Size tank = pictureSize(image(kTankPictureTag), kTankPictureSize, room);
  const ui::Rect tankFrame{kTankEdge, (b.height() - tank.height) / 2, tank.width, tank.height};
  image(kTankPictureTag).setFrame(tankFrame);
  tagged(kTankPictureLabelTag)->setFrame(tankFrame);
  const double mixRoom = std::max(0.0, (room - kMixPictureGap) / 2);
  const ui::Size upper = pictureSize(image(kUpperMixPictureTag), kMixPictureSize, mixRoom);
  const ui::Size lower = pictureSize(image(kLowerMixPictureTag), kMixPictureSize, mixRoom);
  const double mixX = tankFrame.maxX() + kPictureGap;
  const double mixTop = (b.height() - upper.height - kMixPictureGap - lower.height) / 2;
  image(kUpperMixPictureTag).setFrame({mixX, mixTop, upper.width, upper.height});
  image(kLowerMixPictureTag).setFrame({mixX, mixTop + upper.height + kMixPictureGap, lower.width, lower.height});
  // Two columns of values beside the pictures: what the tank held and used, then what it is.
  const double textLeft = mixX + std::max(upper.width, lower.width) + kPictureGap;
  const double column = std::max(0.0, (b.width() - textLeft - kTrailingMargin) / 2);
  auto place = [&](int tag, int col, int line) {
    tagged(tag)->setFrame({textLeft + col * column, kValueTop + line * kValueLine, std::max(0.0, column - 4), kValueLine});
  };
  place(22, 0, 0);
  place(23, 0, 1);
  place(24, 0, 2);
  place(26, 0, 3);
  place(21, 1, 0);
  place(20, 1, 1);
  place(25, 1, 2);
}
