#include "dives/BNDiveSharingActivityItemSource.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/ComposeViewController.h"
#include "database/DiveItem.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/TankArithmetic.h"

namespace {

constexpr const char* kTable = "DiveDetailsController";

std::string localized(const char* key) { return foundation::localized(key, kTable); }

bool blank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

// The parts that are not blank, as stored, joined by ", ".
std::string placeOf(std::initializer_list<const std::optional<std::string>*> parts) {
  std::string place;
  for (const auto* part : parts) {
    if (blank(*part)) continue;
    place = place.empty() ? foundation::formatWithObjects("%@", {**part}) : foundation::formatWithObjects("%@, %@", {place, **part});
  }
  return place;
}

}  // namespace

BNDiveSharingActivityItemSource::BNDiveSharingActivityItemSource(std::shared_ptr<DiveItem> dive, std::shared_ptr<graphics::Image> image)
    : dive_(std::move(dive)), image_(std::move(image)) {}

std::string BNDiveSharingActivityItemSource::textToShareWithHashTagString(const std::optional<std::string>& hashTag,
                                                                          const FitTest& fits) const {
  if (!dive_) return {};
  const DiveItem& dive = *dive_;
  const std::string number = foundation::formatWithObjects(
      "%@", {dive.diveNumber() ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive.diveNumber()))
                               : std::string()});
  const std::string place = placeOf({&dive.diveSite(), &dive.city(), &dive.country()});
  const std::string time = foundation::formatWithObjects(
      "%@ %@", {dive.diveTime() ? BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*dive.diveTime()) : "?",
                foundation::localized("min")});
  std::string depth;
  const bool metric = TankArithmetic::metricSetting();
  if (!dive.diveDepth())
    depth = foundation::formatWithObjects("%@ %@", {"?", foundation::localized(metric ? "m" : "ft")});
  else if (metric)
    depth = foundation::formatWithObjects("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*dive.diveDepth()),
                                                   foundation::localized("m")});
  else
    depth = foundation::formatWithObjects(
        "%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*dive.diveDepth() * 3.28084), foundation::localized("ft")});
  const std::string tag = hashTag ? foundation::formatWithObjects(" %@", {*hashTag}) : "";

  auto shortWithout = [&] { return foundation::formatWithObjects(localized("Logged dive %1$@ for %2$@ at %3$@."), {number, time, depth}); };
  auto shortWith = [&](const std::string& where) {
    return foundation::formatWithObjects(localized("Logged dive %1$@ at %2$@ for %3$@ at %4$@."), {number, where, time, depth});
  };

  const std::string full =
      place.empty() ? foundation::formatWithObjects(localized("Logged dive %1$@ for %2$@ at %3$@.%4$@"), {number, time, depth, tag})
                    : foundation::formatWithObjects(localized("Logged dive %1$@ at %2$@ for %3$@ at %4$@.%5$@"),
                                                    {number, place, time, depth, tag});
  if (!fits || fits(full)) return full;
  const std::string shorter = place.empty() ? shortWithout() : shortWith(place);
  if (fits(shorter)) return shorter;
  if (!place.empty()) {
    const std::string withoutCity = placeOf({&dive.diveSite(), &dive.country()});
    if (!withoutCity.empty()) {
      const std::string candidate = shortWith(withoutCity);
      if (fits(candidate)) return candidate;
    }
  }
  return shortWithout();
}

std::any BNDiveSharingActivityItemSource::itemForActivityType(ui::ActivityViewController*, const std::string& activityType) {
  auto testAgainst = [this](const char* service) -> FitTest {
    return [this, service](const std::string& candidate) {
      auto compose = ui::ComposeViewController::composeViewControllerForServiceType(service);
      if (image_) compose->addImage(image_);
      return compose->setInitialText(candidate);
    };
  };
  if (activityType == ui::ActivityTypePostToTwitter)
    return textToShareWithHashTagString(localized("#Benthar"), testAgainst(ui::ServiceTypeTwitter));
  if (activityType == ui::ActivityTypePostToWeibo) return textToShareWithHashTagString(std::nullopt, testAgainst(ui::ServiceTypeSinaWeibo));
  return textToShareWithHashTagString(std::nullopt, {});
}
