#include "dives/DiveDetailsDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/TextField.h"
#include "shell/BentharDateFormatter.h"
#include "database/DiveItem.h"
#include "database/EquipmentItem.h"
#include "database/DivesData.h"
#include "database/LocationItem.h"
#include "database/TankItem.h"
#include "database/TripItem.h"
#include "dives/DiveDetailsShareMenu.h"
#include "dives/DiveTextHelpers.h"
#include "editors/SignatureView.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowLabel.h"
#include "shell/GrowingLabels.h"
#include "shell/SettingsNotifications.h"
#include "tanks/ProfileView.h"
#include "tanks/TankArithmetic.h"

namespace {

std::string text(const char* key) { return foundation::localized(key); }
std::string text(const char* key, const char* table) { return foundation::localized(key, table); }
bool blank(const std::optional<std::string>& s) { return !s || s->find_first_not_of(" \t\r\n") == std::string::npos; }

// The page's grid: two columns of caption and value. The second column starts half way across
// the page, but never so far left that the first column's panels would reach it.
constexpr double kMargin = 20;
constexpr double kCaptionWidth = 136;
constexpr double kCaptionGap = 8;
constexpr double kValueWidth = 210;
constexpr double kColumnBMinimum = 360;
constexpr double kPanelIndent = 12;
constexpr double kPanelWidthMaximum = 340;
constexpr double kSwitchWidth = 51;
constexpr double kBesideSwitch = 64;
constexpr double kDecoStopsWidth = 140;
constexpr double kRow = 30;
constexpr double kRowGap = 6;
constexpr double kTankWidth = DiveDetailsTankView::kWidth;
constexpr double kTankHeight = DiveDetailsTankView::kHeight;
constexpr double kProfileHeight = 220;
constexpr double kPanelWidth = 320;
constexpr double kPanelHeight = 200;
constexpr double kPageControlHeight = 24;
// The least height of a label of several lines: two rows of the grid.
constexpr double kGrowingFieldHeight = 2 * kRow + kRowGap;
constexpr double kGrowingFieldPadding = 4;
// The rows of the operator's page: the first row's top and the distance from row to row.
constexpr double kOperatorRowTop = 10;
constexpr double kOperatorRowPitch = 46;
// Room left under the lowest panel of the page.
constexpr double kPageBottomMargin = 15;

const ui::Color kLightGrey = ui::Color::lightGrayColor();

}  // namespace

DiveDetailsDetailViewController::DiveDetailsDetailViewController(std::string nibName)
    : BNDetailViewController(std::move(nibName)) {}

DiveDetailsDetailViewController::~DiveDetailsDetailViewController() {
  if (dive_) dive_->okayToPurge();
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(false);
  if (activeActionSheet_ && activeActionSheet_->isVisible())
    activeActionSheet_->dismissWithClickedButtonIndex(activeActionSheet_->cancelButtonIndex(), false);
  for (auto& panel : tankViews_) panel->setDelegate(nullptr);
  if (auto card = operatorCard_.lock()) card->setPersonViewDelegate(nullptr);
  if (commentsView_) commentsView_->setDelegate(nullptr);
}

// --- The owner's operations ---

void DiveDetailsDetailViewController::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive == dive_) return;
  if (isViewLoaded()) {
    tanksPageControl_->setCurrentPage(0);
    removeAllTankPanels();
    tanksScrollView_->setContentSize(tanksScrollView_->bounds().size);
    tanksScrollView_->setContentOffset({0, 0});
  }
  // Leaving edit mode stores the dive being left.
  setEditing(false, false);
  if (dive_) dive_->okayToPurge();
  dive_ = std::move(dive);
  if (dive_) dive_->doNotPurge();
  // The owner list is told of the page's item through the detail item.
  setDetailItem(dive_);
}

void DiveDetailsDetailViewController::setIsFirstItem(bool first) {
  isFirstItem_ = first;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!first, 0);
}

void DiveDetailsDetailViewController::setIsLastItem(bool last) {
  isLastItem_ = last;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!last, 1);
}

void DiveDetailsDetailViewController::applyStepFlags() {
  setIsFirstItem(isFirstItem_);
  setIsLastItem(isLastItem_);
}

std::string DiveDetailsDetailViewController::detailItemDescription() const {
  if (!dive_ || !dive_->diveNumber()) return {};
  return foundation::formatWithObjects(text("Title Format", "DiveDetailsController"),
                                       {BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(
                                           static_cast<double>(*dive_->diveNumber()))});
}

const std::shared_ptr<DropShadowLabel>& DiveDetailsDetailViewController::label(Field field) {
  view();
  return fields_[static_cast<size_t>(field)];
}

// --- Building the page ---

std::shared_ptr<DropShadowLabel> DiveDetailsDetailViewController::makeField(Field field, const char* outlet, ui::Rect frame,
                                                                           int lines) {
  auto label = std::make_shared<DropShadowLabel>(frame);
  label->setAccessibilityIdentifier(outlet);
  label->setNumberOfLines(lines);
  label->setUserInteractionEnabled(true);
  contentView_->addSubview(label);
  fields_[static_cast<size_t>(field)] = label;
  return label;
}

std::shared_ptr<ui::Label> DiveDetailsDetailViewController::makeCaption(const std::string& caption, ui::Rect frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(caption);
  label->setTextColor(ui::Color::darkGrayColor());
  label->setFont(label->font().withSize(14));
  label->setTextAlignment(ui::TextAlignment::Right);
  // A longer caption of another language shrinks a little rather than lose its end.
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(0.75);
  contentView_->addSubview(label);
  return label;
}

std::shared_ptr<ui::TextView> DiveDetailsDetailViewController::makeTextArea(const char* outlet, ui::Rect frame,
                                                                           std::shared_ptr<ui::View>& frameView,
                                                                           Field tapField) {
  frameView = std::make_shared<ui::View>(frame);
  frameView->setAccessibilityIdentifier(std::string(outlet) + "Frame");
  frameView->setUserInteractionEnabled(true);
  frameView->layer().borderWidth = 1;
  frameView->layer().borderColor = kLightGrey;
  frameView->layer().cornerRadius = 5;
  auto textView = std::make_shared<ui::TextView>(ui::Rect{4, 4, frame.width() - 8, frame.height() - 8});
  textView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  textView->setAccessibilityIdentifier(outlet);
  textView->setEditable(false);
  textView->setUserInteractionEnabled(false);
  frameView->addSubview(textView);
  contentView_->addSubview(frameView);
  if (tapField != Field::Signature) installRecognizer(*frameView, tapField);
  return textView;
}

void DiveDetailsDetailViewController::installRecognizer(ui::View& target, Field field) {
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  auto recognizer = std::make_shared<ui::TapGestureRecognizer>(
      ui::TapGestureRecognizer::Action(weak, [weak, field](ui::TapGestureRecognizer&) {
        if (auto page = weak.lock()) page->fieldTapped(field);
      }));
  // A field label keeps the touches on its clear and disclosure buttons for the buttons.
  if (auto* dropShadow = dynamic_cast<DropShadowLabel*>(&target)) {
    std::weak_ptr<ui::View> weakLabel = dropShadow->shared_from_this();
    recognizer->setShouldReceiveTouch([weakLabel](const ui::Touch& touch) {
      auto label = std::static_pointer_cast<DropShadowLabel>(weakLabel.lock());
      return label && label->shouldReceiveTouch(touch.locationInView(label.get()));
    });
  }
  ui::TapGestureRecognizer::addToView(target, std::move(recognizer));
}

