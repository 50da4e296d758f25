#include "Classes/shell/BNDiveOverviewTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "Classes/database/DiveItem.h"
#include "Classes/database/DivesData.h"
#include "Classes/shell/BentharDateFormatter.h"
#include "Classes/shell/BentharNumberFormatter.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ImageNamed.h"

namespace {

// The row as its interface file lays it out, in points.
constexpr double kIconSide = 42;
constexpr double kIconLeft = 8;
constexpr double kTextLeft = kIconLeft + kIconSide + 8;
constexpr double kInfoButtonSide = 22;
constexpr double kButtonGap = 6;
constexpr double kTopLine = 4;
constexpr double kLineHeight = 20;
constexpr double kDateWidth = 110;
// The row holds the number's line and the location's two lines of 12 points below it; a longer
// location takes further lines below.
constexpr double kRowHeight = 56;
constexpr double kLocationBottom = 2;
constexpr double kTimeWidth = 60;
// Hidden, the button sits past the right edge; shown, 8 points in from it.
constexpr double kHiddenButtonConstant = 8 - BNDiveOverviewTableViewCell::kInfoButtonShift;

// The right end of the texts: short of the info button where it shows.
double textRight(double width, double buttonConstant) {
  return std::min(width - 8, width - buttonConstant - kInfoButtonSide - kButtonGap);
}

double locationWidth(double width, double buttonConstant) {
  return std::max(0.0, textRight(width, buttonConstant) - kTimeWidth - 4 - kTextLeft);
}

ui::Font locationFont() { return ui::Font::systemFontOfSize(12); }

double heightForLocation(const std::string& text, double width) {
  if (text.empty()) return kRowHeight;
  const double needed = std::ceil(ui::sizeOfText(text, locationFont(), {width, 0}).height);
  return std::max(kRowHeight, kTopLine + kLineHeight + needed + kLocationBottom);
}

// Blanks and tabs go; line breaks stay. An empty result is no text.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  size_t first = text->find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  size_t last = text->find_last_not_of(" \t");
  return text->substr(first, last - first + 1);
}

}  // namespace

BNDiveOverviewTableViewCell::BNDiveOverviewTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(ui::Rect(0, 0, frame().width(), kRowHeight));
  contentView()->setFrame(bounds());
  profileImageView_ = std::make_shared<ui::ImageView>();
  diveNumberLabel_ = std::make_shared<ui::Label>();
  diveNumberLabel_->setFont(ui::Font::boldSystemFontOfSize(16));
  diveDateLabel_ = std::make_shared<ui::Label>();
  diveDateLabel_->setFont(ui::Font::systemFontOfSize(14));
  diveDateLabel_->setTextAlignment(ui::TextAlignment::Right);
  diveTimeLabel_ = std::make_shared<ui::Label>();
  diveTimeLabel_->setFont(ui::Font::systemFontOfSize(12));
  diveTimeLabel_->setTextColor(ui::Color::darkGrayColor());
  diveTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
  locationLabel_ = std::make_shared<ui::Label>();
  locationLabel_->setFont(locationFont());
  locationLabel_->setTextColor(ui::Color::darkGrayColor());
  locationLabel_->setNumberOfLines(0);
  // On the selection's blue every text of the row turns white, the grey ones too.
  for (auto* label : {diveNumberLabel_.get(), diveDateLabel_.get(), diveTimeLabel_.get(), locationLabel_.get()})
    label->setHighlightedTextColor(ui::Color::whiteColor());
  infoButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  infoButtonConstraint_ = std::make_shared<LayoutConstraint>(LayoutConstraint{kHiddenButtonConstant});
  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           profileImageView_, diveNumberLabel_, diveDateLabel_, diveTimeLabel_, locationLabel_, infoButton_})
    contentView()->addSubview(view);
  commonInitalization();
}

void BNDiveOverviewTableViewCell::commonInitalization() {
  // The image is a template: the button tints it.
  infoButton_->setImage(ui::imageNamed("infoDisclosureButton"));
  infoButton_->setAccessibilityLabel(foundation::localized("More Info", "Accessibility"));
  infoButton_->setFrame(ui::Rect(0, 0, kInfoButtonSide, kInfoButtonSide));
  infoButton_->setHidden(true);
  infoButton_->addTarget(ui::Control::Action([this](ui::Control& sender) { infoButtonTapped(sender); }),
                         ui::ControlEvent::TouchUpInside);
}

