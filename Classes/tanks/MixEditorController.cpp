#include "tanks/MixEditorController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Accessibility.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ResizableImage.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "tanks/MixPicker.h"
#include "tanks/PPO2EditorOrPickerController.h"
#include "tanks/TankArithmetic.h"
#include "tanks/ZRRotaryKnob.h"

namespace {

constexpr ui::Color kMixTextColor = ui::Color::fromRGB255(50, 79, 133);
constexpr double kMixFontSize = 18;
constexpr double kKnobRowHeight = 50;
constexpr double kRowHeight = 44;
constexpr double kPPO2TitleWidth = 130;
constexpr double kKnobInset = 10;
constexpr double kReadoutWidth = 86, kReadoutHeight = 28;
constexpr int kReadoutTag = 70;
constexpr int kMixPlaceholderTag = 71;
// When no O2 or He is given the knobs stand at air and at the least helium.
constexpr float kAirPosition = 0.21f;
constexpr float kLeastHeliumPosition = 0.1f;
const char* const kSubscriptTwo = "\u2082";

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

std::string additional(const std::string& key) { return foundation::localized(key, "AdditionalStrings"); }
std::string withTwo(const std::string& key) { return foundation::formatWithObjects(additional(key), {kSubscriptTwo}); }

}  // namespace

MixEditorController::MixEditorController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 460});
}

MixEditorController::~MixEditorController() {
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

void MixEditorController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  tableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
}

void MixEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<MixEditorController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &MixEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &MixEditorController::saveClicked)));
  if (isPad()) navigationItem()->setPrompt(" ");
}

bool MixEditorController::showsPPO2Rows() const { return isPad() && mixPickerAvailable_; }

std::string MixEditorController::mixDisplayCellString() const {
  return TankArithmetic::mixName(updatedPercentO2_, updatedPercentHe_, TankArithmetic::AirWindow::SavedMixes);
}

std::string MixEditorController::mixAccessibilityDisplayString() const {
  if (!updatedPercentO2_ && !updatedPercentHe_) return "";
  return foundation::formatWithObjects(
      foundation::localized("Mix: %@", "Accessibility"),
      {TankArithmetic::spokenMixName(updatedPercentO2_, updatedPercentHe_, TankArithmetic::AirWindow::SavedMixes)});
}

std::string MixEditorController::ppo2Text(int row) const {
  return TankArithmetic::ppo2RowText(row == 0 ? updatedMaximumPPO2_ : updatedMinimumPPO2_, updatedPercentO2_, waterType_, row != 0);
}

int MixEditorController::numberOfSectionsInTableView(ui::TableView&) { return showsPPO2Rows() ? 4 : 3; }

int MixEditorController::numberOfRowsInSection(ui::TableView&, int section) { return section == kPPO2Section ? 2 : 1; }

std::optional<std::string> MixEditorController::titleForHeaderInSection(ui::TableView&, int section) {
  const bool spoken = ui::Accessibility::isVoiceOverRunning();
  if (section == kOxygenSection) return spoken ? foundation::localized("Percent Oxygen", "Accessibility") : withTwo("Percent O%1$@");
  if (section == kHeliumSection) return spoken ? foundation::localized("Percent Helium", "Accessibility") : additional("Percent He");
  return std::nullopt;
}

