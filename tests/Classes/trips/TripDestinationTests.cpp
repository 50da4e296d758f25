// The trip destination editor: its rows in each mode, the working copies that Done stores and
// Cancel drops, the default-country links, offsets, rates, and the photo choice per device.
#include <gtest/gtest.h>

#include "Classes/trips/TripSupport.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "editors/NameEditorController.h"
#include "locations/LocationRecordEditorOrPickerController.h"
#include "locations/TimeZonePicking.h"
#include "shell/BentharDateFormatter.h"
#include "support/TestImages.h"
#include "trips/BNTripDestinationController.h"
#include "support/FieldRows.h"

namespace benthar::test {
namespace {

using Destination = BNTripDestinationController;

struct Caller {
  std::vector<std::string> log;
  void done(Destination&) { log.push_back("done"); }
  void cancelled(Destination&) { log.push_back("cancelled"); }
};

class FixedZone : public TimeZonePicking {
public:
  explicit FixedZone(foundation::TimeZone zone) : zone_(zone) {}
  const std::optional<foundation::TimeZone>& selectedTimeZone() const override { return zone_; }

private:
  std::optional<foundation::TimeZone> zone_;
};

class TripDestinationTest : public TripTest {
protected:
  void SetUp() override {
    TripTest::SetUp();
    caller_ = std::make_shared<Caller>();
  }
  void TearDown() override {
    ui::ImagePickerController::resetAvailabilityForTesting();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    TripTest::TearDown();
  }
  // The editor shown for editing, as the viewer presents it.
  std::shared_ptr<Destination> editing(const std::shared_ptr<CityItem>& city, const std::shared_ptr<CountryItem>& country) {
    auto editor = std::make_shared<Destination>();
    editor->setCity(city);
    editor->setCountry(country);
    editor->setStartEditing(true);
    editor->setTarget(caller_, &Caller::done, &Caller::cancelled);
    nav_ = showInNavigation(editor);
    return editor;
  }
  // Opens the name row's picker of a section, types `name` and saves.
  void pick(Destination& editor, int section, const std::string& name) {
    editor.didSelectRowAtIndexPath(*editor.tableView(), ui::IndexPath::forRow(0, section));
    auto* picker = dynamic_cast<LocationRecordEditorOrPickerController*>(editor.presentedEditor().get());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->nameField()->typeText(name));
    // The offered rows are drawn, so a typed name that is the first row's picks that record.
    window_->layoutIfNeeded();
    picker->saveClicked();
  }
  std::shared_ptr<Caller> caller_;
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(TripDestinationTest, TheRowsFollowTheModeAndTheRecords) {
  auto egypt = storedCountry("Egypt");
  egypt->setCurrency(std::string("EGP"));
  egypt->setGmtOffset(7200);
  auto city = storedCity("Hurghada");
  Destination viewing;
  viewing.setCity(city);
  viewing.setCountry(egypt);
  EXPECT_EQ(viewing.currentRowsInCitySection(false), (std::vector<int>{Destination::kCityName})) << "no type, photo or comments";
  EXPECT_EQ(viewing.currentRowsInCountrySection(false),
            (std::vector<int>{Destination::kCountryName, Destination::kCurrency, Destination::kGmtOffset}));
  EXPECT_EQ(viewing.currentRowsInCitySection(true), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(viewing.currentRowsInCountrySection(true), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  Destination empty;
  EXPECT_TRUE(empty.currentRowsInCitySection(false).empty());
  EXPECT_EQ(empty.currentRowsInCitySection(true), (std::vector<int>{0})) << "only the name row while no city is set";
  EXPECT_EQ(empty.currentRowsInCountrySection(true), (std::vector<int>{0}));

  auto editor = editing(nullptr, nullptr);
  EXPECT_TRUE(editor->isEditing());
  EXPECT_EQ(editor->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(editor->editingStyleForRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(0, 1)), ui::TableViewCellEditingStyle::Insert);
}

TEST_F(TripDestinationTest, ALongCityOrCountryShowsWholeWhileEditingAndAShortOneKeepsItsHeight) {
  struct Case {
    const char* city;
    const char* country;
    bool grows;
  };
  const Case cases[] = {
      {"Dahab", "Egypt", false},
      {"Santa Cruz de la Sierra y Puerto Quijaro", "Saint Vincent and the Grenadines Islands", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.city);
    auto editor = editing(storedCity(c.city), storedCountry(c.country));
    auto& table = *editor->tableView();
    ASSERT_TRUE(table.isEditing());
    for (int section : {0, 1}) {
      SCOPED_TRACE(section);
      const double height = shownValueRowHeight(*window_, table, ui::IndexPath::forRow(0, section));
      if (c.grows) EXPECT_GT(height, 44);
      else EXPECT_EQ(height, 44);
    }
  }
}

TEST_F(TripDestinationTest, EditsStayInTheCopiesUntilDoneAndCancelStoresNothing) {
  auto egypt = storedCountry("Egypt");
  auto city = storedCity("Hurghada");
  auto editor = editing(city, egypt);
  ASSERT_NE(editor->updatedCity(), city) << "a copy, not the caller's record";
  NameEditorController currency;
  currency.setUpdatedName(std::string("Pound"));
  editor->updateCurrency(currency);
  EXPECT_EQ(egypt->currency().value_or(""), "") << "the caller's record is untouched";
  EXPECT_EQ(queryText("SELECT Currency FROM Country"), "\n") << "nothing stored before Done";
  editor->cancelClicked();
  EXPECT_EQ(caller_->log, (std::vector<std::string>{"cancelled"}));
  EXPECT_EQ(queryText("SELECT Currency FROM Country"), "\n") << "Cancel keeps nothing";

  auto again = editing(city, egypt);
  again->updateCurrency(currency);
  again->doneClicked();
  EXPECT_EQ(caller_->log.back(), "done");
  EXPECT_EQ(queryText("SELECT Currency FROM Country"), "Pound\n");
}

TEST_F(TripDestinationTest, DefaultCountriesLinkInBothOrders) {
  auto egypt = storedCountry("Egypt");
  storedCity("Hurghada", egypt->primaryKey());
  storedCity("Dahab");
  {
    SCOPED_TRACE("a city with a default country fills an empty country");
    auto editor = editing(nullptr, nullptr);
    pick(*editor, 0, "Hurghada");
    ASSERT_NE(editor->updatedCountry(), nullptr);
    EXPECT_EQ(editor->updatedCountry()->name(), "Egypt");
    EXPECT_EQ(editor->tableView()->numberOfRowsInSection(1), 6);
  }
  {
    SCOPED_TRACE("the country picked second becomes the city's own, stored at Done");
    auto editor = editing(nullptr, nullptr);
    pick(*editor, 0, "Dahab");
    EXPECT_EQ(editor->updatedCountry(), nullptr) << "Dahab has no default country";
    pick(*editor, 1, "Egypt");
    EXPECT_EQ(editor->updatedCity()->defaultCountryID(), egypt->primaryKey());
    EXPECT_EQ(queryText("SELECT CountryID FROM City WHERE City = 'Dahab'"), "<null>\n") << "in memory until Done";
    editor->cancelClicked();
    EXPECT_EQ(queryText("SELECT CountryID FROM City WHERE City = 'Dahab'"), "<null>\n") << "Cancel drops it";
    auto done = editing(nullptr, nullptr);
    pick(*done, 0, "Dahab");
    pick(*done, 1, "Egypt");
    done->doneClicked();
    EXPECT_EQ(queryText("SELECT CountryID FROM City WHERE City = 'Dahab'"), std::to_string(egypt->primaryKey()) + "\n");
  }
  {
    SCOPED_TRACE("a country picked first leaves the city's own default alone");
    auto sudan = storedCountry("Sudan");
    auto editor = editing(nullptr, nullptr);
    pick(*editor, 1, "Sudan");
    pick(*editor, 0, "Hurghada");
    EXPECT_EQ(editor->updatedCity()->defaultCountryID(), egypt->primaryKey());
    EXPECT_EQ(editor->updatedCountry()->primaryKey(), sudan->primaryKey());
  }
  {
    SCOPED_TRACE("a new city is stored at once, since the trip needs its row id");
    auto editor = editing(nullptr, nullptr);
    pick(*editor, 0, "Safaga");
    ASSERT_NE(editor->updatedCity(), nullptr);
    EXPECT_GE(editor->updatedCity()->primaryKey(), 0);
    editor->cancelClicked();
    EXPECT_EQ(queryText("SELECT COUNT(*) FROM City WHERE City = 'Safaga'"), "1\n");
  }
}

TEST_F(TripDestinationTest, DeletingTheCityNameRowDropsTheCity) {
  auto editor = editing(storedCity("Hurghada"), nullptr);
  ASSERT_EQ(editor->tableView()->numberOfRowsInSection(0), 4);
  editor->tableView()->clearRecordedUpdates();
  editor->commitEditingStyle(*editor->tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(editor->updatedCity(), nullptr);
  EXPECT_EQ(editor->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(editor->tableView()->recordedUpdates(), (std::vector<std::string>{"delete row 0.1,0.2,0.3 (top)", "reload"}));
  editor->doneClicked();
  EXPECT_EQ(editor->updatedCity(), nullptr) << "Done hands back no city";
}

TEST_F(TripDestinationTest, OffsetsBelowFifteenAreHoursAndAZoneGivesItsStandardOffset) {
  EXPECT_EQ(Destination::offsetSeconds(2), 7200);
  EXPECT_EQ(Destination::offsetSeconds(7200), 7200);
  EXPECT_EQ(Destination::offsetSeconds(-14), -14 * 3600);
  EXPECT_EQ(Destination::offsetSeconds(15), 15) << "15 is seconds, not hours";
  EXPECT_EQ(Destination::offsetText(2), Destination::offsetText(7200));
  EXPECT_NE(Destination::offsetText(-14), Destination::offsetText(14));

  dispatch::RunLoop::main().virtualClock()->set(foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents([] {
    foundation::DateComponents c;
    c.year = 2026;
    c.month = 7;
    c.day = 1;
    return c;
  }())->secondsSince1970);
  auto editor = editing(nullptr, storedCountry("Germany"));
  auto berlin = foundation::TimeZone::named("Europe/Berlin");
  ASSERT_TRUE(berlin);
  ASSERT_GT(berlin->daylightSavingTimeOffset(foundation::Date::now()), 0) << "the zone is in summer time";
  FixedZone zone(*berlin);
  editor->updateCountryGmtOffset(zone);
  EXPECT_EQ(editor->updatedCountry()->gmtOffset(), 3600);
}

TEST_F(TripDestinationTest, AnExchangeRateIsReadFromTheWholeText) {
  foundation::Locale::setCurrent("de_DE");
  auto country = storedCountry("Egypt");
  country->setExchangeRate(0.05);
  auto editor = editing(nullptr, country);
  NameEditorController rate;
  const std::pair<std::string, std::optional<double>> cases[] = {
      {"12,5", 12.5}, {"12abc", 12.5}, {"", 12.5}, {"0,07", 0.07}};
  for (const auto& [text, expected] : cases) {
    rate.setUpdatedName(text);
    editor->updateExchangeRate(rate);
    EXPECT_EQ(editor->updatedCountry()->exchangeRate(), expected) << text;
  }
}

TEST_F(TripDestinationTest, ThePhotoChoiceFollowsTheDevice) {
  ui::ImagePickerController::setCameraAvailable(true);
  ui::ImagePickerController::setPhotoLibraryAvailable(true);
  struct Case {
    ui::UserInterfaceIdiom idiom;
    int button;  // among the others
    bool camera, editingStep, inPopover;
  };
  const Case cases[] = {
      {ui::UserInterfaceIdiom::Phone, 0, true, true, false},   {ui::UserInterfaceIdiom::Phone, 1, false, true, false},
      {ui::UserInterfaceIdiom::Pad, 0, true, false, false},    {ui::UserInterfaceIdiom::Pad, 1, true, true, false},
      {ui::UserInterfaceIdiom::Pad, 2, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.idiom == ui::UserInterfaceIdiom::Pad ? "pad " : "phone ") + std::to_string(c.button));
    ui::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
    auto editor = editing(storedCity("Hurghada"), nullptr);
    ui::ModalChoice::clearPresentedForTesting();
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(Destination::kCityPhoto, 0));
    EXPECT_EQ(editor->editingPhoto(), Destination::kCityPhotoEditing);
    auto* sheet = dynamic_cast<ui::ActionSheet*>(ui::ModalChoice::topmost().get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->numberOfButtons(), c.idiom == ui::UserInterfaceIdiom::Pad ? 4 : 3);
    ASSERT_TRUE(sheet->tapButtonAtIndex(sheet->firstOtherButtonIndex() + c.button));
    advance(Destination::kPickerDelay);
    runUntilIdle();
    auto* picker = ui::ImagePickerController::visiblePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType() == ui::ImagePickerSourceType::Camera, c.camera);
    EXPECT_EQ(picker->allowsEditing(), c.editingStep);
    EXPECT_EQ(editor->imagePickerPopoverController() != nullptr, c.inPopover);
    // A pick without an image keeps the photo there was; the city's photo is the one that changes.
    ASSERT_TRUE(picker->pickImage(makeImage(40, 40, [](int, int) { return opaque(9, 9, 9); })));
    EXPECT_TRUE(editor->updatedCity()->hasPhoto());
    EXPECT_EQ(editor->editingPhoto(), Destination::kNoPhoto);
    EXPECT_EQ(editor->imagePickerPopoverController(), nullptr);
    editor->cancelClicked();
    nav_.reset();
    window_.reset();
  }
}

TEST_F(TripDestinationTest, APickWithoutAnImageLeavesThePhoto) {
  auto editor = editing(storedCity("Hurghada"), nullptr);
  auto photo = makeImage(30, 30, [](int, int) { return opaque(1, 1, 1); });
  ui::ImagePickerController picker;
  ui::ImagePickerController::setPhotoLibraryAvailable(true);
  ui::ImagePickerController::setCameraAvailable(false);
  editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(Destination::kCityPhoto, 0));
  auto* shown = ui::ImagePickerController::visiblePicker();
  ASSERT_NE(shown, nullptr) << "only the library: it opens at once";
  ASSERT_TRUE(shown->pickImage(photo));
  auto kept = editor->updatedCity()->photo();
  ASSERT_NE(kept, nullptr);
  editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(Destination::kCityPhoto, 0));
  editor->didFinishPickingMediaWithInfo(*ui::ImagePickerController::visiblePicker(), ui::ImagePickerMediaInfo{});
  EXPECT_EQ(editor->updatedCity()->photo(), kept);
  EXPECT_TRUE(editor->updatedCity()->hasPhoto());
}

}  // namespace
}  // namespace benthar::test
