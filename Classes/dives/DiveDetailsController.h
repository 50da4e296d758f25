// DiveDetailsController: the iPhone screen of one dive — overview, metrics with the profile,
// tanks, environment and gear with dive types, equipment and operator, comments, signature —
// each row opening its section's screen. The list keeps one instance, gives it the dive, the
// first/last flags and whether to start editing, and pushes it; stepping asks the list beneath.
// It writes only the comments, the signature and the list of further tanks itself.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewMenu.h"

class DiveItem;
class DivesData;
class DiveDetailsCell;
class DiveDetailsCommentsController;
class SignatureEditorController;
class TankItemProtocol;
namespace graphics {
class Image;
}

// What a list beneath the details answers to their previous/next control: the dive list and
// the lists of dives behind a figure.
class DiveDetailsStepping {
public:
  virtual ~DiveDetailsStepping() = default;
  virtual void showPreviousDive() = 0;
  virtual void showNextDive() = 0;
};

class DiveDetailsController : public ui::TableViewController,
                              public virtual ui::TableViewNumberOfSections,
                              public virtual ui::TableViewHeightForRow,
                              public virtual ui::TableViewDidSelectRow,
                              public virtual ui::TableViewCanEditRow,
                              public virtual ui::TableViewCommitEditingStyle,
                              public virtual ui::TableViewEditingStyleForRow,
                              public virtual ui::TableViewShouldShowMenu,
                              public virtual ui::TableViewCanPerformAction,
                              public virtual ui::TableViewPerformAction,
                              public ui::NavigationControllerWillShow,
                              public ui::ActionSheetClickedButton,
                              public ui::ImagePickerControllerDelegate {
public:
  enum Section { kOverview = 0, kMetrics, kTanks, kEnvironment, kComments, kSignature, kSectionCount };
  // A dive holds at most the main tank and nine further ones.
  static constexpr int kMaximumTanks = 10;
  static constexpr int64_t kHighestTankID = 9;
  static constexpr const char* kSignaturePasteboardType = "com.orvanite.benthar.signatureType";

  // Bits of the share sheet's tag, one per optional button.
  static constexpr int kShareSitePhoto = 2;
  static constexpr int kShareProfileImage = 4;
  static constexpr int kShareLibraryPhoto = 8;
  static constexpr int kShareCameraPhoto = 16;
  static constexpr int kSharePrint = 32;

  explicit DiveDetailsController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
  ~DiveDetailsController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Moves the purge hold from the old dive to the new one; does not reload.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool isFirstDive() const { return isFirstDive_; }
  void setIsFirstDive(bool first);
  bool isLastDive() const { return isLastDive_; }
  void setIsLastDive(bool last);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  // The previous/next control, when the screen was loaded over a list.
  const std::shared_ptr<ui::SegmentedControl>& forwardBackControl() const { return forwardBackControl_; }
  const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
  // Cells of the first four sections get a white background (set when the device has no local
  // notifications, whose devices draw cells without one).
  bool needToSetBackgroundColorOnLoadedCells() const { return needToSetBackgroundColorOnLoadedCells_; }

  void reloadDiveDetails();
  // The title "Title Format" with the number.
  void titleWithDiveNumber(std::optional<int64_t> number);
  void toggleSelector();
  // As a tap on the previous/next control's segment: 0 steps back, any other forward.
  void previousNextSegmentTapped(int segment);

  // --- Tanks ---
  int numberOfFurtherTanks();
  bool hasAddTankRow();
  void populateTankCell(DiveDetailsCell& cell, int row, const TankItemProtocol& tank);
  // Litres a minute at the surface, or nothing when it cannot be worked out.
  std::optional<double> surfaceAirConsumption(const TankItemProtocol& tank);
  void tankItemRemoved(int64_t primaryKey);

  // --- Editor callbacks ---
  void updateComments(DiveDetailsCommentsController& editor);
  void cancelUpdateComments(DiveDetailsCommentsController& editor);
  void updateSignature(SignatureEditorController& editor);
  void cancelUpdateSignature(SignatureEditorController& editor);

  // --- Notifications ---
  void diveItemChanged(const std::shared_ptr<DiveItem>& dive);
  void locationItemChanged(int which, int64_t primaryKey);

  // --- Sharing and printing ---
  void shareDiveDetails();
  const std::shared_ptr<ui::ActionSheet>& shareSheet() const { return shareSheet_; }
  // The option that button `index` of a sheet tagged `tag` stands for (one of the bits), 0 for
  // "without Photo", -1 for none.
  static int shareOptionForButton(int tag, int index);
  void shareDiveWithImage(std::shared_ptr<graphics::Image> image);
  void postActivityViewController(std::shared_ptr<graphics::Image> image);
  void printDive();
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  void imagePickerDidFinish(std::shared_ptr<graphics::Image> editedImage);
  void imagePickerDidCancel();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  bool shouldShowMenuForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canPerformAction(ui::TableView& tableView, const std::string& action, const ui::IndexPath& indexPath) override;
  void performAction(ui::TableView& tableView, const std::string& action, const ui::IndexPath& indexPath) override;
  void willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool animated) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

private:
  void updateSegments();
  void loadTanksIfNeeded();
  void fillOverview(DiveDetailsCell& cell, int row);
  void fillMetrics(DiveDetailsCell& cell);
  void fillEnvironment(DiveDetailsCell& cell);
  // The overview, metrics or environment row at `p`, set up and filled: dequeued from `tableView`
  // when one is given, else the row kept for measuring. Nothing for the other rows.
  std::shared_ptr<DiveDetailsCell> detailsCell(ui::TableView* tableView, const ui::IndexPath& p);
  // The height of that row for its texts at the table's width, never less than `height`.
  double fittingHeight(ui::TableView& tableView, const ui::IndexPath& p, double height);
  void openTank(int row);
  void openComments();
  void pushSection(std::shared_ptr<ui::ViewController> screen);
  void observeLocations();
  void showWriteFailure(const std::string& what);
  bool signatureIsEmpty() const;

  std::shared_ptr<DiveItem> dive_;
  bool isFirstDive_ = true;
  bool isLastDive_ = true;
  bool startEditing_ = false;
  bool commentsStartedEditing_ = false;
  bool needToSetBackgroundColorOnLoadedCells_ = false;
  DivesData* logbook_ = nullptr;
  std::shared_ptr<ui::SegmentedControl> forwardBackControl_;
  // The picker this screen answers, so that it is told when the screen goes first.
  std::weak_ptr<ui::ImagePickerController> picker_;
  std::shared_ptr<ui::Button> shareButton_;
  std::shared_ptr<ui::ActionSheet> shareSheet_;
  std::vector<foundation::ScopedObserver> settingsObservers_;
  std::vector<foundation::ScopedObserver> locationObservers_;
  foundation::ScopedObserver localeObserver_;
  foundation::ScopedObserver diveChangeObserver_;
  foundation::ScopedObserver tankRemovedObserver_;
  // One row of each kind, filled only to measure the height its texts need.
  std::map<std::string, std::shared_ptr<DiveDetailsCell>> measuringCells_;
};
