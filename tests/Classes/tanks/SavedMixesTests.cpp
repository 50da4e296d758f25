// The saved-mix list as a screen, and the mix editor with its knobs, children and PPO2 rows.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "Classes/editors/EditorTestSupport.h"
#include "Platform/cloud/KeyValueStore.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/Accessibility.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "database/DiveCodes.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTableViewCell.h"
#include "shell/InfoTableViewCell.h"
#include "tanks/MixEditorController.h"
#include "tanks/MixPicker.h"
#include "tanks/PPO2EditorOrPickerController.h"
#include "tanks/ZRRotaryKnob.h"

namespace benthar::test {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

Value mix(double o2, double he) { return Value(Dictionary{{"O2", o2}, {"He", he}}); }

std::optional<Value> savedFile() { return foundation::readPropertyListFile(MixPicker::mixItemsFilePath()); }
std::optional<Value> savedInStore() { return cloud::KeyValueStore::defaultStore().objectForKey("MixItems"); }

class RefusingWrites : public foundation::FileManager {
public:
  bool writeAtomically(const std::filesystem::path& p, const foundation::Data&, foundation::Error* error) override {
    if (error) *error = foundation::Error{"POSIX", 28, "No space left on device: " + p.string()};
    return false;
  }
};

class SavedMixesTest : public EditorTest {
protected:
  void TearDown() override {
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    EditorTest::TearDown();
  }
  // The picker pushed by a mix editor, as the editor does it.
  std::shared_ptr<MixPicker> showPicker(std::optional<double> o2 = std::nullopt, std::optional<double> he = std::nullopt) {
    editor = std::make_shared<MixEditorController>();
    editor->setTitle("Mix");
    editor->setPercentO2(o2);
    editor->setPercentHe(he);
    nav = std::make_shared<ui::NavigationController>(editor);
    show(nav);
    runUntilIdle();
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath{0, 0});
    runUntilIdle();
    auto picker = std::dynamic_pointer_cast<MixPicker>(nav->topViewController());
    EXPECT_TRUE(picker);
    return picker;
  }
  std::vector<std::string> rowTexts(MixPicker& picker) {
    std::vector<std::string> texts;
    auto& table = *picker.theTableView();
    for (int row = 0; row < picker.numberOfRowsInSection(table, 0); ++row) {
      auto cell = std::dynamic_pointer_cast<BNTableViewCell>(picker.cellForRowAtIndexPath(table, ui::IndexPath{0, row}));
      texts.push_back(cell->textLabel()->text());
    }
    return texts;
  }
  // The editor the picker opened: presented on the phone.
  std::shared_ptr<MixEditorController> openedEditor(MixPicker& picker) {
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(picker.presentedViewController());
    if (!presented) return nullptr;
    return std::dynamic_pointer_cast<MixEditorController>(presented->viewControllers().front());
  }

  std::shared_ptr<MixEditorController> editor;
  std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(SavedMixesTest, TheFirstOpeningShowsTheBuiltInMixesAndTheFirstAddWritesAllOfThem) {
  auto picker = showPicker(32, std::nullopt);
  EXPECT_EQ(picker->title(), "Choose Mix");
  EXPECT_EQ(picker->navigationItem()->prompt(), "Select mix or edit available mixes");
  EXPECT_FALSE(picker->navigationItem()->rightBarButtonItem()) << "no Save or Cancel";
  EXPECT_EQ(picker->preferredContentSize(), (ui::Size{320, 460}));
  EXPECT_EQ(rowTexts(*picker), (std::vector<std::string>{"Air", "32%", "36%", "10.5/50", "18/40"}));
  EXPECT_FALSE(savedFile());

  picker->addAction();
  runUntilIdle();
  auto added = openedEditor(*picker);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->title(), "New Saved Mix");
  EXPECT_FALSE(added->mixPickerAvailable());
  EXPECT_EQ(added->updatedPercentO2(), 32.0) << "a new saved mix starts from the mix being edited";
  tapSave(*added);
  runUntilIdle();
  EXPECT_FALSE(picker->presentedViewController());
  const Value expected(Array{mix(21, 0), mix(32, 0), mix(36, 0), mix(10.5, 50), mix(18, 40), mix(32, 0)});
  EXPECT_EQ(savedFile(), std::optional<Value>(expected)) << "helium left unset is stored as 0";
  EXPECT_EQ(savedInStore(), std::optional<Value>(expected));
  EXPECT_EQ(rowTexts(*picker).back(), "32%");
}