void DiveDetailsDetailViewController::loadView() {
  BNDetailViewController::loadView();
  auto& root = *view();
  const ui::Rect b = root.bounds();
  const double top = ui::kToolbarHeight;
  fields_.assign(static_cast<size_t>(Field::Equipment) + 1, nullptr);

  noDivesView_ = std::make_shared<ui::View>(ui::Rect{0, top, b.width(), b.height() - top});
  noDivesView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  noDivesView_->setBackgroundColor(ui::Color::whiteColor());
  noDivesMessageLabel_ = std::make_shared<ui::Label>(ui::Rect{20, 200, b.width() - 40, 60});
  noDivesMessageLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  noDivesMessageLabel_->setTextAlignment(ui::TextAlignment::Center);
  noDivesMessageLabel_->setNumberOfLines(0);
  noDivesMessageLabel_->setTextColor(ui::Color::grayColor());
  noDivesMessageLabel_->setText(text("There are no dives in the logbook. Tap + to add a dive.", "Localizable-iPad"));
  noDivesView_->addSubview(noDivesMessageLabel_);
  root.addSubview(noDivesView_);

  scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{0, top, b.width(), b.height() - top});
  scrollView_->setAccessibilityIdentifier("scrollView");
  // What scrolls out of the page is cut off at its edges, not drawn over the toolbar.
  scrollView_->setClipsToBounds(true);
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root.addSubview(scrollView_);
  contentView_ = std::make_shared<ui::View>(ui::Rect{0, 0, b.width(), 1640});
  scrollView_->addSubview(contentView_);
  scrollView_->setContentSize(contentView_->bounds().size);

  auto& content = *contentView_;
  // Every view is built at its height and top; layOutColumns gives it its place across the page.
  auto row = [](int n) { return 16 + n * (kRow + kRowGap); };
  // A field and a switch are called by the caption beside them.
  std::string besideCaption;
  auto caption = [&](Column column, const std::string& title, double y) {
    auto label = makeCaption(title, {0, y, kCaptionWidth, kRow});
    placeInColumn(label, column);
    besideCaption = title;
    return label;
  };
  auto field = [&](Column column, Field f, const char* outlet, double y, int lines = 1) {
    auto label = makeField(f, outlet, {0, y, kValueWidth, lines != 1 ? kGrowingFieldHeight : kRow}, lines);
    placeInColumn(label, column);
    label->setFieldName(besideCaption);
    return label;
  };

  // Head of the page, column A.
  caption(Column::CaptionA, text("dive #"), row(0));
  field(Column::ValueA, Field::DiveNumber, "diveNumber", row(0));
  caption(Column::CaptionA, text("date"), row(1));
  field(Column::ValueA, Field::DiveDate, "diveDate", row(1));
  caption(Column::CaptionA, text("entry time"), row(2));
  field(Column::ValueA, Field::EntryTime, "entryTime", row(2));
  caption(Column::CaptionA, text("location"), row(3));
  field(Column::ValueA, Field::Location, "location", row(3), 0);
  caption(Column::CaptionA, text("buddy"), row(5));
  field(Column::ValueA, Field::Buddy, "buddy", row(5), 0);
  caption(Column::CaptionA, text("weather"), row(7));
  field(Column::ValueA, Field::Weather, "weather", row(7))->setNumberOfLines(0);
  caption(Column::CaptionA, text("visibility"), row(8));
  field(Column::ValueA, Field::Visibility, "visibility", row(8), 0);
  caption(Column::CaptionA, text("water type"), row(10));
  field(Column::ValueA, Field::WaterType, "waterType", row(10));
  caption(Column::CaptionA, text("current"), row(11));
  field(Column::ValueA, Field::UwCurrent, "uwCurrent", row(11))->setNumberOfLines(0);
  caption(Column::CaptionA, text("surface"), row(12));
  field(Column::ValueA, Field::SurfaceConditions, "surfaceConditions", row(12))->setNumberOfLines(0);
  caption(Column::CaptionA, text("rating"), row(13));
  field(Column::ValueA, Field::Rating, "rating", row(13));

  // Dive figures, column B.
  caption(Column::CaptionB, text("dive time"), row(0));
  field(Column::ValueB, Field::DiveTime, "diveTime", row(0));
  caption(Column::CaptionB, text("max depth"), row(1));
  field(Column::ValueB, Field::DiveDepth, "diveDepth", row(1));
  caption(Column::CaptionB, text("surface interval"), row(2));
  field(Column::ValueB, Field::SurfaceInterval, "surfaceInterval", row(2));
  computerTypeLabel_ = caption(Column::CaptionB, text("Dive Computer", "AdditionalStrings"), row(3));
  computerTypeLabel_->setUserInteractionEnabled(true);
  field(Column::ValueB, Field::ComputerType, "computerType", row(3))->setNumberOfLines(0);
  altitudeLabel_ = caption(Column::CaptionB, text("Altitude", "AdditionalStrings"), row(4));
  altitudeLabel_->setUserInteractionEnabled(true);
  field(Column::ValueB, Field::Altitude, "altitude", row(4))->setNumberOfLines(0);
  caption(Column::CaptionB, text("deco dive"), row(5));
  deco_ = std::make_shared<ui::Switch>(ui::Rect{0, row(5), kSwitchWidth, 31});
  deco_->setAccessibilityIdentifier("deco");
  deco_->setAccessibilityLabel(besideCaption);
  content.addSubview(deco_);
  placeInColumn(deco_, Column::SwitchB);
  decoStopsButton_ = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect{0, row(5), kDecoStopsWidth, kRow});
  decoStopsButton_->setTitle(text("Deco Stops", "AdditionalStrings"));
  decoStopsButton_->setAccessibilityIdentifier("decoStopsButton");
  content.addSubview(decoStopsButton_);
  placeInColumn(decoStopsButton_, Column::BesideSwitchB);
  caption(Column::CaptionB, text("repetitive"), row(6));
  repetitive_ = std::make_shared<ui::Switch>(ui::Rect{0, row(6), kSwitchWidth, 31});
  repetitive_->setAccessibilityIdentifier("repetitive");
  repetitive_->setAccessibilityLabel(besideCaption);
  content.addSubview(repetitive_);
  placeInColumn(repetitive_, Column::SwitchB);
  repetitiveDiveNumberLabel_ = caption(Column::CaptionB, text("Repetitive Dive #", "AdditionalStrings"), row(7));
  field(Column::ValueB, Field::RepetitiveDiveNumber, "repetitiveDiveNumber", row(7));
  caption(Column::CaptionB, text("Notes", "AdditionalStrings"), row(8));
  field(Column::ValueB, Field::Gas, "gas", row(8), 0);
  caption(Column::CaptionB, text("Pressure Groups", "AdditionalStrings"), row(10));
  field(Column::FirstHalfB, Field::StartPressureGroup, "startPressureGroup", row(10))->setNumberOfLines(0);
  field(Column::SecondHalfB, Field::EndPressureGroup, "endPressureGroup", row(10))->setNumberOfLines(0);
  cnsLabel_ = caption(Column::CaptionB, text("CNS"), row(11));
  field(Column::ValueB, Field::CNS, "cnsValue", row(11))->setNumberOfLines(0);
  caption(Column::CaptionB, text("weight"), row(12));
  field(Column::ValueB, Field::Weight, "weight", row(12));
  caption(Column::CaptionB, text("dive suit"), row(13));
  field(Column::ValueB, Field::DiveSuit, "diveSuit", row(13))->setNumberOfLines(0);
  caption(Column::CaptionB, text("entry type"), row(14));
  field(Column::ValueB, Field::EntryType, "entryType", row(14));
  caption(Column::CaptionB, text("air temp"), row(15));
  field(Column::ValueB, Field::AirTemp, "airTemp", row(15));
  caption(Column::CaptionB, text("water temp"), row(16));
  field(Column::ValueB, Field::WaterTemp, "waterTemp", row(16));

  // Tank pages, column A under the conditions.
  const double tanksTop = row(14) + 8;
  tanksFrameView_ = std::make_shared<ui::View>(ui::Rect{kMargin + kPanelIndent, tanksTop, kTankWidth, kTankHeight + kPageControlHeight + 34});
  tanksFrameView_->setAccessibilityIdentifier("tanksFrameView");
  content.addSubview(tanksFrameView_);
  tanksScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, kTankWidth, kTankHeight});
  tanksScrollView_->setAccessibilityIdentifier("tanksScrollView");
  tanksFrameView_->addSubview(tanksScrollView_);
  tanksPageControl_ = std::make_shared<ui::PageControl>(ui::Rect{0, kTankHeight, kTankWidth, kPageControlHeight});
  tanksPageControl_->setAccessibilityIdentifier("tanksPageControl");
  tanksPageControl_->setAccessibilityLabel(text("Tanks", "Accessibility"));
  tanksFrameView_->addSubview(tanksPageControl_);
  deleteTankButton_ = std::make_shared<ui::Button>(ui::ButtonType::System,
                                                   ui::Rect{kTankWidth / 2 - 60, kTankHeight + kPageControlHeight, 120, 30});
  deleteTankButton_->setTitle(text("Delete Tank", "DiveDetailsController"));
  deleteTankButton_->setAccessibilityIdentifier("deleteTankButton");
  deleteTankButton_->setHidden(true);
  tanksFrameView_->addSubview(deleteTankButton_);

  // The profile, the full width.
  const double profileTop = std::max(tanksTop + tanksFrameView_->frame().height(), row(17)) + 12;
  profileFrameHeight_ = kProfileHeight;
  profileFrameView_ = std::make_shared<ui::View>(ui::Rect{0, profileTop, b.width() - 2 * kMargin, kProfileHeight});
  profileFrameView_->setAccessibilityIdentifier("profileFrameView");
  profileFrameView_->setClipsToBounds(true);
  content.addSubview(profileFrameView_);
  placeInColumn(profileFrameView_, Column::Full);
  profileView_ = std::make_shared<ProfileView>(ui::Rect{0, 0, b.width() - 2 * kMargin, kProfileHeight});
  profileView_->setAccessibilityIdentifier("profileView");
  profileView_->setUserInteractionEnabled(true);
  profileView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  profileFrameView_->addSubview(profileView_);

  // Dive types, equipment, comments and the signature/operator panel.
  const double textTop = profileTop + kProfileHeight + 16;
  caption(Column::PanelA, text("dive type"), textTop)->setTextAlignment(ui::TextAlignment::Left);
  diveTypeView_ = makeTextArea("diveTypeView", {0, textTop + kRow, kPanelWidthMaximum, 90}, diveTypeFrameView_, Field::DiveTypes);
  placeInColumn(diveTypeFrameView_, Column::PanelA);
  caption(Column::PanelB, text("equipment"), textTop)->setTextAlignment(ui::TextAlignment::Left);
  equipmentView_ = makeTextArea("equipmentView", {0, textTop + kRow, kPanelWidthMaximum, 90}, equipmentFrameView_, Field::Equipment);
  placeInColumn(equipmentFrameView_, Column::PanelB);
  // A tappable box goes by its caption, as VoiceOver names it and a person points at it.
  diveTypeFrameView_->setAccessibilityLabel(text("dive type"));
  equipmentFrameView_->setAccessibilityLabel(text("equipment"));
  const double commentsTop = textTop + kRow + 100;
  caption(Column::PanelA, text("comments"), commentsTop)->setTextAlignment(ui::TextAlignment::Left);
  commentsView_ = makeTextArea("commentsView", {0, commentsTop + kRow, kPanelWidthMaximum, kPanelHeight}, commentsFrameView_,
                               Field::Signature);
  placeInColumn(commentsFrameView_, Column::PanelA);

  signatureOperatorFrameView_ = std::make_shared<ui::View>(ui::Rect{0, commentsTop + kRow, kPanelWidth, kPanelHeight + kPageControlHeight});
  content.addSubview(signatureOperatorFrameView_);
  placeInColumn(signatureOperatorFrameView_, Column::ColumnB);
  signatureOperatorScrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, kPanelWidth, kPanelHeight});
  signatureOperatorScrollView_->setAccessibilityIdentifier("signatureOperatorScrollView");
  signatureOperatorFrameView_->addSubview(signatureOperatorScrollView_);
  signatureOperatorContentView_ = std::make_shared<ui::View>(ui::Rect{0, 0, 2 * kPanelWidth, kPanelHeight});
  signatureOperatorScrollView_->addSubview(signatureOperatorContentView_);
  signatureOperatorPageControl_ = std::make_shared<ui::PageControl>(ui::Rect{0, kPanelHeight, kPanelWidth, kPageControlHeight});
  signatureOperatorPageControl_->setAccessibilityIdentifier("signatureOperatorPageControl");
  signatureOperatorPageControl_->setAccessibilityLabel(text("Signature and operator", "Accessibility"));
  signatureOperatorPageControl_->setNumberOfPages(2);
  signatureOperatorFrameView_->addSubview(signatureOperatorPageControl_);
  signatureView_ = std::make_shared<SignatureView>(ui::Rect{10, 10, kPanelWidth - 20, kPanelHeight - 20});
  signatureView_->setAccessibilityIdentifier("signatureView");
  signatureView_->setAccessibilityLabel(text("Signature", "Accessibility"));
  signatureView_->layer().borderWidth = 1;
  signatureView_->layer().borderColor = kLightGrey;
  signatureOperatorContentView_->addSubview(signatureView_);
  auto pageLabel = [&](const std::string& title, Field field, const char* outlet, int n) {
    auto c = std::make_shared<ui::Label>(ui::Rect{kPanelWidth + 10, kOperatorRowTop + n * kOperatorRowPitch, 110, kRow});
    c->setText(title);
    c->setTextColor(ui::Color::darkGrayColor());
    c->setFont(c->font().withSize(14));
    signatureOperatorContentView_->addSubview(c);
    auto value = std::make_shared<DropShadowLabel>(ui::Rect{kPanelWidth + 124, kOperatorRowTop + n * kOperatorRowPitch, kPanelWidth - 134, kRow});
    value->setNumberOfLines(0);
    value->setAccessibilityIdentifier(outlet);
    value->setFieldName(title);
    value->setUserInteractionEnabled(true);
    signatureOperatorContentView_->addSubview(value);
    fields_[static_cast<size_t>(field)] = value;
    operatorRows_.push_back({c, value});
  };
  pageLabel(text("Dive Boat", "OperatorAndTrip"), Field::DiveBoat, "diveBoat", 0);
  pageLabel(text("Divemaster", "OperatorAndTrip"), Field::Divemaster, "divemaster", 1);
  pageLabel(text("Dive Operator", "OperatorAndTrip"), Field::TripOperator, "tripOperator", 2);
  pageLabel(text("Trip", "OperatorAndTrip"), Field::Trip, "trip", 3);
  fields_[static_cast<size_t>(Field::Signature)] = nullptr;
  fields_[static_cast<size_t>(Field::DecoStops)] = nullptr;
  fields_[static_cast<size_t>(Field::DiveTypes)] = nullptr;
  fields_[static_cast<size_t>(Field::Equipment)] = nullptr;
  layOutColumns(b.width());
}

