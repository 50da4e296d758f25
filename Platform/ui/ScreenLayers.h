// ScreenLayers: what the screen stacks, bottom first: the window's own views (its root screen,
// sheets and overlays) and the popovers shown. A popover floats over the views that were in the
// window when it was shown and under the screens presented after it, as the device draws them.
#pragma once

#include <memory>
#include <vector>

namespace ui {

class PopoverController;
class View;
class Window;

struct ScreenLayer {
  std::shared_ptr<View> view;                  // a view of the window, or
  std::shared_ptr<PopoverController> popover;  // a popover shown
};

std::vector<ScreenLayer> screenLayers(Window& window);

}  // namespace ui