TEST_F(SavedMixesTest, FileCases) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // raw bytes
    std::vector<std::string> rows;
  };
  const std::string plistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  const Case cases[] = {
      {"no file", std::nullopt, {"Air", "32%", "36%", "10.5/50", "18/40"}},
      {"an empty list stays empty", plistHead + "<array/></plist>", {}},
      {"not a property list", "garbage", {"Air", "32%", "36%", "10.5/50", "18/40"}},
      {"not a list of mixes", plistHead + "<dict><key>O2</key><real>21</real></dict></plist>", {"Air", "32%", "36%", "10.5/50", "18/40"}},
      {"the Air window and helium",
       plistHead + "<array><dict><key>O2</key><real>20.95</real><key>He</key><real>0</real></dict>"
                   "<dict><key>O2</key><real>21</real><key>He</key><real>0.0005</real></dict>"
                   "<dict><key>O2</key><real>21</real><key>He</key><real>0.5</real></dict>"
                   "<dict><key>O2</key><integer>100</integer><key>He</key><integer>0</integer></dict></array></plist>",
       {"Air", "Air", "21/0.5", "100%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(MixPicker::mixItemsFilePath());
    if (c.file) {
      ASSERT_TRUE(foundation::FileManager::defaultManager().writeAtomically(MixPicker::mixItemsFilePath(),
                                                                            foundation::Data(c.file->begin(), c.file->end())));
    }
    auto picker = std::make_shared<MixPicker>();
    show(std::make_shared<ui::NavigationController>(picker));
    runUntilIdle();
    EXPECT_EQ(rowTexts(*picker), c.rows);
  }
}

TEST_F(SavedMixesTest, HalfFilledMixesAreShownAndTheFileIsUnchangedUntilTheListChanges) {
  const std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
      "<dict><key>O2</key><real>32</real></dict>"
      "<dict><key>He</key><real>35</real></dict>"
      "<dict/>"
      "<dict><key>O2</key><real>18</real><key>He</key><real>40</real></dict></array></plist>";
  ASSERT_TRUE(foundation::FileManager::defaultManager().writeAtomically(MixPicker::mixItemsFilePath(),
                                                                        foundation::Data(bytes.begin(), bytes.end())));
  const Value inStore(Array{mix(50, 0)});
  cloud::KeyValueStore::defaultStore().setObject("MixItems", inStore);
  auto readBack = [] {
    auto data = foundation::FileManager::defaultManager().readFile(MixPicker::mixItemsFilePath());
    return data ? std::string(data->begin(), data->end()) : std::string();
  };

  auto picker = showPicker();
  // A missing value counts as 0; an entry with neither is an empty row.
  EXPECT_EQ(rowTexts(*picker), (std::vector<std::string>{"32%", "0/35", "", "18/40"}));
  picker->didSelectRowAtIndexPath(*picker->theTableView(), ui::IndexPath{0, 0});
  runUntilIdle();
  EXPECT_EQ(readBack(), bytes) << "choosing a mix changes nothing";
  EXPECT_EQ(savedInStore(), std::optional<Value>(inStore));

  // The user's own change writes the list as it is, half-filled entries and all.
  picker = showPicker();
  picker->moveRowAtIndexPath(*picker->theTableView(), ui::IndexPath{0, 3}, ui::IndexPath{0, 0});
  const Value moved(Array{mix(18, 40), Value(Dictionary{{"O2", Value(32.0)}}), Value(Dictionary{{"He", Value(35.0)}}),
                          Value(Dictionary{})});
  EXPECT_EQ(savedFile(), std::optional<Value>(moved));
  EXPECT_EQ(savedInStore(), std::optional<Value>(moved));
}

TEST_F(SavedMixesTest, AFileThatCannotBeReadIsKeptAsideAndNeverWrittenOver) {
  auto files = [] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MixPicker::mixItemsFilePath().parent_path()))
      if (entry.path().filename().string().rfind("com.orvanite.MixItems", 0) == 0) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::string bytes = "not a property list \x01\x02";
  ASSERT_TRUE(foundation::FileManager::defaultManager().writeAtomically(MixPicker::mixItemsFilePath(),
                                                                        foundation::Data(bytes.begin(), bytes.end())));
  auto picker = showPicker();
  EXPECT_EQ(rowTexts(*picker), (std::vector<std::string>{"Air", "32%", "36%", "10.5/50", "18/40"}));
  EXPECT_EQ(files(), std::vector<std::string>{"com.orvanite.MixItems.plist"}) << "only showing writes nothing";

  picker->commitEditingStyle(*picker->theTableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath{0, 0});
  auto names = files();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "com.orvanite.MixItems-unreadable-2026-01-01T12-00-00.plist");
  auto kept = foundation::FileManager::defaultManager().readFile(MixPicker::mixItemsFilePath().parent_path() / names[0]);
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), bytes);
  EXPECT_EQ(savedFile(), std::optional<Value>(Value(Array{mix(32, 0), mix(36, 0), mix(10.5, 50), mix(18, 40)})));
}

