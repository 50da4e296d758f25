// StatisticsController: the statistics summary, the statistics tab's root on the iPhone and a
// list of the master side on the iPad: the logbook's totals and extremes, then the rows that
// open the counts by category. Its figures come from one cached statistics query.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Value.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewControllerProtocol;
class DiveTimeOffsetEditorController;
class StatisticsDetailViewController;

class StatisticsController : public ui::TableViewController,
                             public virtual ui::TableViewNumberOfSections,
                             public virtual ui::TableViewDidSelectRow,
                             public virtual ui::TableViewAccessoryButtonTapped,
                             public BentharApplicationProtocol::PrepareToReloadData,
                             public BentharApplicationProtocol::ReloadData,
                             public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                             public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  static constexpr int kSummarySection = 0;
  static constexpr int kCategorySection = 1;
  static constexpr int kTotalDiveTimeRow = 3;
  static constexpr double kTitleWidth = 175;

  explicit StatisticsController(std::string nibName = "Statistics");
  ~StatisticsController() override;

  // The cached figures; a query fills an empty cache (a failed one leaves it empty).
  const std::optional<foundation::Dictionary>& statsDict();
  void setStatsDict(std::optional<foundation::Dictionary> stats) { statsDict_ = std::move(stats); }
  bool hasCachedStatistics() const { return statsDict_.has_value(); }
  int viewingStatsFor() const { return viewingStatsFor_; }

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }
  // The iPad pane, made on first use and kept.
  const std::shared_ptr<StatisticsDetailViewController>& statisticsDetailViewController();
  const std::shared_ptr<StatisticsDetailViewController>& existingStatisticsDetailViewController() const { return pane_; }
  // With a root list, shows the pane through it.
  void attemptToRestoreInitialState();

  // --- Offset editor callbacks ---
  void updateTotalDiveTimeBeforeFirstLoggedDive(DiveTimeOffsetEditorController& editor);
  void commonCancelAction(DiveTimeOffsetEditorController& editor);

  // --- Notification handlers ---
  void statisticsChanged();
  void localeChanged();

  // --- BentharApplicationProtocol ---
  void prepareToReloadData() override;
  void reloadData() override;
  void movingToTheMoreNavigationController() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  // --- View ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // --- Table ---
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void accessoryButtonTappedForRowWithIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  // The controller directly above the summary on its navigation stack, or nullptr.
  ui::ViewController* listAbove() const;
  // The contents text of a summary row (empty when its figure is absent).
  std::string contentsTextForRow(int row);
  void writeTotalRow(ui::TableViewCell& cell);
  void toggleTotalDiveTimeFormat();
  void openOffsetEditor();
  void pushDivesForRow(int row);
  void pushCategoryList(int row);
  // Brings the list of dives above the summary to the new figures, or pops it.
  void updateListAbove();
  void reloadTable();

  std::optional<foundation::Dictionary> statsDict_;
  int viewingStatsFor_ = -1;
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  std::shared_ptr<StatisticsDetailViewController> pane_;
  std::vector<foundation::ScopedObserver> observers_;
};
