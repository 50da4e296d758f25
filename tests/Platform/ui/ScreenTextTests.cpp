#include "Platform/ui/ScreenText.h"

#include <gtest/gtest.h>

#include <tuple>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TabBarController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// A small settings-like screen: a grouped table with a header, a checkmark, a disclosure row,
// a switch row and a footer.
class SettingsLike : public ui::TableViewController, public ui::TableViewNumberOfSections, public ui::TableViewTitleForHeader,
                     public ui::TableViewTitleForFooter {
public:
  SettingsLike() : ui::TableViewController(ui::TableViewStyle::Grouped) { setTitle("Settings"); }
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int s) override { return s == 0 ? 2 : 1; }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int s) override {
    return s == 0 ? std::optional<std::string>("Units:") : std::nullopt;
  }
  std::optional<std::string> titleForFooterInSection(ui::TableView&, int s) override {
    return s == 1 ? std::optional<std::string>("Times with seconds") : std::nullopt;
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
    auto style = p.section == 0 && p.row == 1 ? ui::TableViewCellStyle::Value1 : ui::TableViewCellStyle::Default;
    auto cell = std::make_shared<ui::TableViewCell>(style, "c");
    if (p.section == 0 && p.row == 0) {
      cell->textLabel()->setText("Metric");
      cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
    } else if (p.section == 0) {
      cell->textLabel()->setText("Remind me");
      cell->detailTextLabel()->setText("never");
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    } else {
      cell->textLabel()->setText("Free Dive Mode");
      auto sw = std::make_shared<ui::Switch>();
      sw->setOn(true);
      cell->setAccessoryView(sw);
    }
    return cell;
  }
};

TEST_F(UITest, ScreenTextShowsBarsTableTabsAndTheAlertOnTop) {
  auto settings = std::make_shared<SettingsLike>();
  settings->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done));
  settings->navigationItem()->setPrompt("Choose");
  settings->setToolbarItems({ui::BarButtonItem::withTitle("Sync", ui::BarButtonItemStyle::Plain), ui::BarButtonItem::flexibleSpace(),
                             ui::BarButtonItem::withTitle("About", ui::BarButtonItemStyle::Plain)});
  auto nav = std::make_shared<ui::NavigationController>(settings);
  nav->setToolbarHidden(false);
  auto other = std::make_shared<ui::ViewController>();
  other->setTitle("Equipment");
  other->tabBarItem()->setBadgeValue("3");
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({nav, other});
  ui::Window& window = show(tabs);
  settings->tableView()->tapRow({0, 0});

  EXPECT_EQ(ui::screenText(window),
            "Nav: \"Settings\" [Done]\n"
            "Prompt: Choose\n"
            "Table (grouped):\n"
            "  == Units: ==\n"
            "  0.0* Metric  [checked]\n"
            "  0.1 Remind me | never  >\n"
            "  1.0 Free Dive Mode  [on]\n"
            "  -- Times with seconds\n"
            "Toolbar: [Sync] [About]\n"
            "Tabs: *Settings* | Equipment (3)\n");

  auto alert = ui::AlertView::make("Logbook", "Replace it?", nullptr, "Cancel", {"Replace"});
  alert->show();
  std::string text = ui::screenText(window);
  EXPECT_NE(text.find("Alert: Logbook\n  Replace it?\n  [0] Cancel  [1] Replace\n"), std::string::npos) << text;
}

