#include "Classes/editors/EditorHost.h"

#include <sstream>

#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Device.h"
#include "editors/BNTimeWithSecondsEditorController.h"
#include "editors/BNTripDatesEditorController.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/DepthEditorController.h"
#include "editors/DiveNumberEditorController.h"
#include "editors/PressureGroupEditorViewController.h"
#include "editors/RatingEditorController.h"
#include "editors/ServiceDateEditorController.h"
#include "editors/SurfaceIntervalEditorController.h"
#include "editors/TemperatureEditorController.h"
#include "editors/TimeEditorController.h"
#include "editors/TimeOfDayEditorController.h"
#include "editors/VisibilityTypeEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "editors/WeightEditorController.h"
#include "shell/BNNavigationController.h"

namespace benthar::test {

namespace {

template <class T>
std::string text(const std::optional<T>& v) {
  if (!v) return "none";
  std::ostringstream out;
  out.precision(10);
  out << *v;
  return out.str();
}

std::string text(const std::optional<foundation::Date>& d) {
  if (!d) return "none";
  foundation::DateFormatter f;
  f.setTimeZone(foundation::TimeZone::gmt());
  f.setDateFormat("yyyy-MM-dd HH:mm");
  return f.stringFromDate(*d);
}

// The editor's action hands `read` of it to `done`; its cancel action closes the host's editor.
template <class E>
std::shared_ptr<ui::ViewController> wired(std::shared_ptr<E> editor, std::function<void(std::string)> done,
                                          std::function<std::string(E&)> read, EditorHost& host) {
  editor->setAction(typename E::Action([done, read](E& e) { done(read(e)); }));
  std::weak_ptr<EditorHost> weak = std::static_pointer_cast<EditorHost>(host.shared_from_this());
  editor->setCancelAction(typename E::Action([weak](E&) {
    if (auto h = weak.lock()) h->close();
  }));
  return editor;
}

foundation::Date gmtDay(int year, int month, int day) {
  foundation::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
}

}  // namespace

EditorHost::EditorHost() : ui::TableViewController(ui::TableViewStyle::Grouped) { setTitle("Editors"); }

EditorHost::~EditorHost() = default;

std::string EditorHost::value(const std::string& name) const {
  for (const auto& row : rows)
    if (row.name == name) return row.value;
  return "";
}

std::shared_ptr<ui::TableViewCell> EditorHost::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("HostRow");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "HostRow");
  const Row& row = rows[static_cast<size_t>(indexPath.row)];
  cell->textLabel()->setText(row.name);
  cell->detailTextLabel()->setText(row.value);
  return cell;
}

void EditorHost::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  size_t index = static_cast<size_t>(indexPath.row);
  std::weak_ptr<EditorHost> weak = std::static_pointer_cast<EditorHost>(shared_from_this());
  auto editor = rows[index].make([weak, index](std::string result) {
    auto host = weak.lock();
    if (!host) return;
    host->rows[index].value = std::move(result);
    host->tableView()->reloadData();
    host->close();
  });
  editor->setTitle(rows[index].name);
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

void EditorHost::close() {
  if (popover_) {
    popover_->dismissPopoverAnimated(true);
    popover_.reset();
  } else {
    dismissViewControllerAnimated(true);
  }
}

