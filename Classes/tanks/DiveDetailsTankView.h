// DiveDetailsTankView: one page of the pad dive page's tank area — a tank as pictures and fields
// that open their editors in popovers while the page edits. The panel changes the tank and dive
// in memory only; its owner stores them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/View.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"

class DiveDetailsTankView;
class DropShadowLabel;
class DropShadowImageView;
class TankTypeEditorController;
class TankSizeEditorController;
class PressureEditorController;
class DepthEditorController;
class MixEditorController;
class SupplyTypeEditorController;

// The owner's hooks, each a mix-in of its own: the panel sends only those the owner adopts.
class DiveDetailsTankViewDelegate {
public:
  virtual ~DiveDetailsTankViewDelegate() = default;
};
class DiveDetailsTankViewPresents : public virtual DiveDetailsTankViewDelegate {
public:
  // `rect` is the tapped field's frame in the panel's coordinates.
  virtual void diveDetailsTankViewPresentViewController(DiveDetailsTankView& panel, std::shared_ptr<ui::ViewController> controller,
                                                        ui::Rect rect, ui::PopoverArrowDirection arrows) = 0;
};
class DiveDetailsTankViewCancels : public virtual DiveDetailsTankViewDelegate {
public:
  virtual void diveDetailsTankViewCancelAction(DiveDetailsTankView& panel, ui::ViewController& editor) = 0;
};
class DiveDetailsTankViewAddsTank : public virtual DiveDetailsTankViewDelegate {
public:
  virtual void addTankForDiveDetailsTankView(DiveDetailsTankView& panel) = 0;
};
class DiveDetailsTankViewMixChanged : public virtual DiveDetailsTankViewDelegate {
public:
  virtual void mixChangedForDiveDetailsTankView(DiveDetailsTankView& panel) = 0;
};

class DiveDetailsTankView : public ui::View {
public:
  // The delay between a tap and its editor.
  static constexpr double kEditorDelay = 0.01;
  static constexpr double kWidth = 320;
  static constexpr double kHeight = 260;

  enum class Field { SupplyType, TankType, TankSize, StartPressure, EndingPressure, ConsumptionRate, TankMix };

  explicit DiveDetailsTankView(ui::Rect frame = {0, 0, kWidth, kHeight});
  ~DiveDetailsTankView() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  // The dive itself for its first tank, a further tank, or nothing for the add page.
  TankItemProtocol* tank() const { return tank_; }
  void setTank(TankItemProtocol* tank, std::shared_ptr<TankItem> further = nullptr);
  DiveDetailsTankViewDelegate* delegate() const { return delegate_; }
  void setDelegate(DiveDetailsTankViewDelegate* delegate) { delegate_ = delegate; }
  bool editing() const { return editing_; }
  void setEditing(bool editing);
  bool addTank() const;
  void setAddTank(bool addTank);

  void initializeTankView();
  void reloadTankView();
  void reloadConsumptionRate();
  std::optional<float> surfaceAirConsumption() const;

  // A tap on a field: the editor while editing (the mix field opens the viewer otherwise).
  void fieldTapped(Field field);
  // A finger lifted inside the field it went down on is that field's tap.
  void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
  void tankMixDisclosurePressed();
  void addTankButtonPressed();
  void clearTankSizeButtonPressed();
  void clearTankMixButtonPressed();
  void clearAverageDepthButtonPressed();
  void deselectCurrentlySelectedItem();
  void commonCancelAction(ui::ViewController& editor);
  template <class Editor>
  void cancelEditor(Editor& editor) { commonCancelAction(editor); }

  // Editor results.
  void updateTankType(TankTypeEditorController& editor);
  void updateTankSize(TankSizeEditorController& editor);
  void updateStartPressure(PressureEditorController& editor);
  void updateEndingPressure(PressureEditorController& editor);
  void updateAverageDepth(DepthEditorController& editor);
  void updateTankMix(MixEditorController& editor);
  void updateSupplyType(SupplyTypeEditorController& editor);

  // Outlets.
  const std::shared_ptr<DropShadowImageView>& tankSingleDoubleImageView() const { return cylinder_; }
  const std::shared_ptr<ui::ImageView>& tankFullImageView() const { return full_; }
  const std::shared_ptr<ui::ImageView>& tankEmptyImageView() const { return empty_; }
  const std::shared_ptr<DropShadowLabel>& tankType() const { return tankType_; }
  const std::shared_ptr<DropShadowLabel>& tankSize() const { return tankSize_; }
  const std::shared_ptr<DropShadowLabel>& startPressure() const { return startPressure_; }
  const std::shared_ptr<DropShadowLabel>& endingPressure() const { return endingPressure_; }
  const std::shared_ptr<ui::Label>& airConsumption() const { return airConsumption_; }
  const std::shared_ptr<DropShadowLabel>& consumptionRate() const { return consumptionRate_; }
  const std::shared_ptr<DropShadowLabel>& tankMix() const { return tankMix_; }
  const std::shared_ptr<ui::View>& addTankView() const { return addTankView_; }
  DropShadowLabel* currentlySelectedLabel() const { return selected_.get(); }
  // The resource names of the pictures shown.
  const std::string& cylinderPictureName() const { return cylinderName_; }
  const std::string& fullPictureName() const { return fullName_; }
  const std::string& emptyPictureName() const { return emptyName_; }

private:
  void openEditor(Field field);
  void present(std::shared_ptr<ui::ViewController> controller, ui::Rect from, ui::PopoverArrowDirection arrows);
  void showCylinder();
  void showMix();
  bool hasGas() const;
  DropShadowLabel* labelFor(Field field) const;
  std::optional<Field> fieldOf(const ui::View* view) const;

  std::shared_ptr<DiveItem> dive_;
  TankItemProtocol* tank_ = nullptr;
  std::shared_ptr<TankItem> tankItem_;
  DiveDetailsTankViewDelegate* delegate_ = nullptr;
  bool editing_ = false;
  std::shared_ptr<DropShadowImageView> cylinder_;
  std::shared_ptr<ui::ImageView> full_, empty_;
  std::shared_ptr<DropShadowLabel> tankType_, tankSize_, startPressure_, endingPressure_, consumptionRate_, tankMix_;
  std::shared_ptr<ui::Label> airConsumption_;
  std::shared_ptr<ui::View> addTankView_;
  std::shared_ptr<DropShadowLabel> selected_;
  std::string cylinderName_, fullName_, emptyName_;
};
