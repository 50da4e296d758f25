#include "tanks/DiveDetailsTankView.h"

#include <cmath>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImageNamed.h"
#include "database/DivesData.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowImageView.h"
#include "shell/DropShadowLabel.h"
#include "tanks/AvgDepthEditorController.h"
#include "tanks/MixEditorController.h"
#include "tanks/PressureEditorController.h"
#include "tanks/SupplyTypeEditorController.h"
#include "tanks/TankArithmetic.h"
#include "tanks/TankMixViewerController.h"
#include "tanks/TankSizeEditorController.h"
#include "tanks/TankTypeEditorController.h"

namespace {

constexpr double kDefaultStartBar = 205;
constexpr double kDefaultStartImperialBar = 206.84271;  // 3000 psi
constexpr double kDefaultEndBar = 20;
constexpr double kDefaultEndImperialBar = 20.684271;  // 300 psi
constexpr double kNoHelium = 0.001;

std::string text(const char* key, const char* table = "") { return foundation::localized(key, table); }
bool metric() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }
std::string pair(const std::string& format, const std::string& a, const std::string& b) {
  return foundation::formatWithObjects(format, {a, b});
}

std::string pressureText(std::optional<double> bar) {
  if (!bar) return {};
  const auto& nf = BentharNumberFormatter::zeroDecimalFormatter();
  if (metric()) return pair("%@ %@", nf.stringFromNumber(*bar), text("bar"));
  return pair("%@ %@", nf.stringFromNumber(*bar * TankArithmetic::kPsiPerBar), text("psi"));
}

std::string sizeText(std::optional<double> litres, std::optional<double> workingPressure) {
  if (!litres) return {};
  const auto& nf = BentharNumberFormatter::oneDecimalFormatter();
  if (metric()) return pair("%@ %@", nf.stringFromNumber(*litres), text("liter"));
  return pair("%@ %@", nf.stringFromNumber(TankArithmetic::cubicFeet(*litres, workingPressure)), text("ft³"));
}

std::string cylinderPicture(int32_t supplyType, bool doubles) {
  if (supplyType != 0) return supplyType == 2 ? "CCR_upright.png" : "SCR_upright.png";
  return doubles ? "tank_upright_doubles.png" : "tank_upright_single.png";
}

}  // namespace

DiveDetailsTankView::DiveDetailsTankView(ui::Rect frame) : ui::View(frame) {
  cylinder_ = std::make_shared<DropShadowImageView>(ui::Rect{10, 10, 60, 200});
  full_ = std::make_shared<ui::ImageView>(ui::Rect{80, 10, 30, 90});
  empty_ = std::make_shared<ui::ImageView>(ui::Rect{80, 110, 30, 90});
  auto field = [](double y) { return std::make_shared<DropShadowLabel>(ui::Rect{120, y, 190, 28}); };
  tankType_ = field(10);
  tankSize_ = field(44);
  startPressure_ = field(78);
  endingPressure_ = field(112);
  airConsumption_ = std::make_shared<ui::Label>(ui::Rect{120, 146, 190, 28});
  consumptionRate_ = field(180);
  tankMix_ = field(214);
  addTankView_ = std::make_shared<ui::View>(bounds());
  addTankView_->setHidden(true);
  {
    // The button lives inside the panel, so it never outlives the panel it calls.
    auto add = std::make_shared<ui::Button>(ui::ButtonType::ContactAdd, ui::Rect{bounds().width() / 2 - 80, bounds().height() / 2 - 22, 160, 44});
    // The add button's own size is its icon's; the caption beside it needs the wider frame.
    add->setFrame(ui::Rect{bounds().width() / 2 - 80, bounds().height() / 2 - 22, 160, 44});
    add->setTitle(foundation::localized("Add Tank", "DiveDetailsController"));
    add->setAccessibilityIdentifier("addTankButton");
    add->addTarget(ui::Control::Action([this](ui::Control&) { addTankButtonPressed(); }), ui::ControlEvent::TouchUpInside);
    addTankView_->addSubview(add);
  }
  for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
           cylinder_, full_, empty_, tankType_, tankSize_, startPressure_, endingPressure_, airConsumption_, consumptionRate_,
           tankMix_, addTankView_})
    addSubview(v);
  for (auto* v : std::initializer_list<ui::View*>{cylinder_.get(), tankType_.get(), tankSize_.get(), startPressure_.get(),
                                                  endingPressure_.get(), consumptionRate_.get(), tankMix_.get()})
    v->setUserInteractionEnabled(true);
}

