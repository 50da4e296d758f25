// DiveSiteMapViewController: the map of one dive site, or the world view without one.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/ViewController.h"

class DiveSiteItem;

class DiveSiteMapViewController : public ui::ViewController {
public:
  explicit DiveSiteMapViewController(std::string nibName = "DiveSiteMapView");

  const std::shared_ptr<DiveSiteItem>& diveSite() const { return diveSite_; }
  void setDiveSite(std::shared_ptr<DiveSiteItem> site) { diveSite_ = std::move(site); }

private:
  std::shared_ptr<DiveSiteItem> diveSite_;
};
