// LocationItemViewer: what the iPhone viewers of a dive site, city and country share — a grouped
// table of the record's fields and its photo that becomes the record's editor in edit mode.
// Edits collect on the record and are written when edit mode ends; the footer's delete button
// removes the record at once unless dives (or trips) use it; a change of the record stored by
// another screen closes the editors and shows the new values.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "database/DivesData.h"
#include "database/LocationItem.h"
#include "shell/RecordListController.h"
#include "shell/RecordViewerController.h"

class DiveDetailsCommentsController;
class InfoTableViewCell;

class LocationItemViewer : public RecordViewerController<LocationItem> {
public:
  enum Section { kFieldsSection = 0, kPhotoSection = 1 };
  static constexpr double kFieldRowHeight = 44;
  static constexpr double kPhotoRowHeight = 120;

  // What tells one viewer from another.
  struct Texts {
    std::string title, deleteButtonTitle, photoTitle;
    std::string fieldCellIdentifier, imageCellIdentifier;
    double titleWidth = 122;
    std::string changedNotification;
    std::string storeFailedTitle;  // the alert when a write fails
  };

  ~LocationItemViewer() override;

  // The record shown; the viewer edits this very object.
  virtual LocationItem* location() const = 0;
  LocationItem* viewedRecord() const override { return location(); }
  const Texts& texts() const { return texts_; }

  void viewDidLoad() override;

  // The delete button: removes the record unless it is in use, which an alert explains.
  void deleteLocationItem() {
    if (location()) removeRecord();
  }

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

  // --- What each viewer supplies, by row of the fields section ---
  virtual int fieldRowCount() const = 0;
  virtual std::string titleForRow(int row) const = 0;
  virtual std::string contentsForRow(int row) const = 0;
  // Filled rows get the delete control, empty ones the insert control; the name row neither.
  virtual bool rowIsFilled(int row) const = 0;
  // Rows that react while viewing (disclosure and selection in every state).
  virtual bool rowOpensWhileViewing(int row) const = 0;
  // Rows whose every line stays whole, in a smaller font where the column is narrow (a position).
  virtual bool rowKeepsLinesWhole(int) const { return false; }

protected:
  LocationItemViewer(Texts texts, ui::TableViewStyle style);

  // A row of the fields section as the table shows it.
  void fillFieldCell(InfoTableViewCell& cell, const ui::IndexPath& path) const;

  virtual void openEditorForRow(int row) = 0;
  virtual void rowTappedWhileViewing(int row) = 0;
  virtual void clearRow(int row) = 0;
  // Removes the record; when it cannot, shows why.
  virtual void removeRecord() = 0;
  virtual void loadImage() = 0;
  // The notification's record, when it is the shown one (same kind and row id).
  virtual bool isShownRecord(const foundation::Notification& n) const = 0;
  virtual void takeRecord(const foundation::Notification& n) = 0;

  std::shared_ptr<ui::AlertView> showStoreFailure() override;
  void deleteRecord() override { removeRecord(); }
  void loadPhoto() override { loadImage(); }
  bool isViewedRecord(const foundation::Notification& n) const override { return isShownRecord(n); }
  void takeChangedRecord(const foundation::Notification& n) override { takeRecord(n); }
  void restyleVisibleCells() override;
  bool restylesInsteadOfReloading() const override { return true; }
  bool photoSheetFromTabBar(ui::TabBarController& tabs) const override;
  // The comments row: the editor while editing (its result is the record's comments), the
  // read-only text while viewing.
  void presentCommentsEditor();
  void pushReadOnlyComments();
  // The alert of a removal that the record's use prevents.
  void showInUseAlert(const std::string& title, const std::string& message);
  // Removes a city or country through `remove` unless dives or trips use it, which the alert
  // names with `kind`.
  using UsedRemoval = std::function<bool(std::optional<DivesData::DiveNumbers>*, std::optional<DivesData::TripNames>*)>;
  void removeUnlessUsed(const UsedRemoval& remove, const std::string& kind);

private:
  void applyCellStyles(ui::TableViewCell& cell, const ui::IndexPath& path) const;

  Texts texts_;
  std::vector<foundation::ScopedObserver> settingsObservers_;

protected:
  // The settings a viewer follows besides the locale (the dive-site viewer: coordinate format
  // and units); the city viewer follows no locale either.
  std::vector<std::string> settingsNotifications_;
};

// The record-typed half of a location viewer: the record it holds, and the hooks that only ask
// which kind of record a notification carries.
template <class Item>
class LocationRecordViewer : public LocationItemViewer, public RecordListViewer<Item> {
public:
  std::shared_ptr<Item> shownRecord() const override { return item_; }
  LocationItem* location() const override { return item_.get(); }

protected:
  // The logbook's calls for this kind of record.
  struct Store {
    bool (DivesData::*update)(const std::shared_ptr<Item>&, bool);
    bool (DivesData::*loadImage)(Item&);
  };

  LocationRecordViewer(Texts texts, ui::TableViewStyle style, Store store)
      : LocationItemViewer(std::move(texts), style), store_(store) {}

  bool storeRecord() override { return (DivesData::sharedLogbook().*store_.update)(item_, true); }
  void loadImage() override {
    if (item_) (DivesData::sharedLogbook().*store_.loadImage)(*item_);
  }

  bool isShownRecord(const foundation::Notification& n) const override {
    auto item = n.objectAs<Item>();
    return item && item_ && item->primaryKey() == item_->primaryKey();
  }
  void takeRecord(const foundation::Notification& n) override { item_ = n.objectAs<Item>(); }

  std::shared_ptr<Item> item_;

private:
  Store store_;
};
