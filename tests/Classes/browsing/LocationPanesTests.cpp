// The iPad location panes: the no-record state, edit mode and its store, outside changes, field
// editors in popovers, the photo sheet by availability, picked photos and the copied position.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/editors/EditorSupport.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/MenuController.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/TextField.h"
#include "browsing/CityDetailViewController.h"
#include "browsing/CountryDetailViewController.h"
#include "browsing/DiveSiteDetailViewController.h"
#include "locations/LocationFieldTexts.h"
#include "database/DivesData.h"
#include "editors/NameEditorController.h"
#include "locations/DiveSiteMapViewController.h"
#include "shell/BNVerticalScrollView.h"
#include "shell/DropShadowLabel.h"
#include "shell/GrowingLabels.h"
#include "shell/SettingsNotifications.h"
#include "shell/TranslucentMessageOverlay.h"
#include "support/PaneLayout.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

class LocationPaneTest : public EditorTest {
public:
  void SetUp() override {
    EditorTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    ui::ImagePickerController::resetAvailabilityForTesting();
    pane_ = std::make_shared<DiveSiteDetailViewController>();
    show(pane_);
    window_->layoutIfNeeded();
  }
  static DivesData& data() { return DivesData::sharedLogbook(); }
  std::shared_ptr<DiveSiteItem> storedSite(const std::string& name) {
    auto site = std::make_shared<DiveSiteItem>();
    site->setName(name);
    EXPECT_TRUE(data().updateDiveSiteItem(site));
    return site;
  }
  void showSite(const std::shared_ptr<DiveSiteItem>& site) {
    pane_->setDiveSite(site);
    pane_->reloadDiveSiteDetails();
  }
  bool toolbarHolds(const std::shared_ptr<ui::BarButtonItem>& item) {
    const auto& items = pane_->toolbar()->items();
    return std::find(items.begin(), items.end(), item) != items.end();
  }
  std::shared_ptr<DiveSiteDetailViewController> pane_;
};

TEST_F(LocationPaneTest, WithoutARecordThePlaceholdersStandInTheToolbar) {
  showSite(nullptr);
  EXPECT_TRUE(pane_->scrollView()->isHidden());
  EXPECT_FALSE(pane_->noItemView()->isHidden());
  EXPECT_TRUE(toolbarHolds(pane_->noEditButton()));
  EXPECT_TRUE(toolbarHolds(pane_->noDeleteButton()));

  showSite(storedSite("Canyon"));
  EXPECT_TRUE(toolbarHolds(pane_->editButton()));
  pane_->editButtonPressed();
  EXPECT_TRUE(toolbarHolds(pane_->doneButton()));
  showSite(nullptr);
  EXPECT_TRUE(toolbarHolds(pane_->noEditButton())) << "also where Done stood";
  EXPECT_FALSE(toolbarHolds(pane_->doneButton()));
}

