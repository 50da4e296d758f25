#include "tanks/PPO2EditorOrPickerController.h"

#include "Platform/foundation/NumberScanner.h"
#include "Platform/ui/Device.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/TankArithmetic.h"

namespace {

constexpr float kAirPPO2 = 0.21f;

std::string ppo2Text(double ppo2) { return BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(static_cast<float>(ppo2)); }

}  // namespace

PPO2EditorOrPickerController::PPO2EditorOrPickerController(std::string nibName) : NameEditorOrPickerController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 460});
}

void PPO2EditorOrPickerController::setPpo2(std::optional<double> ppo2) {
  if (ppo2_ != ppo2) ppo2_ = ppo2;
  updatedPPO2_ = ppo2;
}

const std::vector<float>& PPO2EditorOrPickerController::presets() {
  if (presets_) return *presets_;
  presets_.emplace();
  float v = startingPrepopulatedPPO2_;
  bool inserted = false;
  for (int i = 0; i < numberOfPrepopulatedRows_; ++i) {
    if (show21PercentValue_ && !inserted && static_cast<double>(v) >= static_cast<double>(kAirPPO2)) {
      presets_->push_back(kAirPPO2);
      // A generated value this close to 0.21 is the 0.21 row itself.
      if (static_cast<double>(v) >= 0.205 && static_cast<double>(v) <= 0.214) v += prepopulatedPPO2Increment_;
      inserted = true;
      continue;
    }
    presets_->push_back(v);
    v += prepopulatedPPO2Increment_;
  }
  return *presets_;
}

void PPO2EditorOrPickerController::viewDidLoad() {
  NameEditorOrPickerController::viewDidLoad();
  auto& field = *nameField();
  field.setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
  field.setReturnKeyType(ui::ReturnKeyType::Next);
  field.setClearButtonMode(ui::TextFieldViewMode::Always);
  // The placeholders name the pressure in full, which is wider than the phone's field.
  field.setAdjustsFontSizeToFitWidth(true);
  field.setMinimumFontSize(12);
  field.setPlaceholder(placeholder_);
  if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad) navigationItem()->setPrompt("");
}

void PPO2EditorOrPickerController::viewWillAppear(bool animated) {
  NameEditorOrPickerController::viewWillAppear(animated);
  showValue();
}

void PPO2EditorOrPickerController::showValue() { nameField()->setText(updatedPPO2_ ? ppo2Text(*updatedPPO2_) : ""); }

int PPO2EditorOrPickerController::numberOfMatchingRows() const {
  return static_cast<int>(const_cast<PPO2EditorOrPickerController*>(this)->presets().size());
}

std::string PPO2EditorOrPickerController::textForMatchingRow(int row) const {
  const auto& list = const_cast<PPO2EditorOrPickerController*>(this)->presets();
  if (row < 0 || row >= static_cast<int>(list.size())) return "";
  return ppo2Text(list[static_cast<size_t>(row)]) + " " + TankArithmetic::ppo2Unit();
}

void PPO2EditorOrPickerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  const auto& list = presets();
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(list.size())) return;
  updatedPPO2_ = list[static_cast<size_t>(indexPath.row)];
  showValue();
}

bool PPO2EditorOrPickerController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                 const std::string& replacement) {
  std::string text = field.text();
  if (range.location > text.size()) return false;
  text.replace(range.location, range.length, replacement);
  if (text.empty()) {
    updatedPPO2_ = 0.0;
    return true;
  }
  std::optional<double> number = foundation::NumberScanner().decimalFromWholeText(text);
  if (!number) return false;
  updatedPPO2_ = *number;
  return true;
}

bool PPO2EditorOrPickerController::textFieldShouldClear(ui::TextField&) {
  updatedPPO2_ = std::nullopt;
  return true;
}

bool PPO2EditorOrPickerController::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return false;
}
