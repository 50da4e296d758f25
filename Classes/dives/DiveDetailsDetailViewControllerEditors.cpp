// The pad dive page's field editors: a tap marks the field, its editor opens 0.01 s later in a
// popover at the field, and the editor's result is written into the dive in memory.
#include <algorithm>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Responder.h"
#include "buddies/BNExistingShopPicker.h"
#include "database/BuddyData.h"
#include "database/ShopItem.h"
#include "shell/BentharApplicationServices.h"
#include "buddies/BuddiesController.h"
#include "database/DiveItem.h"
#include "database/DiveTypeItem.h"
#include "database/DivesData.h"
#include "database/EquipmentItem.h"
#include "database/TripItem.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "dives/DiveTextHelpers.h"
#include "dives/DiveTypeController.h"
#include "dives/VisibilityViewerController.h"
#include "editors/BNTimeWithSecondsEditorController.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/DepthEditorController.h"
#include "editors/DiveNumberEditorController.h"
#include "editors/EntryTypeEditorController.h"
#include "editors/MultilineTextViewController.h"
#include "editors/NameEditorController.h"
#include "editors/PressureGroupEditorViewController.h"
#include "editors/RatingEditorController.h"
#include "editors/SignatureEditorController.h"
#include "editors/SignatureView.h"
#include "editors/SurfaceIntervalEditorController.h"
#include "editors/TemperatureEditorController.h"
#include "editors/TimeEditorController.h"
#include "editors/TimeOfDayEditorController.h"
#include "editors/TypeAheadEditorController.h"
#include "editors/VisibilityTypeEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "editors/WeightEditorController.h"
#include "equipment/EquipmentController.h"
#include "equipment/EquipmentPicker.h"
#include "locations/LocationController.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowLabel.h"
#include "tanks/DiveDetailsProfileController.h"
#include "trips/BNTripViewer.h"
#include "trips/BNTripsController.h"
#include "dives/DiveDetailsShareMenu.h"
#include "trips/DiveBoatEditorController.h"

namespace {

using Page = DiveDetailsDetailViewController;
using Field = Page::Field;

std::string text(const char* key) { return foundation::localized(key); }
std::string text(const char* key, const char* table) { return foundation::localized(key, table); }
bool blank(const std::optional<std::string>& s) { return !s || s->find_first_not_of(" \t\r\n") == std::string::npos; }
std::optional<std::string> filledOrNone(const std::optional<std::string>& s) { return blank(s) ? std::nullopt : s; }

constexpr ui::PopoverArrowDirection kAny = ui::PopoverArrow::Any;
constexpr ui::PopoverArrowDirection kLeft = ui::PopoverArrow::Left;
constexpr ui::PopoverArrowDirection kRight = ui::PopoverArrow::Right;

// How a field acts on a tap.
struct Rule {
  bool outsideEditing;  // also acts out of edit mode
  bool hidesKeyboard;
  bool atOnce;  // opens without delay and without a selected label
};

Rule ruleOf(Field f) {
  switch (f) {
    case Field::Location:
    case Field::Buddy: return {true, true, false};
    case Field::Gas: return {true, false, false};
    case Field::DecoStops: return {true, false, true};
    case Field::StartPressureGroup:
    case Field::EndPressureGroup:
    case Field::CNS:
    case Field::ComputerType:
    case Field::Altitude:
    case Field::Weather:
    case Field::SurfaceConditions:
    case Field::UwCurrent:
    case Field::Rating:
    case Field::DiveSuit: return {false, false, false};
    case Field::Visibility: return {true, true, false};
    case Field::Signature: return {false, true, true};
    case Field::TripOperator:
    case Field::Trip: return {true, true, false};
    case Field::DiveTypes:
    case Field::Equipment: return {true, true, true};
    default: return {false, true, false};
  }
}

}  // namespace

// --- Taps ---

void DiveDetailsDetailViewController::fieldTapped(Field field) {
  if (!dive_) return;
  const bool editing = isEditing();
  Rule rule = ruleOf(field);
  if (!editing) {
    if (!rule.outsideEditing) return;
    if (field == Field::Location) {
      if (!dive_->expandedLocationData()) DivesData::sharedLogbook().loadLocationDataForItem(*dive_);
      if (!dive_->diveSiteID() && !dive_->cityID() && !dive_->countryID()) return;
    }
    if (field == Field::Visibility) {
      // Out of edit mode the viewer opens at once, when there is a vertical text to show.
      visibilityDisclosurePressed();
      return;
    }
    if (field == Field::TripOperator && !dive_->shopID()) return;
    if (field == Field::Trip && !dive_->tripID()) return;
  }
  if (rule.hidesKeyboard && (editing || (field != Field::Location && field != Field::Buddy))) dismissKeyboard();
  if (rule.atOnce) {
    openEditor(field);
    return;
  }
  // Buddies, notes and location are not marked out of edit mode.
  bool mark = editing || (field != Field::Buddy && field != Field::Gas && field != Field::Location);
  if (mark)
    if (const auto& l = label(field)) {
      if (currentlySelectedLabel_ && currentlySelectedLabel_ != l) currentlySelectedLabel_->setSelected(false);
      l->setSelected(true);
      currentlySelectedLabel_ = l;
    }
  std::weak_ptr<Page> weak = sharedSelf<Page>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "openEditor", kEditorDelay, [weak, field] {
    if (auto page = weak.lock()) page->openEditor(field);
  });
}

