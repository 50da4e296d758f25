// BNDivePrintingActivityItemSource: hands the share sheet (or the details' print button) the
// shared print controller, prepared for one dive: its page renderer, a general print info, the
// job name "<owner or application>: Dive Number <n>" and no page range.
#pragma once

#include <memory>

#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/PrintInteractionController.h"

class DiveItem;

class BNDivePrintingActivityItemSource : public ui::ActivityItemSource {
public:
  explicit BNDivePrintingActivityItemSource(std::shared_ptr<DiveItem> dive) : dive_(std::move(dive)) {}

  std::string jobName() const;
  // The shared print controller, prepared; both arguments may be nothing.
  ui::PrintInteractionController& preparedPrintController();

  std::any activityViewControllerPlaceholderItem(ui::ActivityViewController*) override { return std::string(); }
  std::any itemForActivityType(ui::ActivityViewController*, const std::string&) override {
    return &preparedPrintController();
  }

private:
  std::shared_ptr<DiveItem> dive_;
};
