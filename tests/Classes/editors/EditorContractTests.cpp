#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Bars.h"
#include "editors/BuddyContactFieldEditors.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/MultilineTextViewController.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "editors/SignatureEditorController.h"
#include "editors/TypeAheadEditorController.h"

namespace benthar::test {
namespace {

// Types into whatever is being edited.
void type(const std::string& text) {
  auto* responder = ui::Responder::currentFirstResponder();
  if (auto* field = dynamic_cast<ui::TextField*>(responder)) EXPECT_TRUE(field->typeText(text));
  else if (auto* view = dynamic_cast<ui::TextView*>(responder)) EXPECT_TRUE(view->typeText(text));
  else ADD_FAILURE() << "nothing is being edited";
}

std::string orNone(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "none"; }

struct Case {
  const char* name;
  ui::Size popover;
  // Makes the editor with its starting value and the caller as target.
  std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<EditorCaller>&)> make;
  std::string typed;  // typed once the editor is shown
  // The result the caller reads after Save.
  std::function<std::string(ui::ViewController&)> result;
  std::string expected;
};

template <class E>
E& as(ui::ViewController& vc) {
  return dynamic_cast<E&>(vc);
}

// Every editor: made with its value, title, target and actions; Save keeps the result and sends
// the action, Cancel sends the cancel action; the editor stays on screen and writes nothing.
TEST_F(EditorTest, EveryEditorKeepsItsResultOnSaveAndSendsItsActionsWithoutStoringOrClosing) {
  foundation::Locale::setCurrent("en_US");
  insertDive("Computer, Weather", "'Suunto', 'Sunny'");
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);

