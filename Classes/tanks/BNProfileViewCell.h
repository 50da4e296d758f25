// BNProfileViewCell: a cell with a small profile graph of a dive's loaded samples. This is the
// cell's outline: it holds the dive in its graph.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"
#include "tanks/ProfileView.h"

class DiveItem;

class BNProfileViewCell : public ui::TableViewCell {
public:
  BNProfileViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = {})
      : ui::TableViewCell(style, std::move(reuseIdentifier)), profileView_(std::make_shared<ProfileView>()) {
    contentView()->addSubview(profileView_);
  }
  const std::shared_ptr<ProfileView>& profileView() const { return profileView_; }
  void setDive(std::shared_ptr<DiveItem> dive) { profileView_->setDive(std::move(dive)); }

private:
  std::shared_ptr<ProfileView> profileView_;
};
