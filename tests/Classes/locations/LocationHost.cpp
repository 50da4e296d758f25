#include "Classes/locations/LocationHost.h"

#include <cstdio>

#include "Platform/ui/Device.h"
#include "Platform/ui/Pasteboard.h"
#include "locations/CityTypeEditorController.h"
#include "locations/CoordinateStringParser.h"
#include "locations/DiveSiteValueEditorOrPickerControllers.h"
#include "locations/LocationRecordEditorOrPickerController.h"
#include "locations/TimeZonePickerController.h"
#include "shell/BNNavigationController.h"

namespace benthar::test {

namespace {

std::string text(const std::optional<std::string>& s) { return s ? "'" + *s + "'" : "none"; }

std::string text(const std::shared_ptr<LocationItem>& record) {
  if (!record) return "none";
  return record->name().value_or("") + (record->primaryKey() < 0 ? " (new)" : " #" + std::to_string(record->primaryKey()));
}

std::string positionText(const std::optional<std::string>& pasted) {
  auto position = pasted ? locationFromCoordinateString(*pasted) : std::nullopt;
  if (!position) return "no position";
  char out[64];
  std::snprintf(out, sizeof out, "%.6f, %.6f", position->coordinate().latitude, position->coordinate().longitude);
  return out;
}

template <class E>
std::shared_ptr<ui::ViewController> wired(std::shared_ptr<E> editor, std::function<void(std::string)> done,
                                          std::function<std::string(E&)> read, LocationHost& host) {
  editor->setAction(typename E::Action([done, read](E& e) { done(read(e)); }));
  std::weak_ptr<LocationHost> weak = std::static_pointer_cast<LocationHost>(host.shared_from_this());
  editor->setCancelAction(typename E::Action([weak](E&) {
    if (auto h = weak.lock()) h->close();
  }));
  return editor;
}

}  // namespace

LocationHost::LocationHost() : ui::TableViewController(ui::TableViewStyle::Grouped) { setTitle("Location"); }
LocationHost::~LocationHost() = default;

std::string LocationHost::value(const std::string& name) const {
  for (const auto& row : rows)
    if (row.name == name) return row.value;
  return "";
}

std::shared_ptr<ui::TableViewCell> LocationHost::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("HostRow");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "HostRow");
  const Row& row = rows[static_cast<size_t>(indexPath.row)];
  cell->textLabel()->setText(row.name);
  cell->detailTextLabel()->setText(row.value);
  return cell;
}

void LocationHost::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  size_t index = static_cast<size_t>(indexPath.row);
  if (!rows[index].make) {
    rows[index].value = positionText(ui::Pasteboard::generalPasteboard().string());
    tableView.reloadData();
    return;
  }
  std::weak_ptr<LocationHost> weak = std::static_pointer_cast<LocationHost>(shared_from_this());
  auto editor = rows[index].make([weak, index](std::string result) {
    auto host = weak.lock();
    if (!host) return;
    host->rows[index].value = std::move(result);
    host->tableView()->reloadData();
    host->close();
  });
  auto nav = std::make_shared<BNNavigationController>(editor);
  if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad) {
    ui::Size size = editor->preferredContentSize();
    popover_ = std::make_shared<ui::PopoverController>(nav);
    popover_->setPopoverContentSize(size.width >= 320 && size.height > 0 ? size : ui::Size{320, 480});
    popover_->presentPopoverFromRect(tableView.rectForRowAtIndexPath(indexPath), &tableView, ui::PopoverArrow::Any, true);
  } else {
    presentViewController(nav, true);
  }
}

void LocationHost::close() {
  if (popover_) {
    popover_->dismissPopoverAnimated(true);
    popover_.reset();
  } else {
    dismissViewControllerAnimated(true);
  }
}

std::shared_ptr<LocationHost> makeLocationHost() {
  auto host = std::make_shared<LocationHost>();
  LocationHost& h = *host;
  using Done = std::function<void(std::string)>;
  h.rows = {
      {"Dive Site", "none", [&h](Done done) {
         auto e = std::make_shared<DiveSiteEditorOrPickerController>();
         e->setTitle("Dive Site");
         return wired<DiveSiteEditorOrPickerController>(e, done, [](auto& e) { return text(e.updatedDiveSiteItem()); }, h);
       }},
      {"City/Island", "none", [&h](Done done) {
         auto e = std::make_shared<CityEditorOrPickerController>();
         e->setTitle("City/Island");
         return wired<CityEditorOrPickerController>(e, done, [](auto& e) { return text(e.updatedCityItem()); }, h);
       }},
      {"Country/Region", "none", [&h](Done done) {
         auto e = std::make_shared<CountryEditorOrPickerController>();
         e->setTitle("Country/Region");
         return wired<CountryEditorOrPickerController>(e, done, [](auto& e) { return text(e.updatedCountryItem()); }, h);
       }},
      {"Altitude", "none", [&h](Done done) {
         auto e = std::make_shared<DiveSiteAltitudeEditorOrPickerController>();
         e->setTitle("Altitude");
         return wired<DiveSiteAltitudeEditorOrPickerController>(e, done, [](auto& e) { return text(e.updatedAltitude()); }, h);
       }},
      {"Body of Water", "none", [&h](Done done) {
         auto e = std::make_shared<DiveSiteWaterNameEditorOrPickerController>();
         e->setTitle("Body of Water");
         return wired<DiveSiteWaterNameEditorOrPickerController>(e, done, [](auto& e) { return text(e.updatedWaterName()); }, h);
       }},
      {"Difficulty", "none", [&h](Done done) {
         auto e = std::make_shared<DiveSiteDifficultyEditorOrPickerController>();
         e->setTitle("Difficulty");
         return wired<DiveSiteDifficultyEditorOrPickerController>(e, done, [](auto& e) { return text(e.updatedDifficulty()); }, h);
       }},
      {"City/Island Type", "-1", [&h](Done done) {
         auto e = std::make_shared<CityTypeEditorController>();
         e->setCityType(-1);
         return wired<CityTypeEditorController>(e, done, [](auto& e) { return std::to_string(e.newCityType()); }, h);
       }},
      {"Time Zone", "none", [&h](Done done) {
         auto e = std::make_shared<TimeZonePickerController>(ui::TableViewStyle::Plain);
         std::weak_ptr<LocationHost> weak = std::static_pointer_cast<LocationHost>(h.shared_from_this());
         e->setAction(TimeZonePicking::Action([done](TimeZonePicking& sender) {
           const auto& zone = sender.selectedTimeZone();
           if (!zone) return done("none");
           done(zone->identifier() + " " + std::to_string(TimeZonePicking::standardSecondsFromGMT(*zone, foundation::Date::now())));
         }));
         e->setCancelAction(TimeZonePicking::Action([weak](TimeZonePicking&) {
           if (auto host = weak.lock()) host->close();
         }));
         return std::shared_ptr<ui::ViewController>(e);
       }},
      {"Pasted Position", "", nullptr},
  };
  return host;
}

}  // namespace benthar::test
