// A small screen that opens the name, comments and signature editors as the dive screens do
// (on a phone in a navigation controller, on a pad in a popover) and keeps their results, driven
// through the command driver by the script beside this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/editors/EditorSupport.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableViewCell.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "editors/SignatureEditorController.h"
#include "shell/ControllerActions.h"

namespace benthar::test {
namespace {

class EditorHost : public ui::TableViewController, public virtual ui::TableViewDidSelectRow {
public:
  EditorHost() : ui::TableViewController(ui::TableViewStyle::Grouped) { setTitle("Host"); }

  std::string name = "Blue Hole";
  std::string comments;
  std::string signature;

  int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "HostCell");
    static const char* const kTitles[] = {"Name", "Comments", "Signature"};
    cell->textLabel()->setText(kTitles[path.row]);
    std::string detail = path.row == 0 ? name : path.row == 1 ? comments : signature;
    if (path.row == 2) detail = signature.empty() ? "none" : std::to_string(SignatureView::strokesFromText(signature).size()) + " strokes";
    if (path.row == 1) std::replace(detail.begin(), detail.end(), '\n', '/');
    cell->detailTextLabel()->setText(detail);
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    table.deselectRowAtIndexPath(path, false);
    auto self = sharedSelf<EditorHost>(this);
    if (path.row == 0) {
      auto editor = std::make_shared<NameEditorController>();
      editor->setName(name);
      editor->setTitle("Edit Name");
      editor->setTarget(self, &EditorHost::nameSaved, &EditorHost::closeName);
      open(editor, false);
    } else if (path.row == 1) {
      auto editor = std::make_shared<DiveDetailsCommentsController>();
      editor->setComments(comments);
      editor->setEditing(comments.empty());
      editor->setTarget(self, &EditorHost::commentsSaved, &EditorHost::closeComments);
      open(editor, true);
    } else {
      auto editor = std::make_shared<SignatureEditorController>();
      editor->setSignature(signature);
      editor->setTitle("Signature");
      editor->setTarget(self, &EditorHost::signatureSaved, &EditorHost::closeSignature);
      open(editor, false);
    }
  }

private:
  // A phone pushes the comments and presents the others; a pad shows each in a popover.
  void open(const std::shared_ptr<ui::ViewController>& editor, bool push) {
    if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad) {
      popover_ = std::make_shared<ui::PopoverController>(std::make_shared<BNNavigationController>(editor));
      popover_->setPopoverContentSize(ui::Size{editor->preferredContentSize().width, editor->preferredContentSize().height + 44});
      popover_->presentPopoverFromRect(ui::Rect(374, 300, 20, 20), view().get(), ui::PopoverArrow::Up, false);
      return;
    }
    if (push) navigationController()->pushViewController(editor, false);
    else presentViewController(std::make_shared<BNNavigationController>(editor), false);
  }
  void close(bool pushed) {
    if (popover_) {
      popover_->dismissPopoverAnimated(false);
      popover_.reset();
    } else if (pushed) {
      navigationController()->popViewControllerAnimated(false);
    } else {
      dismissViewControllerAnimated(false);
    }
    tableView()->reloadData();
  }
  void nameSaved(NameEditorController& e) {
    name = e.updatedName().value_or("");
    close(false);
  }
  void closeName(NameEditorController&) { close(false); }
  void commentsSaved(DiveDetailsCommentsController& e) {
    comments = e.comments();
    // An edit begun from viewing stays on the comments screen.
    if (e.startsEditing()) close(true);
    else tableView()->reloadData();
  }
  void closeComments(DiveDetailsCommentsController&) { close(true); }
  void signatureSaved(SignatureEditorController& e) {
    signature = e.signature();
    close(false);
  }
  void closeSignature(SignatureEditorController&) { close(false); }

  std::shared_ptr<ui::PopoverController> popover_;
};

class EditorHostScript : public EditorTest, public ::testing::WithParamInterface<const char*> {};

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces every "{key}" in `text`.
std::string fill(std::string text, const std::string& key, const std::string& value) {
  for (size_t at; (at = text.find("{" + key + "}")) != std::string::npos;) text.replace(at, key.size() + 2, value);
  return text;
}

TEST_P(EditorHostScript, TheEditorsWorkThroughTheCommandDriver) {
  const std::string idiom = GetParam();
  ui::FontStackMetrics::install();
  ui::Device::currentDevice().setUserInterfaceIdiom(idiom == "pad" ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
  auto host = std::make_shared<EditorHost>();
  auto& window = show(std::make_shared<BNNavigationController>(host));
  window.layoutIfNeeded();

  // Screenshots go to the home folder, or where BENTHAR_SCREENSHOTS names.
  const char* folder = std::getenv("BENTHAR_SCREENSHOTS");
  std::filesystem::path out = folder ? std::filesystem::path(folder) : home();
  std::filesystem::create_directories(out);
  std::string script = readFile(fixturePath("Classes/editors/editors-" + idiom + ".script"));
  ASSERT_FALSE(script.empty());
  script = fill(script, "out", out.string());

  ui::Automation automation(&window);
  std::istringstream in(script);
  std::ostringstream shown, errors;
  bool ok = automation.runScript(in, shown, errors);
  ui::Metrics::install(nullptr);
  ASSERT_TRUE(ok) << errors.str() << "\n--- shown so far ---\n" << shown.str();

  EXPECT_EQ(host->name, "Blue Hole Wall");
  EXPECT_EQ(host->comments, "Turtles\nand a ray");
  auto strokes = SignatureView::strokesFromText(host->signature);
  EXPECT_EQ(strokes.size(), 3u) << host->signature << " (two drawn, one pasted)";
  for (const char* shot : {"name", "comments", "signature"})
    EXPECT_TRUE(std::filesystem::exists(out / (idiom + "-" + shot + ".png"))) << shot;
  std::string text = shown.str();
  EXPECT_NE(text.find("Name | Blue Hole Wall"), std::string::npos) << text;
  EXPECT_NE(text.find("Signature | 3 strokes"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Idioms, EditorHostScript, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace benthar::test