void DiveDetailsDetailViewController::placeInColumn(const std::shared_ptr<ui::View>& view, Column column) {
  placements_.push_back({view, column});
}

void DiveDetailsDetailViewController::layOutColumns(double width) {
  laidOutWidth_ = width;
  const double columnB = std::max(kColumnBMinimum, std::floor(width / 2));
  columnB_ = columnB;
  const double valueA = kMargin + kCaptionWidth + kCaptionGap;
  const double valueAWidth = std::min(kValueWidth, columnB - kCaptionGap - valueA);
  const double valueB = columnB + kCaptionWidth + kCaptionGap;
  const double valueBWidth = std::max(0.0, std::min(kValueWidth, width - kMargin - valueB));
  const double halfB = valueBWidth / 2 - 4;
  const double beside = valueB + kBesideSwitch;
  const double panelAWidth = std::min(kPanelWidthMaximum, columnB - kPanelIndent - kMargin);
  const double panelBWidth = std::max(0.0, std::min(kPanelWidthMaximum, width - kMargin - columnB));
  for (const auto& placement : placements_) {
    auto view = placement.view.lock();
    if (!view) continue;
    ui::Rect f = view->frame();
    auto across = [&](double x, double w) { view->setFrame({x, f.y(), w, f.height()}); };
    switch (placement.column) {
      case Column::CaptionA: across(kMargin, kCaptionWidth); break;
      case Column::ValueA: across(valueA, valueAWidth); break;
      case Column::CaptionB: across(columnB, kCaptionWidth); break;
      case Column::ValueB: across(valueB, valueBWidth); break;
      case Column::FirstHalfB: across(valueB, halfB); break;
      case Column::SecondHalfB: across(valueB + valueBWidth / 2 + 4, halfB); break;
      case Column::SwitchB: across(valueB, f.width()); break;
      case Column::BesideSwitchB: across(beside, std::max(0.0, std::min(kDecoStopsWidth, width - kMargin - beside))); break;
      case Column::PanelA: across(kMargin, panelAWidth); break;
      case Column::PanelB: across(columnB, panelBWidth); break;
      case Column::ColumnB: across(columnB, f.width()); break;
      case Column::Full: across(kMargin, std::max(0.0, width - 2 * kMargin)); break;
    }
  }
  ui::Rect c = contentView_->frame();
  contentView_->setFrame({c.x(), c.y(), width, c.height()});
  scrollView_->setContentSize(contentView_->bounds().size);
  // The new width wraps the texts anew.
  fitGrowingFields();
}

void DiveDetailsDetailViewController::setFieldText(Field field, std::string text) {
  label(field)->setText(std::move(text));
  if (std::find(std::begin(kGrowingFields), std::end(kGrowingFields), field) != std::end(kGrowingFields)) fitGrowingFields();
  if (field == Field::DiveBoat || field == Field::Divemaster || field == Field::TripOperator || field == Field::Trip) layOutOperatorPage();
}

double DiveDetailsDetailViewController::leastHeight(Field field) {
  return field == Field::Location || field == Field::Buddy || field == Field::Visibility || field == Field::Gas ? kGrowingFieldHeight
                                                                                                              : kRow;
}

double DiveDetailsDetailViewController::heightForText(DropShadowLabel& label, double least) {
  if (label.text().empty()) return least;
  return std::max(least, std::ceil(GrowingLabels::wrappedTextHeight(label)) + kGrowingFieldPadding);
}

void DiveDetailsDetailViewController::fitGrowingFields() {
  // What lies under both columns is told apart before anything moves.
  const double belowColumns = profileFrameView_->frame().y() - 0.5;
  std::vector<ui::View*> below;
  for (const auto& sub : contentView_->subviews())
    if (sub->frame().y() >= belowColumns) below.push_back(sub.get());
  // Top to bottom in each column, so a label is measured where the one above it left it. A
  // line of two fields grows by the taller of them.
  double grownA = 0, grownB = 0;
  struct Line {
    bool inColumnA;
    double top, growth;
  };
  std::vector<Line> lines;
  for (Field field : kGrowingFields) {
    growField(field, below);
    const ui::Rect f = fields_[static_cast<size_t>(field)]->frame();
    const bool inColumnA = f.x() < columnB_;
    const double growth = f.height() - leastHeight(field);
    double& grown = inColumnA ? grownA : grownB;
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const Line& l) { return l.inColumnA == inColumnA && std::abs(l.top - f.y()) < 0.5; });
    if (line == lines.end()) {
      lines.push_back({inColumnA, f.y(), growth});
      grown += growth;
    } else if (growth > line->growth) {
      grown += growth - line->growth;
      line->growth = growth;
    }
  }
  // Under both columns, the page moves with the longer of them.
  const double delta = std::max(grownA, grownB) - belowColumnsMoved_;
  belowColumnsMoved_ += delta;
  if (delta == 0) return;
  for (ui::View* sub : below) {
    const ui::Rect s = sub->frame();
    sub->setFrame({s.x(), s.y() + delta, s.width(), s.height()});
  }
  ui::Rect c = contentView_->frame();
  contentView_->setFrame({c.x(), c.y(), c.width(), c.height() + delta});
  scrollView_->setContentSize(contentView_->bounds().size);
}

