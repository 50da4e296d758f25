// BentharAppDelegate_iPhone: the iPhone's delegate — up to twelve tabs in the user's order,
// the start tab, the More list's customising, the equipment badge, and the fan-out of the
// hand-over and the state operations to the tab roots.
#pragma once

#include <string>
#include <vector>

#include "app/BentharAppDelegate.h"

class BentharAppDelegate_iPhone : public BentharAppDelegate {
public:
  // The tab ids in default order; the download tab only with Bluetooth LE.
  static std::vector<std::string> defaultTabOrder(bool bluetoothLowEnergySupported);

  struct TabOrder {
    std::vector<std::string> order;
    bool changed = false;  // differs from the saved order, so it is to be stored
  };
  // The saved order made whole: each id of the default order that the saved one holds, once,
  // in saved order, then the ids it lacks in default order. Unknown ids and repeats go.
  static TabOrder reconcileTabOrder(const foundation::Array& saved, const std::vector<std::string>& defaultOrder);

  bool didFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary& options) override;
  // Four tabs and More once there are six tabs or more.
  size_t moreTabBarItemIndex() const override;
  void updateApplicationAndTabBarBadge() override;

  void databaseWillBeSynced() override;
  void databaseWasSynced() override;
  void bentharDelegateSaveInitialState() override;
  void bentharDelegateReduceMemoryUsage() override;

private:
  // Stores the id of the tab shown (or "-1" for the bare More list) as the start tab.
  void recordInitialViewController();
  void selectStartTab(const std::vector<std::string>& order);
  // The index of the equipment root in display order, or NotFound.
  size_t equipmentTabIndex() const;
  void sendToRoots(std::initializer_list<BentharTab> tabs, void (*send)(ui::ViewController*));
};
