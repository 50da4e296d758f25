#include <gtest/gtest.h>

#include <string>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/ScreenText.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/MultilineTextViewController.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "editors/TypeAheadEditorController.h"

namespace benthar::test {
namespace {

TEST_F(EditorTest, ANameEditorKeepsSaveDisabledForAnEmptyTextUnlessItIsAllowed) {
  auto caller = std::make_shared<EditorCaller>();
  auto editor = targeted<NameEditorController>(std::make_shared<NameEditorController>(), caller);
  editor->setPlaceholder("Name");
  showInNavigation(editor);
  auto field = editor->titleField();
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(field->clearButtonMode(), ui::TextFieldViewMode::Always);
  EXPECT_EQ(field->placeholder(), "Name");
  EXPECT_FALSE(editor->saveButton()->isEnabled());
  field->typeText("A");
  EXPECT_TRUE(editor->saveButton()->isEnabled());
  field->clear();
  EXPECT_FALSE(editor->saveButton()->isEnabled()) << "the clear button empties the text";

  field->pressReturn();
  editor->saveClicked();
  EXPECT_TRUE(caller->log.empty()) << "an empty name is refused";
  EXPECT_EQ(editor->navigationItem()->prompt(), "You must enter a name or Cancel.");
  EXPECT_EQ(editor->updatedName(), std::nullopt);

  field->typeText(" ");
  EXPECT_TRUE(editor->saveButton()->isEnabled()) << "blanks are a name";
  field->pressReturn();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(editor->updatedName(), " ");

  // Allowed, an empty text saves as the empty text.
  caller->log.clear();
  editor->setAllowEmptyName(true);
  field->clear();
  EXPECT_TRUE(editor->saveButton()->isEnabled());
  field->pressReturn();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(editor->updatedName(), "");
}

TEST_F(EditorTest, ANameEditorTakesTheCallersFieldSettingsAndKeepsTheTextWhenEditingEnds) {
  auto editor = std::make_shared<NameEditorController>();
  editor->setName("12");
  editor->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
  editor->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  editor->setAutocorrectionType(ui::TextAutocorrectionType::No);
  showInNavigation(editor);
  auto field = editor->titleField();
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(field->keyboardType(), ui::KeyboardType::NumbersAndPunctuation);
  EXPECT_EQ(field->autocapitalizationType(), ui::TextAutocapitalizationType::None);
  EXPECT_EQ(field->autocorrectionType(), ui::TextAutocorrectionType::No);
  EXPECT_TRUE(editor->saveButton()->isEnabled());
  field->typeText("3");
  field->resignFirstResponder();
  EXPECT_EQ(editor->updatedName(), "123") << "the end of editing keeps a non-empty text";
  EXPECT_EQ(editor->name(), "12");
}

// The phone's name field shows a long placeholder whole, as the equipment's new-name editor has.
TEST_F(EditorTest, ANameEditorShowsItsWholePlaceholder) {
  ui::FontStackMetrics::install();
  auto editor = std::make_shared<NameEditorController>();
  editor->setPlaceholder("Type a name for the equipment item");
  showInNavigation(editor);
  window_->layoutIfNeeded();
  ASSERT_EQ(editor->titleField()->placeholder(), "Type a name for the equipment item");
  // While it is edited a field's text scrolls; the placeholder is judged as the field shows it then.
  editor->titleField()->resignFirstResponder();
  window_->layoutIfNeeded();
  for (const auto& finding : ui::checkLayout(*window_))
    if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
}

// Which texts the price and rate editors let stand in their field, in two locales.
TEST_F(EditorTest, PriceAndRateEditorsTakeOnlyEmptyTextOrOneDecimalOfTheLocale) {
  struct Case {
    const char* locale;
    const char* text;
    bool price, rate;
  };
  const Case cases[] = {
      {"en_US", "1,5", false, false}, {"en_US", ",", false, false},  {"en_US", ".", true, true},
      {"en_US", "1.5x", false, false}, {"en_US", "-", false, false}, {"en_US", "", true, true},
      {"en_US", "1.5", true, true},    {"en_US", "1.55", true, true}, {"en_US", "1.555", false, true},
      {"de_DE", "1,5", true, true},    {"de_DE", ",", true, true},    {"de_DE", "1.5x", false, false},
      {"de_DE", "-", false, false},    {"de_DE", "", true, true},     {"de_DE", "1.5", false, false},
      {"ja_JP", "12", true, true},     {"ja_JP", "12.5", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
    foundation::Locale::setCurrent(c.locale);
    PriceEditorController price;
    ExchangeRateEditorController rate;
    EXPECT_EQ(price.isAcceptableText(c.text), c.price);
    EXPECT_EQ(rate.isAcceptableText(c.text), c.rate);
  }
}

TEST_F(EditorTest, APriceEditorRefusesKeystrokesThatMakeNoPriceAndHandsBackOnlyPrices) {
  foundation::Locale::setCurrent("de_DE");
  auto caller = std::make_shared<EditorCaller>();
  auto editor = targeted<NameEditorController>(std::make_shared<PriceEditorController>(), caller);
  editor->setName("12.50");  // written in another locale's form
  showInNavigation(editor);
  auto field = editor->titleField();
  EXPECT_EQ(field->keyboardType(), ui::KeyboardType::NumbersAndPunctuation);
  editor->saveClicked();
  EXPECT_TRUE(caller->log.empty()) << "a text that is no price is not handed back";
  EXPECT_EQ(editor->navigationItem()->prompt(), "You must enter a price or Cancel.");

  field->clear();
  EXPECT_FALSE(field->typeText("1x,5,7"));
  EXPECT_EQ(field->text(), "1,57");
  EXPECT_FALSE(field->typeText("9")) << "no more than the currency's two decimals";
  field->clear();
  field->typeText(",");
  editor->saveClicked();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(editor->updatedName(), "0,") << "the separator alone is handed back as zero";
}

class Commenter {
public:
  std::vector<std::string> log;
  void saved(DiveDetailsCommentsController& c) { log.push_back("saved " + c.comments()); }
  void cancelled(DiveDetailsCommentsController&) { log.push_back("cancelled"); }
};

std::string buttons(ui::ViewController& vc) {
  auto& item = vc.navigationItem();
  std::string left = item->leftBarButtonItem() ? item->leftBarButtonItem()->displayTitle() : "-";
  std::string right = item->rightBarButtonItem() ? item->rightBarButtonItem()->displayTitle() : "-";
  return left + " | " + right;
}

// The comments screen opened editing or viewing, with a target or without one.
TEST_F(EditorTest, TheCommentsScreenEditsOrViewsAndOffersEditOnlyWithATarget) {
  struct Case {
    bool editing, target;
    std::string buttons;
    bool editable;
  };
  const Case cases[] = {
      {true, true, "Cancel | Save", true},
      {true, false, "Cancel | Save", true},
      {false, true, "- | Edit", false},
      {false, false, "- | -", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.editing ? "editing" : "viewing") + (c.target ? " with target" : " without"));
    ui::Application::resetForTesting();
    auto caller = std::make_shared<Commenter>();
    auto editor = std::make_shared<DiveDetailsCommentsController>();
    editor->setComments("Old");
    editor->setEditing(c.editing);
    if (c.target) editor->setTarget(caller, &Commenter::saved, &Commenter::cancelled);
    showInNavigation(editor);
    EXPECT_EQ(editor->title(), c.editing ? "Edit Comments" : "Comments");
    EXPECT_EQ(buttons(*editor), c.buttons);
    EXPECT_EQ(editor->textView()->isEditable(), c.editable);
    EXPECT_EQ(editor->textView()->isFirstResponder(), c.editable);
    EXPECT_EQ(editor->preferredContentSize(), (ui::Size{320, 400}));
    window_.reset();
  }
}

TEST_F(EditorTest, AfterEditFromViewingDoneSavesAndStaysWhileCancelPutsTheTextBack) {
  auto caller = std::make_shared<Commenter>();
  auto editor = std::make_shared<DiveDetailsCommentsController>();
  editor->setComments("Old");
  editor->setViewingTitle("Notes");
  editor->setTarget(caller, &Commenter::saved, &Commenter::cancelled);
  showInNavigation(editor);
  EXPECT_EQ(editor->title(), "Notes");
  editor->navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(editor->title(), "Edit Comments");
  EXPECT_EQ(buttons(*editor), "Cancel | Done");
  ASSERT_TRUE(editor->textView()->isFirstResponder());
  editor->textView()->typeText(" news");
  editor->navigationItem()->leftBarButtonItem()->tap();
  EXPECT_TRUE(caller->log.empty()) << "Cancel after Edit sends nothing";
  EXPECT_EQ(editor->textView()->text(), "Old");
  EXPECT_EQ(buttons(*editor), "- | Edit");
  EXPECT_FALSE(editor->textView()->isEditable());

  editor->navigationItem()->rightBarButtonItem()->tap();
  editor->textView()->typeText(" and new");
  editor->navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved Old and new"});
  EXPECT_EQ(editor->title(), "Notes") << "the screen stays, viewing again";
  EXPECT_EQ(buttons(*editor), "- | Edit");
  EXPECT_FALSE(editor->textView()->isFirstResponder());

  editor->setComments("Changed elsewhere");
  EXPECT_EQ(editor->textView()->text(), "Changed elsewhere");
}

TEST_F(EditorTest, AViewOnlyMultilineEditorShowsTheTextReadOnlyWithoutSave) {
  auto editor = std::make_shared<GasEditorController>();
  editor->setText("Air\nEAN32");
  editor->setViewOnlyMode(true);
  auto& window = *showInNavigation(editor)->view()->window();
  EXPECT_EQ(editor->navigationItem()->rightBarButtonItem(), nullptr);
  EXPECT_FALSE(editor->textView()->isEditable());
  EXPECT_EQ(ui::screenText(window), "Nav: [Cancel]\nText view (read-only):\n  Air\n  EAN32\n");
  editor->setViewOnlyMode(false);
  EXPECT_NE(editor->navigationItem()->rightBarButtonItem(), nullptr);
  EXPECT_TRUE(editor->textView()->isEditable());
}

class TypeAheadTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    insertDive("Weather", "'Calm'");
    insertDive("Weather", "'Cloudy'");
    insertDive("Weather", "'Calm'");
    insertDive("Weather", "'Rain'");
    caller = std::make_shared<EditorCaller>();
    editor = targeted<WeatherEditorController>(std::make_shared<WeatherEditorController>(), caller);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    auto table = editor->namesTableView();
    table->layoutIfNeeded();
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
      auto cell = table->cellForRowAtIndexPath(ui::IndexPath{0, r});
      std::string text = cell ? cell->textLabel()->text() : "?";
      if (cell && cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark) text += " *";
      out.push_back(text);
    }
    return out;
  }
  std::shared_ptr<EditorCaller> caller;
  std::shared_ptr<WeatherEditorController> editor;
};

