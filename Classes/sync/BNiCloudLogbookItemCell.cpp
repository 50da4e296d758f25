#include "sync/BNiCloudLogbookItemCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"

namespace {
constexpr double kSymbolSide = 29;
constexpr double kButtonWidth = 90;
constexpr double kNameTop = 6;
constexpr double kNameLineHeight = 24;
}  // namespace

BNiCloudLogbookItemCell::BNiCloudLogbookItemCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  textLabel()->setHidden(true);
  auto& content = *contentView();
  syncSymbolImageView_ = std::make_shared<ui::ImageView>(ui::Rect(kMargin, 0, kSymbolSide, kSymbolSide));
  displayNameLabel_ = std::make_shared<ui::Label>();
  displayNameLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
  lastSyncTimeLabel_ = std::make_shared<ui::Label>();
  lastSyncTimeLabel_->setFont(ui::Font::systemFontOfSize(13));
  lastSyncTimeLabel_->setTextColor(ui::Color::darkGrayColor());
  waitingIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
  downloadFileButton_ = std::make_shared<ui::Button>(ui::ButtonType::System);
  downloadFileButton_->setTitle(foundation::localized("Download", "MergeDataAndCloud"));
  downloadFileButton_->addTarget(ui::Control::Action([this](ui::Control&) { downloadButtonAction(); }),
                                 ui::ControlEvent::TouchUpInside);
  downloadFileButton_->setHidden(true);
  downloadProgressView_ = std::make_shared<ui::ProgressView>(ui::ProgressViewStyle::Bar);
  downloadProgressView_->setHidden(true);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{syncSymbolImageView_, displayNameLabel_, lastSyncTimeLabel_,
                                                              waitingIndicator_, downloadFileButton_, downloadProgressView_})
    content.addSubview(v);
  // As laid out: the labels' own colours are the enabled ones.
  enabledName_ = displayNameLabel_->textColor();
  enabledTime_ = lastSyncTimeLabel_->textColor();
  disabledName_ = disabledTime_ = ui::Color::lightGrayColor();
}

void BNiCloudLogbookItemCell::setLoadingPreview(bool loading) {
  if (loading && !waitingIndicator_->isAnimating()) waitingIndicator_->startAnimating();
  else if (!loading && waitingIndicator_->isAnimating()) waitingIndicator_->stopAnimating();
}

void BNiCloudLogbookItemCell::setDisabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  displayNameLabel_->setTextColor(disabled ? disabledName_ : enabledName_);
  lastSyncTimeLabel_->setTextColor(disabled ? disabledTime_ : enabledTime_);
}

void BNiCloudLogbookItemCell::downloadButtonAction() {
  if (auto* d = dynamic_cast<BNiCloudLogbookItemCellDownload*>(cellDelegate_)) d->downloadiCloudLogbookItem(*this, logbookItem_);
}

void BNiCloudLogbookItemCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  cellDelegate_ = nullptr;
  displayNameLabel_->setTextColor(enabledName_);
  lastSyncTimeLabel_->setTextColor(enabledTime_);
  disabled_ = false;
}

void BNiCloudLogbookItemCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect b = contentView()->bounds();
  const double h = b.height();
  syncSymbolImageView_->setFrame(ui::Rect(kMargin, (h - kSymbolSide) / 2, kSymbolSide, kSymbolSide));
  const double textX = kMargin + kSymbolSide + 10;
  double right = b.width() - kMargin;
  if (!downloadFileButton_->isHidden()) {
    downloadFileButton_->setFrame(ui::Rect(right - kButtonWidth, (h - 30) / 2, kButtonWidth, 30));
    right -= kButtonWidth + 8;
  }
  waitingIndicator_->setFrame(ui::Rect(right - 20, (h - 20) / 2, 20, 20));
  if (waitingIndicator_->isAnimating()) right -= 28;
  const double width = std::max(0.0, right - textX);
  const double nameHeight = this->nameHeight(width);
  displayNameLabel_->setNumberOfLines(nameHeight > kNameLineHeight ? 0 : 1);
  displayNameLabel_->setFrame(ui::Rect(textX, kNameTop, width, nameHeight));
  lastSyncTimeLabel_->setFrame(ui::Rect(textX, kNameTop + nameHeight, width, 18));
  downloadProgressView_->setFrame(ui::Rect(textX, h - 8, width, 3));
}

double BNiCloudLogbookItemCell::nameHeight(double width) const {
  const std::string& name = displayNameLabel_->text();
  const ui::Font& font = displayNameLabel_->font();
  if (name.empty() || ui::sizeOfText(name, font, ui::Size{}, ui::LineBreakMode::Clip, 1).width <= width + 0.5) return kNameLineHeight;
  const double oneLine = ui::sizeOfText("X", font, ui::Size{}, ui::LineBreakMode::Clip, 1).height;
  const double wrapped = ui::sizeOfText(name, font, ui::Size{width, 1e6}, ui::LineBreakMode::WordWrap).height;
  return std::max(kNameLineHeight, std::ceil(wrapped + kNameLineHeight - oneLine));
}

double BNiCloudLogbookItemCell::heightForWidth(double width) {
  setFrame(ui::Rect(0, 0, width, kRowHeight));
  layoutSubviews();
  return kRowHeight + displayNameLabel_->frame().height() - kNameLineHeight;
}
