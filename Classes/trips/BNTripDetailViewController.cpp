#include "trips/BNTripDetailViewController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ImageNamed.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/BNTripBuddiesController.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/ShopItem.h"
#include "editors/BNTripDatesEditorController.h"
#include "editors/RatingEditorController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowLabel.h"
#include "shell/PhotoFrameImageView.h"
#include "trips/BNTripDestinationController.h"
#include "trips/ShopContactCard.h"
#include "trips/TripAlerts.h"
#include "trips/TripTexts.h"

namespace {

const char* const kTable = "OperatorAndTrip";
constexpr double kMinimumFieldFontSize = 12;
constexpr double kTitleX = 300, kTitleWidth = 110, kFieldX = 415, kFieldWidth = 300, kRowHeight = 30, kRightMargin = 20;

std::string longDate(const std::optional<foundation::Date>& date) {
  return date ? BentharDateFormatter::gmtLongDateStringFormatter().stringFromDate(*date) : "";
}

}  // namespace

BNTripDetailViewController::BNTripDetailViewController(std::string nibName) : DetailPaneController(std::move(nibName)) {}

BNTripDetailViewController::~BNTripDetailViewController() {
  if (editTripName_ && editTripName_->delegate() == this) editTripName_->setDelegate(nullptr);
  if (commentsView_ && commentsView_->delegate() == this) commentsView_->setDelegate(nullptr);
}

void BNTripDetailViewController::setTripItem(std::shared_ptr<TripItem> trip) {
  if (trip == tripItem_) return;
  leaveEditingForNewRecord();
  tripItem_ = std::move(trip);
  setDetailItem(tripItem_);
}

// --- Fields ---

double BNTripDetailViewController::loadFields(ui::View& content) {
  photoView()->setFrame(ui::Rect{10, 10, kPhotoBox.width, kPhotoBox.height});
  auto self = this;
  // The fields end inside the pane, and follow its width when it turns.
  const double fieldWidth = std::clamp(content.bounds().width() - kRightMargin - kFieldX, 0.0, kFieldWidth);
  auto field = [&](double y, double height, const char* placeholder) {
    auto label = std::make_shared<DropShadowLabel>(ui::Rect{kFieldX, y, fieldWidth, height});
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setPlaceholder(foundation::localized(placeholder, kTable));
    label->setNumberOfLines(0);
    content.addSubview(label);
    return label;
  };
  auto title = [&](double y, const char* key, const char* table) {
    auto label = std::make_shared<ui::Label>(ui::Rect{kTitleX, y, kTitleWidth, kRowHeight});
    label->setText(table ? foundation::localized(key, table) : foundation::localized(key));
    label->setTextColor(ui::Color::grayColor());
    label->setFont(ui::Font::systemFontOfSize(14));
    content.addSubview(label);
    titles_.push_back(label);
  };
  tripName_ = std::make_shared<DropShadowLabel>(ui::Rect{kTitleX, 10, fieldWidth + kTitleWidth + 5, 36});
  tripName_->setFont(ui::Font::boldSystemFontOfSize(24));
  tripName_->setNumberOfLines(0);
  tripName_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  content.addSubview(tripName_);
  editTripName_ = std::make_shared<ui::TextField>(ui::Rect{kTitleX, 10, fieldWidth + kTitleWidth + 5, 36});
  editTripName_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  // A long name shows whole in a smaller font on the field's one line.
  editTripName_->setAdjustsFontSizeToFitWidth(true);
  editTripName_->setMinimumFontSize(kMinimumFieldFontSize);
  editTripName_->setPlaceholder(foundation::localized("Trip Name", kTable));
  editTripName_->setAlpha(0);
  editTripName_->setDelegate(this);
  content.addSubview(editTripName_);
  title(60, "Start Date", kTable);
  startDate_ = field(60, kRowHeight, "Start Date");
  title(95, "End Date", kTable);
  endDate_ = field(95, kRowHeight, "End Date");
  title(130, "Destination", kTable);
  destination_ = field(130, 50, "Destination");
  title(185, "Operator", kTable);
  operator_ = field(185, kRowHeight, "Operator");
  title(220, "rating", nullptr);
  rating_ = field(220, kRowHeight, "Rating");
  title(255, "Buddies", nullptr);
  buddies_ = field(255, 60, "Buddies");
  commentsLabel_ = std::make_shared<ui::Label>(ui::Rect{10, 330, 200, 24});
  commentsLabel_->setText(foundation::localized("Comments"));
  commentsLabel_->setTextColor(ui::Color::grayColor());
  content.addSubview(commentsLabel_);
  commentsFrameView_ = std::make_shared<ui::View>(ui::Rect{10, 358, kFieldX + fieldWidth - 10, 300});
  commentsFrameView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  commentsView_ = std::make_shared<ui::TextView>(ui::Rect{0, 0, kFieldX + fieldWidth - 10, 300});
  commentsView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  commentsView_->setDelegate(this);
  commentsFrameView_->addSubview(commentsView_);
  content.addSubview(commentsFrameView_);
  addTapRecognizer(*startDate_, &BNTripDetailViewController::tripDatesTapped);
  addTapRecognizer(*endDate_, &BNTripDetailViewController::tripDatesTapped);
  addTapRecognizer(*destination_, &BNTripDetailViewController::destinationTapped);
  addTapRecognizer(*operator_, &BNTripDetailViewController::tripOperatorTapped);
  addTapRecognizer(*rating_, &BNTripDetailViewController::ratingTapped);
  addTapRecognizer(*buddies_, &BNTripDetailViewController::buddiesTapped);
  (void)self;
  return 680;
}