void DiveDetailsDetailViewController::dismissKeyboard() {
  if (commentsView_ && commentsView_->isFirstResponder()) commentsView_->resignFirstResponder();
}

// --- Presenting ---

void DiveDetailsDetailViewController::presentViewControllerInPopover(std::shared_ptr<ui::ViewController> controller, ui::Rect rect,
                                                                    ui::PopoverArrowDirection arrows) {
  ui::Size size = controller->preferredContentSize();
  if (size.width < 320 || size.height <= 0) size = {320, 480};
  auto nav = std::make_shared<BNNavigationController>(std::move(controller));
  auto popover = std::make_shared<ui::PopoverController>(nav);
  popover->setDelegate(this);
  popover->setPopoverContentSize(size);
  popoverController_ = popover;
  popover->presentPopoverFromRect(rect, contentView_.get(), arrows, true);
}

ui::Rect DiveDetailsDetailViewController::anchorOf(const ui::View& v, bool convert) {
  if (!convert || !v.superview()) return v.frame();
  return v.superview()->convertRect(v.frame(), contentView_.get());
}

ui::Rect DiveDetailsDetailViewController::captionWithValue(const ui::View& caption, const ui::View& value, bool convert) {
  ui::Rect a = anchorOf(caption, convert), b = anchorOf(value, convert);
  double x = std::min(a.x(), b.x()), y = std::min(a.y(), b.y());
  return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

void DiveDetailsDetailViewController::commonCancelAction() {
  if (popoverController_ && popoverController_->isPopoverVisible()) {
    popoverController_->dismissPopoverAnimated(true);
    deco_->setEnabled(isEditing());
    repetitive_->setEnabled(isEditing());
  }
  if (currentlySelectedLabel_) {
    currentlySelectedLabel_->setSelected(false);
    currentlySelectedLabel_.reset();
  }
}

void DiveDetailsDetailViewController::commonModalControllerDoneAction() { dismissViewControllerAnimated(true); }

void DiveDetailsDetailViewController::popoverControllerDidDismissPopover(ui::PopoverController& popover) {
  auto* nav = dynamic_cast<ui::NavigationController*>(popover.contentViewController().get());
  if (isEditing() && nav && !nav->viewControllers().empty() &&
      dynamic_cast<LocationController*>(nav->viewControllers().front().get())) {
    observeLocationChanges();
    if (dive_) setFieldText(Field::Location, DiveTextHelpers::locationText(*dive_));
  }
  // The buddy list stored the dive as it went; a tap outside closes it too.
  if (nav && !nav->viewControllers().empty() && dynamic_cast<BuddiesController*>(nav->viewControllers().front().get()))
    refreshBuddyLabel();
  if (currentlySelectedLabel_) {
    currentlySelectedLabel_->setSelected(false);
    currentlySelectedLabel_.reset();
  }
  for (auto& panel : tankViews_) panel->deselectCurrentlySelectedItem();
}

template <class E, class Update>
void DiveDetailsDetailViewController::bindEditor(E& editor, Update update) {
  std::weak_ptr<Page> weak = sharedSelf<Page>(this);
  using Action = std::decay_t<decltype(editor.action())>;
  editor.setAction(Action(weak, [weak, update](auto& sender) {
    auto page = weak.lock();
    auto* e = dynamic_cast<E*>(&sender);
    if (!page || !e || !page->dive_) return;
    update(*page, *page->dive_, *e);
    page->commonCancelAction();
  }));
  editor.setCancelAction(Action(weak, [weak](auto&) {
    if (auto page = weak.lock()) page->commonCancelAction();
  }));
}

// --- Values handed in ---

std::shared_ptr<DiveItem> DiveDetailsDetailViewController::diveBeforeDive(const DiveItem& dive) {
  auto& logbook = DivesData::sharedLogbook();
  auto* list = logbook.diveList();
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [&](const auto& d) { return d && d->primaryKey() == dive.primaryKey(); });
  if (it == list->end() || it == list->begin()) return nullptr;
  auto before = *(it - 1);
  if (!before->baseDataLoaded()) logbook.loadBasicDataForDiveItem(*before);
  return before;
}

