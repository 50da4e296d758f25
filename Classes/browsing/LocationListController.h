// LocationListController: what the dive-site, city and country lists share — the indexed and
// searchable list of RecordListController pushed above the Locations tab root (iPhone) or the
// iPad root list, the photo rows, the add flow, the removal of a viewer's record and the in-use
// texts of cities and countries, which trips may use as well as dives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ui/AlertView.h"
#include "browsing/LocationItemWithPhotoCell.h"
#include "database/DivesData.h"
#include "editors/NameEditorController.h"
#include "shell/BNNavigationController.h"
#include "shell/ControllerActions.h"
#include "shell/PhotoNameRow.h"
#include "shell/RecordListController.h"

// The texts of the add flow.
struct LocationListAddTexts {
  std::string editorTitle, placeholder;
  std::string failedTitle;  // the alert when the new record cannot be stored
};

// The in-use message of a city or country used by dives and trips. `kind` is "City/Island" or
// "Country/Region"; the numbers are those of the dives, the names those of the trips (nothing
// or empty: none).
std::pair<std::string, std::string> locationInUseTexts(const std::string& kind,
                                                       const std::optional<DivesData::DiveNumbers>& dives,
                                                       const std::optional<DivesData::TripNames>& trips);
// The alert a failed store of a location record shows (title, "Okay").
std::shared_ptr<ui::AlertView> showLocationStoreFailure(const std::string& title);

template <class Record>
class LocationListController : public RecordListController<Record>, public virtual ui::TableViewHeightForRow {
public:
  using Base = RecordListController<Record>;
  using RecordPtr = std::shared_ptr<Record>;
  using typename Base::DiveNumbers;

  bool dataJustReloaded() const { return dataJustReloaded_; }
  bool observingRemovals() const { return removedObserver_.has_value(); }

  // A row is as tall as every line of its name, in the list and in its search results.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto record = this->recordAt(table, path);
    if (!record) return ui::TableViewCell::kDefaultRowHeight;
    return photo_name_row::rowHeight(record->name().value_or(""), table.widthForRows(), table.isEditing());
  }

  void reloadData() override {
    Base::reloadData();
    // Set after the list's own pop, whose appearance would otherwise clear it at once.
    dataJustReloaded_ = true;
  }
  void viewWillAppear(bool animated) override {
    // The list saves its place again once it is shown after a logbook reload.
    dataJustReloaded_ = false;
    Base::viewWillAppear(animated);
  }
  void viewDidAppear(bool animated) override {
    Base::viewDidAppear(animated);
    removedObserver_.reset();
  }

  // Asks for the name of a new record.
  void addNewRecord() {
    auto editor = std::make_shared<NameEditorController>("NameEditor");
    editor->setTitle(foundation::localized(addTexts_.editorTitle));
    editor->setName(std::nullopt);
    editor->setTarget(sharedSelf<LocationListController>(this), &LocationListController::loadNewRecordAndEdit,
                      &LocationListController::cancelAddRecordAction);
    editor->setAllowEmptyName(false);
    editor->setPlaceholder(foundation::localized(addTexts_.placeholder));
    ui::ViewController* presenter = this->navigationController();
    std::shared_ptr<ui::NavigationController> nav;
    if (Base::isPad()) {
      nav = std::make_shared<ui::NavigationController>(editor);
      nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
      if (!presenter && this->rootViewController()) presenter = this->rootViewController()->rootListViewController().navigationController();
    } else {
      nav = std::make_shared<BNNavigationController>(editor);
    }
    if (!presenter) presenter = this;
    presenter->presentViewController(nav, true);
  }
  // The name editor's Save: stores the record and opens it for editing.
  void loadNewRecordAndEdit(NameEditorController& editor) {
    auto record = std::make_shared<Record>();
    record->setName(editor.updatedName());
    // The added notification has put the row in place by the time the store answers.
    if (!storeRecord(record)) {
      editor.dismissViewControllerAnimated(true);
      this->keepAlert(showLocationStoreFailure(addTexts_.failedTitle));
      return;
    }
    if (Base::isPad()) {
      auto path = Base::sectionItemList().indexPathForItem(record);
      this->setPaneFlagsFromRow(path);
      this->showInPane(record, true, true, true);
      if (path) this->selectAndScroll(*path);
      this->refreshPane();
    } else if (auto* nav = this->navigationController()) {
      nav->pushViewController(makeViewer(record, true), true);
    }
    editor.dismissViewControllerAnimated(true);
  }
  void cancelAddRecordAction(NameEditorController& editor) { editor.dismissViewControllerAnimated(true); }

  // The section index's search symbol shows the search bar and jumps to no section.
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override {
    if (this->isResults(table)) return -1;
    const int section = Base::sectionItemList().sectionForSectionIndexTitle(title, index);
    if (section == -1) {
      const auto& header = table.tableHeaderView();
      table.scrollRectToVisible(header ? header->bounds() : ui::Rect{}, false);
    }
    return section;
  }


protected:
  LocationListController(RecordListParameters parameters, std::string nibName, LocationListAddTexts addTexts)
      : Base(std::move(parameters), std::move(nibName)), addTexts_(std::move(addTexts)) {}

  // --- What each list supplies ---
  virtual std::shared_ptr<ui::ViewController> makeLocationViewer(const RecordPtr& record, bool editing) = 0;
  virtual bool storeRecord(const RecordPtr& record) = 0;
  virtual void loadDetails(Record& record) = 0;

  // --- Shared hooks of the record list ---
  bool ownsItsStack() const override { return false; }
  bool savesStateOnDisappearing() const override { return !dataJustReloaded_; }
  bool unnamedMatchEmptySearch() const override { return false; }
  std::shared_ptr<ui::TableViewCell> makeCell(const std::string& reuseIdentifier) override {
    return std::make_shared<LocationItemWithPhotoCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
  }
  void configureCell(ui::TableViewCell& cell, const RecordPtr& record) override {
    if (auto* c = dynamic_cast<LocationItemWithPhotoCell*>(&cell)) c->setItem(record);
  }
  std::shared_ptr<ui::ViewController> makeViewer(const RecordPtr& record) override { return makeViewer(record, false); }
  // A viewer about to be pushed: the list follows removals until it shows again.
  std::shared_ptr<ui::ViewController> makeViewer(const RecordPtr& record, bool editing) {
    if (record && record->primaryKey() >= 0 && !record->expandedDataLoaded()) loadDetails(*record);
    if (!removedObserver_) {
      std::weak_ptr<ui::ViewController> weak = this->weak_from_this();
      removedObserver_.emplace(this->parameters().removedNotification, nullptr, [weak, this](const foundation::Notification& n) {
        if (weak.lock()) this->recordRemoved(n.objectAs<Record>());
      });
    }
    return makeLocationViewer(record, editing);
  }
  void addAction() override { addNewRecord(); }
  void listDidLoad() override {
    if (Base::isPad()) return;
    this->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Add, barAction(sharedSelf<LocationListController>(this), &LocationListController::addNewRecord)));
  }
private:
  LocationListAddTexts addTexts_;
  bool dataJustReloaded_ = false;
  std::optional<foundation::ScopedObserver> removedObserver_;
};