// Sections wholly off screen are told on the side they lie: above the rows shown after a
// scroll to the end, below them at the start.
TEST_F(UITest, ScreenTextTellsOnWhichSideSectionsOffScreenLie) {
  ListSource source;
  source.sections = {std::vector<std::string>(20, "First"), std::vector<std::string>(20, "Second"),
                     std::vector<std::string>(20, "Third")};
  auto list = std::make_shared<ui::TableViewController>();
  list->setTitle("Long");
  ui::Window& window = show(std::make_shared<ui::NavigationController>(list));
  list->tableView()->setDataSource(&source);
  list->tableView()->reloadData();
  window.layoutIfNeeded();
  std::string text = ui::screenText(window);
  EXPECT_NE(text.find("  (2 sections below)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("above"), std::string::npos) << text;

  ui::TableView& table = *list->tableView();
  table.setContentOffset(table.clampedOffset(ui::Point{0, 1e9}));
  window.layoutIfNeeded();
  text = ui::screenText(window);
  EXPECT_NE(text.find("  (2 sections above)\n"), std::string::npos) << text;
  EXPECT_LT(text.find("sections above"), text.find("2.19 Third")) << text;
  EXPECT_EQ(text.find("below"), std::string::npos) << text;
  list->tableView()->setDataSource(nullptr);
}

TEST_F(UITest, ScreenTextShowsTheBackButtonAPresentedSheetAndRowsOffScreen) {
  ListSource source;
  source.sections = {std::vector<std::string>(30, "Dive")};
  auto list = std::make_shared<ui::ViewController>();
  list->setTitle("Dives");
  auto detail = std::make_shared<ui::TableViewController>();
  detail->setTitle("Dive 7");
  auto nav = std::make_shared<ui::NavigationController>(list);
  ui::Window& window = show(nav);
  nav->pushViewController(detail, false);
  detail->tableView()->setDataSource(&source);
  detail->tableView()->reloadData();
  std::string text = ui::screenText(window);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Nav: [< Dives] \"Dive 7\"");
  EXPECT_NE(text.find("  0.11 Dive\n  (rows 0.12-0.29 below)\n"), std::string::npos) << text;

  auto editor = std::make_shared<ui::ViewController>();
  editor->setTitle("Edit Name");
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 300, 30));
  field->setPlaceholder("Name");
  editor->view()->addSubview(field);
  auto sheet = std::make_shared<ui::NavigationController>(editor);
  editor->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel));
  detail->presentViewController(sheet, false);
  field->becomeFirstResponder();
  EXPECT_EQ(ui::screenText(window), "Nav: [Cancel] \"Edit Name\"\n[<Name>_]\nKeyboard: typing into [<Name>_]\n");
  detail->tableView()->setDataSource(nullptr);
}

// Text read from a logbook reaches the terminal through the screen text: its control
// characters must neither act on the terminal nor break the one-line-per-row layout.
TEST_F(UITest, ScreenTextShowsControlCharactersAsEscapes) {
  ListSource source;
  source.sections = {{"Blue\x1b[2JHole", "Reef\nWall", "Tab\there\r", "Bell\x07 del\x7f c1\xc2\x9b" "2J", "M\xc3\xbcller"}};
  auto table = std::make_shared<ui::TableViewController>();
  table->setTitle("Sites\x1b]0;owned\x07");
  auto nav = std::make_shared<ui::NavigationController>(table);
  ui::Window& window = show(nav);
  table->tableView()->setDataSource(&source);
  table->tableView()->reloadData();
  const std::string above =
      "Nav: \"Sites\\u001B]0;owned\\u0007\"\n"
      "Table:\n"
      "  0.0 Blue\\u001B[2JHole\n"
      "  0.1 Reef\\nWall\n"
      "  0.2 Tab\\there\\r\n";
  EXPECT_EQ(ui::screenText(window), above +
                                        "  0.3 Bell\\u0007 del\\u007F c1\\u009B2J\n"
                                        "  0.4 M\xc3\xbcller\n");
  // The alert's box covers the rows in the middle of the screen.
  ui::AlertView::make("Could\x1b[1m not", "first line\nsecond\x1b[0m line", nullptr, "Okay")->show();
  EXPECT_EQ(ui::screenText(window), above +
                                        "  (rows 0.3-0.4 under the alert)\n"
                                        "Alert: Could\\u001B[1m not\n"
                                        "  first line\n"
                                        "  second\\u001B[0m line\n"
                                        "  [0] Okay\n");
  table->tableView()->setDataSource(nullptr);
}