void DiveDetailsDetailViewController::growField(Field field, const std::vector<ui::View*>& below) {
  auto& grown = *fields_[static_cast<size_t>(field)];
  const ui::Rect f = grown.frame();
  const double height = heightForText(grown, leastHeight(field));
  if (height == f.height()) return;
  const bool inColumnA = f.x() < columnB_;
  // The growing fields that share the label's line: the line ends at the lowest of them.
  std::vector<ui::View*> line{&grown};
  double lineBottom = f.maxY(), grownBottom = f.y() + height;
  for (Field other : kGrowingFields) {
    ui::View* view = fields_[static_cast<size_t>(other)].get();
    if (view == &grown || ((view->frame().x() < columnB_) != inColumnA) || std::abs(view->frame().y() - f.y()) >= 0.5) continue;
    line.push_back(view);
    lineBottom = std::max(lineBottom, view->frame().maxY());
    grownBottom = std::max(grownBottom, view->frame().maxY());
  }
  grown.setFrame({f.x(), f.y(), f.width(), height});
  const double delta = grownBottom - lineBottom;
  if (delta == 0) return;
  // What lies below the line in its own column, down to the views under both columns, moves.
  for (const auto& sub : contentView_->subviews()) {
    if (std::find(line.begin(), line.end(), sub.get()) != line.end() || std::find(below.begin(), below.end(), sub.get()) != below.end())
      continue;
    const ui::Rect s = sub->frame();
    if ((s.x() < columnB_) == inColumnA && s.y() >= lineBottom - 0.5) sub->setFrame({s.x(), s.y() + delta, s.width(), s.height()});
  }
}

void DiveDetailsDetailViewController::layOutOperatorPage() {
  // The rows of the operator's page keep their places while their texts fit; a longer text takes
  // more lines, the rows below it move down and the panel grows to hold them.
  double y = kOperatorRowTop;
  for (const auto& [caption, value] : operatorRows_) {
    const ui::Rect c = caption->frame(), v = value->frame();
    caption->setFrame({c.x(), y, c.width(), c.height()});
    value->setFrame({v.x(), y, v.width(), kRow});
    const double height = heightForText(*value, kRow);
    value->setFrame({v.x(), y, v.width(), height});
    y += std::max(kOperatorRowPitch, height + kOperatorRowPitch - kRow);
  }
  const double panel = std::max(kPanelHeight, y - (kOperatorRowPitch - kRow) + kOperatorRowTop);
  auto resize = [panel](ui::View& view, double extra) {
    const ui::Rect f = view.frame();
    if (f.height() != panel + extra) view.setFrame({f.x(), f.y(), f.width(), panel + extra});
  };
  resize(*signatureOperatorScrollView_, 0);
  resize(*signatureOperatorContentView_, 0);
  signatureOperatorScrollView_->setContentSize(signatureOperatorContentView_->bounds().size);
  const ui::Rect p = signatureOperatorPageControl_->frame();
  signatureOperatorPageControl_->setFrame({p.x(), panel, p.width(), p.height()});
  resize(*signatureOperatorFrameView_, kPageControlHeight);
  // The page ends below the panel.
  const double bottom = signatureOperatorFrameView_->frame().maxY() + kPageBottomMargin;
  ui::Rect c = contentView_->frame();
  if (c.height() < bottom) {
    contentView_->setFrame({c.x(), c.y(), c.width(), bottom});
    scrollView_->setContentSize(contentView_->bounds().size);
  }
}

void DiveDetailsDetailViewController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  // The page starts under the toolbar, wherever the status bar put it, and takes the pane's width.
  const ui::Rect below = areaBelowToolbar();
  scrollView_->setFrame(below);
  noDivesView_->setFrame(below);
  if (below.width() != laidOutWidth_) layOutColumns(below.width());
}

void DiveDetailsDetailViewController::setUpToolbar() {
  auto self = sharedSelf<DiveDetailsDetailViewController>(this);
  using Page = DiveDetailsDetailViewController;
  forwardBackControl_ = std::make_shared<ui::SegmentedControl>(
      std::vector<std::string>{text("previous", "Localizable-iPad"), text("next", "Localizable-iPad")});
  forwardBackControl_->setMomentary(true);
  // A custom view in a bar takes the width of its frame.
  forwardBackControl_->setFrame(ui::Rect{0, 0, 170, 30});
  forwardBackControl_->setAccessibilityIdentifier("forwardBackControl");
  forwardBackControl_->setAccessibilityLabelForSegment(text("Previous Dive", "Accessibility"), 0);
  forwardBackControl_->setAccessibilityLabelForSegment(text("Next Dive", "Accessibility"), 1);
  std::weak_ptr<Page> weak = self;
  forwardBackControl_->addTarget(ui::Control::Action(weak, [weak](ui::Control& c) {
                                   if (auto page = weak.lock())
                                     page->forwardBackControlSelected(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
                                 }),
                                 ui::ControlEvent::ValueChanged);
  editButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, barAction(self, &Page::editButtonPressed));
  doneButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &Page::editButtonPressed));
  noEditButton_ = ui::BarButtonItem::withTitle(text("Edit"), ui::BarButtonItemStyle::Bordered);
  noEditButton_->setEnabled(false);
  deleteButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash, barAction(self, &Page::deleteButtonPressed));
  noDeleteButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash);
  noDeleteButton_->setEnabled(false);
  spaceBeforeAddButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FixedSpace);
  spaceBeforeAddButton_->setWidth(20);
  addButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(self, &Page::addButtonPressed));
  actionButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Action, barAction(self, &Page::actionButtonPressed));
  noActionButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Action);
  noActionButton_->setEnabled(false);
  ui::BarButtonItems items = toolbar()->items();
  items.push_back(ui::BarButtonItem::withCustomView(forwardBackControl_));
  items.push_back(ui::BarButtonItem::flexibleSpace());
  items.push_back(noActionButton_);
  items.push_back(noDeleteButton_);
  items.push_back(spaceBeforeAddButton_);
  items.push_back(addButton_);
  items.push_back(noEditButton_);
  toolbar()->setItems(std::move(items));
}

bool DiveDetailsDetailViewController::toolbarHas(const std::shared_ptr<ui::BarButtonItem>& item) {
  const auto& items = toolbar()->items();
  return std::find(items.begin(), items.end(), item) != items.end();
}

void DiveDetailsDetailViewController::replaceToolbarItem(const std::shared_ptr<ui::BarButtonItem>& from,
                                                        const std::shared_ptr<ui::BarButtonItem>& to) {
  if (!toolbar()) return;
  ui::BarButtonItems items = toolbar()->items();
  auto it = std::find(items.begin(), items.end(), from);
  if (it == items.end()) return;
  *it = to;
  toolbar()->setItems(std::move(items), true);
}

void DiveDetailsDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  auto self = sharedSelf<DiveDetailsDetailViewController>(this);
  using Page = DiveDetailsDetailViewController;
  setUpToolbar();
  profileView_->setShowNoDecoTime(true);

  // The paging areas.
  for (auto* scroll : {tanksScrollView_.get(), signatureOperatorScrollView_.get()}) {
    scroll->setScrollDelegate(this);
    scroll->setClipsToBounds(true);
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
  }
  signatureOperatorScrollView_->setContentSize(signatureOperatorContentView_->bounds().size);
  signatureView_->setEnabled(false);
  commentsView_->setDelegate(this);
  tanksPageControl_->setNumberOfPages(1);
  tanksPageControl_->setCurrentPage(0);
  tanksScrollView_->setContentSize(tanksScrollView_->bounds().size);
  tanksPageControl_->addTarget(controlAction(self, &Page::tanksPageChanged), ui::ControlEvent::ValueChanged);
  signatureOperatorPageControl_->addTarget(controlAction(self, &Page::signatureOperatorPageChanged), ui::ControlEvent::ValueChanged);
  deleteTankButton_->addTarget(controlAction(self, &Page::deleteTankButtonPressed), ui::ControlEvent::TouchUpInside);
  decoStopsButton_->addTarget(controlAction(self, &Page::decoStopsButtonPressed), ui::ControlEvent::TouchUpInside);
  displayTankViewForPage(0);

  // Owners that cannot add dives (the statistics lists) get no add button.
  if (detailViewControllerDelegate() && !dynamic_cast<BNDetailViewControllerDelegate::AddItem*>(detailViewControllerDelegate())) {
    ui::BarButtonItems items = toolbar()->items();
    std::erase(items, addButton_);
    std::erase(items, spaceBeforeAddButton_);
    toolbar()->setItems(std::move(items), true);
    noDivesMessageLabel_->setText(text("There are no matching dives.", "Localizable-iPad"));
  }
  applyStepFlags();
  firstDisplaySinceViewLoad_ = true;
  repetitive_->addTarget(controlAction(self, &Page::updateRepetitive), ui::ControlEvent::ValueChanged);
  deco_->addTarget(controlAction(self, &Page::updateDeco), ui::ControlEvent::ValueChanged);

  // Placeholders and clear buttons.
  label(Field::SurfaceInterval)->setPlaceholder(text("surface interval"));
  label(Field::StartPressureGroup)->setPlaceholder(text("start PG", "AdditionalStrings"));
  label(Field::EndPressureGroup)->setPlaceholder(text("end PG", "AdditionalStrings"));
  // The two halves of one caption are told apart by what they hold.
  label(Field::StartPressureGroup)->setFieldName(text("start PG", "AdditionalStrings"));
  label(Field::EndPressureGroup)->setFieldName(text("end PG", "AdditionalStrings"));
  auto clear = [&](Field field, void (Page::*method)()) {
    auto& l = *label(field);
    l.setClearButtonTarget(self);
    std::weak_ptr<Page> weakPage = self;
    l.setClearButtonAction([weakPage, method](ui::Control&) {
      if (auto page = weakPage.lock()) ((*page).*method)();
    });
  };
  clear(Field::RepetitiveDiveNumber, &Page::clearRepetitiveDiveNumberButtonPressed);
  clear(Field::SurfaceInterval, &Page::clearSurfaceIntervalButtonPressed);
  clear(Field::StartPressureGroup, &Page::clearStartPressureGroupButtonPressed);
  clear(Field::EndPressureGroup, &Page::clearEndPressureGroupButtonPressed);
  clear(Field::CNS, &Page::clearCNSValueButtonPressed);
  clear(Field::AirTemp, &Page::clearAirTempButtonPressed);
  clear(Field::WaterTemp, &Page::clearWaterTempButtonPressed);
  clear(Field::TripOperator, &Page::clearTripOperatorButtonPressed);
  clear(Field::Trip, &Page::clearTripButtonPressed);
  refreshVisibility();
  refreshOperatorDisclosures();

  // The taps.
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i]) installRecognizer(*fields_[i], static_cast<Field>(i));
  installRecognizer(*computerTypeLabel_, Field::ComputerType);
  installRecognizer(*altitudeLabel_, Field::Altitude);
  installRecognizer(*signatureView_, Field::Signature);
  ui::LongPressGestureRecognizer::addToView(
      *signatureView_, std::make_shared<ui::LongPressGestureRecognizer>(ui::LongPressGestureRecognizer::Action::bind(
                           self, &DiveDetailsDetailViewController::copyPasteMenuRequested)));
  {
    std::weak_ptr<Page> weak = self;
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>(ui::TapGestureRecognizer::Action(weak, [weak](ui::TapGestureRecognizer&) {
      if (auto page = weak.lock()) page->profileViewDoubleTapped();
    }));
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->setDelaysTouchesBegan(true);
    ui::TapGestureRecognizer::addToView(*profileView_, std::move(doubleTap));
  }
  observeNotifications();
}

