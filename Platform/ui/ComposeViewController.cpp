#include "Platform/ui/ComposeViewController.h"

#include <map>

namespace ui {

namespace {
std::map<std::string, int>& budgets() {
  static std::map<std::string, int> table;
  return table;
}
// Characters, not bytes: continuation bytes of UTF-8 do not count.
int characterCount(const std::string& text) {
  int count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}
}  // namespace

std::unique_ptr<ComposeViewController> ComposeViewController::composeViewControllerForServiceType(const std::string& serviceType) {
  return std::unique_ptr<ComposeViewController>(new ComposeViewController(serviceType));
}

void ComposeViewController::setBudgetForTesting(const std::string& serviceType, std::optional<int> budget) {
  if (budget) budgets()[serviceType] = *budget;
  else budgets().erase(serviceType);
}

void ComposeViewController::resetForTesting() { budgets().clear(); }

int ComposeViewController::budgetForServiceType(const std::string& serviceType) {
  auto it = budgets().find(serviceType);
  return it == budgets().end() ? kDefaultBudget : it->second;
}

bool ComposeViewController::setInitialText(const std::string& text) {
  const int left = budgetForServiceType(service_) - kImageCost * static_cast<int>(images_.size());
  if (characterCount(text) > left) return false;
  text_ = text;
  return true;
}

bool ComposeViewController::addImage(std::shared_ptr<graphics::Image> image) {
  if (!image) return false;
  images_.push_back(std::move(image));
  return true;
}

}  // namespace ui