int64_t DiveDetailsDetailViewController::repetitiveDiveNumberForEditor() {
  if (dive_->repetitiveDiveNumber()) return *dive_->repetitiveDiveNumber();
  if (!dive_->repetitive()) return 1;
  auto before = diveBeforeDive(*dive_);
  if (before && !before->expanded()) DivesData::sharedLogbook().loadExpandedDataForItem(*before);
  if (!before || !before->repetitiveDiveNumber()) return 2;
  return *before->repetitiveDiveNumber() + 1;
}

int64_t DiveDetailsDetailViewController::surfaceIntervalForEditor() {
  const auto& stored = dive_->surfaceInterval();
  if (!dive_->diveDate() || !dive_->entryTime() || !blank(stored))
    return DiveTextHelpers::numberFromSurfaceInterval(stored.value_or(""));
  auto before = diveBeforeDive(*dive_);
  if (!before || !before->diveDate() || !before->entryTime() || !before->diveTime()) return 0;
  double end = before->diveDate()->timeIntervalSince1970() + before->entryTime()->timeIntervalSince1970() + *before->diveTime() * 60;
  double start = dive_->diveDate()->timeIntervalSince1970() + dive_->entryTime()->timeIntervalSince1970();
  auto minutes = static_cast<int64_t>((start - end) / 60);
  return minutes < 0 || minutes > 143999 ? 0 : minutes;
}

// --- Viewers ---

void DiveDetailsDetailViewController::visibilityDisclosurePressed() {
  if (!dive_ || !dive_->verticalVisibility()) return;
  auto viewer = std::make_shared<VisibilityViewerController>(ui::TableViewStyle::Grouped);
  viewer->setDive(dive_);
  presentViewControllerInPopover(viewer, anchorOf(*label(Field::Visibility), true), kLeft);
}

void DiveDetailsDetailViewController::tripOperatorDisclosurePressed() {
  if (!dive_ || !dive_->shopID()) return;
  auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*dive_->shopID());
  if (!shop || !shop->shop()) return;
  auto card = std::make_shared<contacts::PersonViewController>();
  card->setDisplayedPerson(shop->shop());
  card->setPersonViewDelegate(this);
  if (auto* app = BentharApplicationServices::shared()) card->setAddressBook(app->addressBook());
  card->setAllowsEditing(false);
  card->setShouldShowLinkedPeople(true);
  operatorCard_ = card;
  presentViewControllerInPopover(card, anchorOf(*label(Field::TripOperator), true), kAny);
}

void DiveDetailsDetailViewController::tripPicked(BNTripsController& picker) {
  const auto& trip = picker.selectedTrip();
  // A trip without a row cannot be linked.
  if (dive_ && trip && trip->primaryKey() >= 0) {
    dive_->setTripID(trip->primaryKey());
    setFieldText(Field::Trip, trip->name().value_or(""));
    refreshOperatorDisclosures();
  }
  commonCancelAction();
}

void DiveDetailsDetailViewController::tripPickCancelled(BNTripsController&) { commonCancelAction(); }

bool DiveDetailsDetailViewController::shouldPerformDefaultActionForPerson(contacts::PersonViewController&, contacts::Person&,
                                                                         contacts::PersonField, int32_t) {
  return shareMenu().shouldPerformDefaultActionForPerson();
}

void DiveDetailsDetailViewController::tripDisclosurePressed() {
  if (!dive_ || !dive_->tripID()) return;
  auto trip = DivesData::sharedLogbook().newTripItemForID(*dive_->tripID());
  if (!trip) return;
  auto viewer = std::make_shared<BNTripViewer>(ui::TableViewStyle::Grouped);
  viewer->setTripItem(trip);
  viewer->setAllowsEditing(false);
  presentViewControllerInPopover(viewer, anchorOf(*label(Field::Trip), true), kAny);
}

void DiveDetailsDetailViewController::profileViewDoubleTapped() {
  if (!dive_) return;
  auto profile = std::make_shared<DiveDetailsProfileController>();
  profile->setDive(dive_);
  auto done = ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, barAction(sharedSelf<Page>(this), &Page::commonModalControllerDoneAction));
  profile->navigationItem()->setLeftBarButtonItem(done);
  auto nav = std::make_shared<BNNavigationController>(profile);
  nav->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
  nav->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
  presentViewController(nav, true);
}

void DiveDetailsDetailViewController::decoStopsButtonPressed() { fieldTapped(Field::DecoStops); }

// --- Opening the editors ---

