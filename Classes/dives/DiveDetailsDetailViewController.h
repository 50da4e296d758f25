// DiveDetailsDetailViewController: the iPad page of one dive in the detail pane. Every field is
// a tappable label; in edit mode a tap opens the field's editor in a popover, and the dive is
// stored when edit mode ends, when the dive changes, when the page disappears and when the
// application saves its state. The owner list steps, adds and deletes; the page only asks it.
// The tank area pages through the dive's tanks with at most three recycled panels; a two-page
// panel shows the signature and the operator, boat, divemaster and trip.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/ContactViewControllers.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/PageControl.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextView.h"
#include "shell/BNDetailViewController.h"
#include "tanks/DiveDetailsTankView.h"

class BNTripsController;
class DiveDetailsShareMenu;
class DiveItem;
class DropShadowLabel;
class ProfileView;
class SignatureView;

namespace ui {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
}

class DiveDetailsDetailViewController : public BNDetailViewController,
                                        public BentharApplicationProtocol::PrepareToReloadData,
                                        public BentharApplicationProtocol::SaveCurrentState,
                                        public DiveDetailsTankViewPresents,
                                        public DiveDetailsTankViewCancels,
                                        public DiveDetailsTankViewAddsTank,
                                        public DiveDetailsTankViewMixChanged,
                                        public ui::PopoverControllerDidDismiss,
                                        public ui::ScrollViewDidScroll,
                                        public ui::ScrollViewDidEndDecelerating,
                                        public ui::ScrollViewDidEndScrollingAnimation,
                                        public ui::TextViewDidEndEditing,
                                        public contacts::PersonViewControllerDelegate {
public:
  // The fields a tap opens.
  enum class Field {
    DiveNumber, DiveDate, EntryTime, Location, Buddy, RepetitiveDiveNumber, DiveDepth, DiveTime, SurfaceInterval,
    Gas, DecoStops, StartPressureGroup, EndPressureGroup, CNS, ComputerType, Altitude, Weather, SurfaceConditions,
    UwCurrent, Visibility, Rating, WaterType, Weight, DiveSuit, EntryType, AirTemp, WaterTemp, Signature, DiveBoat,
    Divemaster, TripOperator, Trip, DiveTypes, Equipment,
  };
  static constexpr double kEditorDelay = 0.01;
  static constexpr double kProfileAnimation = 0.6;
  static constexpr double kTankDeletionSlide = 0.3;
  static constexpr int kDeleteTankSheetTag = 256;
  static constexpr const char* kSignatureOperatorPageKey = "DiveDetailsDetailViewControllerSignatureOperatorPageToShow";

  explicit DiveDetailsDetailViewController(std::string nibName = "DiveDetailsDetailView");
  ~DiveDetailsDetailViewController() override;

  // --- The owner's operations ---
  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Nothing for the dive shown; else leaves edit mode (storing the old dive), resets the tank
  // pages and moves the purge hold to the new dive. The caller reloads.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  bool isFirstItem() const { return isFirstItem_; }
  void setIsFirstItem(bool first);
  bool isLastItem() const { return isLastItem_; }
  void setIsLastItem(bool last);
  // Refills the page from the dive (or shows the empty state); enters edit mode when asked to.
  void reloadDiveDetails();
  int reloadCount() const { return reloadCount_; }

  // --- Edit mode and storing ---
  // Runs in full even for the mode it is in, so that every NO stores.
  void setEditing(bool editing, bool animated) override;
  // Stores the tanks, then the dive with the page's own change observation paused; a failure
  // shows an alert and the changes stay marked for the next store. Answers whether all was written.
  bool updateDatabase();
  void prepareToReloadData() override { setEditing(false, false); }
  void saveCurrentState() override;

  // --- Toolbar ---
  void editButtonPressed();
  void addButtonPressed();
  void deleteButtonPressed();
  // Segment 0 steps back, any other forward.
  void forwardBackControlSelected(int segment);
  // The share/print menu; the menu itself is built by showActionSheet.
  void actionButtonPressed();
  void decoStopsButtonPressed();
  // The older names the statistics lists' tests use.
  void previousNextSegmentTapped(int segment) { forwardBackControlSelected(segment); }
  void deleteButtonTapped() { deleteButtonPressed(); }
  const std::shared_ptr<ui::ActionSheet>& activeActionSheet() const { return activeActionSheet_; }
  // Sharing, printing, the picked photo and the signature copy (DiveDetailsShareMenu.cpp).
  DiveDetailsShareMenu& shareMenu();

  // --- Field taps and editors ---
  // As the field's tap recogniser fires: acts only where the field acts in the page's mode.
  void fieldTapped(Field field);
  void commonCancelAction();
  void commonModalControllerDoneAction();
  // Wraps the controller in a navigation controller in a popover anchored in the content view;
  // 320 × 480 unless the controller's preferred size is at least 320 wide and above 0 high.
  void presentViewControllerInPopover(std::shared_ptr<ui::ViewController> controller, ui::Rect rect,
                                      ui::PopoverArrowDirection arrows);
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }
  DropShadowLabel* currentlySelectedLabel() const { return currentlySelectedLabel_.get(); }
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;
  void dismissKeyboard();
  // Whole minutes the surface-interval editor opens on: the stored text, else from the end of
  // the previous dive (0 when unknown, negative or beyond 143,999).
  int64_t surfaceIntervalForEditor();
  // The repetitive number the editor opens on.
  int64_t repetitiveDiveNumberForEditor();
  // The dive before this one in the logbook's sorted list, base data loaded; nullptr for none.
  std::shared_ptr<DiveItem> diveBeforeDive(const DiveItem& dive);
  void visibilityDisclosurePressed();
  void tripOperatorDisclosurePressed();
  void tripDisclosurePressed();
  // The trip picker's answers.
  void tripPicked(BNTripsController& picker);
  void tripPickCancelled(BNTripsController& picker);
  // The operator's contact card: its values call, mail or open only while the page is not editing.
  bool shouldPerformDefaultActionForPerson(contacts::PersonViewController& controller, contacts::Person& person,
                                           contacts::PersonField field, int32_t identifier) override;
  // Keeps the comments clear of the keyboard while it is up in edit mode.
  void keyboardWillShow(const foundation::Notification& notification);
  void keyboardWillHide(const foundation::Notification& notification);
  void profileViewDoubleTapped();
  void showProfileView(bool show, bool animated);

  // Clear buttons.
  void clearRepetitiveDiveNumberButtonPressed();
  void clearSurfaceIntervalButtonPressed();
  void clearStartPressureGroupButtonPressed();
  void clearEndPressureGroupButtonPressed();
  void clearCNSValueButtonPressed();
  void clearAirTempButtonPressed();
  void clearWaterTempButtonPressed();
  void clearTripOperatorButtonPressed();
  void clearTripButtonPressed();
  void updateRepetitive();
  void updateDeco();

  // --- Tank pages ---
  void updateNumberOfTankPages();
  void displayTankViewForPage(int page);
  void tanksPageChanged();
  void signatureOperatorPageChanged();
  void deleteTankButtonPressed();
  // Deletes the tank of the current page: the row goes first; only then does the tank leave the
  // dive's list and the following tanks move up (their ids kept when the profile numbers tanks).
  void doTankDeletion();
  const std::vector<std::shared_ptr<DiveDetailsTankView>>& tankViews() const { return tankViews_; }
  // How many panels were loaded so far (a recycled panel is not loaded again).
  int tankPanelsMade() const { return tankPanelsMade_; }

  // DiveDetailsTankViewDelegate.
  void diveDetailsTankViewPresentViewController(DiveDetailsTankView& panel, std::shared_ptr<ui::ViewController> controller,
                                                ui::Rect rect, ui::PopoverArrowDirection arrows) override;
  void diveDetailsTankViewCancelAction(DiveDetailsTankView& panel, ui::ViewController& editor) override;
  void addTankForDiveDetailsTankView(DiveDetailsTankView& panel) override;
  void mixChangedForDiveDetailsTankView(DiveDetailsTankView& panel) override;

  // Scrolling.
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  // The comments typed in edit mode go into the dive when their editing ends.
  void textViewDidEndEditing(ui::TextView& textView) override;

  // --- Outlets ---
  const std::shared_ptr<ui::ScrollView>& scrollView() { view(); return scrollView_; }
  const std::shared_ptr<ui::View>& contentView() { view(); return contentView_; }
  const std::shared_ptr<ui::View>& noDivesView() { view(); return noDivesView_; }
  const std::shared_ptr<ui::Label>& noDivesMessageLabel() { view(); return noDivesMessageLabel_; }
  const std::shared_ptr<ui::SegmentedControl>& forwardBackControl() { view(); return forwardBackControl_; }
  const std::shared_ptr<ui::BarButtonItem>& editButton() { view(); return editButton_; }
  const std::shared_ptr<ui::BarButtonItem>& doneButton() { view(); return doneButton_; }
  const std::shared_ptr<ui::BarButtonItem>& addButton() { view(); return addButton_; }
  const std::shared_ptr<ui::BarButtonItem>& deleteButton() { view(); return deleteButton_; }
  const std::shared_ptr<ui::BarButtonItem>& actionButton() { view(); return actionButton_; }
  const std::shared_ptr<DropShadowLabel>& label(Field field);
  const std::shared_ptr<ui::Switch>& deco() { view(); return deco_; }
  const std::shared_ptr<ui::Switch>& repetitive() { view(); return repetitive_; }
  const std::shared_ptr<ui::Button>& decoStopsButton() { view(); return decoStopsButton_; }
  const std::shared_ptr<ui::Label>& computerTypeLabel() { view(); return computerTypeLabel_; }
  const std::shared_ptr<ui::Label>& altitudeLabel() { view(); return altitudeLabel_; }
  const std::shared_ptr<ui::Label>& repetitiveDiveNumberLabel() { view(); return repetitiveDiveNumberLabel_; }
  const std::shared_ptr<ui::Label>& cnsLabel() { view(); return cnsLabel_; }
  const std::shared_ptr<ui::ScrollView>& tanksScrollView() { view(); return tanksScrollView_; }
  const std::shared_ptr<ui::PageControl>& tanksPageControl() { view(); return tanksPageControl_; }
  const std::shared_ptr<ui::Button>& deleteTankButton() { view(); return deleteTankButton_; }
  const std::shared_ptr<ProfileView>& profileView() { view(); return profileView_; }
  const std::shared_ptr<ui::View>& profileFrameView() { view(); return profileFrameView_; }
  const std::shared_ptr<ui::TextView>& diveTypeView() { view(); return diveTypeView_; }
  const std::shared_ptr<ui::TextView>& equipmentView() { view(); return equipmentView_; }
  const std::shared_ptr<ui::TextView>& commentsView() { view(); return commentsView_; }
  const std::shared_ptr<SignatureView>& signatureView() { view(); return signatureView_; }
  const std::shared_ptr<ui::ScrollView>& signatureOperatorScrollView() { view(); return signatureOperatorScrollView_; }
  const std::shared_ptr<ui::PageControl>& signatureOperatorPageControl() { view(); return signatureOperatorPageControl_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
  void viewDidLayoutSubviews() override;
  void configureView() override {}
  std::string detailItemDescription() const override;

private:
  friend class DiveDetailsShareMenu;
  struct FieldInfo;
  // Building the page.
  std::shared_ptr<DropShadowLabel> makeField(Field field, const char* outlet, ui::Rect frame, int lines = 1);
  std::shared_ptr<ui::Label> makeCaption(const std::string& text, ui::Rect frame);
  std::shared_ptr<ui::TextView> makeTextArea(const char* outlet, ui::Rect frame, std::shared_ptr<ui::View>& frameView,
                                             Field tapField);
  void installRecognizer(ui::View& view, Field field);
  // Where a view of the page stands across it; tops and heights stay as built.
  enum class Column { CaptionA, ValueA, CaptionB, ValueB, FirstHalfB, SecondHalfB, SwitchB, BesideSwitchB, PanelA, PanelB, ColumnB, Full };
  struct Placement {
    std::weak_ptr<ui::View> view;
    Column column;
  };
  void placeInColumn(const std::shared_ptr<ui::View>& view, Column column);
  // Places every view of the page across a page `width` points wide.
  void layOutColumns(double width);
  // The location, buddy, weather, visibility, current, surface, dive computer, altitude, gas,
  // pressure group, CNS and dive suit labels take as many lines as their texts need; what lies
  // below them in their column, and everything under both columns, moves with them. Each
  // column's fields stand in order from the top; two fields of one line (the pressure groups)
  // move what lies below by what the taller of them grew.
  static constexpr Field kGrowingFields[] = {Field::Location,          Field::Buddy,          Field::Weather,
                                             Field::Visibility,        Field::UwCurrent,      Field::SurfaceConditions,
                                             Field::ComputerType,      Field::Altitude,       Field::Gas,
                                             Field::StartPressureGroup, Field::EndPressureGroup, Field::CNS,
                                             Field::DiveSuit};
  void setFieldText(Field field, std::string text);
  static double leastHeight(Field field);
  static double heightForText(DropShadowLabel& label, double least);
  void fitGrowingFields();
  void growField(Field field, const std::vector<ui::View*>& below);
  void layOutOperatorPage();
  void setUpToolbar();
  void replaceToolbarItem(const std::shared_ptr<ui::BarButtonItem>& from, const std::shared_ptr<ui::BarButtonItem>& to);
  bool toolbarHas(const std::shared_ptr<ui::BarButtonItem>& item);
  void applyStepFlags();
  void observeNotifications();
  void observeDiveChanges();
  void observeLocationChanges();
  void reloadFieldsOfDive();
  void refreshGasLabel();
  void refreshVisibility();
  void refreshOperatorDisclosures();
  void refreshBuddyLabel();
  void setCommentsFrameHeight(double height);
  ui::Rect keyboardFrameInView(const foundation::Notification& notification);
  void restoreSignatureOperatorPage();
  bool dismissOwnActionSheet();

  // Editors (DiveDetailsDetailViewControllerEditors.cpp).
  void openEditor(Field field);
  ui::Rect anchorOf(const ui::View& view, bool convert);
  ui::Rect captionWithValue(const ui::View& caption, const ui::View& value, bool convert);
  template <class E, class Update>
  void bindEditor(E& editor, Update update);
  // The share, print, photo and copy menu shown from the Action button, and the signature's copy
  // menu on a long press (DiveDetailsDetailViewControllerSharing.cpp).
  void showActionSheet(ui::BarButtonItem& fromButton);
  void copyPasteMenuRequested(ui::LongPressGestureRecognizer& recognizer);

  // Tanks.
  int furtherTankCount() const;
  std::shared_ptr<DiveDetailsTankView> makeTankPanel();
  void updateTankView(DiveDetailsTankView& panel, int page);
  void setDeleteTankButton(int page);
  void removeAllTankPanels();

  std::shared_ptr<DiveItem> dive_;
  bool isFirstItem_ = true;
  bool isLastItem_ = true;
  bool startEditing_ = false;
  bool signatureOperatorPageControlIsChangingPage_ = false;
  bool tanksPageControlIsChangingPage_ = false;
  bool firstDisplaySinceViewLoad_ = false;
  int reloadCount_ = 0;
  int tankPanelsMade_ = 0;
  std::shared_ptr<ui::PopoverController> popoverController_;
  std::shared_ptr<ui::ActionSheet> activeActionSheet_;
  std::shared_ptr<DiveDetailsShareMenu> shareMenu_;
  std::shared_ptr<DropShadowLabel> currentlySelectedLabel_;
  // The card that asks the page before its default actions, cut loose when the page goes.
  std::weak_ptr<contacts::PersonViewController> operatorCard_;
  foundation::ScopedObserver keyboardShowObserver_, keyboardHideObserver_;
  std::vector<std::shared_ptr<DiveDetailsTankView>> tankViews_;
  std::vector<Placement> placements_;
  double laidOutWidth_ = 0;
  double columnB_ = 0;
  // How far the views under both columns were moved for the grown labels.
  double belowColumnsMoved_ = 0;
  // The captions and values of the operator's page, top to bottom.
  std::vector<std::pair<std::shared_ptr<ui::Label>, std::shared_ptr<DropShadowLabel>>> operatorRows_;

  std::shared_ptr<ui::SegmentedControl> forwardBackControl_;
  std::shared_ptr<ui::BarButtonItem> editButton_, doneButton_, noEditButton_, deleteButton_, noDeleteButton_,
      spaceBeforeAddButton_, addButton_, actionButton_, noActionButton_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> noDivesView_, contentView_;
  std::shared_ptr<ui::Label> noDivesMessageLabel_;
  std::vector<std::shared_ptr<DropShadowLabel>> fields_;  // by Field
  std::shared_ptr<ui::Label> computerTypeLabel_, altitudeLabel_, repetitiveDiveNumberLabel_, cnsLabel_;
  std::shared_ptr<ui::Switch> deco_, repetitive_;
  std::shared_ptr<ui::Button> decoStopsButton_, deleteTankButton_;
  std::shared_ptr<ui::View> tanksFrameView_;
  std::shared_ptr<ui::ScrollView> tanksScrollView_;
  std::shared_ptr<ui::PageControl> tanksPageControl_;
  std::shared_ptr<ProfileView> profileView_;
  std::shared_ptr<ui::View> profileFrameView_;
  double profileFrameHeight_ = 0;
  std::shared_ptr<ui::View> diveTypeFrameView_, equipmentFrameView_, commentsFrameView_;
  std::shared_ptr<ui::TextView> diveTypeView_, equipmentView_, commentsView_;
  std::shared_ptr<ui::View> signatureOperatorFrameView_, signatureOperatorContentView_;
  std::shared_ptr<ui::ScrollView> signatureOperatorScrollView_;
  std::shared_ptr<ui::PageControl> signatureOperatorPageControl_;
  std::shared_ptr<SignatureView> signatureView_;

  foundation::ScopedObserver measurementObserver_, freeDiveObserver_, diveObserver_, siteObserver_, cityObserver_,
      countryObserver_, equipmentObserver_, localeObserver_;
};
