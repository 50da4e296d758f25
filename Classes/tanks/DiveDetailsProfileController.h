// DiveDetailsProfileController: the full-screen profile viewer. This is the viewer's outline: it
// holds the dive and shows its graph over the whole view.
#pragma once

#include <memory>

#include "Platform/ui/ViewController.h"

class DiveItem;

class DiveDetailsProfileController : public ui::ViewController {
public:
  DiveDetailsProfileController() = default;
  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

private:
  std::shared_ptr<DiveItem> dive_;
};
