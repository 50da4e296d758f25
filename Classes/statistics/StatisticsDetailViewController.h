// StatisticsDetailViewController: the iPad pane of the statistics beside the summary list: the
// eight figures as large labels. It never reads the logbook: the summary hands it the figures.
// It follows the unit, free-dive, total-dive-time-format and locale settings, and a tap on the
// total dive time switches its format.
#pragma once

#include <memory>
#include <optional>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Value.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "shell/BNDetailViewController.h"
#include "shell/BNVerticalScrollView.h"

class StatisticsDetailViewController : public BNDetailViewController {
public:
  // The content's distance below the toolbar, as the layout gives it.
  static constexpr double kTopToAnchorConstant = 20;

  explicit StatisticsDetailViewController(std::string nibName = "StatisticsDetailView");

  const std::optional<foundation::Dictionary>& statsDict() const { return statsDict_; }
  // An equal dictionary (or nothing again) changes nothing; another rewrites every label.
  void setStatsDict(std::optional<foundation::Dictionary> stats);
  void reloadStatisticsDetails();
  void configureView() override {}
  void totalDiveTimeTapped(ui::TapGestureRecognizer& recognizer);

  // --- Outlets ---
  const std::shared_ptr<BNVerticalScrollView>& scrollView() { view(); return scrollView_; }
  const std::shared_ptr<ui::View>& contentView() { view(); return contentView_; }
  const std::shared_ptr<ui::Label>& diveTimeLabel() { view(); return diveTimeLabel_; }
  const std::shared_ptr<ui::Label>& diveCount() { view(); return diveCount_; }
  const std::shared_ptr<ui::Label>& firstDiveNumber() { view(); return firstDiveNumber_; }
  const std::shared_ptr<ui::Label>& lastDiveNumber() { view(); return lastDiveNumber_; }
  const std::shared_ptr<ui::Label>& diveTime() { view(); return diveTime_; }
  const std::shared_ptr<ui::Label>& longestDiveTime() { view(); return longestDiveTime_; }
  const std::shared_ptr<ui::Label>& averageDiveTime() { view(); return averageDiveTime_; }
  const std::shared_ptr<ui::Label>& deepestDiveDepth() { view(); return deepestDiveDepth_; }
  const std::shared_ptr<ui::Label>& averageMaximumDepth() { view(); return averageMaximumDepth_; }
  // How many times each group of labels was written (tests see what a change rewrote).
  int depthWrites() const { return depthWrites_; }
  int diveTimeWrites() const { return diveTimeWrites_; }
  int totalWrites() const { return totalWrites_; }
  double topToAnchorConstant() const { return topToAnchorConstant_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Lays the content under the toolbar and the top bars after every layout.
  void viewDidLayoutSubviews() override;

private:
  void writeCounts();
  void writeTotal();
  void writeDiveTimes();
  void writeDepths();

  std::optional<foundation::Dictionary> statsDict_;
  std::shared_ptr<BNVerticalScrollView> scrollView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::Label> diveTimeLabel_, diveCount_, firstDiveNumber_, lastDiveNumber_, diveTime_,
      longestDiveTime_, averageDiveTime_, deepestDiveDepth_, averageMaximumDepth_;
  std::vector<foundation::ScopedObserver> observers_;
  double rememberedTopConstant_ = kTopToAnchorConstant;
  double topToAnchorConstant_ = kTopToAnchorConstant;
  int depthWrites_ = 0;
  int diveTimeWrites_ = 0;
  int totalWrites_ = 0;
};
