#include "dives/BNDiveSharingActivityItemSource.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"

BNDiveSharingActivityItemSource::BNDiveSharingActivityItemSource(std::shared_ptr<DiveItem> dive, std::shared_ptr<graphics::Image> image)
    : dive_(std::move(dive)), image_(std::move(image)) {}

std::string BNDiveSharingActivityItemSource::shareText() const {
  if (!dive_) return {};
  std::string number = dive_->diveNumber() ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive_->diveNumber())) : "";
  std::string date = dive_->diveDate() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*dive_->diveDate()) : "";
  return foundation::formatWithObjects("%@ %@, %@", {foundation::localized("Dive Number"), number, date});
}
