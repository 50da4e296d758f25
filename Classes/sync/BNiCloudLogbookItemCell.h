// BNiCloudLogbookItemCell: a row of the cloud screen: the row's symbol, the logbook's name and last
// synchronisation time, a spinner while its preview loads, a download button and a progress bar.
// A disabled cell shows its labels greyed.
#pragma once

#include <memory>

#include "Platform/ui/Control.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/TableViewCell.h"
#include "sync/BNiCloudLogbookItem.h"

class BNiCloudLogbookItemCell;

class BNiCloudLogbookItemCellProtocol {
public:
  virtual ~BNiCloudLogbookItemCellProtocol() = default;
};
// Told when the cell's download button is tapped.
class BNiCloudLogbookItemCellDownload : public virtual BNiCloudLogbookItemCellProtocol {
public:
  virtual void downloadiCloudLogbookItem(BNiCloudLogbookItemCell& cell, const BNiCloudLogbookItemRef& item) = 0;
};

class BNiCloudLogbookItemCell : public ui::TableViewCell {
public:
  static constexpr double kRowHeight = 56;

  explicit BNiCloudLogbookItemCell(std::string reuseIdentifier = "BNiCloudSyncFileTableViewCell");

  const std::shared_ptr<ui::ImageView>& syncSymbolImageView() const { return syncSymbolImageView_; }
  const std::shared_ptr<ui::Label>& displayNameLabel() const { return displayNameLabel_; }
  const std::shared_ptr<ui::Label>& lastSyncTimeLabel() const { return lastSyncTimeLabel_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }
  const std::shared_ptr<ui::Button>& downloadFileButton() const { return downloadFileButton_; }
  const std::shared_ptr<ui::ProgressView>& downloadProgressView() const { return downloadProgressView_; }

  // Whether the waiting indicator spins; setting starts or stops it.
  bool loadingPreview() const { return waitingIndicator_->isAnimating(); }
  void setLoadingPreview(bool loading);
  bool disabled() const { return disabled_; }
  // A new value recolours both labels.
  void setDisabled(bool disabled);
  ui::Color enabledDisplayNameLabelTextColor() const { return enabledName_; }
  ui::Color disabledDisplayNameLabelTextColor() const { return disabledName_; }
  ui::Color enabledLastSyncTimeLabelTextColor() const { return enabledTime_; }
  ui::Color disabledLastSyncTimeLabelTextColor() const { return disabledTime_; }

  const BNiCloudLogbookItemRef& logbookItem() const { return logbookItem_; }
  void setLogbookItem(BNiCloudLogbookItemRef item) { logbookItem_ = std::move(item); }
  BNiCloudLogbookItemCellProtocol* cellDelegate() const { return cellDelegate_; }
  // Not owned: the delegate clears itself (or the reuse does) before it goes away.
  void setCellDelegate(BNiCloudLogbookItemCellProtocol* d) { cellDelegate_ = d; }

  // The row height at `width` as the cell is set up now: kRowHeight, and more where the name is
  // too long for one line and wraps onto further ones.
  double heightForWidth(double width);

  void downloadButtonAction();
  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  // The name's height within `width`: a line, or every line it wraps onto.
  double nameHeight(double width) const;

  std::shared_ptr<ui::ImageView> syncSymbolImageView_;
  std::shared_ptr<ui::Label> displayNameLabel_, lastSyncTimeLabel_;
  std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
  std::shared_ptr<ui::Button> downloadFileButton_;
  std::shared_ptr<ui::ProgressView> downloadProgressView_;
  bool disabled_ = false;
  ui::Color enabledName_, disabledName_, enabledTime_, disabledTime_;
  BNiCloudLogbookItemRef logbookItem_;
  BNiCloudLogbookItemCellProtocol* cellDelegate_ = nullptr;
};