DiveDetailsTankView::~DiveDetailsTankView() {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
}

void DiveDetailsTankView::setTank(TankItemProtocol* tank, std::shared_ptr<TankItem> further) {
  tankItem_ = std::move(further);
  tank_ = tankItem_ ? tankItem_.get() : tank;
}

bool DiveDetailsTankView::addTank() const { return !addTankView_->isHidden(); }
void DiveDetailsTankView::setAddTank(bool addTank) {
  addTankView_->setHidden(!addTank);
  // The add page is its button alone: a recycled panel would otherwise show its last tank's
  // picture and fields, and in editing the dive's average depth, around it.
  for (auto* v : std::initializer_list<ui::View*>{cylinder_.get(), full_.get(), empty_.get(), tankType_.get(), tankSize_.get(),
                                                  startPressure_.get(), endingPressure_.get(), airConsumption_.get(),
                                                  consumptionRate_.get(), tankMix_.get()})
    v->setHidden(addTank);
}

void DiveDetailsTankView::initializeTankView() {
  tankType_->setPlaceholder(text("tank Type"));
  tankSize_->setPlaceholder(text("tank size"));
  tankMix_->setPlaceholder(text("mix"));
  consumptionRate_->setPlaceholder(text("average depth", "Localizable-iPad"));
  // The panel has no captions: its fields are called by what their placeholders say.
  tankType_->setFieldName(text("tank Type"));
  tankSize_->setFieldName(text("tank size"));
  startPressure_->setFieldName(text("starting pressure"));
  endingPressure_->setFieldName(text("ending pressure"));
  consumptionRate_->setFieldName(text("average depth", "Localizable-iPad"));
  tankMix_->setFieldName(text("mix"));
  cylinder_->setAccessibilityLabel(text("supply type"));
  // The gauges stand beside the two pressure fields, which have no placeholders.
  full_->setAccessibilityLabel(text("starting pressure"));
  empty_->setAccessibilityLabel(text("ending pressure"));
  auto self = sharedSelf<DiveDetailsTankView>(this);
  std::weak_ptr<DiveDetailsTankView> weak = self;
  auto clear = [&](DropShadowLabel& label, void (DiveDetailsTankView::*method)()) {
    label.setClearButtonTarget(self);
    label.setClearButtonAction([weak, method](ui::Control&) {
      if (auto panel = weak.lock()) ((*panel).*method)();
    });
  };
  clear(*tankSize_, &DiveDetailsTankView::clearTankSizeButtonPressed);
  clear(*consumptionRate_, &DiveDetailsTankView::clearAverageDepthButtonPressed);
  clear(*tankMix_, &DiveDetailsTankView::clearTankMixButtonPressed);
  showMix();
}

bool DiveDetailsTankView::hasGas() const {
  return tank_ && (tank_->percentO2() || tank_->percentHe() || tank_->maxPPO2() || tank_->minPPO2());
}

void DiveDetailsTankView::showCylinder() {
  cylinderName_ = tank_ ? cylinderPicture(static_cast<int32_t>(tank_->supplyType()), tank_->doubleTanks()) : "tank_upright_single.png";
  cylinder_->setImage(ui::imageNamed(cylinderName_));
}

void DiveDetailsTankView::showMix() {
  std::string shown;
  std::string kind = "air";
  if (tank_ && (tank_->percentO2() || tank_->percentHe())) {
    const double o2 = tank_->percentO2().value_or(0), he = tank_->percentHe().value_or(0);
    const auto& nf = BentharNumberFormatter::oneDecimalFormatter();
    const bool noHelium = he >= -kNoHelium && he <= kNoHelium;
    if (noHelium && o2 >= 20.999 && o2 <= 21.001) {
      shown = text("Air", "AdditionalStrings");
    } else if (!noHelium) {
      shown = pair("%@/%@", nf.stringFromNumber(o2), nf.stringFromNumber(he));
      kind = "trimix";
    } else {
      shown = foundation::formatWithObjects("%@%%", {nf.stringFromNumber(o2)});
      kind = "nitrox";
    }
  }
  tankMix_->setText(shown);
  fullName_ = "tank_" + kind + "_5_5.png";
  emptyName_ = "tank_" + kind + "_1_5.png";
  full_->setImage(ui::imageNamed(fullName_));
  empty_->setImage(ui::imageNamed(emptyName_));
  if (hasGas()) {
    std::weak_ptr<DiveDetailsTankView> weak = sharedSelf<DiveDetailsTankView>(this);
    tankMix_->setDisclosureButtonTarget(weak.lock());
    tankMix_->setDisclosureButtonAction([weak](ui::Control&) {
      if (auto panel = weak.lock()) panel->tankMixDisclosurePressed();
    });
  } else {
    tankMix_->setDisclosureButtonAction(nullptr);
    tankMix_->setDisclosureButton(nullptr);
  }
}

