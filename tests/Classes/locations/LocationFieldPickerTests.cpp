#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/editors/EditorSupport.h"
#include "Platform/ui/Bars.h"
#include "locations/CityTypeEditorController.h"
#include "locations/DiveSiteValueEditorOrPickerControllers.h"
#include "locations/LocationRecordEditorOrPickerController.h"

namespace benthar::test {
namespace {

class LocationFieldPickerTest : public EditorTest {
protected:
  void exec(const std::string& sql) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  void insertSites() {
    exec("INSERT INTO Place (ID, Place, Altitude, WaterName, Difficulty) VALUES "
         "(1, 'Abalone Bay', '1200 m', 'Red Sea', 'easy drift'), (2, 'Bali Reef', '', 'Bali Sea', 'Hard'), "
         "(3, 'B\xC3\xA4renloch', '300 m', NULL, 'Easy'), (4, 'BA Wall', NULL, NULL, 'expert only'), (5, 'B', NULL, NULL, NULL)");
  }
  std::vector<std::string> rows(NameEditorOrPickerController& editor) {
    std::vector<std::string> out;
    auto table = editor.namesTableView();
    table->layoutIfNeeded();
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
      auto cell = table->cellForRowAtIndexPath(ui::IndexPath{0, r});
      std::string text = cell ? cell->textLabel()->text() : "?";
      if (cell && cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark) text += " *";
      out.push_back(text);
    }
    return out;
  }
  std::shared_ptr<EditorCaller> caller = std::make_shared<EditorCaller>();
};

TEST_F(LocationFieldPickerTest, RecordPickersOfferPrefixesBlindToCaseAndDiacriticsInLocalizedOrder) {
  insertSites();
  auto editor = targeted<DiveSiteEditorOrPickerController>(std::make_shared<DiveSiteEditorOrPickerController>(), caller);
  showInNavigation(editor);
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"Abalone Bay", "B", "BA Wall", "Bali Reef", "B\xC3\xA4renloch"}));
  editor->nameField()->typeText("ba");
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"BA Wall", "Bali Reef", "B\xC3\xA4renloch"})) << "'B' is shorter than the text";
  editor->nameField()->typeText("r");
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"B\xC3\xA4renloch"}));
  EXPECT_EQ(editor->updatedDiveSiteItem(), nullptr);

  // A tapped row is the pick; one more character drops it, and an exact first row picks again.
  editor->nameField()->clear();
  editor->nameField()->typeText("Bali Ree");
  editor->namesTableView()->tapRow(ui::IndexPath{0, 0});
  EXPECT_EQ(editor->nameField()->text(), "Bali Reef");
  ASSERT_NE(editor->updatedDiveSiteItem(), nullptr);
  editor->nameField()->typeText("s");
  EXPECT_EQ(editor->updatedDiveSiteItem(), nullptr);
  EXPECT_TRUE(rows(*editor).empty());
  editor->nameField()->deleteBackward();
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"Bali Reef *"}));
  ASSERT_NE(editor->updatedDiveSiteItem(), nullptr);

  // Save loads the pick's details.
  EXPECT_FALSE(editor->updatedDiveSiteItem()->expandedDataLoaded());
  editor->saveButton()->tap();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(editor->updatedDiveSiteItem()->primaryKey(), 2);
  EXPECT_TRUE(editor->updatedDiveSiteItem()->expandedDataLoaded());
  EXPECT_EQ(editor->updatedDiveSiteItem()->waterName(), "Bali Sea");
}

TEST_F(LocationFieldPickerTest, SavingTheCurrentStoredRecordCancelsAndTypedTextMakesANewRecord) {
  insertSites();
  auto current = std::make_shared<DiveSiteItem>(3);
  current->setName("B\xC3\xA4renloch");
  auto editor = targeted<DiveSiteEditorOrPickerController>(std::make_shared<DiveSiteEditorOrPickerController>(), caller);
  editor->setDiveSiteItem(current);
  showInNavigation(editor);
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"B\xC3\xA4renloch *"}));
  editor->saveButton()->tap();
  EXPECT_EQ(caller->log, std::vector<std::string>{"cancelled"});

  struct Case {
    const char* typed;
    bool expectRecord;
  };
  for (auto c : {Case{"  New Reef ", true}, Case{"   ", false}, Case{"", false}}) {
    auto fresh = std::make_shared<EditorCaller>();
    auto typed = targeted<CityEditorOrPickerController>(std::make_shared<CityEditorOrPickerController>(), fresh);
    showInNavigation(typed);
    typed->nameField()->typeText(c.typed);
    typed->nameField()->pressReturn();
    EXPECT_EQ(fresh->log, std::vector<std::string>{"saved"}) << c.typed;
    if (!c.expectRecord) {
      EXPECT_EQ(typed->updatedCityItem(), nullptr) << c.typed;
      continue;
    }
    ASSERT_NE(typed->updatedCityItem(), nullptr);
    EXPECT_EQ(typed->updatedCityItem()->primaryKey(), -1);
    EXPECT_EQ(typed->updatedCityItem()->name(), c.typed) << "the blanks are kept";
  }
}