double MixEditorController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  return indexPath.section == kOxygenSection || indexPath.section == kHeliumSection ? kKnobRowHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> MixEditorController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.section == kOxygenSection || indexPath.section == kHeliumSection) return knobCell(indexPath.section);
  if (indexPath.section == kPPO2Section) {
    static const std::string kIdentifier = "PPO2RowCell";
    auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) {
      cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
      cell->setTitleWidth(kPPO2TitleWidth);
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    }
    cell->setTitle(withTwo(indexPath.row == 0 ? "maximum PPO%1$@" : "minimum PPO%1$@"));
    cell->setContents(ppo2Text(indexPath.row));
    return cell;
  }
  static const std::string kIdentifier = "MixResultCell";
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
  if (!cell) {
    cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
    cell->setMainTextColor(kMixTextColor);
    cell->setMainTextFont(ui::Font::systemFontOfSize(kMixFontSize));
    cell->setOpaque(true);
  }
  cell->setAccessoryType(mixPickerAvailable_ ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
  cell->setSelectionStyle(mixPickerAvailable_ ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  cell->setMainText(mixDisplayCellString());
  cell->setAccessibilityLabel(mixAccessibilityDisplayString());
  // No mix yet: the row still says what it holds.
  showMixPlaceholder(*cell);
  return cell;
}

std::shared_ptr<ui::TableViewCell> MixEditorController::knobCell(int section) {
  auto& cell = section == kOxygenSection ? oxygenCell_ : heliumCell_;
  if (cell) return cell;
  cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "SliderCell");
  cell->setBackgroundColor(ui::Color::blackColor());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto knob = std::make_shared<ZRRotaryKnob>(ui::Rect{0, 0, 300, 44});
  knob->setTag(section);
  knob->setInteractionStyle(ZRRotaryKnob::SliderHorizontal);
  knob->setScalingFactor(0.08f);
  knob->setResetsToDefault(true);
  knob->setBackgroundColor(ui::Color::blackColor());
  knob->setBackgroundImage(ui::resizableImageWithCapInsets(ui::imageNamed("thumbwheelBackground.png"), ui::EdgeInsets{10, 10, 10, 10}));
  knob->setForegroundImage(ui::stretchableImageWithLeftCapWidth(ui::imageNamed("thumbwheelForeground.png"), 0, 10));
  auto first = ui::stretchableImageWithLeftCapWidth(ui::imageNamed("thumbwheelKnob01.png"), 0, 9);
  std::vector<std::shared_ptr<graphics::Image>> frames{first};
  for (const char* name : {"thumbwheelKnob02.png", "thumbwheelKnob03.png", "thumbwheelKnob04.png", "thumbwheelKnob05.png"})
    frames.push_back(ui::stretchableImageWithLeftCapWidth(ui::imageNamed(name), 0, 9));
  knob->setKnobImageHighlighedAnimationImages(frames);
  knob->setKnobImage(first, ui::ControlStates::Normal);
  knob->setKnobImage(first, ui::ControlStates::Highlighted);
  knob->setKnobImage(first, ui::ControlStates::Disabled);
  if (section == kOxygenSection) {
    knob->setMinimumValue(0);
    knob->setMaximumValue(1);
    knob->setValue(updatedPercentO2_ ? static_cast<float>(*updatedPercentO2_ / 100) : kAirPosition, false);
    knob->setDefaultValue(knob->value());
    knob->setAccessibilityLabel(foundation::localized("Percent Oxygen", "Accessibility"));
    oxygenKnob_ = knob;
  } else {
    knob->setMinimumValue(kNoHeliumPosition);
    knob->setMaximumValue(1);
    knob->setValue(updatedPercentHe_ ? static_cast<float>(*updatedPercentHe_ / 100) : kLeastHeliumPosition, false);
    knob->setDefaultValue(kNoHeliumPosition);
    knob->setAccessibilityLabel(foundation::localized("Percent Helium", "Accessibility"));
    heliumKnob_ = knob;
  }
  std::weak_ptr<MixEditorController> weak = sharedSelf<MixEditorController>(this);
  knob->addTarget(ui::Control::Action([weak](ui::Control& sender) {
                    if (auto self = weak.lock()) self->knobChanged(sender);
                  }),
                  ui::ControlEvent::ValueChanged);
  // The wheel's pictures carry no scale: the percentage it sets is written in a window over its
  // middle, held by the knob so that it moves and resizes with it.
  auto readout = std::make_shared<ui::Label>(ui::Rect{(knob->bounds().size.width - kReadoutWidth) / 2,
                                                      (knob->bounds().size.height - kReadoutHeight) / 2, kReadoutWidth,
                                                      kReadoutHeight});
  readout->setTag(kReadoutTag);
  readout->setBackgroundColor(ui::Color{0, 0, 0, 0.6});
  readout->layer().cornerRadius = 6;
  readout->setTextColor(ui::Color::whiteColor());
  readout->setFont(ui::Font::boldSystemFontOfSize(17));
  readout->setTextAlignment(ui::TextAlignment::Center);
  readout->setUserInteractionEnabled(false);
  readout->setIsAccessibilityElement(false);
  readout->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                               ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
  knob->addSubview(readout);
  auto& content = *cell->contentView();
  content.addSubview(knob);
  const ui::Rect area = content.bounds();
  knob->setBounds(ui::Rect{0, 0, area.size.width - kKnobInset, knob->bounds().size.height});
  knob->setCenter(ui::Point{area.midX(), area.midY()});
  knob->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
  refreshReadouts();
  return cell;
}