void BNDiveOverviewTableViewCell::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive != dive_) dive_ = std::move(dive);
  if (!dive_) return;
  profileImageView_->setImage(ui::imageNamed(dive_->hasProfile() ? "hasProfile42Round.png" : "noProfile.png"));

  std::string number = dive_->diveNumber()
                           ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(double(*dive_->diveNumber()))
                           : "";
  diveNumberLabel_->setText("#" + number);
  diveDateLabel_->setText(
      dive_->diveDate() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*dive_->diveDate()) : "");
  diveTimeLabel_->setText(
      dive_->entryTime() ? BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*dive_->entryTime()) : "");

  if (!dive_->expanded()) DivesData::sharedLogbook().loadExpandedDataForItem(*dive_);
  diveSiteString_ = trimmed(dive_->diveSite());
  cityString_ = trimmed(dive_->city());
  countryString_ = trimmed(dive_->country());
  setNeedsLayout();
}

void BNDiveOverviewTableViewCell::showInfoButton(bool show) {
  if (show != infoButton_->isHidden()) return;  // already as asked: the constraint must not move twice
  infoButton_->setHidden(!show);
  infoButtonConstraint_->constant += show ? kInfoButtonShift : -kInfoButtonShift;
  setNeedsLayout();
}

void BNDiveOverviewTableViewCell::infoButtonTapped(ui::Control&) {
  if (!infoButtonPressedBlock_) return;
  InfoButtonPressedBlock block = infoButtonPressedBlock_;  // the callback may replace itself
  block(*this);
}

void BNDiveOverviewTableViewCell::prepareForReuse() {
  diveSiteString_.reset();
  cityString_.reset();
  countryString_.reset();
  infoButtonPressedBlock_ = nullptr;
  ui::TableViewCell::prepareForReuse();
}

std::string BNDiveOverviewTableViewCell::locationText(const std::optional<std::string>& site,
                                                      const std::optional<std::string>& city,
                                                      const std::optional<std::string>& country, const ui::Font& font,
                                                      double labelWidth) {
  if (!site) {
    if (city && country) return *city + "\n" + *country;
    return city ? *city : country.value_or("");
  }
  bool wide = ui::sizeOfText(*site, font).width > labelWidth;
  std::string separator = wide ? ", " : "\n";
  if (city && country) return *site + separator + *city + ", " + *country;
  if (city) return *site + separator + *city;
  if (country) return *site + separator + *country;
  return *site;
}

double BNDiveOverviewTableViewCell::heightForDive(const DiveItem& dive, double contentWidth, bool infoButtonShown) {
  if (!dive.baseDataLoaded() || !dive.expanded()) return kRowHeight;
  const double width =
      locationWidth(contentWidth, infoButtonShown ? kHiddenButtonConstant + kInfoButtonShift : kHiddenButtonConstant);
  return heightForLocation(
      locationText(trimmed(dive.diveSite()), trimmed(dive.city()), trimmed(dive.country()), locationFont(), width), width);
}

double BNDiveOverviewTableViewCell::heightForDiveInTable(const DiveItem& dive, const ui::TableView& tableView) {
  const double width = tableView.widthForRows() - (tableView.isEditing() ? ui::TableViewCell::kEditingInset : 0);
  return heightForDive(dive, width);
}

void BNDiveOverviewTableViewCell::fitRowHeight(ui::TableView& tableView, const ui::IndexPath& indexPath, const DiveItem& dive) {
  if (std::abs(heightForDiveInTable(dive, tableView) - tableView.rectForRowAtIndexPath(indexPath).height()) > 0.5)
    tableView.setRowHeight(tableView.rowHeight());  // the heights are asked for again at the next layout
}

void BNDiveOverviewTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect bounds = contentView()->bounds();
  double width = bounds.width(), height = bounds.height();
  double buttonX = width - infoButtonConstraint_->constant - kInfoButtonSide;
  double right = textRight(width, infoButtonConstraint_->constant);

  profileImageView_->setFrame(ui::Rect(kIconLeft, (height - kIconSide) / 2, kIconSide, kIconSide));
  infoButton_->setFrame(ui::Rect(buttonX, (height - kInfoButtonSide) / 2, kInfoButtonSide, kInfoButtonSide));
  diveNumberLabel_->setFrame(ui::Rect(kTextLeft, kTopLine, std::max(0.0, right - kDateWidth - kTextLeft), kLineHeight));
  diveDateLabel_->setFrame(ui::Rect(right - kDateWidth, kTopLine, kDateWidth, kLineHeight));
  diveTimeLabel_->setFrame(ui::Rect(right - kTimeWidth, kTopLine + kLineHeight, kTimeWidth, kLineHeight));
  locationLabel_->setFrame(ui::Rect(kTextLeft, kTopLine + kLineHeight, locationWidth(width, infoButtonConstraint_->constant),
                                    std::max(0.0, height - kTopLine - kLineHeight - kLocationBottom)));
  locationLabel_->setText(locationText(diveSiteString_, cityString_, countryString_, locationLabel_->font(),
                                       locationLabel_->frame().width()));
}
