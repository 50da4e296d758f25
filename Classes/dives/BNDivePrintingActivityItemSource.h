// BNDivePrintingActivityItemSource: hands the share sheet (or a print button) the shared print
// controller, prepared for one dive: a page renderer for it, a general print info named
// "<owner or application>: Dive Number <n>", and no page range choice.
#pragma once

#include <memory>
#include <string>

#include "Platform/print/PrintInteractionController.h"
#include "Platform/ui/ActivityViewController.h"

class DiveItem;

class BNDivePrintingActivityItemSource : public ui::ActivityItemSource {
public:
  explicit BNDivePrintingActivityItemSource(std::shared_ptr<DiveItem> dive) : dive_(std::move(dive)) {}

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

  std::string jobNameString() const;

  // A new renderer for the dive (std::shared_ptr<ui::PrintPageRenderer>), not kept.
  std::any activityViewControllerPlaceholderItem(ui::ActivityViewController* controller) override;
  // The shared print controller (ui::PrintInteractionController*), set up for the dive; both
  // arguments may be nothing.
  std::any itemForActivityType(ui::ActivityViewController* controller, const std::string& activityType) override;

private:
  std::shared_ptr<DiveItem> dive_;
};
