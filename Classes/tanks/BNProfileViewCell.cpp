#include "tanks/BNProfileViewCell.h"

#include <algorithm>

#include "tanks/ProfileView.h"

BNProfileViewCell::BNProfileViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  auto graph = std::make_shared<ProfileView>(contentView()->bounds());
  graph->setShowNoDecoTime(false);
  graph->setHideTankSwitches(true);
  graph->setHideTemperatureDisplay(true);
  graph->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  graph->setContentMode(ui::ContentMode::Redraw);
  graph->setUserInteractionEnabled(false);
  graph->layer().cornerRadius = 5;
  graph->layer().masksToBounds = true;
  setProfileView(std::move(graph));
}

void BNProfileViewCell::setProfileView(std::shared_ptr<ProfileView> view) {
  if (profileView_) profileView_->removeFromSuperview();
  profileView_ = std::move(view);
  if (profileView_) contentView()->addSubview(profileView_);
}

void BNProfileViewCell::setDive(std::shared_ptr<DiveItem> dive) {
  if (!profileView_) return;
  profileView_->setDive(std::move(dive));
  profileView_->setNeedsLayout();
  profileView_->setNeedsDisplay();
}

void BNProfileViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (!profileView_) return;
  const auto& content = contentView();
  const double g = (frame().width() - content->frame().width()) / 2;
  const ui::Rect inset = content->bounds().insetBy(std::max(g, 10.0), 5);
  const ui::Size size = profileView_->sizeThatFits(inset.size);
  ui::Rect frame(ui::Point{content->bounds().midX() - size.width / 2, content->bounds().midY() - size.height / 2}, size);
  if (g > 10) frame = frame.offsetBy(g / 2, 0);
  profileView_->setFrame(frame);
}