void DiveDetailsTankView::reloadTankView() {
  if (!tank_) return;
  setAddTank(false);
  tankType_->setText(DiveItem::stringForTankType(static_cast<int32_t>(tank_->tankType())));
  tankSize_->setText(sizeText(tank_->tankSize(), tank_->workingPressure()));
  showCylinder();
  startPressure_->setText(pressureText(tank_->startPressure()));
  endingPressure_->setText(pressureText(tank_->endingPressure()));
  airConsumption_->setText(tank_->startPressure() && tank_->endingPressure() ? pressureText(*tank_->startPressure() - *tank_->endingPressure())
                                                                            : std::string());
  reloadConsumptionRate();
  showMix();
}

std::optional<float> DiveDetailsTankView::surfaceAirConsumption() const {
  if (!tank_ || !dive_) return std::nullopt;
  return TankArithmetic::surfaceAirConsumption(*tank_, *dive_, TankArithmetic::ConsumptionDepth::TankPanel);
}

void DiveDetailsTankView::reloadConsumptionRate() {
  consumptionRate_->setEditing(editing_);
  if (editing_) {
    auto depth = dive_ ? dive_->storedAverageDepth() : std::nullopt;
    if (!depth || *depth <= 0) return consumptionRate_->setText(std::string());
    if (metric())
      return consumptionRate_->setText(pair("%@%@", BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(*depth), text("m")));
    return consumptionRate_->setText(
        pair("%@ %@", BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*depth * TankArithmetic::kFeetPerMetre), text("ft")));
  }
  auto sac = surfaceAirConsumption();
  if (!sac) return consumptionRate_->setText(std::string());
  const auto& nf = BentharNumberFormatter::twoDecimalFormatter();
  if (metric()) return consumptionRate_->setText(pair("%@ %@", nf.stringFromNumber(*sac), text("l/m")));
  consumptionRate_->setText(pair("%@ %@", nf.stringFromNumber(TankArithmetic::cubicFeetPerMinute(*sac)), text("ft³/min")));
}

void DiveDetailsTankView::setEditing(bool editing) {
  editing_ = editing;
  cylinder_->setEditing(editing);
  for (auto* label : {tankType_.get(), tankSize_.get(), startPressure_.get(), endingPressure_.get(), tankMix_.get()})
    label->setEditing(editing);
  reloadConsumptionRate();
}

// --- Taps ---

DropShadowLabel* DiveDetailsTankView::labelFor(Field field) const {
  switch (field) {
    case Field::TankType: return tankType_.get();
    case Field::TankSize: return tankSize_.get();
    case Field::StartPressure: return startPressure_.get();
    case Field::EndingPressure: return endingPressure_.get();
    case Field::ConsumptionRate: return consumptionRate_.get();
    case Field::TankMix: return tankMix_.get();
    default: return nullptr;
  }
}

std::optional<DiveDetailsTankView::Field> DiveDetailsTankView::fieldOf(const ui::View* view) const {
  if (!view) return std::nullopt;
  if (view == cylinder_.get()) return Field::SupplyType;
  for (Field f : {Field::TankType, Field::TankSize, Field::StartPressure, Field::EndingPressure, Field::ConsumptionRate, Field::TankMix})
    if (view == labelFor(f)) return f;
  return std::nullopt;
}