// What is drawn over a list and in the bar's title view is on the screen a person reads.
TEST_F(UITest, ScreenTextShowsTheTitleViewsLinesAndAnOverlayOverATable) {
  ListSource source;
  source.sections = {{"Blue Hole"}};
  auto table = std::make_shared<ui::TableViewController>();
  table->setTitle("Dives");
  auto nav = std::make_shared<ui::NavigationController>(table);
  ui::Window& window = show(nav);
  table->tableView()->setDataSource(&source);
  table->tableView()->reloadData();
  // A title view that draws its two lines itself and says them as its accessibility label.
  auto title = std::make_shared<ui::View>(ui::Rect{0, 0, 160, 44});
  title->setAccessibilityLabel("Dives 12 dives");
  table->navigationItem()->setTitleView(title);
  auto busy = std::make_shared<ui::View>(ui::Rect{100, 100, 120, 80});
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  spinner->startAnimating();
  auto text = std::make_shared<ui::Label>(ui::Rect{0, 50, 120, 20});
  text->setText("Loading ...");
  busy->addSubview(spinner);
  busy->addSubview(text);
  table->tableView()->addSubview(busy);

  EXPECT_EQ(ui::screenText(window),
            "Nav: \"Dives 12 dives\"\n"
            "Table:\n"
            "  0.0 Blue Hole\n"
            "Overlay: (busy) Loading ...\n");
  busy->setHidden(true);
  title->setHidden(true);
  EXPECT_EQ(ui::screenText(window), "Nav: \"Dives\"\nTable:\n  0.0 Blue Hole\n") << "hidden, neither is read";
  table->tableView()->setDataSource(nullptr);
}

std::shared_ptr<ui::Label> labelAt(double x, double y, const std::string& text) {
  auto label = std::make_shared<ui::Label>(ui::Rect{x, y, 150, 30});
  label->setText(text);
  return label;
}

// A page a person reads by what is in sight: a picker slid out of its clipping box waits
// unseen, a hidden label is nothing, and what a scroll view holds beyond its edges is counted.
TEST_F(UITest, ScreenTextListsWhatIsInSightAndCountsWhatIsScrolledOut) {
  auto page = std::make_shared<ui::ViewController>();
  ui::Window& window = show(page);
  ui::View& root = *page->view();
  root.addSubview(labelAt(10, 10, "Shown"));
  auto hidden = labelAt(10, 50, "Hidden");
  hidden->setHidden(true);
  root.addSubview(hidden);
  auto box = std::make_shared<ui::View>(ui::Rect{0, 380, 320, ui::DatePicker::kHeight});
  box->setClipsToBounds(true);
  auto picker = std::make_shared<ui::DatePicker>();
  picker->setFrame(ui::Rect{0, ui::DatePicker::kHeight, 320, ui::DatePicker::kHeight});
  box->addSubview(picker);
  root.addSubview(box);
  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 100, 320, 200});
  scroll->setContentSize(ui::Size{640, 1000});
  for (auto& [x, y, text] : std::vector<std::tuple<double, double, std::string>>{
           {10, 10, "Top field"}, {330, 10, "Next page"}, {10, 500, "Far below"}, {10, 600, "Further below"}})
    scroll->addSubview(labelAt(x, y, text));
  root.addSubview(scroll);

  EXPECT_EQ(ui::screenText(window), "Shown\nTop field\n(1 more to the right)\n(2 more below)\n");

  scroll->setContentOffset(ui::Point{0, 450});
  picker->setFrame(ui::Rect{0, 0, 320, ui::DatePicker::kHeight});
  const std::string text = ui::screenText(window);
  EXPECT_EQ(text.substr(0, 20), "Shown\nDate picker: *") << "raised into its box, the picker is seen:\n" << text;
  EXPECT_EQ(text.substr(text.find("*\n") + 2), "(2 more above)\nFar below\nFurther below\n") << text;
}

