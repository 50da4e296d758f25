// BNProfileViewCell: a table cell holding a small graph of a dive's profile, without
// temperature band, tank switches or ceiling, with rounded corners; it takes no touches.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"

class DiveItem;
class ProfileView;

class BNProfileViewCell : public ui::TableViewCell {
public:
  BNProfileViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = {});

  const std::shared_ptr<ProfileView>& profileView() const { return profileView_; }
  void setProfileView(std::shared_ptr<ProfileView> view);
  // Hands the dive to the graph and redraws it.
  void setDive(std::shared_ptr<DiveItem> dive);

  void layoutSubviews() override;

private:
  std::shared_ptr<ProfileView> profileView_;
};
