#include "dives/BNDivePrintingActivityItemSource.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "dives/DivePrintPageRenderer.h"
#include "shell/BentharNumberFormatter.h"

namespace {
std::string applicationName() {
  std::string product = "Benthar";
  if (auto name = foundation::Bundle::main().infoValue("CFBundleDisplayName"); name && name->isString()) product = name->stringValue();
  return foundation::Bundle::main().localizedString("CFBundleDisplayName", "InfoPlist", product);
}
}  // namespace

std::string BNDivePrintingActivityItemSource::jobNameString() const {
  std::string owner;
  if (auto name = DivePrintPageRenderer::ownerName()) owner = name->empty() ? applicationName() : *name;
  std::string number = dive_ && dive_->diveNumber()
                           ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive_->diveNumber()))
                           : "";
  return foundation::formatWithObjects("%@: %@ %@", {owner, foundation::localized("Dive Number"), number});
}

std::any BNDivePrintingActivityItemSource::activityViewControllerPlaceholderItem(ui::ActivityViewController*) {
  return std::shared_ptr<ui::PrintPageRenderer>(std::make_shared<DivePrintPageRenderer>(std::vector<std::shared_ptr<DiveItem>>{dive_}));
}

std::any BNDivePrintingActivityItemSource::itemForActivityType(ui::ActivityViewController*, const std::string&) {
  auto& controller = ui::PrintInteractionController::sharedPrintController();
  controller.setPrintPageRenderer(std::make_shared<DivePrintPageRenderer>(std::vector<std::shared_ptr<DiveItem>>{dive_}));
  controller.setPrintInfo(ui::PrintInfo{ui::PrintInfoOutputType::General, jobNameString()});
  controller.setShowsPageRange(false);
  controller.setPageRange(std::nullopt);
  return &controller;
}