TEST_F(SavedMixesTest, DeletingEveryMixLeavesAnEmptyListAndMovingKeepsTheOrder) {
  auto picker = showPicker();
  auto& table = *picker->theTableView();
  picker->editAction();
  picker->moveRowAtIndexPath(table, ui::IndexPath{0, 0}, ui::IndexPath{0, 2});
  EXPECT_EQ(rowTexts(*picker), (std::vector<std::string>{"32%", "36%", "Air", "10.5/50", "18/40"}));
  EXPECT_EQ(savedFile()->arrayPtr()->at(2), mix(21, 0));
  while (picker->numberOfRowsInSection(table, 0) > 0)
    picker->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath{0, 0});
  EXPECT_EQ(savedFile(), std::optional<Value>(Value(Array{})));
  EXPECT_EQ(savedInStore(), std::optional<Value>(Value(Array{})));
  // The next opening reads the empty list, not the defaults.
  auto again = std::make_shared<MixPicker>();
  EXPECT_TRUE(again->mixItems().empty());
}

TEST_F(SavedMixesTest, EditingTheSecondOfTwoEqualMixesReplacesTheFirst) {
  ASSERT_TRUE(foundation::writePropertyListFile(MixPicker::mixItemsFilePath(), Value(Array{mix(32, 0), mix(50, 0), mix(32, 0)})));
  auto picker = showPicker();
  picker->editAction();
  picker->didSelectRowAtIndexPath(*picker->theTableView(), ui::IndexPath{0, 2});
  runUntilIdle();
  auto edited = openedEditor(*picker);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->title(), "Edit Saved Mix");
  EXPECT_FALSE(std::dynamic_pointer_cast<BNNavigationController>(picker->presentedViewController())) << "a plain navigation controller";
  EXPECT_EQ(edited->updatedPercentO2(), 32.0);
  edited->oxygenKnob()->setValue(0.36f);
  edited->knobChanged(*edited->oxygenKnob());
  tapSave(*edited);
  runUntilIdle();
  EXPECT_EQ(savedFile(), std::optional<Value>(Value(Array{mix(36, 0), mix(50, 0), mix(32, 0)})));
  EXPECT_FALSE(picker->editingMixItem());
}

TEST_F(SavedMixesTest, AFailedWriteKeepsTheListOnScreenAndStillReachesTheStore) {
  ASSERT_TRUE(foundation::writePropertyListFile(MixPicker::mixItemsFilePath(), Value(Array{mix(32, 0)})));
  auto picker = showPicker();
  RefusingWrites refusing;
  foundation::FileManager::setDefaultManagerForTesting(&refusing);
  picker->commitEditingStyle(*picker->theTableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath{0, 0});
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_TRUE(rowTexts(*picker).empty());
  EXPECT_EQ(savedFile(), std::optional<Value>(Value(Array{mix(32, 0)}))) << "the file stays as it was";
  EXPECT_EQ(savedInStore(), std::optional<Value>(Value(Array{})));
  EXPECT_FALSE(MixPicker().updateMixItems()) << "a list never read writes nothing";
}