// A site's long body of water and difficulty take the lines they need, in both orientations and
// in edit mode; the rows and the map below move down. A short site keeps its rows.
TEST_F(LocationPaneTest, ASitesLongFieldsTakeTheirLinesAndTheMapMovesDown) {
  ui::FontStackMetrics::install();
  auto site = storedSite("Shark and Yolanda Reef");
  site->setWaterName(std::string("Caribbean Sea between the Windward Isles"));
  site->setDifficulty(std::string("Advanced with strong current and a long swim"));
  site->setAltitude(std::string("1250"));
  // With a position the map shows without its overlay.
  site->setGpsLocation(location::Location(-27.7333, -122.4167));
  showSite(site);
  const auto& map = pane_->mapViewController()->view();
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      pane_->setEditingMode(editing);
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", editing" : "");
      EXPECT_EQ(cutsAndOverlaps(*window_, where), std::vector<std::string>{});
      EXPECT_EQ(overlappingSubviews(*pane_->contentView()), std::vector<std::string>{}) << where;
      EXPECT_GT(pane_->waterName()->frame().height(), 36) << where;
      EXPECT_GE(pane_->waterType()->frame().y(), pane_->waterName()->frame().maxY()) << where;
      EXPECT_GE(map->frame().y(), pane_->altitude()->frame().maxY()) << where;
    }
  }
  // Another coordinate format, while the site is shown in edit mode, gives the position another
  // length: the label follows it.
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("CoordinateFormat", 2);
  pane_->setEditingMode(false);
  pane_->setEditingMode(true);
  ASSERT_EQ(pane_->coordinates()->frame().height(), 36) << "decimal degrees take one line";
  defaults.setInteger("CoordinateFormat", 0);
  foundation::NotificationCenter::defaultCenter().post(CoordinateFormatChangedNotification);
  // The text keeps clear of the clear button, which the layout check does not measure.
  auto& coordinates = *pane_->coordinates();
  const double lines =
      ui::sizeOfText(coordinates.text(), coordinates.font(), ui::Size{coordinates.textWidth(), 0}, ui::LineBreakMode::WordWrap, 0).height;
  EXPECT_GT(lines, 36) << coordinates.text();
  EXPECT_GE(coordinates.frame().height(), lines) << coordinates.text();
  EXPECT_EQ(cutsAndOverlaps(*window_, "degrees, minutes and seconds"), std::vector<std::string>{});
  EXPECT_GE(pane_->difficulty()->frame().y(), coordinates.frame().maxY());
  pane_->setEditingMode(false);
  const double mapTop = map->frame().y();
  showSite(storedSite("Canyon"));
  EXPECT_EQ(pane_->waterName()->frame().height(), 36);
  EXPECT_EQ(pane_->waterType()->frame().y(), pane_->waterName()->frame().maxY() + 8);
  EXPECT_LT(map->frame().y(), mapTop);
}

