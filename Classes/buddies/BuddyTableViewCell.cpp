#include "buddies/BuddyTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/Metrics.h"
#include "database/SharedAddressBook.h"

namespace {

constexpr double kMarkX = 8;
constexpr double kMarkSize = 25;
constexpr double kNameX = 41;
// The left label takes at most this share of the content width (plus 9).
constexpr double kLeftShare = 8.0 / 15.0;
constexpr double kGapAfterText = 24;
constexpr double kGapWithoutText = 16;
constexpr double kRightMargin = 10;
// Above and below the lines of a name too long for one line.
constexpr double kStackedMargin = 6;
// Measured widths that differ by rounding alone still fit.
constexpr double kFitTolerance = 0.5;

using contacts::Property;

std::optional<std::string> part(const contacts::Person& person, Property p) {
  auto value = person.value(p);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// Appends a name part after one blank; nothing for a missing part.
void append(std::string& text, const std::optional<std::string>& x) {
  if (!x) return;
  text = text.empty() ? *x : text + " " + *x;
}

std::string joined(std::initializer_list<std::optional<std::string>> parts) {
  std::string text;
  for (const auto& p : parts) append(text, p);
  return text;
}

}  // namespace

BuddyTableViewCell::BuddyTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  syncImageView_ = std::make_shared<ui::ImageView>(ui::Rect{});
  auto makeLabel = [](bool bold) {
    auto label = std::make_shared<ui::Label>(ui::Rect{});
    label->setTextColor(ui::Color::blackColor());
    label->setHighlightedTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(bold ? ui::Font::boldSystemFontOfSize(kDefaultFontSize) : ui::Font::systemFontOfSize(kDefaultFontSize));
    return label;
  };
  leftNameLabel_ = makeLabel(true);
  rightNameLabel_ = makeLabel(false);
  contentView()->addSubview(syncImageView_);
  contentView()->addSubview(leftNameLabel_);
  contentView()->addSubview(rightNameLabel_);
}

BuddyTableViewCell::~BuddyTableViewCell() = default;

void BuddyTableViewCell::setFontSize(double size) {
  leftNameLabel_->setFont(ui::Font{size, leftNameLabel_->font().bold});
  rightNameLabel_->setFont(ui::Font{size, rightNameLabel_->font().bold});
  setNeedsLayout();
}

void BuddyTableViewCell::setMark(const char* name) {
  markImageName_ = name;
  syncImageView_->setImage(ui::imageNamed(name));
  const bool linked = name == std::string(kLinkedImageName);
  syncImageView_->setAccessibilityLabel(foundation::localized(linked ? "linked" : "not linked", "Accessibility"));
}

BuddyTableViewCell::NameParts BuddyTableViewCell::namePartsOf(const contacts::Person& p, bool organizationNameGetsPriority) {
  const auto F = part(p, Property::FirstName), M = part(p, Property::MiddleName), L = part(p, Property::LastName),
             S = part(p, Property::Suffix), O = part(p, Property::Organization);
  const bool byLast = SharedAddressBook::shared().addressBookSortOrdering() == contacts::SortOrdering::ByLastName;
  const bool firstFirst = contacts::Person::compositeNameFormat() == contacts::CompositeNameFormat::FirstNameFirst;

  NameParts parts;
  std::string& left = parts.left;
  std::string& right = parts.right;
  bool& boldRight = parts.boldRight;
  if (O && organizationNameGetsPriority) {
    right = *O;
    boldRight = true;
  } else if (byLast && firstFirst && L) {
    left = joined({F, M});
    right = joined({L, S});
    boldRight = true;
  } else if (byLast && firstFirst) {
    left = F.value_or("");
    right = joined({M, S});
  } else if (byLast && L) {
    left = *L;
    right = joined({F, M, S});
  } else if (byLast) {
    left = F.value_or("");
    right = joined({M, S});
  } else if (firstFirst && F) {
    left = *F;
    right = joined({M, L, S});
  } else if (firstFirst) {
    left = M.value_or("");
    right = joined({L, S});
    boldRight = true;
  } else if (F && L) {
    left = *L;
    right = joined({F, M, S});
    boldRight = true;
  } else if (F) {
    left = *F;
    right = joined({M, S});
  } else {
    left = L.value_or("");
    right = joined({M, S});
  }
  return parts;
}

