// ProfileView: a control that draws one dive's sampled profile — the depth curve red where the
// computer warned, depth and time scales, the average depth, a temperature band, the ceiling
// area, the tank switches with their gases and a marker at the selected sample — on screen,
// into a share image or on a printed page. A touch selects the sample under the finger.
#pragma once

#include <memory>
#include <optional>

#include "Platform/graphics/Geometry.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ViewPrintFormatter.h"
#include "tanks/ProfileGraphLayout.h"

class DiveItem;

namespace graphics {
class Context;
class Image;
}  // namespace graphics

class ProfileView : public ui::Control, public ui::ViewPrintDrawing {
public:
  explicit ProfileView(ui::Rect frame = {});
  // The initial state for a graph made from an interface file.
  void awakeFromNib();

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // The owner then asks for layout and display: the transforms follow the next layout.
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

  bool showNoDecoTime() const { return options_.showNoDecoTime; }
  void setShowNoDecoTime(bool s) { options_.showNoDecoTime = s; }
  bool hideTankSwitches() const { return options_.hideTankSwitches; }
  void setHideTankSwitches(bool h) { options_.hideTankSwitches = h; }
  bool hideTemperatureDisplay() const { return options_.hideTemperatureDisplay; }
  void setHideTemperatureDisplay(bool h) { options_.hideTemperatureDisplay = h; }

  void layoutSubviews() override;
  // The size given, but never wider than 4.5 times its height.
  ui::Size sizeThatFits(ui::Size size) const override;

  // On-screen style, not flipped.
  void draw(graphics::Context& context) override;
  // Print style, not flipped.
  void drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect,
                                     const ui::ViewPrintFormatter& formatter) override;
  ui::ViewPrintFormatter viewPrintFormatter() { return ui::ViewPrintFormatter(shared_from_this()); }
  // The drawing routine. The rectangle is not consulted: the layout follows the bounds.
  // `flipped` draws upright into a context whose origin is at the bottom left.
  void drawProfileInRect(const ui::Rect& rect, graphics::Context& context, bool flipped, bool onScreen);

  // A bitmap of ceil(width) × ceil(height) pixels at scale 1 whose origin is at the bottom left,
  // as the platform's bitmap contexts are; nullptr for an empty view.
  std::unique_ptr<graphics::Context> newBitmapContextSuitableForView() const;
  // The graph drawn on-screen style at its size in points; nullptr when no bitmap can be made.
  std::shared_ptr<graphics::Image> imageFromView();

  // The selected depth sample, −1 for none.
  int profileIndex() const { return profileIndex_; }
  // The temperature sample under the touch (or the marker), −1 for none.
  int tempProfileIndex() const;
  // The temperature sample at the x of depth sample `index`, −1 for none.
  int tempProfileIndexForProfileIndex(int index) const;
  // Indices outside the depth samples select nothing; the marker moves at the next drawing.
  void setProfileIndex(int index);

  bool beginTrackingWithTouch(ui::Touch& touch, const ui::Event& event) override;
  bool continueTrackingWithTouch(ui::Touch& touch, const ui::Event& event) override;

  // For tests and the owners: the state the last drawing left.
  double userTouchX() const { return userTouchX_; }
  bool needNewTransform() const { return needNewTransform_; }
  const std::optional<graphics::AffineTransform>& graphTransform() const { return geometry_.graphTransform; }
  const std::optional<graphics::AffineTransform>& tempGraphTransform() const { return geometry_.tempGraphTransform; }
  uint32_t tempGraphPointsToUse() const { return geometry_.tempGraphPointsToUse; }
  const profilegraph::Geometry& geometry() const { return geometry_; }

private:
  void resetState();
  // The transforms of the present bounds when a layout left them to be made.
  void placeTransformsForLayout();
  void trackTouch(const ui::Touch& touch);
  void drawBackgrounds(graphics::Context& c) const;

  std::shared_ptr<DiveItem> dive_;
  profilegraph::Options options_;
  double userTouchX_ = 0;
  int profileIndex_ = -1;
  bool needNewTransform_ = true;
  profilegraph::Geometry geometry_;
  // Reused between drawings.
  profilegraph::Polylines depthCurve_;
};