// The site, city and country panes show a long name (and a long currency) on as many lines as
// it needs, in both orientations and in edit mode, where the name field shows it whole on its
// line; the fields below move down. A short name keeps the pane as built. (The names are longer
// than the pane's width in landscape, where the pane has the whole window.)
TEST_F(LocationPaneTest, EveryPaneShowsALongNameWholeAndAShortOneKeepsItsRow) {
  ui::FontStackMetrics::install();
  const std::string site = "Récif des Tortues Vertes de la Pointe du Diable, Martinique, côte sous le vent";
  const std::string city = "Sainte-Anne-des-Plaines-et-Rivières-du-Nord-de-la-Côte-Est et les Grandes Îles";
  const std::string country = "République Démocratique des Îles Australes et Méridionales et des Terres du Sud";
  struct Case {
    const char* kind;
    std::function<std::shared_ptr<LocationDetailViewController>(const std::string& name)> show;
    std::function<std::shared_ptr<DropShadowLabel>(LocationDetailViewController&)> firstField;
  };
  const Case cases[] = {
      {"site",
       [&](const std::string& name) {
         auto record = storedSite(name);
         // With a position the map shows without its overlay.
         record->setGpsLocation(location::Location(14.5, -61.0));
         showSite(record);
         return std::shared_ptr<LocationDetailViewController>(pane_);
       },
       [](LocationDetailViewController& p) { return static_cast<DiveSiteDetailViewController&>(p).rating(); }},
      {"city",
       [&](const std::string& name) {
         auto pane = std::make_shared<CityDetailViewController>();
         show(pane);
         auto record = std::make_shared<CityItem>();
         record->setName(name);
         record->setCityType(1);
         EXPECT_TRUE(data().updateCityItem(record));
         pane->setCityItem(record);
         pane->reloadCityDetails();
         return std::shared_ptr<LocationDetailViewController>(pane);
       },
       [](LocationDetailViewController& p) { return static_cast<CityDetailViewController&>(p).cityType(); }},
      {"country",
       [&](const std::string& name) {
         auto pane = std::make_shared<CountryDetailViewController>();
         show(pane);
         auto record = std::make_shared<CountryItem>();
         record->setName(name);
         record->setCurrency(std::string(name.size() > 10 ? "Franc des Îles Australes et Méridionales de la République" : "EUR"));
         EXPECT_TRUE(data().updateCountryItem(record));
         pane->setCountryItem(record);
         pane->reloadCountryDetails();
         return std::shared_ptr<LocationDetailViewController>(pane);
       },
       [](LocationDetailViewController& p) { return static_cast<CountryDetailViewController&>(p).currency(); }},
  };
  auto& app = ui::Application::sharedApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    app.rotateTo(ui::InterfaceOrientation::Portrait);
    auto shortPane = c.show("Canyon");
    window_->layoutIfNeeded();
    const ui::Rect shortName = shortPane->nameLabel()->frame();
    const double shortFieldTop = c.firstField(*shortPane)->frame().y();
    EXPECT_EQ(shortName.height(), 36) << "a short name keeps its row";

    auto pane = c.show(c.kind == std::string("site") ? site : c.kind == std::string("city") ? city : country);
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
      app.rotateTo(orientation);
      for (bool editing : {false, true}) {
        pane->setEditingMode(editing);
        const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                  (editing ? ", editing" : "");
        EXPECT_EQ(cutsAndOverlaps(*window_, where), std::vector<std::string>{});
        EXPECT_EQ(overlappingSubviews(*pane->contentView()), std::vector<std::string>{}) << where;
        auto& name = *pane->nameLabel();
        EXPECT_GE(name.frame().height(), GrowingLabels::wrappedTextHeight(name)) << where << ": every line of the name";
        EXPECT_GT(name.frame().height(), 36) << where;
        EXPECT_GT(c.firstField(*pane)->frame().y(), shortFieldTop) << where << ": the fields move below the name";
        EXPECT_EQ(pane->editNameField()->frame().y(), name.frame().y()) << where << ": the field stays over the name";
      }
      pane->setEditingMode(false);
    }
    app.rotateTo(ui::InterfaceOrientation::Portrait);
    pane->location()->setName(std::string("Canyon"));
    pane->reloadDetails();
    window_->layoutIfNeeded();
    EXPECT_EQ(pane->nameLabel()->frame(), shortName) << "a name made short gives the room back";
    EXPECT_EQ(c.firstField(*pane)->frame().y(), shortFieldTop);
  }
}

TEST_F(LocationPaneTest, ASiteWithoutPositionShowsTheWorldAndTheOverlayUntilItGetsOne) {
  auto site = storedSite("Wreck");
  showSite(site);
  EXPECT_FALSE(pane_->messageOverlay()->isHidden());
  EXPECT_EQ(pane_->mapViewController()->diveSite(), nullptr);
  EXPECT_EQ(pane_->coordinates()->text(), "");
  auto& menu = ui::MenuController::sharedMenuController();
  EXPECT_FALSE(ui::LongPressGestureRecognizer::touchHeld(*pane_->coordinates()) && menu.isMenuVisible())
      << "no copy without a position";

  site->setGpsLocation(location::Location(-8.5, 115.25));
  pane_->reloadDiveSiteDetails();
  EXPECT_TRUE(pane_->messageOverlay()->isHidden());
  EXPECT_EQ(pane_->mapViewController()->diveSite(), site);
  // A press held on the label opens the menu at the touch, as wide as a point and as high as
  // the label; its Copy puts the position on the pasteboard.
  ASSERT_TRUE(ui::LongPressGestureRecognizer::touchHeld(*pane_->coordinates()));
  EXPECT_TRUE(pane_->isFirstResponder());
  EXPECT_EQ(menu.visibleActions(), (std::vector<std::string>{"Copy"}));
  const ui::Rect label = pane_->coordinates()->convertRect(pane_->coordinates()->bounds(), pane_->contentView().get());
  EXPECT_EQ(menu.targetView(), pane_->contentView());
  EXPECT_EQ(menu.targetRect(), (ui::Rect{label.midX(), label.y(), 1, label.height()}));
  ASSERT_TRUE(menu.tapAction("Copy"));
  EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "-8.500000,115.250000");
  EXPECT_FALSE(pane_->canPerformAction("Paste"));

  pane_->editButtonPressed();
  pane_->clearCoordinatesButtonPressed();
  EXPECT_FALSE(pane_->messageOverlay()->isHidden()) << "clearing shows the world at once";
  EXPECT_FALSE(site->gpsLocation());
}

