// Renderer: draws the window's view tree, and the alerts and sheets over it, the way the
// platform draws its screens, into a bitmap or a PNG file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Context.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/PopoverController.h"

namespace ui {

class View;
class Window;

// The arrow from a popover's panel to what it points at: the two ends of its base on the panel's
// edge and its tip towards the anchor, kept 20 points from the panel's corners.
struct PopoverArrowShape {
  Point baseStart, tip, baseEnd;
};
// None where the panel does not lie beside its anchor on the arrow's side (one risen over its
// anchor for the keyboard) or the direction is not one side.
std::optional<PopoverArrowShape> popoverArrowShape(const Rect& panel, const Rect& anchor, PopoverArrowDirection direction);

class Renderer {
public:
  // The screen: the window's views, the status bar, the popovers, then the alerts and sheets shown. `scale`
  // pixels to the point (0: the screen's scale).
  static std::shared_ptr<graphics::Image> renderWindow(Window& window, double scale = 0);
  // One view with its subviews in a bitmap of its size.
  static std::shared_ptr<graphics::Image> renderView(View& view, double scale = 1);
  // Writes the screen as a PNG file; false (with the reason in *error) when it cannot.
  static bool saveScreenshot(Window& window, const std::string& path, std::string* error = nullptr, double scale = 0);

  // Draws `view` and its subviews; the context's origin is the superview's bounds origin.
  static void drawView(View& view, graphics::Context& context, double inheritedAlpha = 1);
  // Draws a shown popover at its place on the screen.
  static void drawPopover(PopoverController& popover, graphics::Context& context);
};

}  // namespace ui