void BNTripDetailViewController::viewDidLoad() {
  DetailPaneController::viewDidLoad();
  scrollView()->setContentSize(contentView()->bounds().size);
  observeChanges();
}

void BNTripDetailViewController::observeChanges() {
  std::weak_ptr<BNTripDetailViewController> weak = sharedSelf<BNTripDetailViewController>(this);
  changedObserver_ = foundation::ScopedObserver(TripItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto pane = weak.lock()) pane->tripItemChanged(n.objectAs<TripItem>());
  });
}

void BNTripDetailViewController::tripItemChanged(const std::shared_ptr<TripItem>& trip) {
  if (!trip || !tripItem_ || trip->primaryKey() != tripItem_->primaryKey()) return;
  takeRecordChangedElsewhere([this, trip] {
    tripItem_ = trip;
    setDetailItem(tripItem_);
  });
}

std::vector<std::shared_ptr<DropShadowLabel>> BNTripDetailViewController::fieldLabels() const {
  return {startDate_, endDate_, destination_, operator_, rating_, buddies_};
}

std::vector<std::shared_ptr<ui::Label>> BNTripDetailViewController::growingLabels() const {
  return {tripName_, startDate_, endDate_, destination_, operator_, rating_, buddies_};
}

std::vector<DetailPaneController::TextInput> BNTripDetailViewController::textInputs() {
  return {{commentsView_, commentsFrameView_ ? commentsFrameView_->frame() : ui::Rect{}},
          {editTripName_, editTripName_ ? editTripName_->frame() : ui::Rect{}}};
}

std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> BNTripDetailViewController::crossFadedPairs() const {
  return {{tripName_, editTripName_}};
}

void BNTripDetailViewController::reloadTripDetails() { reloadDetails(); }

void BNTripDetailViewController::fillFields() {
  const TripItem& trip = *tripItem_;
  const std::string name = trip.name().value_or("");
  tripName_->setText(name);
  editTripName_->setText(name);
  startDate_->setText(longDate(trip.startDate()));
  endDate_->setText(longDate(trip.endDate()));
  destination_->setText(triptexts::destinationText(trip.cityID(), trip.countryID()));
  operator_->setText(triptexts::shopStringFromShopID(trip.shopID()));
  rating_->setText(triptexts::starText(trip.rating()));
  buddies_->setText(triptexts::buddyStringFromBuddyIDs(trip.buddyIDs()));
  setTextViewText(commentsView_, trip.comments().value_or(""));
  if (tripItem_->hasPhoto() && !tripItem_->photo()) DivesData::sharedLogbook().loadImageDataForTripItem(*tripItem_);
  showPhoto();
}

std::string BNTripDetailViewController::noRecordText() const { return foundation::localized("No Trip Selected", kTable); }

// --- Storing ---

bool BNTripDetailViewController::updateDatabase() {
  if (!tripItem_) return true;
  changedObserver_.reset();
  const bool stored = DivesData::sharedLogbook().updateTripItem(tripItem_);
  if (isViewLoaded()) observeChanges();
  // The edits stay on the trip in memory and are written with the next save.
  if (!stored) alerts_.push_back(showTripStoreFailure());
  return stored;
}

