#include "Platform/maps/AutomationMap.h"

#include <cmath>
#include <cstdlib>

#include "Platform/maps/MapView.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace maps {
namespace {

ui::Automation::Result failed(std::string why) {
  ui::Automation::Result r;
  r.ok = false;
  r.error = std::move(why);
  return r;
}

void collectMaps(ui::View& view, std::vector<MapView*>& found) { ui::collectShownViews(view, found); }

// The maps on screen, the front one last: the window's, then those of the popovers.
std::vector<MapView*> shownMaps(ui::Window& window) {
  std::vector<MapView*> maps;
  collectMaps(window, maps);
  for (const auto& popover : ui::PopoverController::visiblePopovers())
    if (auto content = popover->contentViewController(); content && content->isViewLoaded()) collectMaps(*content->view(), maps);
  return maps;
}

// The pin (or the user's position) titled `title` on the front map that has it.
std::shared_ptr<Annotation> findPin(const std::vector<MapView*>& maps, const std::string& title, MapView*& on) {
  for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
    for (const auto& a : (*it)->annotations())
      if (a->title() == title) {
        on = *it;
        return a;
      }
    if ((*it)->viewForAnnotation((*it)->userLocation().get()) && (*it)->userLocation()->title() == title) {
      on = *it;
      return (*it)->userLocation();
    }
  }
  return nullptr;
}

std::optional<double> number(const std::string& s) { return ui::decimalNumber(s); }

// How far from its point a pin takes a finger, in points.
constexpr double kPinReach = 10;

}  // namespace

std::optional<ui::Automation::Result> runMapCommand(ui::Window& window, const std::string& verb, const std::vector<std::string>& args) {
  const bool tapPin = verb == "tap" && args.size() == 2 && args[0] == "pin";
  const bool tapCallout = verb == "tap" && args.size() == 2 && args[0] == "callout";
  const bool pan = verb == "pan" && args.size() == 3 && args[0] == "map";
  if (!tapPin && !tapCallout && !pan) return std::nullopt;
  auto maps = shownMaps(window);
  if (maps.empty()) return failed("no map on screen");
  if (pan) {
    auto lat = number(args[1]);
    auto lon = number(args[2]);
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return failed("pan map LAT LON: latitude -90 to 90, longitude -180 to 180");
    if (ui::Reach at = ui::reach(*maps.back()); !at) return failed("the map " + at.error);
    maps.back()->panTo({*lat, *lon});
    return ui::Automation::Result{};
  }
  MapView* on = nullptr;
  auto pin = findPin(maps, args[1], on);
  if (!pin) return failed("no pin titled \"" + args[1] + "\" on the map");
  // A finger finds the pin where the map draws it: it is out of reach outside the region shown.
  const ui::Point at = on->pointForCoordinate(pin->coordinate());
  if (ui::Reach pinAt = ui::reach(*on, ui::Rect(at.x - kPinReach, at.y - kPinReach, 2 * kPinReach, 2 * kPinReach));
      !pinAt || !ui::Rect(ui::Point{}, on->bounds().size).contains(at))
    return failed("the pin \"" + args[1] + "\" " + (pinAt ? "is out of sight" : pinAt.error) + " (pan the map to it)");
  if (tapPin) {
    on->selectAnnotation(pin, true);
    return ui::Automation::Result{};
  }
  if (!on->tapCalloutAccessory(pin.get())) return failed("the pin \"" + args[1] + "\" shows no callout button (tap the pin first)");
  return ui::Automation::Result{};
}

std::string mapCommandsHelp() {
  return "  tap pin \"title\"               select a pin of the map on screen (its callout opens)\n"
         "  tap callout \"title\"           tap the button in that pin's open callout\n"
         "  pan map LAT LON               drag the map until the position is its centre\n";
}

}  // namespace maps