TEST_F(LocationPaneTest, EditorsOpenOnlyInEditModeAndTheLabelStaysSelectedWhileOpen) {
  auto site = storedSite("Reef");
  showSite(site);
  pane_->fieldTapped(*pane_->rating());
  dispatch::RunLoop::main().advance(0.05);
  EXPECT_FALSE(pane_->popoverController()) << "outside edit mode nothing opens";

  pane_->editButtonPressed();
  pane_->fieldTapped(*pane_->rating());
  EXPECT_TRUE(pane_->rating()->selected());
  dispatch::RunLoop::main().advance(0.05);
  ASSERT_TRUE(pane_->popoverController());
  EXPECT_TRUE(pane_->popoverController()->isPopoverVisible());
  EXPECT_EQ(pane_->popoverController()->popoverContentSize(), (ui::Size{320, 460}));
  pane_->commonCancelAction();
  EXPECT_FALSE(pane_->rating()->selected());
  EXPECT_EQ(pane_->currentlySelectedLabel(), nullptr);

  // An editor that asks for less than 320 points gets 320 x 480.
  auto small = std::make_shared<ui::ViewController>();
  small->setPreferredContentSize(ui::Size{200, 100});
  pane_->presentViewControllerInPopover(small, pane_->rating()->frame());
  EXPECT_EQ(pane_->popoverController()->popoverContentSize(), (ui::Size{320, 480}));
}

TEST_F(LocationPaneTest, LeavingEditModeStoresOnceAndAnOutsideChangeRedrawsFromTheNotifiedRecord) {
  auto site = storedSite("Drift");
  showSite(site);
  pane_->editButtonPressed();
  pane_->editNameField()->setText("Drift Point");
  pane_->textFieldDidEndEditing(*pane_->editNameField());
  pane_->editButtonPressed();
  EXPECT_FALSE(pane_->editing());
  EXPECT_FALSE(site->dirty());
  EXPECT_EQ(pane_->diveSite(), site) << "the pane's own store does not reload it";
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT Place FROM Place")[0][0], "Drift Point");

  pane_->editButtonPressed();
  auto copy = copyOfLocationItem(*site);
  copy->setRating(5);
  ASSERT_TRUE(data().updateDiveSiteItem(copy));
  EXPECT_FALSE(pane_->editing());
  EXPECT_EQ(pane_->diveSite(), copy);
  EXPECT_EQ(pane_->rating()->text(), location_texts::ratingText(5));

  // A change of another site changes nothing.
  auto other = storedSite("Other");
  other->setRating(1);
  ASSERT_TRUE(data().updateDiveSiteItem(other));
  EXPECT_EQ(pane_->diveSite(), copy);
}

TEST_F(LocationPaneTest, AFailedStoreIsReportedAndTheChangeKept) {
  auto site = storedSite("Refused");
  showSite(site);
  pane_->editButtonPressed();
  site->setRating(3);
  ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(),
                         "CREATE TRIGGER refusePlace BEFORE UPDATE ON Place BEGIN SELECT RAISE(ABORT, 'refused'); END;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  ui::ModalChoice::clearPresentedForTesting();
  pane_->editButtonPressed();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Failed to save dive site.");
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "Okay");
  EXPECT_TRUE(site->dirty());
}