// A table whose rows are drawn by one view of their own, and a button at the table's foot.
class FootedList : public ui::TableViewController {
public:
  int numberOfRowsInSection(ui::TableView&, int) override { return 30; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "c");
    cell->setAccessibilityLabel(p.row == 0 ? "Malta" : "Zone " + std::to_string(p.row));
    cell->setAccessibilityValue("CET (GMT+1)");
    return cell;
  }
};

TEST_F(UITest, ScreenTextReadsSelfDrawnRowsAndTheTablesFootWhenInSight) {
  auto list = std::make_shared<FootedList>();
  ui::Window& window = show(std::make_shared<ui::NavigationController>(list));
  auto share = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect{0, 0, 300, 44});
  share->setTitle("Share dive details");
  list->tableView()->setTableFooterView(share);
  list->tableView()->reloadData();
  window.layoutIfNeeded();

  std::string text = ui::screenText(window);
  EXPECT_NE(text.find("  0.0 Malta | CET (GMT+1)\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" below)\n  (the table's foot below)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Share dive details]"), std::string::npos) << text;

  ui::TableView& table = *list->tableView();
  table.setContentOffset(table.clampedOffset(ui::Point{0, 1e9}));
  window.layoutIfNeeded();
  text = ui::screenText(window);
  EXPECT_NE(text.find("  0.29 Zone 29 | CET (GMT+1)\n  [Share dive details]\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("foot below"), std::string::npos) << text;
}

TEST(TerminalText, BytesThatAreNoUTF8CharacterAreEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xa0", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xa0"},  // well formed
      {"Reef\xff", "Reef\\xFF"},                                                        // no lead byte
      {"\x80x", "\\x80x"},                                                              // a stray continuation
      {"cut \xc3", "cut \\xC3"},                                                        // cut at the end
      {"\xe2\x82x", "\\xE2\\x82x"},                                                    // cut before another
      {"\xc0\xaf", "\\xC0\\xAF"},                                                      // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                                            // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},                                  // past U+10FFFF
      {"\xff\x1b[2J", "\\xFF\\u001B[2J"},                                               // with a control
  };
  for (const auto& [raw, shown] : cases) EXPECT_EQ(ui::escapedControls(raw), shown) << shown;
  EXPECT_EQ(ui::echoedInput("tap row \"\xfe\""), "tap row \"\\xFE\"");
}

TEST(TerminalText, EchoedInputAndMessagesAreEscapedAndBounded) {
  EXPECT_EQ(ui::echoedInput("tap row \"\x1b]0;owned\x07\""), "tap row \"\\u001B]0;owned\\u0007\"");
  const std::string longLine = "tap row \"" + std::string(2 << 20, 'x') + "\"";
  const std::string echoed = ui::echoedInput(longLine);
  EXPECT_LE(echoed.size(), ui::kLongestEcho + 40);
  EXPECT_EQ(echoed.substr(0, 10), "tap row \"x");
  EXPECT_NE(echoed.find("(2097162 characters in all)"), std::string::npos) << echoed;
  // Never cut inside a character.
  EXPECT_EQ(ui::echoedInput("\xc3\xbc\xc3\xbc", 3), "\xc3\xbc... (4 characters in all)");

  const std::string message = ui::terminalMessage("no row shows \"" + std::string(1 << 20, 'y') + "\x1b[2J\" (try help)");
  EXPECT_LE(message.size(), ui::kLongestMessage + 10);
  EXPECT_EQ(message.substr(0, 14), "no row shows \"");
  const std::string end = "y\\u001B[2J\" (try help)";
  EXPECT_EQ(message.substr(message.size() - end.size()), end);
  EXPECT_EQ(ui::escapedLines("one\x1b\ntwo\n"), "one\\u001B\ntwo\n");
}

}  // namespace
}  // namespace benthar::test
