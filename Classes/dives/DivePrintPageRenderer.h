// DivePrintPageRenderer: the printed page of one dive. This is the renderer's outline: it holds
// the dive and prints one page.
#pragma once

#include <memory>

#include "Platform/ui/PrintInteractionController.h"

class DiveItem;

class DivePrintPageRenderer : public ui::PrintPageRenderer {
public:
  explicit DivePrintPageRenderer(std::shared_ptr<DiveItem> dive) : dive_(std::move(dive)) {}
  const std::shared_ptr<DiveItem>& dive() const { return dive_; }

private:
  std::shared_ptr<DiveItem> dive_;
};