TEST_F(LocationPaneTest, ThePhotoSheetFollowsWhatTheDeviceOffers) {
  struct Case {
    bool camera, library, photo;
    std::vector<std::string> buttons;  // empty: no sheet
    bool libraryOpensAtOnce;
  };
  const std::string take = "Take Photo", edit = "Take Photo and Edit", choose = "Choose Existing Photo", remove = "Delete Photo";
  const Case cases[] = {
      {true, true, true, {take, edit, choose, remove}, false}, {true, true, false, {take, edit, choose}, false},
      {true, false, true, {take, edit, remove}, false},        {true, false, false, {take, edit}, false},
      {false, true, true, {choose, remove}, false},            {false, true, false, {}, true},
      {false, false, true, {remove}, false},                   {false, false, false, {}, false},
  };
  auto site = storedSite("Photo");
  showSite(site);
  pane_->editButtonPressed();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.camera) + std::to_string(c.library) + std::to_string(c.photo));
    ui::ImagePickerController::setCameraAvailable(c.camera);
    ui::ImagePickerController::setPhotoLibraryAvailable(c.library);
    site->setPhoto(c.photo ? makeImage(40, 30, [](int, int) { return opaque(5, 5, 5); }) : nullptr);
    site->setHasPhoto(c.photo);
    ui::ModalChoice::clearPresentedForTesting();
    pane_->photoTapped();
    dispatch::RunLoop::main().advance(0.05);
    auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(ui::ModalChoice::topmost());
    if (c.buttons.empty()) {
      EXPECT_FALSE(sheet);
      auto popover = pane_->popoverController();
      const bool pickerShown = popover && popover->isPopoverVisible() &&
                               std::dynamic_pointer_cast<ui::ImagePickerController>(popover->contentViewController());
      EXPECT_EQ(pickerShown, c.libraryOpensAtOnce);
      if (popover && popover->isPopoverVisible()) popover->dismissPopoverAnimated(false);
      continue;
    }
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
    EXPECT_EQ(titles, c.buttons);
    EXPECT_EQ(sheet->destructiveButtonIndex() == 0, c.buttons.size() == 1);
    sheet->dismissWithClickedButtonIndex(-1, false);
  }

  // "Delete Photo" asks once more before the photo goes.
  ui::ImagePickerController::setCameraAvailable(false);
  ui::ImagePickerController::setPhotoLibraryAvailable(true);
  site->setPhoto(makeImage(40, 30, [](int, int) { return opaque(5, 5, 5); }));
  site->setHasPhoto(true);
  ui::ModalChoice::clearPresentedForTesting();
  pane_->photoTapped();
  auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(ui::ModalChoice::topmost());
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(sheet->tapButtonAtIndex(1));
  EXPECT_TRUE(site->photo()) << "not yet";
  dispatch::RunLoop::main().advance(0.05);
  auto confirmation = std::dynamic_pointer_cast<ui::ActionSheet>(ui::ModalChoice::topmost());
  ASSERT_TRUE(confirmation);
  ASSERT_NE(confirmation, sheet);
  ASSERT_TRUE(confirmation->tapButtonAtIndex(0));
  EXPECT_FALSE(site->photo());
  EXPECT_FALSE(site->hasPhoto());
}

TEST_F(LocationPaneTest, APickedPhotoIsFittedAndAnUnusablePickKeepsThePhoto) {
  auto site = storedSite("Pick");
  showSite(site);
  pane_->editButtonPressed();
  ui::ImagePickerController picker;
  picker.setSourceType(ui::ImagePickerSourceType::PhotoLibrary);
  ui::ImagePickerMediaInfo info;
  info.originalImage = makeImage(3000, 2000, [](int, int) { return opaque(7, 7, 7); });
  info.cropRect = ui::Rect{0, 0, 3000, 2000};
  pane_->didFinishPickingMediaWithInfo(picker, info);
  ASSERT_TRUE(site->photo());
  EXPECT_EQ(site->photo()->size(), (graphics::Size{430, 287}));
  auto photo = site->photo();
  pane_->didFinishPickingMediaWithInfo(picker, ui::ImagePickerMediaInfo{});
  EXPECT_EQ(site->photo(), photo);
  EXPECT_TRUE(site->hasPhoto());

  EXPECT_EQ(LocationDetailViewController::fittedPhotoFrame(ui::Size{430, 287}, ui::Size{280, 208}), (ui::Size{280, 287 * 280.0 / 430}));
  EXPECT_EQ(LocationDetailViewController::fittedPhotoFrame(ui::Size{100, 200}, ui::Size{280, 208}), (ui::Size{104, 208}));
}