void DiveDetailsDetailViewController::observeNotifications() {
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto page = weak.lock()) page->reloadDiveDetails();
  });
  freeDiveObserver_ = foundation::ScopedObserver(FreeDiveModeChangedNotification, nullptr, [weak](const foundation::Notification&) {
    auto page = weak.lock();
    if (!page || !page->dive_) return;
    page->label(Field::DiveTime)->setText(DiveTextHelpers::diveTimeText(page->dive_->diveTime(), DiveTextHelpers::freeDiveMode()));
  });
  equipmentObserver_ = foundation::ScopedObserver(EquipmentItemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    auto page = weak.lock();
    if (page && page->dive_) page->equipmentView_->setText(DiveTextHelpers::equipmentNameStringForEquipmentString(page->dive_->equipment()));
  });
  observeDiveChanges();
  observeLocationChanges();
}

void DiveDetailsDetailViewController::observeDiveChanges() {
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  diveObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto page = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (page && page->dive_ && changed && changed->primaryKey() == page->dive_->primaryKey()) page->reloadDiveDetails();
  });
}

void DiveDetailsDetailViewController::observeLocationChanges() {
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  // Only the dive's location records are read again; the labels follow with the next reload.
  auto observe = [weak](const char* name, const std::optional<int64_t>& (DiveItem::*id)() const) {
    return foundation::ScopedObserver(name, nullptr, [weak, id](const foundation::Notification& n) {
      auto page = weak.lock();
      if (!page || !page->dive_ || !page->dive_->expandedLocationData()) return;
      auto record = n.objectAs<LocationItem>();
      auto key = ((*page->dive_).*id)();
      if (record && key && record->primaryKey() == *key) DivesData::sharedLogbook().loadLocationDataForItem(*page->dive_);
    });
  };
  siteObserver_ = observe("DiveSiteItemChangedNotification", &DiveItem::diveSiteID);
  cityObserver_ = observe("CityItemChangedNotification", &DiveItem::cityID);
  countryObserver_ = observe("CountryItemChangedNotification", &DiveItem::countryID);
}

void DiveDetailsDetailViewController::viewWillAppear(bool animated) {
  BNDetailViewController::viewWillAppear(animated);
  reloadDiveDetails();
  localeObserver_ = observeLocaleChanges(sharedSelf<DiveDetailsDetailViewController>(this), &DiveDetailsDetailViewController::reloadDiveDetails);
}

void DiveDetailsDetailViewController::viewWillDisappear(bool animated) {
  setEditing(false, false);
  localeObserver_.reset();
  BNDetailViewController::viewWillDisappear(animated);
}

void DiveDetailsDetailViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) {
  if (popoverController_ && popoverController_->isPopoverVisible()) {
    popoverController_->dismissPopoverAnimated(true);
    // Closed without its editor's answer, it ends as a tap outside ends: the field is no
    // longer marked.
    popoverControllerDidDismissPopover(*popoverController_);
  }
  BNDetailViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
}

// --- Display ---

void DiveDetailsDetailViewController::reloadDiveDetails() {
  ++reloadCount_;
  if (!isViewLoaded()) {
    if (startEditing_ && !isEditing()) setEditing(true, false);
    startEditing_ = false;
    return;
  }
  if (dive_) {
    scrollView_->setHidden(false);
    noDivesView_->setHidden(true);
    replaceToolbarItem(noDeleteButton_, deleteButton_);
    replaceToolbarItem(noEditButton_, editButton_);
    replaceToolbarItem(noActionButton_, actionButton_);
    reloadFieldsOfDive();
  } else {
    scrollView_->setHidden(true);
    noDivesView_->setHidden(false);
    replaceToolbarItem(deleteButton_, noDeleteButton_);
    if (toolbarHas(editButton_)) replaceToolbarItem(editButton_, noEditButton_);
    else replaceToolbarItem(doneButton_, noEditButton_);
    replaceToolbarItem(actionButton_, noActionButton_);
    for (Field f : {Field::Visibility, Field::TripOperator, Field::Trip}) {
      label(f)->setDisclosureButtonTarget({});
      label(f)->setDisclosureButtonAction(nullptr);
    }
  }
  if (startEditing_ && !isEditing()) {
    replaceToolbarItem(editButton_, doneButton_);
    setEditing(true, false);
  }
  startEditing_ = false;
}

void DiveDetailsDetailViewController::reloadFieldsOfDive() {
  auto& logbook = DivesData::sharedLogbook();
  auto& dive = *dive_;
  if (!dive.expanded()) logbook.loadExpandedDataForItem(dive);
  const bool metric = DiveTextHelpers::metricUnits(), editing = isEditing();
  const auto& decimal = BentharNumberFormatter::decimalStyleFormatter();
  auto set = [this](Field f, std::string s) { setFieldText(f, std::move(s)); };
  set(Field::DiveNumber, dive.diveNumber() ? decimal.stringFromNumber(static_cast<double>(*dive.diveNumber())) : "");
  set(Field::DiveDate, dive.diveDate() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*dive.diveDate()) : "");
  set(Field::EntryTime, dive.entryTime() ? BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*dive.entryTime()) : "");
  set(Field::Location, DiveTextHelpers::locationText(dive));
  refreshBuddyLabel();
  set(Field::DiveTime, DiveTextHelpers::diveTimeText(dive.diveTime(), DiveTextHelpers::freeDiveMode()));
  set(Field::DiveDepth, DiveTextHelpers::depthText(dive.diveDepth(), metric));
  set(Field::SurfaceInterval, dive.surfaceInterval().value_or(""));
  set(Field::ComputerType, dive.computerType().value_or(""));
  set(Field::Altitude, dive.altitude().value_or(""));
  set(Field::StartPressureGroup, blank(dive.startPressureGroup()) ? "" : *dive.startPressureGroup());
  set(Field::EndPressureGroup, blank(dive.endPressureGroup()) ? "" : *dive.endPressureGroup());
  set(Field::CNS, blank(dive.CNS()) ? "" : *dive.CNS());
  set(Field::Weather, dive.weather().value_or(""));
  set(Field::SurfaceConditions, dive.surfaceConditions().value_or(""));
  set(Field::UwCurrent, dive.uwCurrent().value_or(""));
  set(Field::DiveSuit, dive.diveSuit().value_or(""));
  set(Field::Rating, DiveTextHelpers::ratingText(dive.rating()));
  set(Field::WaterType, dive.waterType() != 0 ? DiveItem::stringForWaterType(dive.waterType()) : "");
  set(Field::EntryType, dive.entryType() != 0 ? DiveItem::stringForEntryType(dive.entryType()) : "");
  set(Field::Weight, DiveTextHelpers::weightText(dive.weight(), metric));
  set(Field::WaterTemp, DiveTextHelpers::temperatureText(dive.waterTemp(), metric));
  set(Field::AirTemp, DiveTextHelpers::temperatureText(dive.airTemp(), metric));
  set(Field::DiveBoat, dive.diveBoat().value_or(""));
  set(Field::Divemaster, dive.divemaster().value_or(""));
  set(Field::TripOperator, DiveTextHelpers::shopStringFromShopID(dive.shopID()));
  std::string tripName;
  if (dive.tripID())
    if (auto trip = logbook.newTripItemForID(*dive.tripID())) tripName = trip->name().value_or("");
  set(Field::Trip, tripName);

  // Captions and switches.
  computerTypeLabel_->setHidden(!editing && blank(dive.computerType()));
  altitudeLabel_->setHidden(!editing && blank(dive.altitude()));
  for (auto* s : {deco_.get(), repetitive_.get()}) s->setEnabled(true);
  deco_->setOn(dive.deco());
  repetitive_->setOn(dive.repetitive());
  for (auto* s : {deco_.get(), repetitive_.get()}) s->setEnabled(false);
  bool showRepetitive = editing || dive.repetitiveDiveNumber().has_value();
  repetitiveDiveNumberLabel_->setHidden(!showRepetitive);
  label(Field::RepetitiveDiveNumber)->setHidden(!showRepetitive);
  set(Field::RepetitiveDiveNumber,
      dive.repetitiveDiveNumber() ? decimal.stringFromNumber(static_cast<double>(*dive.repetitiveDiveNumber())) : "");
  decoStopsButton_->setHidden(!editing && blank(dive.decoStops()));
  refreshGasLabel();
  cnsLabel_->setHidden(!editing && blank(dive.CNS()));

  // Tanks: every panel is refilled.
  if (!dive.tanksUsed()) logbook.loadTankDataForItem(dive);
  updateNumberOfTankPages();
  for (auto& panel : tankViews_) panel->setTank(nullptr);
  displayTankViewForPage(tanksPageControl_->currentPage());

  refreshVisibility();

  // Profile.
  if (dive.hasProfile() && !dive.profile1Data()) logbook.loadProfileDataForItem(dive);
  profileView_->setDive(dive_);
  profileView_->setNeedsLayout();
  profileView_->setNeedsDisplay();
  showProfileView(dive.hasProfile(), !firstDisplaySinceViewLoad_);
  firstDisplaySinceViewLoad_ = false;

  diveTypeView_->setText(DiveTextHelpers::diveTypeNameStringForDiveTypeString(dive.diveType()));
  equipmentView_->setText(DiveTextHelpers::equipmentNameStringForEquipmentString(dive.equipment()));
  if (dive.comments()) {
    commentsView_->setText(*dive.comments());
    std::weak_ptr<ui::TextView> weakComments = commentsView_;
    dispatch::RunLoop::main().performAfterDelay(this, "scrollTextViewToTop", 0.2, [weakComments] {
      if (auto view = weakComments.lock(); view && !view->text().empty()) view->scrollRectToVisible({0, 0, 5, 5}, false);
    });
  } else {
    commentsView_->setText("");
  }
  signatureView_->setSignature(dive.signature().value_or(""));
  refreshOperatorDisclosures();
  restoreSignatureOperatorPage();
}