TEST_F(SavedMixesTest, ChoosingAMixCopiesItIntoTheEditorAndItsKnobs) {
  auto picker = showPicker(50, 20);
  picker->didSelectRowAtIndexPath(*picker->theTableView(), ui::IndexPath{0, 0});  // Air, helium 0
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), editor);
  EXPECT_EQ(editor->updatedPercentO2(), 21.0);
  EXPECT_EQ(editor->updatedPercentHe(), 0.0) << "a saved He of 0 stays 0";
  EXPECT_FLOAT_EQ(editor->oxygenKnob()->value(), 0.21f);
  EXPECT_FLOAT_EQ(editor->heliumKnob()->value(), 0.099f) << "held at the knob's lowest position";
  EXPECT_EQ(editor->mixDisplayCellString(), "Air");
  // The back button leaves the picker without a choice.
  showPicker(50, 20);
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(editor->updatedPercentO2(), 50.0);
}

TEST_F(SavedMixesTest, OnThePadTheEditorIsPushedInsideThePickersStack) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto picker = showPicker(18, 40);
  EXPECT_EQ(editor->tableView()->numberOfSections(), 4) << "the mix editor of the pad panel has its PPO2 rows";
  picker->addAction();
  runUntilIdle();
  auto added = std::dynamic_pointer_cast<MixEditorController>(nav->topViewController());
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->isModalInPopover());
  EXPECT_FALSE(picker->presentedViewController());
  EXPECT_EQ(added->tableView()->numberOfSections(), 3) << "no PPO2 rows for a saved mix";
  tapSave(*added);
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), picker);
  EXPECT_EQ(rowTexts(*picker).back(), "18/40");
  picker->editAction();
  picker->didSelectRowAtIndexPath(*picker->theTableView(), ui::IndexPath{0, 5});
  runUntilIdle();
  auto edited = std::dynamic_pointer_cast<MixEditorController>(nav->topViewController());
  ASSERT_TRUE(edited);
  tapCancel(*edited);
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), picker);
  EXPECT_FALSE(picker->editingMixItem());
}

class MixEditorTest : public EditorTest {
protected:
  std::shared_ptr<MixEditorController> open(std::optional<double> o2, std::optional<double> he) {
    auto editor = std::make_shared<MixEditorController>();
    editor->setPercentO2(o2);
    editor->setPercentHe(he);
    caller = present(editor);
    return editor;
  }
  static void turn(MixEditorController& editor, ZRRotaryKnob* knob, float value) {
    knob->setValue(value);
    editor.knobChanged(*knob);
  }
  std::shared_ptr<EditorCaller<MixEditorController>> caller;
};

// The pixels of a cell on screen at two pixels to the point, and how many inside `area` pass.
int countPixels(ui::View& view, const ui::Rect& area, const std::function<bool(int, int, int)>& test) {
  auto shot = ui::Renderer::renderView(view, 2);
  if (!shot) return 0;
  int count = 0;
  for (int y = int(area.y() * 2); y < int(area.maxY() * 2) && y < shot->pixelHeight(); ++y)
    for (int x = int(area.x() * 2); x < int(area.maxX() * 2) && x < shot->pixelWidth(); ++x) {
      const uint32_t word = shot->pixels()[size_t(y) * shot->pixelWidth() + size_t(x)];
      if (test(int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF))) ++count;
    }
  return count;
}