TEST_F(TypeAheadTest, AnExactFirstRowPicksItselfAndTypingFiltersAndDropsThePick) {
  editor->setWeather("Calm");
  showInNavigation(editor);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Calm *"}));
  EXPECT_EQ(editor->updatedWeather(), "Calm");
  auto field = editor->nameField();
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_EQ(field->returnKeyType(), ui::ReturnKeyType::Done);
  EXPECT_EQ(field->autocapitalizationType(), ui::TextAutocapitalizationType::Words);

  field->deleteBackward();
  field->deleteBackward();
  field->deleteBackward();
  EXPECT_EQ(editor->updatedWeather(), std::nullopt);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Calm", "Cloudy"}));
  field->clear();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Calm", "Cloudy", "Rain"}));

  editor->namesTableView()->tapRow(ui::IndexPath{0, 1});
  EXPECT_EQ(field->text(), "Cloudy");
  EXPECT_EQ(rows(), (std::vector<std::string>{"Calm", "Cloudy *", "Rain"}));
  field->pressReturn();
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"}) << "Return saves";
  EXPECT_EQ(editor->updatedWeather(), "Cloudy");
}

TEST_F(TypeAheadTest, ALongOfferedValueIsShownWholeOnTwoLines) {
  insertDive("Weather", "'Sunny with strong northerly winds'");
  editor->setWeather("Sunny");
  auto& window = *showInNavigation(editor)->view()->window();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Sunny with strong northerly winds"}));
  for (const auto& finding : ui::checkLayout(window))
    if (finding.screen == "WeatherEditorController") ADD_FAILURE() << ui::layoutFindingLine(finding);
}