void DiveDetailsDetailViewController::openEditor(Field field) {
  if (!dive_) return;
  auto& dive = *dive_;
  const bool editing = isEditing();
  const bool metric = DiveTextHelpers::metricUnits();
  const auto& decimal = BentharNumberFormatter::decimalStyleFormatter();
  auto at = [this](Field f, bool convert) { return anchorOf(*label(f), convert); };
  auto show = [this](std::shared_ptr<ui::ViewController> e, ui::Rect r, ui::PopoverArrowDirection arrows) {
    presentViewControllerInPopover(std::move(e), r, arrows);
  };
  auto setText = [](Page& page, Field f, std::string s) { page.setFieldText(f, std::move(s)); };

  switch (field) {
    case Field::DiveNumber: {
      auto e = std::make_shared<DiveNumberEditorController>("PickerView");
      e->setTitle(text("Dive Number"));
      e->setDiveNumber(dive.diveNumber());
      bindEditor(*e, [setText, &decimal](Page& p, DiveItem& d, DiveNumberEditorController& ed) {
        d.setDiveNumber(ed.updatedDiveNumber());
        setText(p, Field::DiveNumber, d.diveNumber() ? decimal.stringFromNumber(static_cast<double>(*d.diveNumber())) : "");
      });
      return show(e, at(field, true), kAny);
    }
    case Field::DiveDate: {
      auto e = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
      e->setTitle(text("Dive Date"));
      e->setBirthdate(dive.diveDate());
      bindEditor(*e, [setText](Page& p, DiveItem& d, BuddyBirthdateEditorController& ed) {
        d.setDiveDate(ed.updatedBirthdate());
        setText(p, Field::DiveDate, BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*d.diveDate()));
      });
      return show(e, at(field, true), kAny);
    }
    case Field::EntryTime: {
      auto e = std::make_shared<TimeOfDayEditorController>("TimeOfDayEditor");
      e->setTitle(text("Entry Time"));
      e->setTimeValue(dive.entryTime());
      bindEditor(*e, [setText](Page& p, DiveItem& d, TimeOfDayEditorController& ed) {
        d.setEntryTime(ed.updatedTimeValue());
        setText(p, Field::EntryTime, d.entryTime() ? BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*d.entryTime()) : "");
      });
      return show(e, at(field, true), kAny);
    }
    case Field::Location: {
      auto e = std::make_shared<LocationController>("Location");
      e->setDive(dive_);
      e->setStartEditing(editing);
      if (editing) {
        siteObserver_.reset();
        cityObserver_.reset();
        countryObserver_.reset();
      }
      // The location screen stores the dive itself; the page shows the new names.
      bindEditor(*e, [setText](Page& p, DiveItem& d, LocationController&) {
        p.observeLocationChanges();
        setText(p, Field::Location, DiveTextHelpers::locationText(d));
      });
      // Cancel resumes the observers too, so no later change of the dive's places goes unseen.
      std::weak_ptr<Page> weak = sharedSelf<Page>(this);
      e->setCancelAction(LocationController::Action(weak, [weak](LocationController&) {
        if (auto page = weak.lock()) {
          page->observeLocationChanges();
          page->commonCancelAction();
        }
      }));
      return show(e, at(field, false), kAny);
    }
    case Field::Buddy: {
      auto e = std::make_shared<BuddiesController>(ui::TableViewStyle::Grouped);
      e->setDive(dive_);
      e->setStartEditing(editing);
      // The list stores the dive at each change; its Done or Cancel closes it and the page shows
      // the names it wrote.
      std::weak_ptr<Page> weak = sharedSelf<Page>(this);
      auto close = [weak](BuddiesController&) {
        if (auto page = weak.lock()) {
          page->commonCancelAction();
          page->refreshBuddyLabel();
        }
      };
      e->setAction(BuddiesController::Action(weak, close));
      e->setCancelAction(BuddiesController::Action(weak, close));
      return show(e, at(field, false), kLeft);
    }
    case Field::RepetitiveDiveNumber: {
      auto e = std::make_shared<DiveNumberEditorController>("PickerView");
      e->setNumberOfComponents(3);
      e->setTitle(text("Repetitive Dive #", "AdditionalStrings"));
      e->setDiveNumber(repetitiveDiveNumberForEditor());
      bindEditor(*e, [setText, &decimal](Page& p, DiveItem& d, DiveNumberEditorController& ed) {
        d.setRepetitiveDiveNumber(ed.updatedDiveNumber());
        setText(p, Field::RepetitiveDiveNumber,
                d.repetitiveDiveNumber() ? decimal.stringFromNumber(static_cast<double>(*d.repetitiveDiveNumber())) : "");
      });
      return show(e, at(field, false), kAny);
    }
    case Field::DiveDepth: {
      auto e = std::make_shared<DepthEditorController>("PickerView");
      e->setTitle(text("Max Depth", "AdditionalStrings"));
      e->setDepth(dive.diveDepth());
      bindEditor(*e, [setText](Page& p, DiveItem& d, DepthEditorController& ed) {
        d.setDiveDepth(ed.updatedDepth());
        setText(p, Field::DiveDepth, DiveTextHelpers::depthText(d.diveDepth(), DiveTextHelpers::metricUnits()));
      });
      return show(e, at(field, true), kAny);
    }
    case Field::DiveTime: {
      auto refresh = [setText](Page& p, DiveItem& d) {
        setText(p, Field::DiveTime, DiveTextHelpers::diveTimeText(d.diveTime(), DiveTextHelpers::freeDiveMode()));
      };
      if (DiveTextHelpers::freeDiveMode()) {
        auto e = std::make_shared<BNTimeWithSecondsEditorController>("PickerView");
        e->setTitle(text("Dive Time", "AdditionalStrings"));
        e->setTime(dive.diveTime());
        bindEditor(*e, [refresh](Page& p, DiveItem& d, BNTimeWithSecondsEditorController& ed) {
          d.setDiveTime(ed.updatedTime());
          refresh(p, d);
        });
        return show(e, at(field, true), kAny);
      }
      auto e = std::make_shared<TimeEditorController>("DateTimePickerView");
      e->setTitle(text("Dive Time", "AdditionalStrings"));
      e->setTime(dive.diveTime());
      bindEditor(*e, [refresh](Page& p, DiveItem& d, TimeEditorController& ed) {
        d.setDiveTime(ed.updatedTime());
        refresh(p, d);
      });
      return show(e, at(field, true), kAny);
    }
    case Field::SurfaceInterval: {
      auto e = std::make_shared<SurfaceIntervalEditorController>("PickerView");
      e->setTitle(text("Surface Interval", "AdditionalStrings"));
      e->setSurfaceInterval(surfaceIntervalForEditor());
      bindEditor(*e, [setText](Page& p, DiveItem& d, SurfaceIntervalEditorController& ed) {
        d.setSurfaceInterval(DiveTextHelpers::surfaceIntervalFromNumber(ed.updatedSurfaceInterval().value_or(0)));
        setText(p, Field::SurfaceInterval, d.surfaceInterval().value_or(""));
      });
      return show(e, at(field, true), kAny);
    }
    case Field::Gas:
    case Field::DecoStops: {
      std::shared_ptr<MultilineTextViewController> e;
      if (field == Field::Gas) {
        e = std::make_shared<GasEditorController>("MultilineTextEditor");
        e->setTitle(text("Notes", "AdditionalStrings"));
        e->setText(dive.gas().value_or(""));
      } else {
        e = std::make_shared<DecoStopsEditorController>("MultilineTextEditor");
        e->setTitle(text("Deco Stops", "AdditionalStrings"));
        e->setText(dive.decoStops().value_or(""));
      }
      e->setViewOnlyMode(!editing);
      bindEditor(*e, [field](Page& p, DiveItem& d, MultilineTextViewController& ed) {
        if (field == Field::Gas) {
          d.setGas(ed.updatedText());
          p.refreshGasLabel();
        } else {
          d.setDecoStops(ed.updatedText());
        }
      });
      if (!editing) e->setAction({});
      if (field == Field::Gas) return show(e, at(field, true), kAny);
      return show(e, decoStopsButton_->frame(), kRight);
    }
    case Field::StartPressureGroup:
    case Field::EndPressureGroup: {
      auto e = std::make_shared<PressureGroupEditorViewController>("PressureGroupEditor");
      e->setTitle(text("Pressure Groups", "AdditionalStrings"));
      e->setStartPressureGroup(dive.startPressureGroup());
      e->setEndPressureGroup(dive.endPressureGroup());
      e->setInitialItemToEdit(field == Field::StartPressureGroup ? 0 : 1);
      bindEditor(*e, [setText](Page& p, DiveItem& d, PressureGroupEditorViewController& ed) {
        d.setStartPressureGroup(ed.updatedStartPressureGroup());
        d.setEndPressureGroup(ed.updatedEndPressureGroup());
        setText(p, Field::StartPressureGroup, filledOrNone(d.startPressureGroup()).value_or(""));
        setText(p, Field::EndPressureGroup, filledOrNone(d.endPressureGroup()).value_or(""));
      });
      return show(e, at(Field::StartPressureGroup, true), kRight);
    }
    case Field::CNS: {
      auto e = std::make_shared<NameEditorController>("NameEditor");
      e->setTitle(text("Edit CNS"));
      e->setName(dive.CNS());
      e->setAllowEmptyName(true);
      e->setPlaceholder(text("CNS"));
      e->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
      e->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
      e->setAutocorrectionType(ui::TextAutocorrectionType::No);
      bindEditor(*e, [setText](Page& p, DiveItem& d, NameEditorController& ed) {
        d.setCNS(ed.updatedName());
        bool filled = !blank(d.CNS());
        setText(p, Field::CNS, filled ? *d.CNS() : "");
        p.cnsLabel_->setHidden(!filled && !p.isEditing());
      });
      return show(e, captionWithValue(*cnsLabel_, *label(field), true), kAny);
    }
    case Field::ComputerType:
    case Field::Altitude:
    case Field::Weather:
    case Field::SurfaceConditions:
    case Field::UwCurrent:
    case Field::DiveSuit: {
      using Getter = const DiveItem::OptionalText& (DiveItem::*)() const;
      using Setter = void (DiveItem::*)(DiveItem::OptionalText);
      auto open = [&]<class E>(std::shared_ptr<E> e, Getter get, Setter put, ui::Rect anchor, ui::PopoverArrowDirection arrows) {
        e->setValue((dive.*get)());
        bindEditor(*e, [field, get, put, setText](Page& p, DiveItem& d, E& ed) {
          (d.*put)(ed.updatedValue());
          setText(p, field, (d.*get)().value_or(""));
        });
        show(e, anchor, arrows);
      };
      switch (field) {
        case Field::ComputerType: {
          auto e = std::make_shared<DiveComputerEditorOrPickerController>("NameEditorOrPicker");
          e->setTitle(text("Dive Computer", "AdditionalStrings"));
          return open(e, &DiveItem::computerType, &DiveItem::setComputerType, captionWithValue(*computerTypeLabel_, *label(field), false), kRight);
        }
        case Field::Altitude: {
          auto e = std::make_shared<AltitudeEditorOrPickerController>("NameEditorOrPicker");
          e->setTitle(text("Altitude", "AdditionalStrings"));
          return open(e, &DiveItem::altitude, &DiveItem::setAltitude, captionWithValue(*altitudeLabel_, *label(field), false), kRight);
        }
        case Field::Weather:
          return open(std::make_shared<WeatherEditorController>("NameEditorOrPicker"), &DiveItem::weather, &DiveItem::setWeather,
                      at(field, false), kLeft);
        case Field::SurfaceConditions:
          return open(std::make_shared<SurfaceConditionsEditorController>("NameEditorOrPicker"), &DiveItem::surfaceConditions,
                      &DiveItem::setSurfaceConditions, at(field, false), kLeft);
        case Field::UwCurrent:
          return open(std::make_shared<UwCurrentEditorController>("NameEditorOrPicker"), &DiveItem::uwCurrent,
                      &DiveItem::setUwCurrent, at(field, false), kLeft);
        default:
          return open(std::make_shared<DiveSuitEditorController>("NameEditorOrPicker"), &DiveItem::diveSuit,
                      &DiveItem::setDiveSuit, at(field, false), kLeft);
      }
    }
    case Field::Visibility: {
      auto e = std::make_shared<VisibilityTypeEditorController>("PickerView-iPad");
      e->setVisibilityType(dive.visibility());
      e->setHorizontalVisibility(dive.horizontalVisibility());
      e->setVerticalVisibility(dive.verticalVisibility());
      bindEditor(*e, [](Page& p, DiveItem& d, VisibilityTypeEditorController& ed) {
        d.setVisibility(static_cast<VisibilityType>(ed.updatedVisibilityType()));
        d.setHorizontalVisibility(filledOrNone(ed.updatedHorizontalVisibility()));
        d.setVerticalVisibility(filledOrNone(ed.updatedVerticalVisibility()));
        p.refreshVisibility();
      });
      return show(e, at(field, false), kLeft);
    }
    case Field::Rating: {
      auto e = std::make_shared<RatingEditorController>("PickerView");
      e->setRating(dive.rating());
      bindEditor(*e, [setText](Page& p, DiveItem& d, RatingEditorController& ed) {
        d.setRating(ed.updatedRating());
        setText(p, Field::Rating, DiveTextHelpers::ratingText(d.rating()));
      });
      return show(e, at(field, false), kLeft);
    }
    case Field::WaterType: {
      auto e = std::make_shared<WaterTypeEditorController>("PickerView");
      e->setWaterType(dive.waterType());
      bindEditor(*e, [setText](Page& p, DiveItem& d, WaterTypeEditorController& ed) {
        d.setWaterType(static_cast<WaterType>(ed.newWaterType()));
        setText(p, Field::WaterType, d.waterType() != 0 ? DiveItem::stringForWaterType(d.waterType()) : "");
      });
      return show(e, at(field, false), kLeft);
    }
    case Field::EntryType: {
      auto e = std::make_shared<EntryTypeEditorController>("PickerView");
      e->setEntryType(dive.entryType());
      bindEditor(*e, [setText](Page& p, DiveItem& d, EntryTypeEditorController& ed) {
        d.setEntryType(static_cast<EntryType>(ed.newEntryType()));
        setText(p, Field::EntryType, d.entryType() != 0 ? DiveItem::stringForEntryType(d.entryType()) : "");
      });
      return show(e, at(field, false), kLeft);
    }
    case Field::Weight: {
      auto e = std::make_shared<WeightEditorController>("PickerView");
      e->setWeight(dive.weight());
      bindEditor(*e, [setText](Page& p, DiveItem& d, WeightEditorController& ed) {
        d.setWeight(ed.updatedWeight());
        setText(p, Field::Weight, DiveTextHelpers::weightText(d.weight(), DiveTextHelpers::metricUnits()));
      });
      return show(e, at(field, false), kLeft);
    }
    case Field::AirTemp:
    case Field::WaterTemp: {
      const bool air = field == Field::AirTemp;
      auto e = std::make_shared<TemperatureEditorController>("PickerView");
      e->setTitle(text(air ? "Air Temp" : "Water Temp"));
      auto stored = air ? dive.airTemp() : dive.waterTemp();
      // With none stored the wheel opens on a warm day's value in the chosen units.
      e->setTemperature(stored ? *stored : air ? (metric ? 30.0 : 29.444445) : (metric ? 26.0 : 26.666666));
      bindEditor(*e, [air, setText](Page& p, DiveItem& d, TemperatureEditorController& ed) {
        if (air) d.setAirTemp(ed.updatedTemperature());
        else d.setWaterTemp(ed.updatedTemperature());
        setText(p, air ? Field::AirTemp : Field::WaterTemp,
                DiveTextHelpers::temperatureText(air ? d.airTemp() : d.waterTemp(), DiveTextHelpers::metricUnits()));
      });
      return show(e, at(field, false), kLeft);
    }
    case Field::Signature: {
      auto e = std::make_shared<SignatureEditorController>("SignatureEditor");
      e->setSignature(dive.signature().value_or(""));
      bindEditor(*e, [](Page& p, DiveItem& d, SignatureEditorController& ed) {
        d.setSignature(ed.signature());
        p.signatureView_->setSignature(ed.signature());
      });
      ui::Rect r = signatureView_->superview()->convertRect(signatureView_->frame(), contentView_.get());
      return show(e, r, kAny);
    }
    case Field::DiveTypes: {
      ui::Rect r = diveTypeFrameView_->frame();
      auto current = DivesData::sharedLogbook().diveTypeListForDiveTypeString(dive.diveType()).value_or(DivesData::DiveTypeList{});
      if (!editing) {
        auto viewer = std::make_shared<DiveTypeController>(ui::TableViewStyle::Grouped);
        viewer->setDive(dive_);
        viewer->setStartEditing(false);
        return show(viewer, r, kAny);
      }
      auto e = std::make_shared<DiveTypePicker>("ListPicker");
      e->setCurrentDiveTypeList(current);
      bindEditor(*e, [](Page& p, DiveItem& d, DiveTypePicker& ed) {
        std::vector<int64_t> ids;
        std::string names;
        for (const auto& type : ed.updatedDiveTypeList()) {
          if (!type) continue;
          ids.push_back(type->primaryKey());
          std::string name = type->name().value_or("");
          names = names.empty() ? name : names + ", " + name;
        }
        d.setDiveType(DiveTextHelpers::idListText(ids));
        p.diveTypeView_->setText(names);
      });
      return show(e, r, kAny);
    }
    case Field::Equipment: {
      ui::Rect r = equipmentFrameView_->frame();
      if (!editing) {
        auto viewer = std::make_shared<EquipmentController>(ui::TableViewStyle::Grouped);
        viewer->setDive(dive_);
        viewer->setStartEditing(false);
        return show(viewer, r, kAny);
      }
      auto e = std::make_shared<EquipmentPicker>("ListPicker");
      e->setCurrentEquipmentList(DivesData::sharedLogbook().equipmentListForEquipmentString(dive.equipment()).value_or(DivesData::EquipmentList{}));
      bindEditor(*e, [](Page& p, DiveItem& d, EquipmentPicker& ed) {
        std::vector<int64_t> ids;
        std::string names;
        for (const auto& item : ed.updatedEquipmentList()) {
          if (!item) continue;
          ids.push_back(item->primaryKey());
          std::string name = item->name().value_or("");
          names = names.empty() ? name : names + ", " + name;
        }
        d.setEquipment(DiveTextHelpers::idListText(ids));
        p.equipmentView_->setText(names);
      });
      return show(e, r, kAny);
    }
    case Field::DiveBoat: {
      auto e = std::make_shared<DiveBoatEditorController>("NameEditorOrPicker");
      e->setDiveBoat(dive.diveBoat());
      bindEditor(*e, [setText](Page& p, DiveItem& d, DiveBoatEditorController& ed) {
        d.setDiveBoat(ed.updatedDiveBoat());
        setText(p, Field::DiveBoat, d.diveBoat().value_or(""));
      });
      return show(e, at(field, true), kAny);
    }
    case Field::Divemaster: {
      auto e = std::make_shared<DivemasterEditorController>("NameEditorOrPicker");
      e->setDivemaster(dive.divemaster());
      bindEditor(*e, [setText](Page& p, DiveItem& d, DivemasterEditorController& ed) {
        d.setDivemaster(ed.updatedDivemaster());
        setText(p, Field::Divemaster, d.divemaster().value_or(""));
      });
      return show(e, at(field, true), kAny);
    }
    case Field::TripOperator:
    case Field::Trip:
      if (!editing) {
        // The trip's label stays selected while its viewer is open.
        if (field == Field::Trip) return tripDisclosurePressed();
        commonCancelAction();
        return tripOperatorDisclosurePressed();
      }
      if (field == Field::TripOperator) {
        auto e = std::make_shared<BNExistingShopPicker>("ExistingShopPickerView");
        std::weak_ptr<Page> weak = sharedSelf<Page>(this);
        e->setSelectedAction(BNExistingShopPicker::Action(weak, [weak](BNExistingShopPicker& picker) {
          auto page = weak.lock();
          if (!page || !page->dive_) return;
          if (const auto& shop = picker.selectedShop()) {
            page->dive_->setShopID(shop->primaryKey());
            page->label(Field::TripOperator)->setText(DiveTextHelpers::shopStringFromShopID(page->dive_->shopID()));
            page->refreshOperatorDisclosures();
          }
          page->commonCancelAction();
        }));
        e->setCancelAction(BNExistingShopPicker::Action(weak, [weak](BNExistingShopPicker&) {
          if (auto page = weak.lock()) page->commonCancelAction();
        }));
        return show(e, at(field, true), kAny);
      } else {
        auto e = std::make_shared<BNTripsController>("TripsTab");
        // The list picks only while it has a target.
        e->setTarget(sharedSelf<Page>(this), &Page::tripPicked, &Page::tripPickCancelled);
        return show(e, at(field, true), kAny);
      }
  }
}

