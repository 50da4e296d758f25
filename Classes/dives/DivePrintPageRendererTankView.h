// DivePrintPageRendererTankView: one tank of a dive on the printed page — the tank art, size,
// material and air consumption, the full and low tank of the gas with the start and end
// pressures beside them, the pressure used under a rule and the mix name. It is never shown on
// screen; it draws only for its print formatter.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/View.h"
#include "Platform/ui/ViewPrintFormatter.h"

class DiveItem;
class TankItemProtocol;

class DivePrintPageRendererTankView : public ui::View, public ui::ViewPrintDrawing {
public:
  explicit DivePrintPageRendererTankView(ui::Rect frame = {});
  void awakeFromNib() { commonInitialization(); }

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  // The dive itself for its first tank, or one of its further tanks.
  const std::shared_ptr<TankItemProtocol>& tank() const { return tank_; }
  void setTank(std::shared_ptr<TankItemProtocol> tank) { tank_ = std::move(tank); }

  // Litres a minute at the surface, or nothing when it cannot be worked out.
  std::optional<float> surfaceAirConsumption() const;

  // The texts drawn, in the units of "MetricSystem?"; empty when the value is missing.
  std::string sizeText() const;
  std::string materialText() const;
  std::string consumptionText() const;
  std::string startPressureText() const;
  std::string endPressureText() const;
  std::string pressureUsedText() const;
  std::string mixName() const;
  // The pictures drawn, by resource name.
  std::string tankArtName() const;
  std::string fullMixPictureName() const;
  std::string lowMixPictureName() const;

  void drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect,
                                     const ui::ViewPrintFormatter& formatter) override;
  std::shared_ptr<ui::ViewPrintFormatter> viewPrintFormatter() {
    return std::make_shared<ui::ViewPrintFormatter>(shared_from_this());
  }

private:
  void commonInitialization() {}
  // "air", "nitrox" or "trimix".
  std::string mixKind() const;

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<TankItemProtocol> tank_;
};