TEST_F(LocationPaneTest, CountryFieldsShowTheOffsetAndKeepARateThatIsNoNumber) {
  auto pane = std::make_shared<CountryDetailViewController>();
  show(pane);
  window_->layoutIfNeeded();
  auto country = std::make_shared<CountryItem>();
  country->setName(std::string("Jordan"));
  country->setGmtOffset(2);
  country->setExchangeRate(0.7);
  ASSERT_TRUE(data().updateCountryItem(country));
  pane->setCountryItem(country);
  pane->reloadCountryDetails();
  EXPECT_EQ(pane->gmtOffset()->text(), location_texts::gmtOffsetText(7200));
  EXPECT_EQ(pane->exchange()->text(), "0.7");
  pane->editButtonPressed();
  NameEditorController editor;
  editor.setUpdatedName(std::string("abc"));
  const auto rate = country->exchangeRate();
  pane->updateExchangeRate(editor);
  EXPECT_EQ(country->exchangeRate(), rate);
  EXPECT_EQ(pane->exchange()->text(), "0.7");
}

// Only the city and country panes cut their notes to what the keyboard and the toolbar leave,
// and give them back their height as the keyboard goes.
TEST_F(LocationPaneTest, TheCityAndCountryNotesFitAboveTheKeyboardAndGrowBackAfterIt) {
  auto city = std::make_shared<CityItem>();
  city->setName(std::string("Aqaba"));
  ASSERT_TRUE(data().updateCityItem(city));
  auto country = std::make_shared<CountryItem>();
  country->setName(std::string("Jordan"));
  ASSERT_TRUE(data().updateCountryItem(country));
  auto cityPane = std::make_shared<CityDetailViewController>();
  auto countryPane = std::make_shared<CountryDetailViewController>();
  struct Case {
    std::shared_ptr<LocationDetailViewController> pane;
    std::function<void()> showRecord;
    bool cuts;
  } cases[] = {
      {cityPane, [&] { cityPane->setCityItem(city); }, true},
      {countryPane, [&] { countryPane->setCountryItem(country); }, true},
      {pane_, [&] { pane_->setDiveSite(storedSite("Reef")); }, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.cuts ? "city or country" : "dive site");
    show(c.pane);
    window_->layoutIfNeeded();
    c.showRecord();
    c.pane->reloadDetails();
    const ui::Rect loaded = c.pane->commentsFrameView()->frame();
    EXPECT_EQ(c.pane->contentView()->frame().height() - loaded.maxY(), LocationDetailViewController::kNotesBottomGap);
    // A short pane: what the keyboard and the toolbar leave is less than the notes' height.
    const ui::Rect f = c.pane->view()->frame();
    c.pane->view()->setFrame(ui::Rect{f.x(), f.y(), f.width(), 400});
    c.pane->editButtonPressed();
    ASSERT_TRUE(c.pane->commentsView()->becomeFirstResponder());
    const double room = 400 - ui::Keyboard::frame().height() - c.pane->toolbar()->frame().height();
    ASSERT_LT(room, loaded.height());
    const ui::Rect typing = c.pane->commentsFrameView()->frame();
    EXPECT_EQ(typing.y(), loaded.y());
    EXPECT_EQ(typing.height(), c.cuts ? room : loaded.height());
    c.pane->editButtonPressed();
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(c.pane->commentsFrameView()->frame(), loaded) << "ends 15 points above the page's bottom again";
    EXPECT_EQ(c.pane->scrollView()->contentInset().bottom, 0);
  }
}

}  // namespace
}  // namespace benthar::test
