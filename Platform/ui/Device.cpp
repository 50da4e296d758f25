#include "Platform/ui/Device.h"

namespace ui {

namespace {
InterfaceOrientation& currentInterfaceOrientation() {
  static InterfaceOrientation o = InterfaceOrientation::Portrait;
  return o;
}
}  // namespace

Device& Device::currentDevice() {
  static Device device;
  return device;
}

void Device::resetForTesting() {
  currentDevice() = Device();
  currentInterfaceOrientation() = InterfaceOrientation::Portrait;
}

Screen& Screen::mainScreen() {
  static Screen screen;
  return screen;
}

Rect Screen::bounds() const {
  Size s = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad ? Size{768, 1024} : Size{320, 568};
  if (isLandscape(currentInterfaceOrientation())) std::swap(s.width, s.height);
  return Rect(Point{}, s);
}

Rect Screen::applicationFrame() const {
  Rect b = bounds();
  return Rect(0, kStatusBarHeight, b.width(), b.height() - kStatusBarHeight);
}

InterfaceOrientation interfaceOrientation() { return currentInterfaceOrientation(); }
void setInterfaceOrientation(InterfaceOrientation o) { currentInterfaceOrientation() = o; }

}  // namespace ui
