// LocationController: the location of one dive — its dive site, city or island and country or
// region, one section each. Viewing lists the filled fields; editing lists every field of a
// linked record, links, creates and unlinks records through the record pickers and edits each
// field through its value editor. A picked or new record is stored at once; the fields and the
// dive are stored when editing ends (or, in the pad's editing popover, each field at once).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewMenu.h"
#include "editors/EditorTargetActions.h"
#include "shell/BentharApplicationProtocol.h"

class DiveItem;
class DiveSiteEditorOrPickerController;
class CityEditorOrPickerController;
class CountryEditorOrPickerController;
class RatingEditorController;
class DepthEditorController;
class WaterTypeEditorController;
class CityTypeEditorController;
class NameEditorController;
class DiveDetailsCommentsController;
class DiveSiteAltitudeEditorOrPickerController;
class DiveSiteWaterNameEditorOrPickerController;
class DiveSiteDifficultyEditorOrPickerController;
class TimeZonePicking;
class GPSLocationEditorController;

class LocationController : public ui::TableViewController,
                           public EditorTargetActions<LocationController>,
                           public virtual ui::TableViewNumberOfSections,
                           public virtual ui::TableViewDidSelectRow,
                           public virtual ui::TableViewHeightForRow,
                           public virtual ui::TableViewCanEditRow,
                           public virtual ui::TableViewEditingStyleForRow,
                           public virtual ui::TableViewCommitEditingStyle,
                           public virtual ui::TableViewShouldShowMenu,
                           public virtual ui::TableViewCanPerformAction,
                           public virtual ui::TableViewPerformAction,
                           public ui::ImagePickerControllerDelegate,
                           public virtual ui::ActionSheetClickedButton,
                           public virtual ui::PopoverControllerDidDismiss,
                           public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  enum Section { kSiteSection = 0, kCitySection = 1, kCountrySection = 2 };
  enum SiteRow { kSiteName = 0, kCoordinates, kRating, kMaxDepth, kAltitude, kWaterName, kWaterType, kDifficulty, kSitePhoto, kSiteComments, kSiteRowCount };
  enum CityRow { kCityName = 0, kCityType, kCityPhoto, kCityComments, kCityRowCount };
  enum CountryRow { kCountryName = 0, kCountryPhoto, kCurrency, kExchange, kGmtOffset, kCountryComments, kCountryRowCount };

  explicit LocationController(std::string nibName = "Location");
  ~LocationController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // The screen holds the dive's records while it has it: a store of one record would otherwise
  // drop the others with their edits.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  // A caller that shows the screen in a popover sets its action (sent by Done) and cancel action.
  bool hasTarget() const { return action().isSet(); }

  // The row kinds a section lists in the given mode, ascending.
  std::vector<int> currentRowsInSection(int section, bool editing) const;
  const std::vector<int>& currentRowList(int section) const { return rowLists_[section]; }
  int editingSection() const { return editingSection_; }
  bool isSectionLinked(int section) const;
  bool isRowFilled(int section, int kind) const;
  // The text a row shows.
  std::string contentsForRow(int section, int kind) const;
  static std::string titleForRow(int section, int kind);
  // The editor presented last, for callers that drive it.
  const std::shared_ptr<ui::ViewController>& presentedEditor() const { return presentedEditor_; }

  void doneClicked();
  void willBeRemovedFromNavigationController() override;
  void setEditing(bool editing, bool animated) override;
  // The stores; each answers whether everything it wrote was written.
  bool updateDatabase();
  bool updateDiveSiteDatabase();
  bool updateCityDatabase();
  bool updateCountryDatabase();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  // A row is as tall as its text needs (the coordinates take two lines), at least the standard row.
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;

  // The copy menu of the coordinates row.
  bool shouldShowMenuForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canPerformAction(ui::TableView& tableView, const std::string& action, const ui::IndexPath& indexPath) override;
  void performAction(ui::TableView& tableView, const std::string& action, const ui::IndexPath& indexPath) override;

  // --- Photos and the coordinates' hand-off ---
  // Whose photo the open sheet or picker replaces: 0 none, 1 the site, 2 the city, 3 the country.
  int editingPhoto() const { return editingPhoto_; }
  const std::shared_ptr<ui::ActionSheet>& photoSourceSheet() const { return photoSheet_; }
  const std::shared_ptr<ui::PopoverController>& imagePickerPopoverController() const { return imagePickerPopover_; }
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType type);
  // `rect` in the screen's view.
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType type, ui::Rect rect, bool enableEditing);
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

  // Link results.
  void updateDiveSite(DiveSiteEditorOrPickerController& editor);
  void updateCity(CityEditorOrPickerController& editor);
  void updateCountry(CountryEditorOrPickerController& editor);
  // Field results.
  void updateDiveSiteCoordinates(GPSLocationEditorController& editor);
  void updateDiveSiteRating(RatingEditorController& editor);
  void updateDiveSiteMaxDepth(DepthEditorController& editor);
  void updateDiveSiteAltitude(DiveSiteAltitudeEditorOrPickerController& editor);
  void updateDiveSiteWaterName(DiveSiteWaterNameEditorOrPickerController& editor);
  void updateDiveSiteWaterType(WaterTypeEditorController& editor);
  void updateDiveSiteDifficulty(DiveSiteDifficultyEditorOrPickerController& editor);
  void updateDiveSiteComments(DiveDetailsCommentsController& editor);
  void updateCityType(CityTypeEditorController& editor);
  void updateCityComments(DiveDetailsCommentsController& editor);
  void updateCurrency(NameEditorController& editor);
  void updateExchangeRate(NameEditorController& editor);
  void updateCountryGmtOffset(TimeZonePicking& picker);
  void updateCountryComments(DiveDetailsCommentsController& editor);
  template <class Editor>
  void commonCancelAction(Editor&) { dismissEditor(true); }

  // Outside changes.
  void diveItemChanged(const DiveItem& changed);
  void locationItemChanged(int section, int64_t primaryKey);

private:
  void rebuildLists();
  void reloadTable();
  void present(std::shared_ptr<ui::ViewController> editor);
  void dismissEditor(bool animated);
  void afterFieldResult(int section);
  void openRow(int section, int kind);
  void showPhoto(int section);
  void choosePhoto(int section);
  void presentPicker(const std::shared_ptr<ui::ImagePickerController>& picker, std::optional<ui::Rect> rect);
  void closePicker(ui::ImagePickerController& picker);
  void showCoordinatesOnMap();
  ui::Rect photoRowRect(int section);
  void observeSection(int section);
  void observeDive();
  bool storeRecord(int section);
  void reportFailedStore();
  void unlink(int section);
  template <class Record>
  void linkStored(int section, const std::shared_ptr<Record>& record);

  std::shared_ptr<DiveItem> dive_;
  bool startEditing_ = false;
  std::vector<int> rowLists_[3];
  int editingSection_ = -1;
  std::shared_ptr<ui::ViewController> presentedEditor_;
  foundation::ScopedObserver diveObserver_;
  foundation::ScopedObserver recordObservers_[3];
  std::vector<foundation::ScopedObserver> settingsObservers_;
  foundation::ScopedObserver localeObserver_;
  int editingPhoto_ = 0;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::shared_ptr<ui::PopoverController> imagePickerPopover_;
  std::weak_ptr<ui::ImagePickerController> activePicker_;
};