void DiveDetailsTankView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
  for (const auto& touch : touches) {
    const ui::View* view = touch ? touch->view() : nullptr;
    auto field = fieldOf(view);
    if (!field) continue;
    const ui::Point at = touch->locationInView(view);
    const ui::Rect box = view->bounds();
    if (at.x >= box.x() && at.y >= box.y() && at.x < box.x() + box.width() && at.y < box.y() + box.height()) {
      fieldTapped(*field);
      return;
    }
  }
  ui::View::touchesEnded(touches, event);
}

void DiveDetailsTankView::fieldTapped(Field field) {
  if (!tank_ || addTank()) return;
  if (!editing_) {
    if (field == Field::TankMix) tankMixDisclosurePressed();
    return;
  }
  if (auto* label = labelFor(field)) {
    if (selected_) selected_->setSelected(false);
    label->setSelected(true);
    selected_ = std::static_pointer_cast<DropShadowLabel>(label->shared_from_this());
  }
  std::weak_ptr<DiveDetailsTankView> weak = sharedSelf<DiveDetailsTankView>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "openEditor", kEditorDelay, [weak, field] {
    if (auto panel = weak.lock()) panel->openEditor(field);
  });
}

void DiveDetailsTankView::present(std::shared_ptr<ui::ViewController> controller, ui::Rect from, ui::PopoverArrowDirection arrows) {
  if (auto* d = dynamic_cast<DiveDetailsTankViewPresents*>(delegate_))
    d->diveDetailsTankViewPresentViewController(*this, std::move(controller), from, arrows);
}

void DiveDetailsTankView::tankMixDisclosurePressed() {
  if (!hasGas()) return;
  auto viewer = std::make_shared<TankMixViewerController>(ui::TableViewStyle::Grouped);
  viewer->setDive(dive_);
  viewer->setTank(tank_, tankItem_);
  present(viewer, tankMix_->frame(), ui::PopoverArrow::Any);
}

void DiveDetailsTankView::openEditor(Field field) {
  if (!tank_ || !dive_) return;
  auto self = sharedSelf<DiveDetailsTankView>(this);
  using P = DiveDetailsTankView;
  const auto right = ui::PopoverArrow::Right;
  switch (field) {
    case Field::TankType: {
      auto e = std::make_shared<TankTypeEditorController>("PickerView");
      e->setTankType(static_cast<int32_t>(tank_->tankType()));
      e->setTarget(self, &P::updateTankType, &P::cancelEditor<TankTypeEditorController>);
      return present(e, tankType_->frame(), right);
    }
    case Field::TankSize: {
      auto e = std::make_shared<TankSizeEditorController>("TankSize");
      e->setTankSize(tank_->tankSize());
      e->setWorkingPressure(tank_->workingPressure());
      e->setDoubleTanks(tank_->doubleTanks());
      e->setTarget(self, &P::updateTankSize, &P::cancelEditor<TankSizeEditorController>);
      return present(e, tankSize_->frame(), right);
    }
    case Field::StartPressure:
    case Field::EndingPressure: {
      const bool start = field == Field::StartPressure;
      auto e = std::make_shared<PressureEditorController>("PickerView");
      auto recorded = start ? tank_->startPressure() : tank_->endingPressure();
      double fallback = start ? (metric() ? kDefaultStartBar : kDefaultStartImperialBar) : (metric() ? kDefaultEndBar : kDefaultEndImperialBar);
      e->setPressure(recorded ? recorded : std::optional<double>(fallback));
      e->setTitle(text(start ? "Starting Pressure" : "Ending Pressure"));
      e->setTarget(self, start ? &P::updateStartPressure : &P::updateEndingPressure, &P::cancelEditor<PressureEditorController>);
      return present(e, (start ? startPressure_ : endingPressure_)->frame(), right);
    }
    case Field::ConsumptionRate: {
      auto e = std::make_shared<AvgDepthEditorController>("PickerView");
      e->setDepth(dive_->storedAverageDepth());
      e->setTitle(text("Average Depth"));
      e->setTarget(self, &P::updateAverageDepth, &P::cancelEditor<DepthEditorController>);
      return present(e, consumptionRate_->frame(), right);
    }
    case Field::TankMix: {
      auto e = std::make_shared<MixEditorController>("MixEditorView");
      e->setPercentO2(tank_->percentO2());
      e->setPercentHe(tank_->percentHe());
      e->setMaximumPPO2(tank_->maxPPO2());
      e->setMinimumPPO2(tank_->minPPO2());
      e->setWaterType(static_cast<int32_t>(dive_->waterType()));
      e->setTitle(text("Mix", "AdditionalStrings"));
      e->setTarget(self, &P::updateTankMix, &P::cancelEditor<MixEditorController>);
      return present(e, tankMix_->frame(), right);
    }
    case Field::SupplyType: {
      auto e = std::make_shared<SupplyTypeEditorController>("PickerView");
      e->setSupplyType(static_cast<int32_t>(tank_->supplyType()));
      e->setTarget(self, &P::updateSupplyType, &P::cancelEditor<SupplyTypeEditorController>);
      return present(e, cylinder_->frame(), right);
    }
  }
}