void DiveDetailsDetailViewController::refreshGasLabel() {
  if (!dive_) return;
  auto& gas = *label(Field::Gas);
  const bool placeholder = isEditing() && blank(dive_->gas());
  setFieldText(Field::Gas, placeholder ? text("notes", "AdditionalStrings") : dive_->gas().value_or(""));
  // The label inks every text it is given as a value, this placeholder too: the colour comes after.
  gas.setTextColor(placeholder ? kLightGrey : ui::Color::blackColor());
}

void DiveDetailsDetailViewController::refreshVisibility() {
  auto& visibility = *label(Field::Visibility);
  if (!dive_) return;
  if (DiveTextHelpers::visibilityHasDisclosure(*dive_)) {
    std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
    visibility.setDisclosureButtonTarget(weak);
    visibility.setDisclosureButtonAction([weak](ui::Control&) {
      if (auto page = weak.lock()) page->visibilityDisclosurePressed();
    });
  } else {
    visibility.setDisclosureButtonTarget({});
    visibility.setDisclosureButtonAction(nullptr);
  }
  // Measured beside the disclosure button it has now.
  setFieldText(Field::Visibility, DiveTextHelpers::visibilityText(*dive_));
}

void DiveDetailsDetailViewController::refreshBuddyLabel() {
  if (!dive_) return;
  const auto& dive = *dive_;
  setFieldText(Field::Buddy, dive.buddyIDs() ? DiveTextHelpers::buddyStringFromBuddyIDs(dive.buddyIDs()) : dive.buddy().value_or(""));
}

void DiveDetailsDetailViewController::refreshOperatorDisclosures() {
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  auto disclose = [&](Field f, bool on, void (DiveDetailsDetailViewController::*method)()) {
    auto& l = *label(f);
    if (on) {
      l.setDisclosureButtonTarget(weak);
      l.setDisclosureButtonAction([weak, method](ui::Control&) {
        if (auto page = weak.lock()) ((*page).*method)();
      });
    } else {
      l.setDisclosureButtonTarget({});
      l.setDisclosureButtonAction(nullptr);
    }
  };
  disclose(Field::TripOperator, dive_ && dive_->shopID(), &DiveDetailsDetailViewController::tripOperatorDisclosurePressed);
  disclose(Field::Trip, dive_ && dive_->tripID(), &DiveDetailsDetailViewController::tripDisclosurePressed);
  // The buttons take room from the texts.
  layOutOperatorPage();
}

void DiveDetailsDetailViewController::restoreSignatureOperatorPage() {
  auto stored = foundation::UserDefaults::standard().objectForKey(kSignatureOperatorPageKey);
  if (!stored || !stored->isNumber()) return;
  int64_t page = foundation::UserDefaults::standard().integerForKey(kSignatureOperatorPageKey);
  if (page < 0 || page >= signatureOperatorPageControl_->numberOfPages()) return;
  const ui::Rect f = signatureOperatorScrollView_->frame();
  signatureOperatorScrollView_->setContentOffset({static_cast<double>(page) * f.width(), f.y()}, false);
  signatureOperatorPageControl_->setCurrentPage(static_cast<int>(page));
}

void DiveDetailsDetailViewController::showProfileView(bool show, bool animated) {
  view()->layoutIfNeeded();
  ui::Rect f = profileFrameView_->frame();
  const double height = show ? profileFrameHeight_ : 0;
  if (f.height() == height) return;
  if (animated) ui::View::recordAnimation("profile", kProfileAnimation);
  const double delta = height - f.height();
  profileFrameView_->setFrame({f.x(), f.y(), f.width(), height});
  // What lies below the profile moves with it.
  for (const auto& sub : contentView_->subviews())
    if (sub != profileFrameView_ && sub->frame().y() >= f.maxY() - 0.5) {
      ui::Rect s = sub->frame();
      sub->setFrame({s.x(), s.y() + delta, s.width(), s.height()});
    }
  ui::Rect c = contentView_->frame();
  contentView_->setFrame({c.x(), c.y(), c.width(), c.height() + delta});
  scrollView_->setContentSize(contentView_->bounds().size);
}

// --- Edit mode and storing ---

void DiveDetailsDetailViewController::setEditing(bool editing, bool animated) {
  if (!isViewLoaded()) {
    bool was = isEditing();
    ui::ViewController::setEditing(editing, animated);
    if (was && !editing) updateDatabase();
    return;
  }
  if (editing != isEditing() && toolbar()) {
    if (editing) replaceToolbarItem(editButton_, doneButton_);
    else replaceToolbarItem(doneButton_, editButton_);
  }
  ui::ViewController::setEditing(editing, animated);
  actionButton_->setEnabled(!editing);
  deco_->setEnabled(editing);
  repetitive_->setEnabled(editing);
  refreshGasLabel();
  const bool hasDive = dive_ != nullptr;
  bool showRepetitive = editing || (hasDive && dive_->repetitiveDiveNumber());
  repetitiveDiveNumberLabel_->setHidden(!showRepetitive);
  label(Field::RepetitiveDiveNumber)->setHidden(!showRepetitive);
  decoStopsButton_->setHidden(!editing && (!hasDive || blank(dive_->decoStops())));
  computerTypeLabel_->setHidden(!editing && (!hasDive || blank(dive_->computerType())));
  altitudeLabel_->setHidden(!editing && (!hasDive || blank(dive_->altitude())));
  cnsLabel_->setHidden(!editing && (!hasDive || blank(dive_->CNS())));
  for (const auto& field : fields_)
    if (field) field->setEditing(editing);
  // Placeholders and clear buttons come and go with editing.
  fitGrowingFields();
  layOutOperatorPage();
  diveTypeFrameView_->layer().borderColor = editing ? ui::Color::darkGrayColor() : kLightGrey;
  equipmentFrameView_->layer().borderColor = editing ? ui::Color::darkGrayColor() : kLightGrey;
  commentsView_->setEditable(editing);
  commentsView_->setUserInteractionEnabled(editing);
  updateNumberOfTankPages();
  displayTankViewForPage(tanksPageControl_->currentPage());
  for (auto& panel : tankViews_) panel->setEditing(editing);
  if (editing) {
    std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
    keyboardShowObserver_ = foundation::ScopedObserver(ui::KeyboardWillShowNotification, nullptr, [weak](const foundation::Notification& n) {
      if (auto page = weak.lock()) page->keyboardWillShow(n);
    });
  } else {
    dismissKeyboard();
    keyboardShowObserver_.reset();
    keyboardHideObserver_.reset();
    updateDatabase();
  }
}

// --- Room for the keyboard ---

ui::Rect DiveDetailsDetailViewController::keyboardFrameInView(const foundation::Notification& notification) {
  // The keyboard's frame is in window coordinates; the page's view sits somewhere in the window.
  const ui::Rect frame = ui::Keyboard::endFrame(notification);
  const ui::Point origin = view()->convertPoint(ui::Point{0, 0}, nullptr);
  return ui::Rect{frame.x() - origin.x, frame.y() - origin.y, frame.width(), frame.height()};
}

