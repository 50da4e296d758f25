// TankMixViewerController: the read-only gas of one tank — its mix and the oxygen limits with
// the depths they allow — shown by the pad's tank panel in a popover.
#pragma once

#include <memory>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"

class TankMixViewerController : public ui::TableViewController, public virtual ui::TableViewDidSelectRow {
public:
  enum RowKind { kMix = 0, kMaxPPO2, kMinPPO2 };
  static constexpr double kWidth = 320;
  static constexpr double kExtraHeight = 120;

  explicit TankMixViewerController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~TankMixViewerController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  // The dive itself for its first tank, or one of its further tanks.
  TankItemProtocol* tank() const { return tank_; }
  void setTank(TankItemProtocol* tank, std::shared_ptr<TankItem> further = nullptr);
  const std::vector<int>& currentRowList() const { return currentRowList_; }
  std::vector<int> currentRows(bool editing) const;
  std::string valueForRow(int kind) const;
  // 320 wide, the rows' height plus 120; rebuilds the rows first (and keeps the size as the
  // controller's popover size).
  ui::Size popoverContentSize();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  void rebuildAndReload();

  std::shared_ptr<DiveItem> dive_;
  TankItemProtocol* tank_ = nullptr;
  // Holds a further tank shown, so the pointer above stays good.
  std::shared_ptr<TankItem> tankItem_;
  std::vector<int> currentRowList_;
  std::vector<foundation::ScopedObserver> observers_;
  foundation::ScopedObserver localeObserver_;
};
