// PopoverPlacement: where the views of popovers' panels are on screen, and where a panel would
// be without the keyboard.
#pragma once

#include "Platform/ui/Geometry.h"

namespace ui {

class PopoverController;
class View;

// `rect` of `view` in window coordinates, also for a view inside a shown popover's panel (whose
// content view has no superview: it is placed through the panel's place on screen).
Rect rectInWindow(const Rect& rect, const View& view);

// Where `popover`'s panel would be with the keyboard down.
Rect frameWithoutKeyboard(const PopoverController& popover);

}  // namespace ui