std::string MixEditorController::readoutText(int section) const {
  const auto& value = section == kOxygenSection ? updatedPercentO2_ : updatedPercentHe_;
  if (!value && section == kOxygenSection) return "\u2013";
  return foundation::formatWithObjects("%@ %%", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(value.value_or(0))});
}

void MixEditorController::refreshReadouts() {
  for (auto* knob : {oxygenKnob_.get(), heliumKnob_.get()})
    if (knob)
      if (auto* readout = dynamic_cast<ui::Label*>(knob->viewWithTag(kReadoutTag))) readout->setText(readoutText(knob->tag()));
}

void MixEditorController::knobChanged(ui::Control& control) {
  auto* knob = dynamic_cast<ZRRotaryKnob*>(&control);
  if (!knob) return;
  const float m = std::floor(knob->value() * 1000.0f);
  const double n = static_cast<double>(m / 10.0f);
  if (knob->tag() == kOxygenSection) {
    // The other knob stays where it is: only the stored helium gives way.
    if (updatedPercentHe_.value_or(0) + n > 100) updatedPercentHe_ = 100 - n;
    updatedPercentO2_ = n;
  } else if (m < 100) {
    updatedPercentHe_ = std::nullopt;
  } else {
    if (updatedPercentO2_.value_or(0) + n > 100) updatedPercentO2_ = 100 - n;
    updatedPercentHe_ = n;
  }
  if (ui::Accessibility::isVoiceOverRunning()) {
    const double said = knob->tag() == kOxygenSection ? updatedPercentO2_.value_or(0) : updatedPercentHe_.value_or(0);
    ui::Accessibility::postAnnouncement(foundation::formatWithObjects(
        "%@ %%", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(said)}));
  }
  setCellString(mixDisplayCellString(), mixAccessibilityDisplayString());
}

void MixEditorController::setCellString(const std::string& text, const std::string& spoken) {
  if (auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView()->cellForRowAtIndexPath(ui::IndexPath{kMixSection, 0}))) {
    cell->setMainText(text);
    cell->setAccessibilityLabel(spoken);
    showMixPlaceholder(*cell);
  }
  refreshPPO2Rows();
  refreshReadouts();
}

void MixEditorController::showMixPlaceholder(ui::TableViewCell& cell) {
  auto* placeholder = cell.contentView()->viewWithTag(kMixPlaceholderTag);
  if (!placeholder) {
    const ui::Rect area = cell.contentView()->bounds();
    auto label = std::make_shared<ui::Label>(ui::Rect{15, 0, std::max(0.0, area.size.width - 30), area.size.height});
    label->setTag(kMixPlaceholderTag);
    label->setText(additional("Mix"));
    label->setFont(ui::Font::systemFontOfSize(kMixFontSize));
    label->setTextColor(ui::Color::fromRGB255(199, 199, 205));
    label->setIsAccessibilityElement(false);
    label->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    cell.contentView()->addSubview(label);
    placeholder = label.get();
  }
  placeholder->setHidden(!cell.textLabel()->text().empty());
}