void BuddyTableViewCell::setBuddy(std::shared_ptr<contacts::Person> buddy) {
  buddy_ = std::move(buddy);
  setNeedsLayout();
  if (!buddy_) {
    setMark(kUnlinkedImageName);
    leftNameLabel_->setText("");
    rightNameLabel_->setText("");
    return;
  }
  setMark(buddy_->recordID() == contacts::kInvalidRecordID ? kUnlinkedImageName : kLinkedImageName);
  const NameParts parts = namePartsOf(*buddy_, organizationNameGetsPriority_);
  const double size = fontSize();
  leftNameLabel_->setFont(parts.boldRight ? ui::Font::systemFontOfSize(size) : ui::Font::boldSystemFontOfSize(size));
  rightNameLabel_->setFont(parts.boldRight ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
  leftNameLabel_->setText(parts.left);
  rightNameLabel_->setText(parts.right);
}

BuddyTableViewCell::NameFrames BuddyTableViewCell::nameFrames(const std::string& left, const ui::Font& leftFont,
                                                              const std::string& right, const ui::Font& rightFont,
                                                              ui::Rect bounds) {
  const double W = bounds.width(), H = bounds.height();
  const ui::Size leftLine = ui::sizeOfText(left, leftFont, {}, ui::LineBreakMode::TruncateTail, 1);
  const ui::Size rightLine = ui::sizeOfText(right, rightFont, {}, ui::LineBreakMode::TruncateTail, 1);
  // Side by side: the left part takes its width up to its share, the right part the rest.
  const double w = std::min(leftLine.width, (W + 9) * kLeftShare);
  const double gap = w > 0 ? kGapAfterText : kGapWithoutText;
  NameFrames frames;
  frames.left = ui::Rect{kNameX, H / 2 - leftLine.height / 2, w, leftLine.height};
  frames.right = ui::Rect{w + gap + kMarkSize, H / 2 - rightLine.height / 2, W - kMarkSize - gap - w - kRightMargin, rightLine.height};
  if (leftLine.width <= w + kFitTolerance && rightLine.width <= frames.right.width() + kFitTolerance) return frames;

  // Too long for one line: each part gets the whole width, the second on the lines below the
  // first, both wrapped at their words.
  const double width = std::max(0.0, W - kNameX - kRightMargin);
  auto heightOf = [width](const std::string& text, const ui::Font& font) {
    if (text.empty()) return 0.0;
    return std::ceil(ui::sizeOfText(text, font, ui::Size{width, 0}, ui::LineBreakMode::WordWrap, 0).height);
  };
  const double leftHeight = heightOf(left, leftFont), rightHeight = heightOf(right, rightFont);
  const double top = std::max(0.0, H / 2 - (leftHeight + rightHeight) / 2);
  frames.left = ui::Rect{kNameX, top, left.empty() ? 0 : width, leftHeight};
  frames.right = ui::Rect{kNameX, top + leftHeight, width, rightHeight};
  frames.stacked = true;
  return frames;
}

double BuddyTableViewCell::heightForBuddy(const contacts::Person* buddy, bool organizationNameGetsPriority, double fontSize,
                                          double contentWidth, double rowHeight) {
  if (!buddy) return rowHeight;
  const NameParts parts = namePartsOf(*buddy, organizationNameGetsPriority);
  const ui::Font bold = ui::Font::boldSystemFontOfSize(fontSize), plain = ui::Font::systemFontOfSize(fontSize);
  const NameFrames frames = nameFrames(parts.left, parts.boldRight ? plain : bold, parts.right, parts.boldRight ? bold : plain,
                                       ui::Rect{0, 0, contentWidth, rowHeight});
  if (!frames.stacked) return rowHeight;
  return std::max(rowHeight, frames.left.height() + frames.right.height() + 2 * kStackedMargin);
}

double BuddyTableViewCell::heightForBuddyIn(const ui::TableView& table, const contacts::Person* buddy,
                                            bool organizationNameGetsPriority, double fontSize) {
  const double width = table.widthForRows() - (table.isEditing() ? ui::TableViewCell::kEditingInset : 0);
  return heightForBuddy(buddy, organizationNameGetsPriority, fontSize, std::max(0.0, width), table.rowHeight());
}

ui::Rect BuddyTableViewCell::syncImageViewFrame() const {
  const double h = contentView()->bounds().height();
  return ui::Rect{kMarkX, h / 2 - kMarkSize / 2, kMarkSize, kMarkSize};
}

void BuddyTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  syncImageView_->setFrame(syncImageViewFrame());
  const NameFrames frames =
      nameFrames(leftNameLabel_->text(), leftNameLabel_->font(), rightNameLabel_->text(), rightNameLabel_->font(), contentView()->bounds());
  for (const auto& label : {leftNameLabel_, rightNameLabel_}) {
    label->setNumberOfLines(frames.stacked ? 0 : 1);
    label->setLineBreakMode(frames.stacked ? ui::LineBreakMode::WordWrap : ui::LineBreakMode::TruncateTail);
  }
  leftNameLabel_->setFrame(frames.left);
  rightNameLabel_->setFrame(frames.right);
}