  const Case cases[] = {
      {"name", {320, 220},
       [](auto& c) { auto e = targeted<NameEditorController>(std::make_shared<NameEditorController>(), c); e->setName("Reef"); return e; },
       " Wall", [](auto& vc) { return orNone(as<NameEditorController>(vc).updatedName()); }, "\"Reef Wall\""},
      {"price", {320, 220},
       [](auto& c) { auto e = targeted<NameEditorController>(std::make_shared<PriceEditorController>(), c); e->setName("12"); return e; },
       ".5", [](auto& vc) { return orNone(as<NameEditorController>(vc).updatedName()); }, "\"12.5\""},
      {"exchange rate", {320, 220},
       [](auto& c) { return targeted<NameEditorController>(std::make_shared<ExchangeRateEditorController>(), c); },
       "1.25", [](auto& vc) { return orNone(as<NameEditorController>(vc).updatedName()); }, "\"1.25\""},
      {"dive computer", {320, 460},
       [](auto& c) { return targeted<DiveComputerEditorOrPickerController>(std::make_shared<DiveComputerEditorOrPickerController>(), c); },
       "  Nitek ", [](auto& vc) { return orNone(as<DiveComputerEditorOrPickerController>(vc).updatedDiveComputer()); }, "\"Nitek\""},
      {"altitude", {320, 460},
       [](auto& c) { auto e = targeted<AltitudeEditorOrPickerController>(std::make_shared<AltitudeEditorOrPickerController>(), c); e->setAltitude("300 m"); return e; },
       "", [](auto& vc) { return orNone(as<AltitudeEditorOrPickerController>(vc).updatedAltitude()); }, "\"300 m\""},
      {"weather", {320, 460},
       [](auto& c) { return targeted<WeatherEditorController>(std::make_shared<WeatherEditorController>(), c); },
       "Sunny", [](auto& vc) { return orNone(as<WeatherEditorController>(vc).updatedWeather()); }, "\"Sunny\""},
      {"surface conditions", {320, 460},
       [](auto& c) { return targeted<SurfaceConditionsEditorController>(std::make_shared<SurfaceConditionsEditorController>(), c); },
       "Choppy", [](auto& vc) { return orNone(as<SurfaceConditionsEditorController>(vc).updatedSurfaceConditions()); }, "\"Choppy\""},
      {"current", {320, 460},
       [](auto& c) { return targeted<UwCurrentEditorController>(std::make_shared<UwCurrentEditorController>(), c); },
       " ", [](auto& vc) { return orNone(as<UwCurrentEditorController>(vc).updatedUwCurrent()); }, "\"\""},
      {"suit", {320, 460},
       [](auto& c) { auto e = targeted<DiveSuitEditorController>(std::make_shared<DiveSuitEditorController>(), c); e->setDiveSuit("Wet"); return e; },
       "suit 5mm", [](auto& vc) { return orNone(as<DiveSuitEditorController>(vc).updatedDiveSuit()); }, "\"Wetsuit 5mm\""},
      {"comments", {320, 400},
       [](auto& c) {
         auto e = targeted<DiveDetailsCommentsController>(std::make_shared<DiveDetailsCommentsController>(), c);
         e->setComments("Turtles");
         e->setEditing(true);
         return e;
       },
       "\nand rays", [](auto& vc) { return as<DiveDetailsCommentsController>(vc).comments(); }, "Turtles\nand rays"},
      {"gas", {320, 220},
       [](auto& c) { auto e = targeted<MultilineTextViewController>(std::make_shared<GasEditorController>(), c); e->setText("EAN32"); return e; },
       " 1.4", [](auto& vc) { return as<MultilineTextViewController>(vc).updatedText(); }, "EAN32 1.4"},
      {"deco stops", {320, 220},
       [](auto& c) { return targeted<MultilineTextViewController>(std::make_shared<DecoStopsEditorController>(), c); },
       "3 m 3 min", [](auto& vc) { return as<DecoStopsEditorController>(vc).updatedDecoStops(); }, "3 m 3 min"},
      {"phone", {320, 220},
       [](auto& c) { auto e = targeted<BuddyPhoneEditorController>(std::make_shared<BuddyPhoneEditorController>(), c); e->setPhone("555"); return e; },
       "-0100", [](auto& vc) { return orNone(as<BuddyPhoneEditorController>(vc).updatedPhone()); }, "\"555-0100\""},
      {"e-mail", {320, 220},
       [](auto& c) { auto e = targeted<BuddyEmailEditorController>(std::make_shared<BuddyEmailEditorController>(), c); e->setEmail("ann@example.org"); return e; },
       "", [](auto& vc) { return orNone(as<BuddyEmailEditorController>(vc).updatedEmail()); }, "\"ann@example.org\""},
      {"web address, left empty", {320, 220},
       [](auto& c) { return targeted<BuddyURLEditorController>(std::make_shared<BuddyURLEditorController>(), c); },
       "", [](auto& vc) { return orNone(as<BuddyURLEditorController>(vc).updatedURL()); }, "none"},
      {"address", {320, 460},
       [](auto& c) {
         auto e = targeted<BuddyAddressEditorController>(std::make_shared<BuddyAddressEditorController>(), c);
         e->setStreet("Quay");
         e->setCity("Dahab");
         return e;
       },
       " 4",
       [](auto& vc) {
         auto& e = as<BuddyAddressEditorController>(vc);
         return orNone(e.updatedStreet()) + " " + orNone(e.updatedAddress2()) + " " + orNone(e.updatedZip()) + " " +
                orNone(e.updatedCity()) + " " + orNone(e.updatedState()) + " " + orNone(e.updatedCountry());
       },
       "\"Quay 4\" none none \"Dahab\" none none"},
      {"signature", {320, 220},
       [](auto& c) { auto e = targeted<SignatureEditorController>(std::make_shared<SignatureEditorController>(), c); e->setSignature("00000a0a"); return e; },
       "", [](auto& vc) { return as<SignatureEditorController>(vc).signature(); }, "00000A0A"},
  };
  const int changesBefore = sqlite3_total_changes(db);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Application::resetForTesting();
    auto caller = std::make_shared<EditorCaller>();
    auto editor = c.make(caller);
    editor->setTitle("Title");
    EXPECT_EQ(editor->preferredContentSize(), c.popover);
    auto nav = showInNavigation(editor);
    // The comments screen titles itself by its mode.
    if (!dynamic_cast<DiveDetailsCommentsController*>(editor.get())) {
      EXPECT_EQ(editor->title(), "Title");
    }
    if (!c.typed.empty()) type(c.typed);
    auto save = editor->navigationItem()->rightBarButtonItem();
    auto cancel = editor->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(save && cancel);
    EXPECT_TRUE(save->tap());
    EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
    EXPECT_EQ(c.result(*editor), c.expected);
    EXPECT_TRUE(cancel->tap());
    EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "cancelled"}));
    EXPECT_EQ(nav->topViewController(), editor) << "the caller closes the editor";
    window_.reset();
  }
  EXPECT_EQ(sqlite3_total_changes(db), changesBefore) << "editors never write the logbook";
}

}  // namespace
}  // namespace benthar::test
