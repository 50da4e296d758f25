// BNTripDestinationController: a trip's destination — its city and its country, each with its
// own fields — shown, or edited on working copies of the caller's records. Done stores both
// copies and reports to the caller, which links the trip to them; Cancel stores nothing, but a
// city or country newly made in its picker is stored at once, since the trip needs its row id.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableView.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "editors/EditorTargetActions.h"
#include "shell/BentharApplicationProtocol.h"

class CityEditorOrPickerController;
class TripItem;
class CityTypeEditorController;
class CountryEditorOrPickerController;
class DiveDetailsCommentsController;
class InfoTableViewCell;
class NameEditorController;
class TimeZonePicking;

class BNTripDestinationController : public ui::TableViewController,
                                    public EditorTargetActions<BNTripDestinationController>,
                                    public virtual ui::TableViewNumberOfSections,
                                    public virtual ui::TableViewDidSelectRow,
                                    public virtual ui::TableViewHeightForRow,
                                    public virtual ui::TableViewEditingStyleForRow,
                                    public virtual ui::TableViewCommitEditingStyle,
                                    public ui::ImagePickerControllerDelegate,
                                    public ui::ActionSheetClickedButton,
                                    public ui::PopoverControllerDidDismiss,
                                    public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  enum CityKind { kCityName = 0, kCityType, kCityPhoto, kCityComments, kCityKindCount };
  enum CountryKind { kCountryName = 0, kCountryPhoto, kCurrency, kExchangeRate, kGmtOffset, kCountryComments, kCountryKindCount };
  static constexpr int kCitySection = 0;
  static constexpr int kCountrySection = 1;
  enum EditingPhoto { kNoPhoto = 0, kCityPhotoEditing = 1, kCountryPhotoEditing = 2 };
  static constexpr double kPopoverWidth = 320;
  static constexpr double kPopoverHeight = 760;
  // On the pad the picker is shown this long after the choice, once the tap has been handled.
  static constexpr double kPickerDelay = 0.01;

  explicit BNTripDestinationController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~BNTripDestinationController() override;

  // The records as the caller gave them (copies), and the working copies shown and edited.
  const std::shared_ptr<CityItem>& city() const { return city_; }
  void setCity(const std::shared_ptr<CityItem>& city);
  const std::shared_ptr<CityItem>& updatedCity() const { return updatedCity_; }
  const std::shared_ptr<CountryItem>& country() const { return country_; }
  void setCountry(const std::shared_ptr<CountryItem>& country);
  const std::shared_ptr<CountryItem>& updatedCountry() const { return updatedCountry_; }
  // Links the trip to the chosen city and country; a record the logbook gave no row id (its store
  // failed) is not linked, and a link to the same row keeps the trip's value.
  void linkChosenDestination(TripItem& trip) const;
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) { startEditing_ = start; }
  bool hasTarget() const { return action().isSet() || cancelAction().isSet(); }
  int editingSection() const { return editingSection_; }
  int editingPhoto() const { return editingPhoto_; }
  const std::vector<int>& currentRowListInCitySection() const { return cityRows_; }
  const std::vector<int>& currentRowListInCountrySection() const { return countryRows_; }
  const std::shared_ptr<ui::PopoverController>& imagePickerPopoverController() const { return imagePickerPopover_; }
  // The editor presented last, for callers that drive it.
  const std::shared_ptr<ui::ViewController>& presentedEditor() const { return presentedEditor_; }

  // The row kinds of a section in a mode.
  std::vector<int> currentRowsInCitySection(bool editing) const;
  std::vector<int> currentRowsInCountrySection(bool editing) const;
  // The texts of a row.
  static std::string titleForRow(int section, int kind);
  std::string contentsForRow(int section, int kind) const;
  // A stored offset as seconds: values below 15 in magnitude are whole hours.
  static int64_t offsetSeconds(int64_t stored);
  // The offset as a zone text of the current date.
  static std::string offsetText(int64_t stored);
  // A rate read from the whole text in the current locale; nothing when it is not a number.
  static std::optional<double> rateFromText(const std::string& text);

  void doneClicked();
  void cancelClicked();
  void updateCityDatabase();
  void updateCountryDatabase();
  void updateDatabase();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  void didReceiveMemoryWarning() override;
  void willBeRemovedFromNavigationController() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Editor results.
  void updateCity(CityEditorOrPickerController& picker);
  void updateCityType(CityTypeEditorController& editor);
  void updateCityComments(DiveDetailsCommentsController& editor);
  void updateCountry(CountryEditorOrPickerController& picker);
  void updateCurrency(NameEditorController& editor);
  void updateExchangeRate(NameEditorController& editor);
  void updateCountryGmtOffset(TimeZonePicking& picker);
  void updateCountryComments(DiveDetailsCommentsController& editor);
  template <class Editor>
  void commonCancelAction(Editor&) { dismissEditor(); }

  // --- Photo choice ---
  void choosePhoto(int whose, const ui::IndexPath& row);
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source);
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source, ui::Rect fromRect, bool enableEditing);
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

private:
  // A row as the table shows it (a measured row is filled as the shown one).
  void fillCell(InfoTableViewCell& cell, const ui::IndexPath& path);
  int kindAt(int section, int row) const;
  bool kindHasValue(int section, int kind) const;
  bool tableEditing() const;
  void present(std::shared_ptr<ui::ViewController> editor);
  void dismissEditor();
  void openRow(int section, int kind, const ui::IndexPath& path);
  void afterFieldResult();
  void reload();
  void closePicker(ui::ImagePickerController& picker);
  ui::Rect rectOfRow(const ui::IndexPath& path);

  std::shared_ptr<CityItem> city_, updatedCity_;
  std::shared_ptr<CountryItem> country_, updatedCountry_;
  std::vector<int> cityRows_, countryRows_;
  bool rowListsSet_ = false;
  bool startEditing_ = false;
  int editingSection_ = -1;
  int editingPhoto_ = kNoPhoto;
  std::shared_ptr<ui::PopoverController> imagePickerPopover_;
  std::shared_ptr<ui::ImagePickerController> picker_;
  bool pickerIsCamera_ = false;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::shared_ptr<ui::ViewController> presentedEditor_;
  foundation::ScopedObserver measurementObserver_;
  foundation::ScopedObserver localeObserver_;
};
