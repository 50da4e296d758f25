// BNDiveOverviewTableViewCell: the row of every dive list: a profile icon, the dive number, date
// and entry time, one location text made of the site, city and country, and an optional info
// button that runs a callback.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

class DiveItem;

class BNDiveOverviewTableViewCell : public ui::TableViewCell {
public:
  // The name list screens register the row under.
  static constexpr const char* kReuseIdentifier = "diveOverviewCell";
  // How far the info button's constraint moves when the button shows or hides.
  static constexpr double kInfoButtonShift = 22;

  using InfoButtonPressedBlock = std::function<void(BNDiveOverviewTableViewCell&)>;

  // The distance the info button keeps from the content view's right edge; a negative one
  // puts it past the edge, leaving its room to the labels.
  struct LayoutConstraint {
    double constant = 0;
  };

  explicit BNDiveOverviewTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                       std::string reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Fills the row; loads the dive's expanded group first when it is missing.
  void setDive(std::shared_ptr<DiveItem> dive);
  // Shows or hides the info button, moving its constraint once per change.
  void showInfoButton(bool show);
  void infoButtonTapped(ui::Control& sender);

  // The cell keeps its own copy, dropped when the row is reused, so it never calls into a
  // screen that has gone.
  const InfoButtonPressedBlock& infoButtonPressedBlock() const { return infoButtonPressedBlock_; }
  void setInfoButtonPressedBlock(InfoButtonPressedBlock block) { infoButtonPressedBlock_ = std::move(block); }

  const std::optional<std::string>& diveSiteString() const { return diveSiteString_; }
  const std::optional<std::string>& cityString() const { return cityString_; }
  const std::optional<std::string>& countryString() const { return countryString_; }

  const std::shared_ptr<ui::ImageView>& profileImageView() const { return profileImageView_; }
  const std::shared_ptr<ui::Label>& diveNumberLabel() const { return diveNumberLabel_; }
  const std::shared_ptr<ui::Label>& diveDateLabel() const { return diveDateLabel_; }
  const std::shared_ptr<ui::Label>& diveTimeLabel() const { return diveTimeLabel_; }
  const std::shared_ptr<ui::Label>& locationLabel() const { return locationLabel_; }
  const std::shared_ptr<ui::Button>& infoButton() const { return infoButton_; }
  const std::shared_ptr<LayoutConstraint>& infoButtonToContainerConstraint() const { return infoButtonConstraint_; }

  // The location text of the three parts for a label `labelWidth` wide in `font`: the site on
  // the first line and city and country on the second, unless the site alone is too wide.
  static std::string locationText(const std::optional<std::string>& site, const std::optional<std::string>& city,
                                  const std::optional<std::string>& country, const ui::Font& font, double labelWidth);

  // The height of the row that shows `dive` in a content view `contentWidth` wide: the row's
  // own while the location text fits its two lines, more for a longer one. A dive whose
  // location is not loaded yet has the row's own height.
  static double heightForDive(const DiveItem& dive, double contentWidth, bool infoButtonShown = false);
  // The same for a row of `tableView`, at the width its rows get there (less while editing).
  static double heightForDiveInTable(const DiveItem& dive, const ui::TableView& tableView);
  // A row's dive loads its location only when the row is first shown, after the table asked for
  // its height: the table is told to ask again when the row's height no longer fits the texts.
  static void fitRowHeight(ui::TableView& tableView, const ui::IndexPath& indexPath, const DiveItem& dive);

  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  void commonInitalization();

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<ui::ImageView> profileImageView_;
  std::shared_ptr<ui::Label> diveNumberLabel_;
  std::shared_ptr<ui::Label> diveDateLabel_;
  std::shared_ptr<ui::Label> diveTimeLabel_;
  std::shared_ptr<ui::Label> locationLabel_;
  std::shared_ptr<ui::Button> infoButton_;
  std::shared_ptr<LayoutConstraint> infoButtonConstraint_;
  std::optional<std::string> diveSiteString_;
  std::optional<std::string> cityString_;
  std::optional<std::string> countryString_;
  InfoButtonPressedBlock infoButtonPressedBlock_;
};
