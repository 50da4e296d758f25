#include "dives/BNDivePrintingActivityItemSource.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "dives/DivePrintPageRenderer.h"
#include "shell/BentharNumberFormatter.h"

std::string BNDivePrintingActivityItemSource::jobName() const {
  std::string owner;
  if (auto name = foundation::Bundle::main().infoValue("CFBundleDisplayName"); name && name->isString()) owner = name->stringValue();
  std::string number = dive_ && dive_->diveNumber()
                           ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive_->diveNumber()))
                           : "";
  return foundation::formatWithObjects("%@: %@ %@", {owner, foundation::localized("Dive Number"), number});
}

ui::PrintInteractionController& BNDivePrintingActivityItemSource::preparedPrintController() {
  auto& controller = ui::PrintInteractionController::sharedPrintController();
  controller.setPrintPageRenderer(std::make_shared<DivePrintPageRenderer>(dive_));
  controller.setPrintInfo(ui::PrintInfo{ui::PrintInfoOutputType::General, jobName()});
  controller.setPageRange(std::nullopt);
  return controller;
}
