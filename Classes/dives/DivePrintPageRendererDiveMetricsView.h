// DivePrintPageRendererDiveMetricsView: the metrics block of a printed dive — a schematic
// profile with the surface interval, depth, dive time and pressure groups around it, the CNS
// figure, whether the dive was repetitive (and its number) and a decompression dive, the dive
// computer and altitude rows, and the gas text. It draws only for its print formatter.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/View.h"
#include "Platform/ui/ViewPrintFormatter.h"

class DiveItem;

class DivePrintPageRendererDiveMetricsView : public ui::View, public ui::ViewPrintDrawing {
public:
  explicit DivePrintPageRendererDiveMetricsView(ui::Rect frame = {});
  void awakeFromNib() { commonInitialization(); }

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

  // Minutes as whole minutes, a colon and two-digit seconds.
  static std::string timeWithSecondsFromNumber(double minutes);

  // The texts drawn; empty when the value is missing (the repetitive and decompression lines
  // are always there).
  std::string diveTimeText() const;
  std::string surfaceIntervalText() const;
  std::string depthText() const;
  std::string startPressureGroupText() const;
  std::string endPressureGroupText() const;
  std::string cnsText() const;
  std::string repetitiveText() const;
  std::string repetitiveNumberText() const;
  std::string decompressionText() const;
  std::string computerText() const;
  std::string altitudeText() const;
  std::string gasText() const;

  void drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect,
                                     const ui::ViewPrintFormatter& formatter) override;
  std::shared_ptr<ui::ViewPrintFormatter> viewPrintFormatter() {
    return std::make_shared<ui::ViewPrintFormatter>(shared_from_this());
  }

private:
  void commonInitialization() {}

  std::shared_ptr<DiveItem> dive_;
};