void DiveDetailsTankView::deselectCurrentlySelectedItem() {
  if (selected_) selected_->setSelected(false);
  selected_.reset();
}

void DiveDetailsTankView::commonCancelAction(ui::ViewController& editor) {
  if (auto* d = dynamic_cast<DiveDetailsTankViewCancels*>(delegate_)) d->diveDetailsTankViewCancelAction(*this, editor);
  deselectCurrentlySelectedItem();
}

void DiveDetailsTankView::addTankButtonPressed() {
  if (auto* d = dynamic_cast<DiveDetailsTankViewAddsTank*>(delegate_)) d->addTankForDiveDetailsTankView(*this);
}

// --- Results ---

void DiveDetailsTankView::updateTankType(TankTypeEditorController& e) {
  tank_->setTankType(static_cast<TankType>(e.newTankType()));
  tankType_->setText(DiveItem::stringForTankType(e.newTankType()));
  commonCancelAction(e);
}
void DiveDetailsTankView::updateTankSize(TankSizeEditorController& e) {
  tank_->setTankSize(e.updatedTankSize());
  tank_->setWorkingPressure(e.updatedWorkingPressure());
  tank_->setDoubleTanks(e.updatedDoubleTanks());
  tankSize_->setText(sizeText(tank_->tankSize(), tank_->workingPressure()));
  showCylinder();
  reloadConsumptionRate();
  commonCancelAction(e);
}
void DiveDetailsTankView::updateStartPressure(PressureEditorController& e) {
  tank_->setStartPressure(e.updatedPressure());
  reloadTankView();
  commonCancelAction(e);
}
void DiveDetailsTankView::updateEndingPressure(PressureEditorController& e) {
  tank_->setEndingPressure(e.updatedPressure());
  reloadTankView();
  commonCancelAction(e);
}
void DiveDetailsTankView::updateAverageDepth(DepthEditorController& e) {
  dive_->setStoredAverageDepth(e.updatedDepth());
  reloadConsumptionRate();
  commonCancelAction(e);
}
void DiveDetailsTankView::updateTankMix(MixEditorController& e) {
  tank_->setPercentO2(e.updatedPercentO2());
  tank_->setPercentHe(e.updatedPercentHe());
  tank_->setMaxPPO2(e.updatedMaximumPPO2());
  tank_->setMinPPO2(e.updatedMinimumPPO2());
  showMix();
  commonCancelAction(e);
  if (auto* d = dynamic_cast<DiveDetailsTankViewMixChanged*>(delegate_)) d->mixChangedForDiveDetailsTankView(*this);
}
void DiveDetailsTankView::updateSupplyType(SupplyTypeEditorController& e) {
  tank_->setSupplyType(static_cast<SupplyType>(e.updatedSupplyType()));
  showCylinder();
  commonCancelAction(e);
}

// --- Clear buttons ---

void DiveDetailsTankView::clearTankSizeButtonPressed() {
  if (!tank_) return;
  tank_->setTankSize(std::nullopt);
  tank_->setWorkingPressure(std::nullopt);
  tank_->setDoubleTanks(false);
  tankSize_->setText(std::string());
  showCylinder();
}

void DiveDetailsTankView::clearTankMixButtonPressed() {
  if (!tank_) return;
  tank_->setPercentO2(std::nullopt);
  tank_->setPercentHe(std::nullopt);
  tank_->setMinPPO2(std::nullopt);
  tank_->setMaxPPO2(std::nullopt);
  showMix();
}

void DiveDetailsTankView::clearAverageDepthButtonPressed() {
  if (dive_) dive_->setStoredAverageDepth(std::nullopt);
  consumptionRate_->setText(std::string());
}