bool BNTripDetailViewController::textFieldShouldEndEditing(ui::TextField& field) {
  if (tripItem_ && &field == editTripName_.get()) {
    tripItem_->setName(field.text());
    tripName_->setText(field.text());
    fitLabelsToTexts();
  }
  return true;
}

bool BNTripDetailViewController::textViewShouldEndEditing(ui::TextView& textView) {
  if (tripItem_ && &textView == commentsView_.get()) tripItem_->setComments(textView.text());
  return true;
}

// --- Keyboard ---

void BNTripDetailViewController::keyboardWillShowAdjustments(ui::Rect keyboard) {
  const double room = view()->bounds().height() - keyboard.height() - toolbar()->bounds().height();
  ui::Rect frame = commentsFrameView_->frame();
  if (frame.height() > room) {
    frame.size.height = room;
    commentsFrameView_->setFrame(frame);
  }
}

void BNTripDetailViewController::keyboardWillHideAdjustments(ui::Rect) {
  const double contentHeight = contentView()->bounds().height();
  ui::Rect frame = commentsFrameView_->frame();
  if (frame.y() + frame.height() < contentHeight - kCommentsBottomMargin) {
    frame.size.height = contentHeight - frame.y() - kCommentsBottomMargin;
    commentsFrameView_->setFrame(frame);
  }
}

// --- Photo ---

std::string BNTripDetailViewController::photoViewerTitle() const { return foundation::localized("Trip Photo", kTable); }

bool BNTripDetailViewController::recordHasPhoto() const { return tripItem_ && (tripItem_->hasPhoto() || tripItem_->photo()); }

std::shared_ptr<graphics::Image> BNTripDetailViewController::recordPhoto() {
  if (!tripItem_) return nullptr;
  if (tripItem_->hasPhoto() && !tripItem_->photo()) DivesData::sharedLogbook().loadImageDataForTripItem(*tripItem_);
  return tripItem_->photo();
}

void BNTripDetailViewController::setRecordPhoto(std::shared_ptr<graphics::Image> photo) {
  if (!tripItem_) return;
  const bool has = photo != nullptr;
  tripItem_->setPhoto(std::move(photo));
  tripItem_->setPhotoURL(std::nullopt);
  tripItem_->setHasPhoto(has);
}

// --- Editors ---

void BNTripDetailViewController::tripDatesTapped(ui::TapGestureRecognizer& r) {
  if (!tripItem_ || (!tapOpensField(r, startDate_) && !tapOpensField(r, endDate_))) return;
  openFieldEditor({startDate_, endDate_}, [this] { postTripDatesEditor(); });
}

void BNTripDetailViewController::destinationTapped(ui::TapGestureRecognizer& r) {
  if (!tripItem_ || !tapOpensField(r, destination_, tripItem_->cityID() || tripItem_->countryID())) return;
  openFieldEditor({destination_}, [this] { postDestinationEditor(); });
}

void BNTripDetailViewController::tripOperatorTapped(ui::TapGestureRecognizer& r) {
  if (!tripItem_ || !tapOpensField(r, operator_, tripItem_->shopID().has_value())) return;
  if (!paneEditing() && !BuddyData::sharedBuddyData().shopItemForShopID(*tripItem_->shopID())) return;
  openFieldEditor({operator_}, [this] { postTripOperatorEditor(); });
}

void BNTripDetailViewController::ratingTapped(ui::TapGestureRecognizer& r) {
  if (!tripItem_ || !tapOpensField(r, rating_)) return;
  openFieldEditor({rating_}, [this] { postRatingEditor(); });
}

void BNTripDetailViewController::buddiesTapped(ui::TapGestureRecognizer& r) {
  if (!tripItem_ || !tapOpensField(r, buddies_, tripItem_->buddyIDs().has_value())) return;
  openFieldEditor({buddies_}, [this] { postBuddiesEditor(); });
}

void BNTripDetailViewController::postTripDatesEditor() {
  if (!tripItem_) return;
  using P = BNTripDetailViewController;
  auto e = std::make_shared<BNTripDatesEditorController>("BNDatesEditor");
  e->setFirstDate(tripItem_->startDate());
  e->setSecondDate(tripItem_->endDate());
  e->setTarget(sharedSelf<P>(this), &P::updateTripDates, &P::commonCancel<BNDatesEditorController>);
  presentViewControllerInPopoverFromRect(e, frameOfLabels({startDate_, endDate_}));
}

