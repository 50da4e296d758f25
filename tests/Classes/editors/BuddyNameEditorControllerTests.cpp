#include "editors/BuddyNameEditorController.h"

#include <gtest/gtest.h>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/UITestSupport.h"

using namespace benthar::test;

namespace {

struct Caller {
  std::vector<std::string> log;
  std::optional<std::string> first, last;
  void saved(BuddyNameEditorController& editor) {
    log.push_back("saved");
    first = editor.updatedFirstName();
    last = editor.updatedLastName();
  }
  void cancelled(BuddyNameEditorController&) { log.push_back("cancelled"); }
};

class BuddyNameEditorControllerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    editor = std::make_shared<BuddyNameEditorController>();
    caller = std::make_shared<Caller>();
    editor->setTarget(caller, &Caller::saved, &Caller::cancelled);
  }
  void showEditor() { show(std::make_shared<ui::NavigationController>(editor)); }
  std::shared_ptr<BuddyNameEditorController> editor;
  std::shared_ptr<Caller> caller;
};

}  // namespace

TEST_F(BuddyNameEditorControllerTest, ShownItTitlesItselfFocusesTheFirstNameAndSavesOnlyWithText) {
  editor->setTitle("Logbook User");
  showEditor();
  EXPECT_EQ(editor->title(), "Edit Name");
  EXPECT_EQ(editor->firstNameField()->placeholder(), "First");
  EXPECT_EQ(editor->lastNameField()->placeholder(), "Last");
  EXPECT_EQ(editor->firstNameField()->text(), "");
  EXPECT_TRUE(editor->firstNameField()->isFirstResponder());
  EXPECT_EQ(editor->preferredContentSize(), (ui::Size{320, 220}));
  ASSERT_NE(editor->saveButton(), nullptr);
  EXPECT_FALSE(editor->saveButton()->isEnabled());

  editor->lastNameField()->tap();
  editor->lastNameField()->typeText("S");
  EXPECT_TRUE(editor->saveButton()->isEnabled());
  editor->lastNameField()->deleteBackward();
  EXPECT_FALSE(editor->saveButton()->isEnabled());
}

TEST_F(BuddyNameEditorControllerTest, StartingNamesFillTheFieldsAndEnableSave) {
  editor->setFirstName("Ann");
  editor->setLastName(std::nullopt);
  showEditor();
  EXPECT_EQ(editor->firstNameField()->text(), "Ann");
  EXPECT_EQ(editor->lastNameField()->text(), "");
  EXPECT_TRUE(editor->saveButton()->isEnabled());
}

TEST_F(BuddyNameEditorControllerTest, SaveKeepsOnlyTheFieldsThatHoldText) {
  struct Case {
    std::string first, last;
    std::optional<std::string> updatedFirst, updatedLast;
  } cases[] = {
      {"Eve", "Diver", "Eve", "Diver"},
      {"", "Smith", std::nullopt, "Smith"},
      {"Eve", "", "Eve", std::nullopt},
      {" ", "", " ", std::nullopt},  // blanks are text to the editor
  };
  showEditor();
  for (const auto& c : cases) {
    editor->firstNameField()->setText("");
    editor->lastNameField()->setText("");
    for (auto [field, text] : {std::pair{editor->firstNameField(), c.first}, std::pair{editor->lastNameField(), c.last}}) {
      field->tap();
      field->typeText(text);
    }
    caller->log.clear();
    editor->saveButton()->tap();
    EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
    EXPECT_EQ(caller->first, c.updatedFirst) << c.first << "|" << c.last;
    EXPECT_EQ(caller->last, c.updatedLast) << c.first << "|" << c.last;
  }
  editor->navigationItem()->leftBarButtonItem()->tap();
  EXPECT_EQ(caller->log.back(), "cancelled");
}
