// MixEditorController: the breathing gas of one tank — oxygen and helium percentages on two
// thumbwheels and, on the pad, the PPO2 limits with the depths they allow. It opens the saved
// mixes from the mix row and the PPO2 editors from the limit rows, pushed on its own stack.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "editors/EditorTargetActions.h"

class BNTableViewCell;
class InfoTableViewCell;
class ListPickerController;
class PPO2EditorOrPickerController;
class ZRRotaryKnob;

class MixEditorController : public ui::ViewController,
                            public virtual ui::TableViewDataSource,
                            public virtual ui::TableViewNumberOfSections,
                            public virtual ui::TableViewTitleForHeader,
                            public virtual ui::TableViewHeightForRow,
                            public virtual ui::TableViewDidSelectRow,
                            public EditorTargetActions<MixEditorController> {
public:
  static constexpr int kMixSection = 0;
  static constexpr int kOxygenSection = 1;
  static constexpr int kHeliumSection = 2;
  static constexpr int kPPO2Section = 3;
  // The helium knob's lowest position means no helium; 10% is the least that can be set.
  static constexpr float kNoHeliumPosition = 0.099f;

  explicit MixEditorController(std::string nibName = "MixEditorView");
  ~MixEditorController() override;

  const std::optional<double>& percentO2() const { return percentO2_; }
  void setPercentO2(std::optional<double> v) { percentO2_ = v; updatedPercentO2_ = v; }
  const std::optional<double>& percentHe() const { return percentHe_; }
  void setPercentHe(std::optional<double> v) { percentHe_ = v; updatedPercentHe_ = v; }
  const std::optional<double>& maximumPPO2() const { return maximumPPO2_; }
  void setMaximumPPO2(std::optional<double> v) { maximumPPO2_ = v; updatedMaximumPPO2_ = v; }
  const std::optional<double>& minimumPPO2() const { return minimumPPO2_; }
  void setMinimumPPO2(std::optional<double> v) { minimumPPO2_ = v; updatedMinimumPPO2_ = v; }
  const std::optional<double>& updatedPercentO2() const { return updatedPercentO2_; }
  const std::optional<double>& updatedPercentHe() const { return updatedPercentHe_; }
  const std::optional<double>& updatedMaximumPPO2() const { return updatedMaximumPPO2_; }
  const std::optional<double>& updatedMinimumPPO2() const { return updatedMinimumPPO2_; }
  int32_t waterType() const { return waterType_; }
  void setWaterType(int32_t w) { waterType_ = w; }
  bool mixPickerAvailable() const { return mixPickerAvailable_; }
  void setMixPickerAvailable(bool a) { mixPickerAvailable_ = a; }

  const std::shared_ptr<ui::TableView>& tableView() { view(); return tableView_; }
  // The knobs, made with their rows; nullptr before.
  ZRRotaryKnob* oxygenKnob() const { return oxygenKnob_.get(); }
  ZRRotaryKnob* heliumKnob() const { return heliumKnob_.get(); }

  std::string mixDisplayCellString() const;
  std::string mixAccessibilityDisplayString() const;
  // The PPO2 row's text: the limit, and the depth it allows when the O2 is known.
  std::string ppo2Text(int row) const;

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
  void saveClicked() { sendAction(); }
  void cancelClicked() { sendCancelAction(); }

  void knobChanged(ui::Control& knob);
  // Actions of the children, each ending with the pop back to the editor.
  void mixPickerSelectedMix(ListPickerController& picker);
  void updateMaxPPO2(PPO2EditorOrPickerController& editor);
  void updateMinPPO2(PPO2EditorOrPickerController& editor);
  void commonCancelAction(ListPickerController& picker);
  void commonCancelAction(PPO2EditorOrPickerController& editor);

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  bool showsPPO2Rows() const;
  std::shared_ptr<ui::TableViewCell> knobCell(int section);
  void setCellString(const std::string& text, const std::string& spoken);
  // The caption in the placeholder colour that an empty mix row shows.
  void showMixPlaceholder(ui::TableViewCell& cell);
  // The percentage written over each knob, from the value the editor holds.
  std::string readoutText(int section) const;
  void refreshReadouts();
  void refreshPPO2Rows();
  void placeKnobs();
  void popBack();

  std::optional<double> percentO2_, percentHe_, maximumPPO2_, minimumPPO2_;
  std::optional<double> updatedPercentO2_, updatedPercentHe_, updatedMaximumPPO2_, updatedMinimumPPO2_;
  int32_t waterType_ = 0;
  bool mixPickerAvailable_ = true;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCell> oxygenCell_, heliumCell_;
  std::shared_ptr<ZRRotaryKnob> oxygenKnob_, heliumKnob_;
};
