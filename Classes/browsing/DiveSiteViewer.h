// DiveSiteViewer: one dive site on iPhone — its nine fields and photo, edited in place, its
// position on the map (in the application or on the web) and copied from the coordinates row.
#pragma once

#include <memory>

#include "Platform/ui/TableViewMenu.h"
#include "browsing/LocationItemViewer.h"
#include "database/DiveSiteItem.h"
#include "shell/RecordListController.h"

class NameEditorController;
class GPSLocationEditorController;
class RatingEditorController;
class DepthEditorController;
class DiveSiteAltitudeEditorOrPickerController;
class DiveSiteWaterNameEditorOrPickerController;
class WaterTypeEditorController;
class DiveSiteDifficultyEditorOrPickerController;

class DiveSiteViewer : public LocationRecordViewer<DiveSiteItem>,
                       public virtual ui::TableViewShouldShowMenu,
                       public virtual ui::TableViewCanPerformAction,
                       public virtual ui::TableViewPerformAction {
public:
  enum Row { kName = 0, kCoordinates, kRating, kMaxDepth, kAltitude, kWaterName, kWaterType, kDifficulty, kComments, kRowCount };

  explicit DiveSiteViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<DiveSiteItem>& diveSiteItem() const { return item_; }
  void setDiveSiteItem(std::shared_ptr<DiveSiteItem> item) { item_ = std::move(item); }

  int fieldRowCount() const override { return kRowCount; }
  std::string titleForRow(int row) const override;
  std::string contentsForRow(int row) const override;
  bool rowIsFilled(int row) const override;
  bool rowOpensWhileViewing(int row) const override;
  bool rowKeepsLinesWhole(int row) const override { return row == kCoordinates; }

  // Editor results.
  void updateDiveSiteName(NameEditorController& editor);
  void updateDiveSiteCoordinates(GPSLocationEditorController& editor);
  void updateDiveSiteRating(RatingEditorController& editor);
  void updateDiveSiteMaxDepth(DepthEditorController& editor);
  void updateDiveSiteAltitude(DiveSiteAltitudeEditorOrPickerController& editor);
  void updateDiveSiteWaterName(DiveSiteWaterNameEditorOrPickerController& editor);
  void updateDiveSiteWaterType(WaterTypeEditorController& editor);
  void updateDiveSiteDifficulty(DiveSiteDifficultyEditorOrPickerController& editor);

  // The copy menu of the coordinates row.
  bool shouldShowMenuForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  bool canPerformAction(ui::TableView& table, const std::string& action, const ui::IndexPath& path) override;
  void performAction(ui::TableView& table, const std::string& action, const ui::IndexPath& path) override;

protected:
  void openEditorForRow(int row) override;
  void rowTappedWhileViewing(int row) override;
  void clearRow(int row) override;
  void removeRecord() override;

private:
  void showOnMap();
};