// Offered values longer than two lines that differ only at their ends are told apart: each
// row shows its whole value on as many lines as it takes.
TEST_F(TypeAheadTest, LongOfferedValuesThatDifferOnlyAtTheEndAreShownWhole) {
  ui::FontStackMetrics::install();
  const std::string base = "Sunny with strong northerly winds in the morning, turning to a calm and hazy afternoon, day ";
  insertDive("Weather", "'" + base + "1'");
  insertDive("Weather", "'" + base + "2'");
  editor->setWeather("Sunny");
  auto& window = *showInNavigation(editor)->view()->window();
  EXPECT_EQ(rows(), (std::vector<std::string>{base + "1", base + "2"}));
  auto table = editor->namesTableView();
  EXPECT_GT(table->cellForRowAtIndexPath(ui::IndexPath{0, 0})->frame().height(), 60) << "three lines and more";
  for (const auto& finding : ui::checkLayout(window))
    if (finding.screen == "WeatherEditorController") ADD_FAILURE() << ui::layoutFindingLine(finding);
  ui::Metrics::install(nullptr);
}

TEST_F(TypeAheadTest, SaveTrimsATypedValueAndAnUnknownStartShowsNoPick) {
  editor->setWeather("Cal");
  showInNavigation(editor);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Calm"}));
  EXPECT_EQ(editor->updatedWeather(), std::nullopt) << "a beginning is no match";
  editor->nameField()->clear();
  editor->nameField()->typeText("  Windy\t");
  EXPECT_TRUE(rows().empty());
  editor->saveClicked();
  EXPECT_EQ(editor->updatedWeather(), "Windy");
}