TEST_F(MixEditorTest, TheWheelsShowTheirPercentagesAndAnEmptyMixRowItsCaption) {
  auto editor = open(std::nullopt, std::nullopt);
  window_->layoutIfNeeded();
  // No mix yet: the row shows its caption, faint, where the mix's name goes.
  auto mixRow = editor->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(mixRow);
  EXPECT_EQ(editor->mixDisplayCellString(), "");
  const ui::Rect text{15, 8, 150, 28};
  EXPECT_GT(countPixels(*mixRow, text, [](int r, int g, int b) { return r < 235 && g < 235 && b < 240; }), 40);

  // White figures over the middle of each wheel, whose own pictures are only greys; turning a
  // wheel rewrites its figures.
  ZRRotaryKnob* knob = editor->oxygenKnob();
  ASSERT_TRUE(knob);
  const ui::Rect middle{knob->bounds().midX() - 40, knob->bounds().midY() - 12, 80, 24};
  auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
  auto whiteFigures = [&](ZRRotaryKnob& k) { return countPixels(k, middle, white); };
  turn(*editor, knob, 0.32f);
  const int at32 = whiteFigures(*knob);
  EXPECT_GT(at32, 30);
  EXPECT_GT(whiteFigures(*editor->heliumKnob()), 10);
  auto before = ui::Renderer::renderView(*knob, 2);
  turn(*editor, knob, 0.5f);
  auto after = ui::Renderer::renderView(*knob, 2);
  ASSERT_TRUE(before && after);
  EXPECT_NE(before->pixels(), after->pixels());
  // Once a mix is set the caption gives way to its name.
  EXPECT_EQ(editor->mixDisplayCellString(), "50%");
  EXPECT_EQ(countPixels(*mixRow, text, [](int r, int g, int b) { return r > 190 && r < 210 && g > 190 && g < 210 && b > 195 && b < 215; }),
            0);
}

TEST_F(MixEditorTest, OpeningWithoutAMix) {
  auto editor = open(std::nullopt, std::nullopt);
  EXPECT_EQ(editor->mixDisplayCellString(), "");
  EXPECT_FLOAT_EQ(editor->oxygenKnob()->value(), 0.21f);
  EXPECT_FLOAT_EQ(editor->heliumKnob()->value(), 0.1f);
  EXPECT_EQ(editor->tableView()->numberOfSections(), 3) << "no PPO2 rows on the phone";
  EXPECT_EQ(editor->titleForHeaderInSection(*editor->tableView(), 1), "Percent O\u2082");
  tapSave(*editor);
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(editor->updatedPercentO2(), std::nullopt);
  EXPECT_EQ(editor->updatedPercentHe(), std::nullopt);
}