void MixEditorController::refreshPPO2Rows() {
  if (!showsPPO2Rows()) return;
  for (int row = 0; row < 2; ++row) {
    if (auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView()->cellForRowAtIndexPath(ui::IndexPath{kPPO2Section, row})))
      cell->setContents(ppo2Text(row));
  }
}

void MixEditorController::placeKnobs() {
  if (oxygenKnob_) oxygenKnob_->setValue(updatedPercentO2_ ? static_cast<float>(*updatedPercentO2_ / 100) : kAirPosition, false);
  if (heliumKnob_) heliumKnob_->setValue(updatedPercentHe_ ? static_cast<float>(*updatedPercentHe_ / 100) : kLeastHeliumPosition, false);
}

void MixEditorController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto* nav = navigationController();
  if (indexPath.section == kMixSection && mixPickerAvailable_) {
    auto picker = std::make_shared<MixPicker>("ListPicker");
    picker->setTarget(sharedSelf<MixEditorController>(this), &MixEditorController::mixPickerSelectedMix,
                      static_cast<void (MixEditorController::*)(ListPickerController&)>(&MixEditorController::commonCancelAction));
    picker->setPercentO2(updatedPercentO2_);
    picker->setPercentHe(updatedPercentHe_);
    if (nav) nav->pushViewController(picker, true);
    return;
  }
  if (indexPath.section != kPPO2Section) return;
  const bool maximum = indexPath.row == 0;
  auto editor = std::make_shared<PPO2EditorOrPickerController>("NameEditorOrPicker");
  editor->setUseDoneButtonInsteadOfSaveButton(true);
  editor->setTitle(withTwo(maximum ? "Max PPO%1$@" : "Min PPO%1$@"));
  editor->setNumberOfPrepopulatedRows(maximum ? 7 : 20);
  editor->setStartingPrepopulatedPPO2(maximum ? 1.0f : 0.11f);
  editor->setPrepopulatedPPO2Increment(maximum ? 0.1f : 0.01f);
  editor->setShow21PercentValue(false);
  editor->setPpo2(maximum ? updatedMaximumPPO2_ : updatedMinimumPPO2_);
  editor->setPlaceholder(additional(maximum ? "Maximum oxygen partial pressure" : "Min (ceiling) oxygen partial pressure"));
  editor->setTarget(sharedSelf<MixEditorController>(this), maximum ? &MixEditorController::updateMaxPPO2 : &MixEditorController::updateMinPPO2,
                    static_cast<void (MixEditorController::*)(PPO2EditorOrPickerController&)>(&MixEditorController::commonCancelAction));
  if (nav) nav->pushViewController(editor, true);
}

void MixEditorController::popBack() {
  if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

void MixEditorController::mixPickerSelectedMix(ListPickerController& list) {
  if (auto* picker = dynamic_cast<MixPicker*>(&list)) {
    updatedPercentO2_ = picker->updatedPercentO2();
    updatedPercentHe_ = picker->updatedPercentHe();
  }
  setCellString(mixDisplayCellString(), mixAccessibilityDisplayString());
  placeKnobs();
  popBack();
}

void MixEditorController::updateMaxPPO2(PPO2EditorOrPickerController& editor) {
  updatedMaximumPPO2_ = editor.updatedPPO2();
  refreshPPO2Rows();
  popBack();
}

void MixEditorController::updateMinPPO2(PPO2EditorOrPickerController& editor) {
  updatedMinimumPPO2_ = editor.updatedPPO2();
  refreshPPO2Rows();
  popBack();
}

void MixEditorController::commonCancelAction(ListPickerController&) { popBack(); }

void MixEditorController::commonCancelAction(PPO2EditorOrPickerController&) { popBack(); }
