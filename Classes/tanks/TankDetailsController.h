// TankDetailsController: the iPhone screen of one tank of a dive — the dive's own first tank or
// one of its further tanks. Viewing lists what is recorded; editing lists all ten rows, each
// opening its value editor, and leaving editing writes the dive or its tanks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "shell/SectionEditorController.h"

class TankTypeEditorController;
class TankSizeEditorController;
class PressureEditorController;
class AvgDepthEditorController;
class DepthEditorController;
class MixEditorController;
class PPO2EditorOrPickerController;
class SupplyTypeEditorController;

class TankDetailsController : public SectionEditorController {
public:
  // The main tank's fields of the dive itself, and a new tank with the lowest free id.
  static constexpr int kMainTank = 10;
  static constexpr int kNewTank = 11;
  // Further tanks are numbered 1 to 9.
  static constexpr int64_t kHighestTankID = 9;

  enum RowKind {
    kTankType = 0, kTankSize, kStartPressure, kEndPressure, kPressureUsed, kConsumption, kMix, kMaxPPO2, kMinPPO2,
    kSupplyType, kRowCount
  };

  explicit TankDetailsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~TankDetailsController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive);
  int tankOfInterest() const { return tankOfInterest_; }
  // An index into the dive's further tanks, or kMainTank, or kNewTank.
  void setTankOfInterest(int tank);
  // The tank shown: the dive itself or a further tank.
  TankItemProtocol* tank() const { return tank_; }
  // The separate tank being edited; nothing for the main tank.
  std::shared_ptr<TankItem> currentTankItemOrNil() const { return tankItem_; }

  // The row kinds listed in a mode.
  std::vector<int> currentRows(bool editing) const override;
  // Title, value and spoken value a row shows in the current mode.
  std::string titleForRow(int kind, bool editing) const;
  std::string valueForRow(int kind, bool editing) const;
  std::string spokenValueForRow(int kind) const;

  void willBeRemovedFromNavigationController() override;
  void setEditing(bool editing, bool animated) override;
  void cancelClicked();
  // Writes the dive or its tanks; answers whether the write held.
  bool updateDatabase() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Editor results.
  void updateTankType(TankTypeEditorController& editor);
  void updateTankSize(TankSizeEditorController& editor);
  void updateStartingPressure(PressureEditorController& editor);
  void updateEndingPressure(PressureEditorController& editor);
  void updateAverageDepth(DepthEditorController& editor);
  void updateMix(MixEditorController& editor);
  void updateMaxPPO2(PPO2EditorOrPickerController& editor);
  void updateMinPPO2(PPO2EditorOrPickerController& editor);
  void updateSupplyType(SupplyTypeEditorController& editor);

  // Notification handlers.
  void measurementSystemChanged();
  void diveItemChanged(const DiveItem& changed);
  void tankItemChanged(const TankItem& changed);
  void localeChanged();

protected:
  void restyleRowForMode(ui::TableViewCell& cell, int kind, bool editing) override;

private:
  bool rowHasValue(int kind) const;
  std::optional<float> consumption() const;
  bool hasFurtherTanks() const;
  void fillCell(ui::TableViewCell& cell, int kind, bool editing);
  void openEditor(int kind);
  void showCancelButton();
  void observeDive();
  void observeTank();

  std::shared_ptr<DiveItem> dive_;
  TankItemProtocol* tank_ = nullptr;
  std::shared_ptr<TankItem> tankItem_;
  int tankOfInterest_ = kMainTank;
  foundation::ScopedObserver unitsObserver_;
  foundation::ScopedObserver diveObserver_;
  foundation::ScopedObserver tankObserver_;
  foundation::ScopedObserver localeObserver_;
};
