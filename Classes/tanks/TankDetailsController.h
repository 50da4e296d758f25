// TankDetailsController: the iPhone editor of one tank of a dive, which stores the tank itself.
// This is the editor's outline: it holds the dive, the tank asked for and the edit flag.
#pragma once

#include <memory>

#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "dives/DiveSectionScreen.h"

class TankDetailsController : public DiveSectionScreen {
public:
  // The main tank's fields of the dive itself, and a new tank with the lowest free id.
  static constexpr int kMainTank = 10;
  static constexpr int kNewTank = 11;

  explicit TankDetailsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Tank"), style) {}

  int tankOfInterest() const { return tankOfInterest_; }
  // An index into the dive's further tanks, or kMainTank, or kNewTank.
  void setTankOfInterest(int tank) { tankOfInterest_ = tank; }
  // The separate tank being edited; nothing for the main tank or a new one.
  std::shared_ptr<TankItem> currentTankItemOrNil() const {
    if (!dive() || tankOfInterest_ < 0 || !dive()->tanksUsed()) return nullptr;
    const auto& tanks = *dive()->tanksUsed();
    return static_cast<size_t>(tankOfInterest_) < tanks.size() ? tanks[static_cast<size_t>(tankOfInterest_)] : nullptr;
  }

private:
  int tankOfInterest_ = kMainTank;
};
