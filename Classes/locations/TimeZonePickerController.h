// TimeZonePickerController: the first of the two time-zone lists: a row for the system's own
// zone, then one row per region, which opens that region's zone list. Refreshed every quarter
// of an hour while the picker is open.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/TableView.h"
#include "locations/Region.h"
#include "locations/TimeZonePicking.h"

class TimeZonePickerController : public ui::TableViewController,
                                 public TimeZonePicking,
                                 public virtual ui::TableViewDidSelectRow {
public:
  static constexpr const char* kDefaultRegionCellIdentifier = "DefaultRegionCell";
  static constexpr const char* kRegionCellIdentifier = "RegionCell";
  static constexpr foundation::TimeInterval kRegionsRefreshInterval = 900;

  explicit TimeZonePickerController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
  ~TimeZonePickerController() override;

  const std::vector<std::shared_ptr<Region>>& displayList() const { return displayList_; }
  const std::shared_ptr<foundation::Calendar>& calendar() const { return calendar_; }

  const Action& action() const { return action_; }
  void setAction(Action a) { action_ = std::move(a); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action a) { cancelAction_ = std::move(a); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(TimeZonePicking&), void (T::*cancelAction)(TimeZonePicking&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }
  const std::optional<foundation::TimeZone>& selectedTimeZone() const override { return selectedTimeZone_; }

  // The regions of every zone the library knows.
  void setUpDisplayList();
  // Gives every region the current moment.
  void updateRegions();
  void cancelClicked();
  bool isRefreshingRegions() const;
  // The first quarter-hour mark after the start of the minute following `now`.
  static foundation::Date firstRegionsRefresh(foundation::Date now, const foundation::Calendar& calendar);
  // The start of the minute following `now`.
  static foundation::Date startOfNextMinute(foundation::Date now, const foundation::Calendar& calendar);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didReceiveMemoryWarning() override { updateRegions(); }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(displayList_.size()) + 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  void setRegionsTimer(std::optional<dispatch::TimerId> timer);

  std::vector<std::shared_ptr<Region>> displayList_;
  std::shared_ptr<foundation::Calendar> calendar_;
  std::optional<dispatch::TimerId> regionsTimer_;
  Action action_, cancelAction_;
  std::optional<foundation::TimeZone> selectedTimeZone_;
  bool tookSystemZone_ = false;
};