void DiveDetailsDetailViewController::setCommentsFrameHeight(double height) {
  ui::Rect frame = commentsFrameView_->frame();
  frame.size.height = height;
  commentsFrameView_->setFrame(frame);
  ui::Rect inner = commentsView_->frame();
  inner.size.height = std::max(0.0, height - 8);
  commentsView_->setFrame(inner);
}

void DiveDetailsDetailViewController::keyboardWillShow(const foundation::Notification& notification) {
  if (!isViewLoaded()) return;
  const ui::Rect keyboard = keyboardFrameInView(notification);
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(notification), [&] {
    const double toolbarHeight = toolbar() ? toolbar()->frame().height() : 0;
    const double room = view()->bounds().height() - keyboard.height() - toolbarHeight;
    if (commentsFrameView_->frame().height() > room) setCommentsFrameHeight(std::max(0.0, room));
    keyboardHideObserver_ = foundation::ScopedObserver(ui::KeyboardWillHideNotification, nullptr, [weak](const foundation::Notification& n) {
      if (auto page = weak.lock()) page->keyboardWillHide(n);
    });
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.bottom += keyboard.height();
    scrollView_->setContentInset(inset);
    // The keyboard is announced while the comments take over as first responder.
    if (commentsView_->isFirstResponder() || ui::Responder::incomingFirstResponder() == commentsView_.get())
      scrollView_->scrollRectToVisible(commentsFrameView_->frame(), true);
  });
}

void DiveDetailsDetailViewController::keyboardWillHide(const foundation::Notification& notification) {
  if (!isViewLoaded()) return;
  const ui::Rect keyboard = keyboardFrameInView(notification);
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(notification), [&] {
    const ui::Rect frame = commentsFrameView_->frame();
    const double bottom = contentView_->frame().height() - 15;
    if (frame.maxY() < bottom) setCommentsFrameHeight(bottom - frame.y());
    keyboardHideObserver_.reset();
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.bottom = std::max(0.0, inset.bottom - keyboard.height());
    scrollView_->setContentInset(inset);
  });
}

bool DiveDetailsDetailViewController::updateDatabase() {
  if (!dive_) return true;
  auto& logbook = DivesData::sharedLogbook();
  bool tanksStored = logbook.updateDiveItemTanks(*dive_);
  diveObserver_.reset();
  bool diveStored = logbook.updateDiveItemValues(dive_);
  if (isViewLoaded()) observeDiveChanges();
  // What failed stays marked changed in memory, so the next store writes it.
  if (!tanksStored || !diveStored)
    ui::AlertView::make(text("Failed to save dive."), text("The dive's changes could not be saved. Please try again."), nullptr,
                        text("Okay"))
        ->show();
  return tanksStored && diveStored;
}

void DiveDetailsDetailViewController::saveCurrentState() {
  if (isEditing()) updateDatabase();
}

// --- Toolbar ---

bool DiveDetailsDetailViewController::dismissOwnActionSheet() {
  if (!activeActionSheet_ || !activeActionSheet_->isVisible()) return false;
  activeActionSheet_->dismissWithClickedButtonIndex(activeActionSheet_->cancelButtonIndex(), true);
  activeActionSheet_.reset();
  return true;
}

void DiveDetailsDetailViewController::editButtonPressed() {
  if (dismissOwnActionSheet()) return;
  startEditingItem();
  setEditing(!isEditing(), true);
}

void DiveDetailsDetailViewController::addButtonPressed() {
  if (dismissOwnActionSheet()) return;
  addItem(*addButton());
}

void DiveDetailsDetailViewController::deleteButtonPressed() {
  if (dismissOwnActionSheet()) return;
  deleteItem(*deleteButton());
}

void DiveDetailsDetailViewController::forwardBackControlSelected(int segment) {
  if (dismissOwnActionSheet()) return;
  if (segment == 0) {
    if (!isFirstItem_) stepBackFromItem();
  } else if (!isLastItem_) {
    stepForwardFromItem();
  }
}

void DiveDetailsDetailViewController::actionButtonPressed() {
  if (dismissListActionSheet(true)) return;
  if (activeActionSheet_ && activeActionSheet_->isVisible()) return;
  showActionSheet(*actionButton());
}

// --- Tank pages ---

int DiveDetailsDetailViewController::furtherTankCount() const {
  return dive_ && dive_->tanksUsed() ? static_cast<int>(dive_->tanksUsed()->size()) : 0;
}

void DiveDetailsDetailViewController::updateNumberOfTankPages() {
  if (!tanksPageControl_) return;
  const int n = furtherTankCount();
  int pages = n + 1;
  if (isEditing() && dive_ && n + 1 < 11) {
    const auto& tanks = dive_->tanksUsed();
    bool room = n == 0 || (tanks->back() && tanks->back()->tankID().value_or(0) <= 8);
    if (room) ++pages;
  }
  tanksPageControl_->setNumberOfPages(pages);
  const ui::Rect f = tanksScrollView_->frame();
  tanksScrollView_->setContentSize({f.width() * pages, f.height()});
}

std::shared_ptr<DiveDetailsTankView> DiveDetailsDetailViewController::makeTankPanel() {
  auto panel = std::make_shared<DiveDetailsTankView>(ui::Rect{0, 0, kTankWidth, kTankHeight});
  ++tankPanelsMade_;
  panel->setDelegate(this);
  panel->setDive(dive_);
  tanksScrollView_->addSubview(panel);
  return panel;
}

void DiveDetailsDetailViewController::updateTankView(DiveDetailsTankView& panel, int page) {
  panel.setDive(dive_);
  const int n = furtherTankCount();
  if (page == 0) {
    panel.setTank(dive_.get());
  } else if (page > n) {
    panel.setTank(nullptr);
    panel.setAddTank(true);
  } else {
    const auto& tank = (*dive_->tanksUsed())[static_cast<size_t>(page - 1)];
    panel.setTank(tank.get(), tank);
  }
  panel.initializeTankView();
  panel.setEditing(isEditing());
  ui::Rect f = panel.frame();
  panel.setFrame({page * f.width(), 0, f.width(), f.height()});
  panel.reloadTankView();
}

void DiveDetailsDetailViewController::removeAllTankPanels() {
  for (auto& panel : tankViews_) {
    panel->removeFromSuperview();
    panel->setDelegate(nullptr);
  }
  tankViews_.clear();
}

void DiveDetailsDetailViewController::displayTankViewForPage(int p) {
  if (!isViewLoaded() || !dive_) {
    if (deleteTankButton_) deleteTankButton_->setHidden(true);
    return;
  }
  const int pages = tanksPageControl_->numberOfPages();
  size_t needed = 3;
  if (pages <= 2 || p == 0 || p >= pages - 1) needed = pages < 2 ? 1 : 2;
  while (tankViews_.size() < needed) tankViews_.push_back(makeTankPanel());

  const int n = furtherTankCount();
  TankItemProtocol* wanted = p == 0 ? static_cast<TankItemProtocol*>(dive_.get())
                                    : (p - 1 < n ? (*dive_->tanksUsed())[static_cast<size_t>(p - 1)].get() : nullptr);
  std::vector<std::shared_ptr<DiveDetailsTankView>> ordered, rest;
  std::shared_ptr<DiveDetailsTankView> match;
  for (auto& panel : tankViews_) {
    bool shows = wanted ? panel->tank() == wanted : (!panel->tank() && panel->addTank());
    if (shows) {
      if (match) rest.push_back(match);
      match = panel;
    } else {
      rest.push_back(panel);
    }
  }
  if (match) ordered.push_back(match);
  ordered.insert(ordered.end(), rest.begin(), rest.end());
  while (ordered.size() > needed) {
    ordered.back()->removeFromSuperview();
    ordered.back()->setDelegate(nullptr);
    ordered.pop_back();
  }
  tankViews_ = std::move(ordered);
  if (!match) updateTankView(*tankViews_[0], p);
  if (needed > 1) {
    if (p == 0) {
      updateTankView(*tankViews_[1], 1);
      deleteTankButton_->setHidden(true);
      return;
    }
    updateTankView(*tankViews_[1], p - 1);
    if (pages != p + 1 && needed > 2) updateTankView(*tankViews_[2], p + 1);
  } else if (p == 0) {
    deleteTankButton_->setHidden(true);
    return;
  }
  setDeleteTankButton(p);
}

void DiveDetailsDetailViewController::setDeleteTankButton(int p) {
  const int n = furtherTankCount();
  if (p - 1 >= n) {
    deleteTankButton_->setHidden(true);
    return;
  }
  const auto& tank = (*dive_->tanksUsed())[static_cast<size_t>(p - 1)];
  if (dive_->hasProfile() && tank && tank->tankDiveTime().value_or(0) > 0) {
    deleteTankButton_->setHidden(true);
    return;
  }
  deleteTankButton_->setHidden(!isEditing());
}

void DiveDetailsDetailViewController::tanksPageChanged() {
  const int page = tanksPageControl_->currentPage();
  const ui::Rect f = tanksScrollView_->frame();
  tanksPageControlIsChangingPage_ = true;
  tanksScrollView_->scrollRectToVisible({page * tanksPageControl_->frame().width(), f.y(), f.width(), f.height()}, true);
  displayTankViewForPage(tanksPageControl_->currentPage());
}

