// The mix editor and the saved mixes through the command driver, on a phone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/editors/EditorHost.h"
#include "Classes/editors/EditorTestSupport.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/NavigationController.h"
#include "tanks/MixEditorController.h"
#include "tanks/MixPicker.h"
#include "tanks/ZRRotaryKnob.h"

using namespace benthar::test;

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

std::string percent(const std::optional<double>& v) {
  if (!v) return "none";
  std::ostringstream out;
  out << *v;
  return out.str();
}

class TankHostScriptTest : public EditorTest {};

TEST_F(TankHostScriptTest, TheMixEditorThroughTheCommandDriver) {
  ui::FontStackMetrics::install();
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
  setMetric(true);
  auto host = std::make_shared<EditorHost>();
  std::weak_ptr<EditorHost> weak = host;
  std::weak_ptr<MixEditorController> opened;
  host->rows = {{"Mix", "32/none", [weak, &opened](std::function<void(std::string)> done) {
                   auto editor = std::make_shared<MixEditorController>();
                   editor->setPercentO2(32);
                   editor->setAction(MixEditorController::Action(
                       [done](MixEditorController& e) { done(percent(e.updatedPercentO2()) + "/" + percent(e.updatedPercentHe())); }));
                   editor->setCancelAction(MixEditorController::Action([weak](MixEditorController&) {
                     if (auto h = weak.lock()) h->close();
                   }));
                   opened = editor;
                   return editor;
                 }}};
  auto& window = show(std::make_shared<ui::NavigationController>(host));
  runUntilIdle();

  // Where the knobs will be: open the editor once to measure, then close it again.
  host->didSelectRowAtIndexPath(*host->tableView(), ui::IndexPath{0, 0});
  runUntilIdle();
  window.layoutIfNeeded();
  auto editor = opened.lock();
  ASSERT_TRUE(editor && editor->oxygenKnob() && editor->heliumKnob());
  const double o2Y = editor->oxygenKnob()->convertPoint(ui::Point{editor->oxygenKnob()->bounds().midX(), editor->oxygenKnob()->bounds().midY()}, nullptr).y;
  const double heY = editor->heliumKnob()->convertPoint(ui::Point{editor->heliumKnob()->bounds().midX(), editor->heliumKnob()->bounds().midY()}, nullptr).y;
  host->close();
  runUntilIdle();
  editor.reset();

  std::ifstream file(fixturePath("Classes/tanks/TankHost.script"));
  std::stringstream script;
  script << file.rdbuf();
  std::string text = replaced(script.str(), "@OUT@", home().string());
  text = replaced(replaced(replaced(text, "@O2Y@", std::to_string(static_cast<int>(o2Y))), "@HEY@", std::to_string(static_cast<int>(heY))),
                  "@IDIOM@", "iphone");
  std::istringstream in(text);
  std::ostringstream out, err;
  ui::Automation driver;
  ASSERT_TRUE(driver.runScript(in, out, err)) << err.str() << out.str();

  // The first drag moved oxygen up by 140 points × 0.08°, the second set helium; the list got
  // the mix on screen and the editor then took air from it.
  const std::string screens = out.str();
  EXPECT_NE(screens.find("Percent Oxygen: "), std::string::npos) << screens;
  EXPECT_NE(screens.find("VoiceOver said: "), std::string::npos) << screens;
  EXPECT_NE(screens.find("Choose Mix"), std::string::npos) << screens;
  EXPECT_EQ(host->value("Mix"), "21/0") << screens;
  auto saved = foundation::readPropertyListFile(MixPicker::mixItemsFilePath());
  ASSERT_TRUE(saved && saved->arrayPtr());
  EXPECT_EQ(saved->arrayPtr()->size(), 6u);
  const auto& added = saved->arrayPtr()->back();
  EXPECT_GT(added.find("O2")->doubleValue(), 32);
  EXPECT_GT(added.find("He")->doubleValue(), 10);
  EXPECT_LE(added.find("O2")->doubleValue() + added.find("He")->doubleValue(), 100);
  EXPECT_GT(std::filesystem::file_size(home() / "mix-editor-iphone.png"), 1000u);
  if (const char* keep = std::getenv("BENTHAR_KEEP_SCREENSHOTS"))
    std::filesystem::copy_file(home() / "mix-editor-iphone.png", std::filesystem::path(keep) / "mix-editor-iphone.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