TEST_F(LocationFieldPickerTest, ADiveWithAnUnstoredSiteReceivesTheNewlyTypedSite) {
  insertSites();
  auto transient = std::make_shared<DiveSiteItem>();  // row id -1, made from the dive's copied name
  transient->setName("Old Name");
  auto editor = targeted<DiveSiteEditorOrPickerController>(std::make_shared<DiveSiteEditorOrPickerController>(), caller);
  editor->setDiveSiteItem(transient);
  showInNavigation(editor);
  editor->nameField()->clear();
  editor->nameField()->typeText("Shark Point");
  editor->saveButton()->tap();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  ASSERT_NE(editor->updatedDiveSiteItem(), nullptr);
  EXPECT_EQ(editor->updatedDiveSiteItem()->name(), "Shark Point");
  // Saved again (Return, then Save), the new record (row id -1 as well) is still the answer.
  editor->saveButton()->tap();
  EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "saved"}));
  EXPECT_EQ(editor->updatedDiveSiteItem()->name(), "Shark Point");
}

TEST_F(LocationFieldPickerTest, CountryPickerReadsTheListOnceAndSetsNoSize) {
  exec("INSERT INTO Country (ID, Country, Gmt) VALUES (1, '\xC3\x89gypte', 7200), (2, 'Egypt', 7200), (3, 'Fiji', 43200)");
  auto editor = targeted<CountryEditorOrPickerController>(std::make_shared<CountryEditorOrPickerController>(), caller);
  EXPECT_EQ(editor->preferredContentSize().width, 0);
  showInNavigation(editor);
  exec("INSERT INTO Country (ID, Country) VALUES (4, 'Eritrea')");
  editor->nameField()->typeText("e");
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"Egypt", "\xC3\x89gypte"})) << "the list is not read again";
  editor->namesTableView()->tapRow(ui::IndexPath{0, 1});
  editor->saveButton()->tap();
  ASSERT_NE(editor->updatedCountryItem(), nullptr);
  EXPECT_EQ(editor->updatedCountryItem()->gmtOffset(), 7200);
}

TEST_F(LocationFieldPickerTest, ValuePickersOfferEarlierValuesAndSaveTrimmedText) {
  insertSites();
  auto altitude = targeted<DiveSiteAltitudeEditorOrPickerController>(std::make_shared<DiveSiteAltitudeEditorOrPickerController>(), caller);
  EXPECT_EQ(altitude->preferredContentSize(), (ui::Size{320, 460}));
  showInNavigation(altitude);
  EXPECT_EQ(rows(*altitude), (std::vector<std::string>{"1200 m", "300 m"}));
  altitude->nameField()->typeText("  1200 m ");
  altitude->saveButton()->tap();
  EXPECT_EQ(altitude->updatedAltitude(), "1200 m");

  auto water = targeted<DiveSiteWaterNameEditorOrPickerController>(std::make_shared<DiveSiteWaterNameEditorOrPickerController>(), caller);
  water->setWaterName("Red Sea");
  showInNavigation(water);
  EXPECT_EQ(rows(*water), (std::vector<std::string>{"Red Sea *"}));
  water->saveButton()->tap();
  EXPECT_EQ(water->updatedWaterName(), "Red Sea");
  EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "saved"}));
}

TEST_F(LocationFieldPickerTest, DifficultyMergesThePresetsByTheirOwnRule) {
  insertSites();
  struct Case {
    const char* given;
    const char* typed;  // nullptr: as opened
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {nullptr, nullptr, {"Advanced", "Easy", "easy drift", "expert only", "Extreme", "Hard", "Moderate"}},
      {"", "ex", {"expert only", "Extreme"}},
      {"", "easy going", {}},
      {"", "EAS", {"Easy", "easy drift"}},
      // Two rows: the given text is not picked on its own.
      {"Easy", nullptr, {"Easy", "easy drift"}},
  };
  for (const auto& c : cases) {
    auto editor = targeted<DiveSiteDifficultyEditorOrPickerController>(std::make_shared<DiveSiteDifficultyEditorOrPickerController>(), caller);
    if (c.given) editor->setDifficulty(c.given);
    showInNavigation(editor);
    if (c.typed) editor->nameField()->typeText(c.typed);
    EXPECT_EQ(rows(*editor), c.rows) << (c.typed ? c.typed : "opened");
  }
  // Once edited, a given difficulty's text is offered the presets too.
  auto editor = targeted<DiveSiteDifficultyEditorOrPickerController>(std::make_shared<DiveSiteDifficultyEditorOrPickerController>(), caller);
  editor->setDifficulty("Easy");
  showInNavigation(editor);
  editor->nameField()->deleteBackward();
  EXPECT_EQ(rows(*editor), (std::vector<std::string>{"Easy", "easy drift"}));
  editor->nameField()->clear();
  EXPECT_EQ(rows(*editor).size(), 7u);
}

TEST_F(LocationFieldPickerTest, CityTypeWheelRowIsTypePlusOne) {
  auto editor = targeted<CityTypeEditorController>(std::make_shared<CityTypeEditorController>(), caller);
  editor->setCityType(-1);
  EXPECT_EQ(editor->title(), "City/Island Type");
  EXPECT_EQ(editor->preferredContentSize(), (ui::Size{320, 460}));
  showInNavigation(editor);
  auto picker = editor->thePickerView();
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 6);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_EQ(editor->cellString().value_or(""), "");
  EXPECT_EQ(editor->titleForRow(*picker, 0, 0), "No City Type");
  EXPECT_EQ(editor->titleForRow(*picker, 3, 0), "Hotel");
  ASSERT_TRUE(picker->spinToRow(3, 0));
  EXPECT_EQ(editor->newCityType(), 2);
  EXPECT_EQ(editor->cityType(), -1);
  EXPECT_EQ(editor->cellString(), "Hotel");
  editor->navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  editor->setCityType(4);
  EXPECT_EQ(picker->selectedRowInComponent(0), 5);
  EXPECT_EQ(editor->cellString(), "Camping");
}

}  // namespace
}  // namespace benthar::test