void BNTripDetailViewController::postDestinationEditor() {
  if (!tripItem_) return;
  using P = BNTripDetailViewController;
  auto& logbook = DivesData::sharedLogbook();
  auto e = std::make_shared<BNTripDestinationController>(ui::TableViewStyle::Grouped);
  if (tripItem_->cityID())
    if (auto city = logbook.newCityItemForID(*tripItem_->cityID())) e->setCity(city);
  if (tripItem_->countryID())
    if (auto country = logbook.newCountryItemForID(*tripItem_->countryID())) e->setCountry(country);
  if (paneEditing()) {
    e->setStartEditing(true);
    e->setTarget(sharedSelf<P>(this), &P::updateDestination, &P::commonCancel<BNTripDestinationController>);
  }
  presentViewControllerInPopoverFromRect(e, destination_->frame());
}

void BNTripDetailViewController::postTripOperatorEditor() {
  if (!tripItem_) return;
  using P = BNTripDetailViewController;
  if (paneEditing()) {
    auto e = std::make_shared<BNExistingShopPicker>("ExistingShopPickerView");
    e->setTarget(sharedSelf<P>(this), &P::updateShop, &P::commonCancel<BNExistingShopPicker>);
    presentViewControllerInPopoverFromRect(e, operator_->frame());
    return;
  }
  if (!tripItem_->shopID()) return;
  auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*tripItem_->shopID());
  if (!shop) return;
  std::weak_ptr<P> weak = sharedSelf<P>(this);
  if (auto card = makeShopContactCard(*shop, [weak] {
        auto pane = weak.lock();
        return pane && pane->shouldPerformDefaultActionForPerson();
      }))
    presentViewControllerInPopoverFromRect(card, operator_->frame());
}

void BNTripDetailViewController::postRatingEditor() {
  if (!tripItem_) return;
  using P = BNTripDetailViewController;
  auto e = std::make_shared<RatingEditorController>("PickerView");
  e->setRating(tripItem_->rating());
  e->setTarget(sharedSelf<P>(this), &P::updateRating, &P::commonCancel<RatingEditorController>);
  presentViewControllerInPopoverFromRect(e, rating_->frame());
}

void BNTripDetailViewController::postBuddiesEditor() {
  if (!tripItem_) return;
  using P = BNTripDetailViewController;
  auto e = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
  e->setBuddyIDs(tripItem_->buddyIDs());
  if (paneEditing()) {
    e->setEditing(true, false);
    e->setTarget(sharedSelf<P>(this), &P::updateBuddies, &P::commonCancel<BNTripBuddiesController>);
  }
  presentViewControllerInPopoverFromRect(e, buddies_->frame());
}

void BNTripDetailViewController::updateTripDates(BNDatesEditorController& editor) {
  tripItem_->setStartDate(editor.updatedFirstDate());
  tripItem_->setEndDate(editor.updatedSecondDate());
  startDate_->setText(longDate(tripItem_->startDate()));
  endDate_->setText(longDate(tripItem_->endDate()));
  commonCancelAction();
}

void BNTripDetailViewController::updateDestination(BNTripDestinationController& editor) {
  editor.linkChosenDestination(*tripItem_);
  destination_->setText(triptexts::destinationText(tripItem_->cityID(), tripItem_->countryID()));
  commonCancelAction();
}

void BNTripDetailViewController::updateShop(BNExistingShopPicker& picker) {
  if (picker.selectedShop()) {
    tripItem_->setShopID(picker.selectedShop()->primaryKey());
    operator_->setText(triptexts::shopString(picker.selectedShop().get()));
  }
  commonCancelAction();
}

void BNTripDetailViewController::updateRating(RatingEditorController& editor) {
  tripItem_->setRating(editor.updatedRating());
  rating_->setText(triptexts::starText(tripItem_->rating()));
  commonCancelAction();
}

void BNTripDetailViewController::updateBuddies(BNTripBuddiesController& editor) {
  tripItem_->setBuddyIDs(editor.updatedBuddyIDs());
  buddies_->setText(triptexts::buddyStringFromBuddyIDs(tripItem_->buddyIDs()));
  commonCancelAction();
}