void DiveDetailsDetailViewController::signatureOperatorPageChanged() {
  const int page = signatureOperatorPageControl_->currentPage();
  foundation::UserDefaults::standard().setInteger(kSignatureOperatorPageKey, page);
  const ui::Rect f = signatureOperatorScrollView_->frame();
  signatureOperatorPageControlIsChangingPage_ = true;
  signatureOperatorScrollView_->scrollRectToVisible({page * f.width(), f.y(), f.width(), f.height()}, true);
}

void DiveDetailsDetailViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
  auto pageOf = [](ui::ScrollView& s) {
    const double width = s.frame().width();
    return width > 0 ? static_cast<int>(std::floor((s.contentOffset().x - width / 2) / width)) + 1 : 0;
  };
  if (&scroll == signatureOperatorScrollView_.get()) {
    if (signatureOperatorPageControlIsChangingPage_) return;
    signatureOperatorPageControl_->setCurrentPage(pageOf(scroll));
    foundation::UserDefaults::standard().setInteger(kSignatureOperatorPageKey, signatureOperatorPageControl_->currentPage());
  } else if (&scroll == tanksScrollView_.get()) {
    if (tanksPageControlIsChangingPage_) return;
    tanksPageControl_->setCurrentPage(pageOf(scroll));
    displayTankViewForPage(tanksPageControl_->currentPage());
  }
}

void DiveDetailsDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
  if (&scroll == signatureOperatorScrollView_.get()) signatureOperatorPageControlIsChangingPage_ = false;
  else if (&scroll == tanksScrollView_.get()) tanksPageControlIsChangingPage_ = false;
}

void DiveDetailsDetailViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) {
  scrollViewDidEndDecelerating(scroll);
}

void DiveDetailsDetailViewController::textViewDidEndEditing(ui::TextView& textView) {
  if (&textView != commentsView_.get() || !dive_) return;
  const std::string& typed = textView.text();
  if (typed == dive_->comments().value_or("")) return;
  dive_->setComments(typed);
}

void DiveDetailsDetailViewController::deleteTankButtonPressed() {
  if (dismissListActionSheet(true)) return;
  if (activeActionSheet_ && activeActionSheet_->isVisible()) return;
  auto sheet = ui::ActionSheet::make("", nullptr, "", text("Delete Tank", "DiveDetailsController"));
  sheet->setTag(kDeleteTankSheetTag);
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  sheet->setHandler([weak](int index) {
    auto page = weak.lock();
    if (!page) return;
    page->activeActionSheet_.reset();
    if (index == 0) page->doTankDeletion();
  });
  ui::Rect from = tanksFrameView_->convertRect(tanksScrollView_->frame(), contentView_.get());
  sheet->showFromRect(from, contentView_.get(), true);
  activeActionSheet_ = sheet;
}

void DiveDetailsDetailViewController::doTankDeletion() {
  if (!dive_ || !dive_->tanksUsed()) return;
  const int m = tanksPageControl_->currentPage();
  auto tanks = *dive_->tanksUsed();
  if (m < 1 || m > static_cast<int>(tanks.size())) return;
  auto& logbook = DivesData::sharedLogbook();
  auto tank = tanks[static_cast<size_t>(m - 1)];
  // The row goes first: while it stays, the dive keeps the tank, so no two tanks share an id.
  if (!logbook.removeTankItem(tank)) {
    ui::AlertView::make(text("Failed to delete tank."), text("The tank could not be deleted. Please try again."), nullptr, text("Okay"))
        ->show();
    return;
  }
  int64_t id = tank->tankID().value_or(m);
  tanks.erase(tanks.begin() + (m - 1));
  // The profile's samples name their tank by id: the ids after it close up only when the
  // profile names none of them (as the phone's details do).
  bool recorded = false;
  if (dive_->hasProfile())
    for (size_t i = static_cast<size_t>(m - 1); i < tanks.size(); ++i) recorded = recorded || tanks[i]->tankDiveTime().value_or(0) > 0;
  if (!recorded)
    for (size_t i = static_cast<size_t>(m - 1); i < tanks.size(); ++i) tanks[i]->setTankID(id++);
  dive_->setTanksUsed(tanks);
  if (!logbook.updateDiveItemTanks(*dive_))
    ui::AlertView::make(text("Failed to save dive."), text("The dive's tanks could not be saved. Please try again."), nullptr,
                        text("Okay"))
        ->show();
  updateNumberOfTankPages();
  const int current = tanksPageControl_->currentPage(), pages = tanksPageControl_->numberOfPages();
  std::weak_ptr<DiveDetailsDetailViewController> weak = sharedSelf<DiveDetailsDetailViewController>(this);
  const double width = tanksPageControl_->frame().width();
  if (tankViews_.size() > 1 && (current >= pages - 1 || tankViews_.size() > 2)) {
    ui::View::recordAnimation("tankDeletion", kTankDeletionSlide);
    if (current < pages - 1 && tankViews_.size() > 2) {
      auto sliding = tankViews_[2];
      tanksScrollView_->bringSubviewToFront(sliding.get());
      ui::Rect f = sliding->frame();
      sliding->setFrame({current * f.width(), 0, f.width(), f.height()});
      dispatch::RunLoop::main().performAfterDelay(this, "tankDeletionSlid", kTankDeletionSlide, [weak, current] {
        auto page = weak.lock();
        if (!page || page->tankViews_.size() < 3) return;
        page->tankViews_[0]->removeFromSuperview();
        page->tankViews_[0]->setDelegate(nullptr);
        page->tankViews_ = {page->tankViews_[2], page->tankViews_[1]};
        page->displayTankViewForPage(current);
      });
    } else {
      auto sliding = tankViews_[1];
      tanksScrollView_->bringSubviewToFront(sliding.get());
      ui::Rect f = sliding->frame();
      sliding->setFrame({current * f.width(), 0, f.width(), f.height()});
      dispatch::RunLoop::main().performAfterDelay(this, "tankDeletionSlid", kTankDeletionSlide, [weak, width] {
        auto page = weak.lock();
        if (!page) return;
        page->tanksPageControl_->setCurrentPage(page->tanksPageControl_->currentPage() - 1);
        page->removeAllTankPanels();
        const int now = page->tanksPageControl_->currentPage();
        page->displayTankViewForPage(now);
        const ui::Rect s = page->tanksScrollView_->frame();
        page->tanksScrollView_->scrollRectToVisible({now * width, s.y(), s.width(), s.height()}, false);
      });
    }
    return;
  }
  tanksPageControl_->setCurrentPage(m - 1);
  const ui::Rect s = tanksScrollView_->frame();
  tanksPageControlIsChangingPage_ = true;
  tanksScrollView_->scrollRectToVisible({(m - 1) * width, s.y(), s.width(), s.height()}, true);
  displayTankViewForPage(m - 1);
}

// DiveDetailsTankViewDelegate.

void DiveDetailsDetailViewController::diveDetailsTankViewPresentViewController(DiveDetailsTankView& panel,
                                                                               std::shared_ptr<ui::ViewController> controller,
                                                                               ui::Rect rect, ui::PopoverArrowDirection arrows) {
  dismissKeyboard();
  presentViewControllerInPopover(std::move(controller), panel.convertRect(rect, contentView_.get()), arrows);
}

void DiveDetailsDetailViewController::diveDetailsTankViewCancelAction(DiveDetailsTankView&, ui::ViewController&) {
  commonCancelAction();
}

void DiveDetailsDetailViewController::mixChangedForDiveDetailsTankView(DiveDetailsTankView&) {
  if (dive_ && dive_->hasProfile()) profileView_->setNeedsDisplay();
}

void DiveDetailsDetailViewController::addTankForDiveDetailsTankView(DiveDetailsTankView& panel) {
  if (!dive_) return;
  auto tank = std::make_shared<TankItem>();
  const int64_t id = TankArithmetic::lowestFreeTankID(*dive_);
  tank->setTankID(id);
  if (auto share = TankArithmetic::profileShareOfTank(*dive_, id)) {
    tank->setTankAverageDepth(static_cast<double>(share->averageDepth));
    tank->setTankDiveTime(static_cast<double>(share->diveTime));
  }
  auto tanks = dive_->tanksUsed().value_or(DiveItem::TankList{});
  tanks.push_back(tank);
  std::stable_sort(tanks.begin(), tanks.end(), [](const auto& x, const auto& y) { return x->tankID().value_or(0) < y->tankID().value_or(0); });
  dive_->setTanksUsed(tanks);
  panel.setAddTank(false);
  panel.setTank(tank.get(), tank);
  panel.reloadTankView();
  updateNumberOfTankPages();
  auto at = std::find(tanks.begin(), tanks.end(), tank);
  const int page = static_cast<int>(at - tanks.begin()) + 1;
  if (at + 1 == tanks.end()) {
    displayTankViewForPage(tanksPageControl_->currentPage());
    return;
  }
  auto keep = std::static_pointer_cast<DiveDetailsTankView>(panel.shared_from_this());
  for (auto& other : tankViews_)
    if (other != keep) {
      other->removeFromSuperview();
      other->setDelegate(nullptr);
    }
  tankViews_ = {keep};
  tanksPageControl_->setCurrentPage(page);
  ui::Rect f = keep->frame();
  keep->setFrame({f.width() * page, 0, f.width(), f.height()});
  displayTankViewForPage(page);
  const ui::Rect s = tanksScrollView_->frame();
  tanksScrollView_->scrollRectToVisible({tanksPageControl_->frame().width() * page, s.y(), s.width(), s.height()}, false);
}