TEST_F(TypeAheadTest, OnAPhoneTheKeyboardInsetsTheTableOnlyWhileTheEditorIsShown) {
  auto nav = showInNavigation(editor);
  auto table = editor->namesTableView();
  ASSERT_TRUE(editor->nameField()->isFirstResponder());
  EXPECT_EQ(table->contentInset().bottom, 216);
  EXPECT_EQ(table->scrollIndicatorInsets().bottom, 216);
  bool slid = false;
  for (auto& a : ui::View::recordedAnimations()) slid |= a.kind == "view" && a.duration == 0.25;
  EXPECT_TRUE(slid) << "with the keyboard's duration";
  editor->nameField()->resignFirstResponder();
  EXPECT_EQ(table->contentInset().bottom, 0);

  nav->pushViewController(std::make_shared<ui::ViewController>(), false);
  auto other = std::make_shared<ui::TextField>();
  other->becomeFirstResponder();
  EXPECT_EQ(table->contentInset().bottom, 0) << "another screen's keyboard";
  other->resignFirstResponder();
}

TEST_F(TypeAheadTest, OnAPadTheBackgroundIsGreyBlueAndTheTableKeepsItsInsets) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  showInNavigation(editor);
  EXPECT_EQ(editor->view()->backgroundColor(), ui::Color::fromRGB255(208, 210, 216));
  EXPECT_TRUE(editor->nameField()->isFirstResponder());
  EXPECT_EQ(editor->namesTableView()->contentInset().bottom, 0);
}

}  // namespace
}  // namespace benthar::test