TEST_F(MixEditorTest, KnobsKeepOxygenAndHeliumWithinAHundred) {
  struct Case {
    const char* what;
    std::optional<double> o2, he;
    bool oxygenKnob;
    float position;
    std::optional<double> o2After, heAfter;
    const char* name;
  };
  const Case cases[] = {
      {"O2 60, helium to 50", 60.0, std::nullopt, false, 0.5f, 50.0, 50.0, "50/50"},
      {"He 40, oxygen to 70", 21.0, 40.0, true, 0.7f, 70.0, 30.0, "70/30"},
      {"helium to its lowest is none", 18.0, 40.0, false, 0.099f, 18.0, std::nullopt, "18%"},
      {"helium none and air", 32.0, 40.0, false, 0.099f, 32.0, std::nullopt, "32%"},
      {"oxygen in tenths, rounded down", 21.0, std::nullopt, true, 0.3219f, 32.1, std::nullopt, "32.1%"},
      {"oxygen to 21 is air", 32.0, std::nullopt, true, 0.21f, 21.0, std::nullopt, "Air"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = open(c.o2, c.he);
    auto* knob = c.oxygenKnob ? editor->oxygenKnob() : editor->heliumKnob();
    auto* other = c.oxygenKnob ? editor->heliumKnob() : editor->oxygenKnob();
    const float otherBefore = other->value();
    turn(*editor, knob, c.position);
    ASSERT_EQ(editor->updatedPercentO2().has_value(), c.o2After.has_value());
    if (c.o2After) {
      EXPECT_NEAR(*editor->updatedPercentO2(), *c.o2After, 1e-4);
    }
    ASSERT_EQ(editor->updatedPercentHe().has_value(), c.heAfter.has_value());
    if (c.heAfter) {
      EXPECT_NEAR(*editor->updatedPercentHe(), *c.heAfter, 1e-4);
    }
    EXPECT_EQ(other->value(), otherBefore) << "the other knob stays where it is";
    auto cell = std::dynamic_pointer_cast<BNTableViewCell>(editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    EXPECT_EQ(cell->textLabel()->text(), c.name);
  }
}

TEST_F(MixEditorTest, DoubleTapsResetTheKnobs) {
  auto editor = open(32, 40);
  EXPECT_FLOAT_EQ(editor->oxygenKnob()->defaultValue(), 0.32f);
  EXPECT_FLOAT_EQ(editor->heliumKnob()->defaultValue(), 0.099f);
  turn(*editor, editor->oxygenKnob(), 0.5f);
  // A double tap sets the default and sends value changed, as the knob does when the finger lifts.
  for (auto* knob : {editor->oxygenKnob(), editor->heliumKnob()}) turn(*editor, knob, knob->defaultValue());
  EXPECT_NEAR(*editor->updatedPercentO2(), 32, 1e-4);
  EXPECT_FALSE(editor->updatedPercentHe()) << "the helium knob's default is no helium";
}

TEST_F(MixEditorTest, VoiceOverHearsTheHeadersTheNameAndEachTurn) {
  ui::Accessibility::setVoiceOverRunning(true);
  auto editor = open(32, std::nullopt);
  EXPECT_EQ(editor->titleForHeaderInSection(*editor->tableView(), 1), "Percent Oxygen");
  EXPECT_EQ(editor->titleForHeaderInSection(*editor->tableView(), 2), "Percent Helium");
  EXPECT_EQ(editor->mixAccessibilityDisplayString(), "Mix: Enriched Air Nitrox 32");
  EXPECT_EQ(editor->oxygenKnob()->accessibilityLabel(), "Percent Oxygen");
  editor->heliumKnob()->accessibilityIncrement();  // from 0.1 to 0.101: 10.1%
  EXPECT_EQ(ui::Accessibility::announcements().back(), "10.1 %");
  turn(*editor, editor->heliumKnob(), 0.099f);
  EXPECT_EQ(ui::Accessibility::announcements().back(), "0 %");
  EXPECT_NE(ui::screenText(*window_).find("VoiceOver said: 0 %"), std::string::npos);
}

TEST_F(MixEditorTest, OnThePadThePPO2RowsShowTheDepthsAndOpenTheirEditors) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  setMetric(true);
  auto editor = std::make_shared<MixEditorController>();
  editor->setPercentO2(32);
  editor->setMaximumPPO2(1.4);
  editor->setWaterType(WaterTypeSalt);
  present(editor);
  EXPECT_EQ(editor->navigationItem()->prompt(), " ");
  auto& table = *editor->tableView();
  ASSERT_EQ(table.numberOfSections(), 4);
  auto row = [&](int r) { return std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath(ui::IndexPath{3, r})); };
  EXPECT_EQ(editor->ppo2Text(0), "1.4 bar (33.75 m)");
  EXPECT_EQ(editor->ppo2Text(1), "");

  editor->didSelectRowAtIndexPath(table, ui::IndexPath{3, 1});
  runUntilIdle();
  auto* nav = editor->navigationController();
  auto ppo2 = std::dynamic_pointer_cast<PPO2EditorOrPickerController>(nav->topViewController());
  ASSERT_TRUE(ppo2);
  EXPECT_EQ(ppo2->title(), "Min PPO\u2082");
  EXPECT_EQ(ppo2->presets().size(), 20u);
  EXPECT_TRUE(ppo2->useDoneButtonInsteadOfSaveButton());
  ppo2->didSelectRowAtIndexPath(*ppo2->namesTableView(), ui::IndexPath{0, 7});  // 0.18
  tapSave(*ppo2);
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), editor);
  EXPECT_NEAR(*editor->updatedMinimumPPO2(), 0.18, 1e-6);
  ASSERT_TRUE(row(1));
  EXPECT_EQ(editor->ppo2Text(1), "0.18 bar (0 m)");
  // The minimum editor opens again at the new value.
  editor->didSelectRowAtIndexPath(table, ui::IndexPath{3, 1});
  runUntilIdle();
  ppo2 = std::dynamic_pointer_cast<PPO2EditorOrPickerController>(nav->topViewController());
  EXPECT_NEAR(*ppo2->ppo2(), 0.18, 1e-6);
  tapCancel(*ppo2);
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), editor);

  // Opened from the saved mixes, the pad's editor has no PPO2 rows either.
  auto fromList = std::make_shared<MixEditorController>();
  fromList->setMixPickerAvailable(false);
  present(fromList);
  EXPECT_EQ(fromList->tableView()->numberOfSections(), 3);
}

}  // namespace
}  // namespace benthar::test