// --- Clear buttons and switches ---

void DiveDetailsDetailViewController::clearRepetitiveDiveNumberButtonPressed() {
  if (!dive_) return;
  dive_->setRepetitiveDiveNumber(std::nullopt);
  label(Field::RepetitiveDiveNumber)->setText("");
}

void DiveDetailsDetailViewController::clearSurfaceIntervalButtonPressed() {
  if (!dive_) return;
  dive_->setSurfaceInterval(std::string());
  label(Field::SurfaceInterval)->setText("");
}

void DiveDetailsDetailViewController::clearStartPressureGroupButtonPressed() {
  if (!dive_) return;
  dive_->setStartPressureGroup(std::nullopt);
  label(Field::StartPressureGroup)->setText("");
}

void DiveDetailsDetailViewController::clearEndPressureGroupButtonPressed() {
  if (!dive_) return;
  dive_->setEndPressureGroup(std::nullopt);
  label(Field::EndPressureGroup)->setText("");
}

void DiveDetailsDetailViewController::clearCNSValueButtonPressed() {
  if (!dive_) return;
  dive_->setCNS(std::nullopt);
  label(Field::CNS)->setText("");
}

void DiveDetailsDetailViewController::clearAirTempButtonPressed() {
  if (!dive_) return;
  dive_->setAirTemp(std::nullopt);
  label(Field::AirTemp)->setText("");
}

void DiveDetailsDetailViewController::clearWaterTempButtonPressed() {
  if (!dive_) return;
  dive_->setWaterTemp(std::nullopt);
  label(Field::WaterTemp)->setText("");
}

void DiveDetailsDetailViewController::clearTripOperatorButtonPressed() {
  if (!dive_) return;
  dive_->setShopID(std::nullopt);
  label(Field::TripOperator)->setText("");
  refreshOperatorDisclosures();
}

void DiveDetailsDetailViewController::clearTripButtonPressed() {
  if (!dive_) return;
  dive_->setTripID(std::nullopt);
  label(Field::Trip)->setText("");
  refreshOperatorDisclosures();
}

void DiveDetailsDetailViewController::updateRepetitive() {
  if (dive_) dive_->setRepetitive(repetitive_->isOn());
}

void DiveDetailsDetailViewController::updateDeco() {
  if (dive_) dive_->setDeco(deco_->isOn());
}
