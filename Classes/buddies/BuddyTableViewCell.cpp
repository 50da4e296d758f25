#include "buddies/BuddyTableViewCell.h"

#include <algorithm>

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
  const contacts::Person& p = *buddy_;
  const auto F = part(p, Property::FirstName), M = part(p, Property::MiddleName), L = part(p, Property::LastName),
             S = part(p, Property::Suffix), O = part(p, Property::Organization);
  const bool byLast = SharedAddressBook::shared().addressBookSortOrdering() == contacts::SortOrdering::ByLastName;
  const bool firstFirst = contacts::Person::compositeNameFormat() == contacts::CompositeNameFormat::FirstNameFirst;

  std::string left, right;
  bool boldRight = false;
  if (O && organizationNameGetsPriority_) {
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
  const double size = fontSize();
  leftNameLabel_->setFont(boldRight ? ui::Font::systemFontOfSize(size) : ui::Font::boldSystemFontOfSize(size));
  rightNameLabel_->setFont(boldRight ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
  leftNameLabel_->setText(left);
  rightNameLabel_->setText(right);
}

ui::Rect BuddyTableViewCell::syncImageViewFrame() const {
  const double h = contentView()->bounds().height();
  return ui::Rect{kMarkX, h / 2 - kMarkSize / 2, kMarkSize, kMarkSize};
}

ui::Rect BuddyTableViewCell::leftNameLabelFrame() const {
  const ui::Rect bounds = contentView()->bounds();
  const ui::Size text = ui::sizeOfText(leftNameLabel_->text(), leftNameLabel_->font(), {}, ui::LineBreakMode::TruncateTail, 1);
  const double width = std::min(text.width, (bounds.width() + 9) * kLeftShare);
  return ui::Rect{kNameX, bounds.height() / 2 - text.height / 2, width, text.height};
}

ui::Rect BuddyTableViewCell::rightNameLabelFrame() const {
  const ui::Rect bounds = contentView()->bounds();
  const double w = leftNameLabel_->frame().width();
  const double gap = w > 0 ? kGapAfterText : kGapWithoutText;
  const ui::Size text = ui::sizeOfText(rightNameLabel_->text(), rightNameLabel_->font(), {}, ui::LineBreakMode::TruncateTail, 1);
  return ui::Rect{w + gap + kMarkSize, bounds.height() / 2 - text.height / 2, bounds.width() - kMarkSize - gap - w - kRightMargin,
                  text.height};
}

void BuddyTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  syncImageView_->setFrame(syncImageViewFrame());
  leftNameLabel_->setFrame(leftNameLabelFrame());
  rightNameLabel_->setFrame(rightNameLabelFrame());
}
