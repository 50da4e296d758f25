// PPO2EditorOrPickerController: an oxygen partial pressure limit, typed as a number of the
// user's locale or picked from a list of presets. The number is the same in bar and ata.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editors/EditorTargetActions.h"
#include "editors/NameEditorOrPickerController.h"

class PPO2EditorOrPickerController : public NameEditorOrPickerController,
                                     public virtual ui::TableViewDidSelectRow,
                                     public virtual ui::TextFieldShouldChangeCharacters,
                                     public virtual ui::TextFieldShouldClear,
                                     public virtual ui::TextFieldShouldReturn,
                                     public EditorTargetActions<PPO2EditorOrPickerController> {
public:
  explicit PPO2EditorOrPickerController(std::string nibName = "NameEditorOrPicker");

  const std::optional<double>& ppo2() const { return ppo2_; }
  void setPpo2(std::optional<double> ppo2);
  // What was typed or picked; nothing after the clear button.
  const std::optional<double>& updatedPPO2() const { return updatedPPO2_; }

  int numberOfPrepopulatedRows() const { return numberOfPrepopulatedRows_; }
  void setNumberOfPrepopulatedRows(int rows) { numberOfPrepopulatedRows_ = rows; presets_.reset(); }
  float startingPrepopulatedPPO2() const { return startingPrepopulatedPPO2_; }
  void setStartingPrepopulatedPPO2(float v) { startingPrepopulatedPPO2_ = v; presets_.reset(); }
  float prepopulatedPPO2Increment() const { return prepopulatedPPO2Increment_; }
  void setPrepopulatedPPO2Increment(float v) { prepopulatedPPO2Increment_ = v; presets_.reset(); }
  bool show21PercentValue() const { return show21PercentValue_; }
  void setShow21PercentValue(bool s) { show21PercentValue_ = s; presets_.reset(); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) { placeholder_ = std::move(p); }

  // The presets in single precision, made on first use.
  const std::vector<float>& presets();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool textFieldShouldBecomeFirstResponder(ui::TextField&) override { return false; }
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfMatchingRows() const override;
  std::string textForMatchingRow(int row) const override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  bool textFieldShouldClear(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;

private:
  void showValue();

  std::optional<double> ppo2_;
  std::optional<double> updatedPPO2_;
  int numberOfPrepopulatedRows_ = 0;
  float startingPrepopulatedPPO2_ = 0;
  float prepopulatedPPO2Increment_ = 0;
  bool show21PercentValue_ = false;
  std::string placeholder_;
  std::optional<std::vector<float>> presets_;
};