std::shared_ptr<EditorHost> makeEditorHost() {
  auto host = std::make_shared<EditorHost>();
  EditorHost& h = *host;
  using Done = std::function<void(std::string)>;
  h.rows = {
      {"Rating", "3", [&h](Done done) {
         auto e = std::make_shared<RatingEditorController>();
         e->setRating(3);
         return wired<RatingEditorController>(e, done, [](auto& e) { return text(e.updatedRating()); }, h);
       }},
      {"Water Type", "1", [&h](Done done) {
         auto e = std::make_shared<WaterTypeEditorController>();
         e->setWaterType(1);
         return wired<WaterTypeEditorController>(e, done, [](auto& e) { return std::to_string(e.newWaterType()); }, h);
       }},
      {"Max Depth", "18.3", [&h](Done done) {
         auto e = std::make_shared<DepthEditorController>();
         e->setDepth(18.3);
         return wired<DepthEditorController>(e, done, [](auto& e) { return text(e.updatedDepth()); }, h);
       }},
      {"Dive Number", "123456", [&h](Done done) {
         auto e = std::make_shared<DiveNumberEditorController>();
         e->setDiveNumber(123456);
         return wired<DiveNumberEditorController>(e, done, [](auto& e) { return text(e.updatedDiveNumber()); }, h);
       }},
      {"Surface Interval", "1500", [&h](Done done) {
         auto e = std::make_shared<SurfaceIntervalEditorController>();
         e->setSurfaceInterval(1500);
         return wired<SurfaceIntervalEditorController>(e, done, [](auto& e) { return text(e.updatedSurfaceInterval()); }, h);
       }},
      {"Free Dive Time", "2.5", [&h](Done done) {
         auto e = std::make_shared<BNTimeWithSecondsEditorController>();
         e->setTime(2.5);
         return wired<BNTimeWithSecondsEditorController>(e, done, [](auto& e) { return text(e.updatedTime()); }, h);
       }},
      {"Water Temp", "26.666666", [&h](Done done) {
         auto e = std::make_shared<TemperatureEditorController>();
         e->setTemperature(26.666666);
         return wired<TemperatureEditorController>(e, done, [](auto& e) { return text(e.updatedTemperature()); }, h);
       }},
      {"Weight", "4.5", [&h](Done done) {
         auto e = std::make_shared<WeightEditorController>();
         e->setWeight(4.5);
         return wired<WeightEditorController>(e, done, [](auto& e) { return text(e.updatedWeight()); }, h);
       }},
      {"Visibility", "2", [&h](Done done) {
         bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
         auto e = std::make_shared<VisibilityTypeEditorController>(pad ? "PickerView-iPad" : "PickerView");
         e->setVisibilityType(2);
         return wired<VisibilityTypeEditorController>(e, done, [](auto& e) { return std::to_string(e.updatedVisibilityType()); }, h);
       }},
      {"Pressure Groups", "C-none", [&h](Done done) {
         auto e = std::make_shared<PressureGroupEditorViewController>();
         e->setStartPressureGroup("C");
         return wired<PressureGroupEditorViewController>(
             e, done, [](auto& e) { return text(e.updatedStartPressureGroup()) + "-" + text(e.updatedEndPressureGroup()); }, h);
       }},
      {"Dive Time", "47.5", [&h](Done done) {
         auto e = std::make_shared<TimeEditorController>();
         e->setTime(47.5);
         return wired<TimeEditorController>(e, done, [](auto& e) { return text(e.updatedTime()); }, h);
       }},
      {"Entry Time", "none", [&h](Done done) {
         auto e = std::make_shared<TimeOfDayEditorController>();
         e->setTimeValue(foundation::Date{9 * 3600});
         return wired<TimeOfDayEditorController>(e, done, [](auto& e) { return text(e.updatedTimeValue()); }, h);
       }},
      {"Dive Date", "none", [&h](Done done) {
         auto e = std::make_shared<BuddyBirthdateEditorController>();
         return wired<BuddyBirthdateEditorController>(
             e, done, [](auto& e) { return text(std::optional<foundation::Date>(e.updatedBirthdate())); }, h);
       }},
      {"Service Dates", "", [&h](Done done) {
         auto e = std::make_shared<ServiceDateEditorController>();
         e->setFirstDate(gmtDay(2025, 3, 10));
         return wired<BNDatesEditorController>(
             e, done, [](auto& e) { return text(e.updatedFirstDate()) + " / " + text(e.updatedSecondDate()); }, h);
       }},
      {"Trip Dates", "", [&h](Done done) {
         auto e = std::make_shared<BNTripDatesEditorController>();
         e->setFirstDate(gmtDay(2025, 8, 2));
         return wired<BNDatesEditorController>(
             e, done, [](auto& e) { return text(e.updatedFirstDate()) + " / " + text(e.updatedSecondDate()); }, h);
       }},
  };
  return host;
}

}  // namespace benthar::test
