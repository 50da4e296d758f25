// The printed pages of a dive: the HTML of its blocks, where the blocks go in the full and the
// compact layout, the frames, header and footer, and the PDF that a job becomes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "Platform/print/PrintInteractionController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/LogbookDB.h"
#include "database/TankItem.h"
#include "dives/DivePrintPageRenderer.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using R = DivePrintPageRenderer;

const std::string kBodyOpening =
    "<!DOCTYPE html><html><style type=\"text/css\">body{font-family:\"Helvetica Neue\";font-size:9.000000pt}</style><body>";

class DivePrintPageRendererTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::PrintInteractionController::resetForTesting();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  }
  void TearDown() override {
    DivesData::finalizeStatements();
    LogbookDB::closeDB();
    BentharTest::TearDown();
  }
  static void exec(const std::string& sql) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  // A renderer for the dives on a sheet whose content area is `width` points wide.
  static std::shared_ptr<R> renderer(std::vector<std::shared_ptr<DiveItem>> dives, double width = 576, double height = 792) {
    auto r = std::make_shared<R>(std::move(dives));
    const double margin = (612 - width) / 2;
    r->setPaper(ui::PrintPaper{{612, height}, {margin, 18, width, height - 36}});
    return r;
  }
  static std::vector<std::shared_ptr<ui::PrintFormatter>> blocks(const R& r, const std::string& block) {
    std::vector<std::shared_ptr<ui::PrintFormatter>> found;
    for (const auto& f : r.printFormatters())
      if (r.blockForFormatter(*f) == block) found.push_back(f);
    return found;
  }
  static std::shared_ptr<DiveItem> dive(int64_t number) {
    auto d = std::make_shared<DiveItem>(number, number);
    d->setDiveTime(45);
    d->setDiveDepth(18.3);
    return d;
  }
};

TEST_F(DivePrintPageRendererTest, SimpleTextHTMLEscapesValuesAndTurnsLineBreaksIntoBreaks) {
  struct Case {
    std::optional<std::string> text;
    const char* content;
  };
  const Case cases[] = {
      {"Reef", "Reef"},
      {std::nullopt, "<br>"},
      {"  \t ", "<br>"},
      {"a\r\nb\n\rc", "a<br>b<br>c"},
      {"one\rtwo\u2028three", "one<br>two<br>three"},
      {"Tom & \"Jerry\" <b>", "Tom &amp; &quot;Jerry&quot; &lt;b&gt;"},
      {"x < y\ny > z", "x &lt; y<br>y &gt; z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(R::htmlForSimpleText(c.text), kBodyOpening + c.content + "</body></html>");
  }
}

TEST_F(DivePrintPageRendererTest, LocationEnvironmentAndOperatorHTML) {
  auto d = dive(3);
  d->setDiveSite("Blue & Hole");
  d->setCity("  ");
  d->setCountry("Malta");
  EXPECT_EQ(R::htmlForLocationForDive(*d), kBodyOpening + "Blue &amp; Hole<br>Malta</body></html>");
  EXPECT_EQ(R::htmlForLocationForDive(DiveItem(9, 9)), kBodyOpening + "</body></html>");

  d->setWeather("Sunny <hot>");
  d->setRating(3);
  d->setAirTemp(25);
  d->setWeight(4.5);
  d->setHorizontalVisibility("10 m");
  d->setVisibility(VisibilityTypeGood);
  const std::string env = R::htmlForEnvironmentalForDive(*d);
  EXPECT_EQ(env.rfind(
                "<!DOCTYPE html><html><style type=\"text/css\">table{font-family:\"Helvetica Neue\";font-size:9.000000pt;width:100%;}"
                ".left-column{width:40%;text-align:right;}.right-column{width:60%;text-align:left;}</style><body><table>",
                0),
            0u);
  EXPECT_NE(env.find("<tr><td class=\"left-column\"><b>Weather:</b></td><td class=\"right-column\">Sunny &lt;hot&gt;</td></tr>"),
            std::string::npos)
      << env;
  EXPECT_NE(env.find("<b>Rating:</b></td><td class=\"right-column\">★★★☆☆</td>"), std::string::npos) << env;
  EXPECT_NE(env.find("<b>Air Temp:</b></td><td class=\"right-column\">25 °C</td>"), std::string::npos) << env;
  EXPECT_NE(env.find("<b>Weight:</b></td><td class=\"right-column\">4.5 kg</td>"), std::string::npos) << env;
  EXPECT_NE(env.find("<td class=\"right-column\">10 m\n(Good)</td>"), std::string::npos) << env;
  EXPECT_NE(env.find("<b>Water Temp:</b></td><td class=\"right-column\"></td>"), std::string::npos) << env;
  EXPECT_EQ(env.substr(env.size() - 22), "</table></body></html>");
  size_t rows = 0;
  for (size_t at = env.find("<tr>"); at != std::string::npos; at = env.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 11u);
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  const std::string imperial = R::htmlForEnvironmentalForDive(*d);
  EXPECT_NE(imperial.find(">77 °F<"), std::string::npos);
  EXPECT_NE(imperial.find(">10 lbs<"), std::string::npos);
  d->setRating(0);
  EXPECT_NE(R::htmlForEnvironmentalForDive(*d).find(">☆☆☆☆☆<"), std::string::npos);
  d->setRating(std::nullopt);
  EXPECT_NE(R::htmlForEnvironmentalForDive(*d).find("<b>Rating:</b></td><td class=\"right-column\"></td>"), std::string::npos);

  d->setDiveBoat("Sea \"Star\"");
  d->setTripID(999);  // no such trip
  const std::string op = R::htmlForOperatorAndTripForDive(*d);
  EXPECT_NE(op.find("<b>Dive Boat:</b></td><td class=\"right-column\">Sea &quot;Star&quot;</td>"), std::string::npos) << op;
  EXPECT_NE(op.find("<b>Divemaster:</b></td><td class=\"right-column\"></td>"), std::string::npos);
  EXPECT_NE(op.find("<b>Operator:</b></td><td class=\"right-column\"></td>"), std::string::npos);
  EXPECT_NE(op.find("<b>Trip:</b></td><td class=\"right-column\"></td></tr></table></body></html>"), std::string::npos) << op;
}

TEST_F(DivePrintPageRendererTest, EquipmentAndDiveTypeDocumentsEndTheirMarkup) {
  exec("INSERT INTO Equipment (ID, Object) VALUES (1, 'Fins & Mask'), (2, 'Regulator')");
  exec("INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 2)");
  auto equipment = R::htmlForEquipmentNamesForEquipmentString(std::string("1,2"));
  ASSERT_TRUE(equipment);
  EXPECT_EQ(*equipment, kBodyOpening + "Fins &amp; Mask, Regulator</body></html>");
  EXPECT_FALSE(R::htmlForEquipmentNamesForEquipmentString(std::string("77")));
  EXPECT_FALSE(R::htmlForEquipmentNamesForEquipmentString(std::nullopt));
  auto types = R::htmlForDiveTypeNamesForDiveTypeString(std::string("2,1"));
  ASSERT_TRUE(types);
  EXPECT_NE(types->find("Wreck"), std::string::npos);
  EXPECT_NE(types->find("<br>"), std::string::npos);
  EXPECT_FALSE(R::htmlForDiveTypeNamesForDiveTypeString(std::string("")));
}

TEST_F(DivePrintPageRendererTest, TheContentAreaWidthPicksTheLayout) {
  for (double width : {485.9, 486.0}) {
    SCOPED_TRACE(width);
    auto r = renderer({dive(1)}, width);
    EXPECT_GE(r->numberOfPages(), 1);
    auto metrics = blocks(*r, "metrics");
    ASSERT_EQ(metrics.size(), 1u);
    const auto margins = r->marginInsets();
    if (width < R::kFullLayoutWidth)
      EXPECT_DOUBLE_EQ(metrics[0]->contentInsets().left, margins.left + 5);
    else
      EXPECT_DOUBLE_EQ(metrics[0]->contentInsets().left, width / 2 + margins.left + 10);
  }
  // Margins: 6 where the content area reaches the paper's edge, else 1.
  auto edge = std::make_shared<R>(std::vector<std::shared_ptr<DiveItem>>{dive(1)});
  edge->setPaper(ui::PrintPaper{{612, 792}, {2, 0, 608, 792}});
  EXPECT_EQ(edge->marginInsets(), (graphics::EdgeInsets{0, 6, 0, 6}));
  EXPECT_EQ(renderer({dive(1)})->marginInsets(), (graphics::EdgeInsets{0, 1, 0, 1}));
}

TEST_F(DivePrintPageRendererTest, TankPanelsGoUnderTheMetricsOrIntoAGrid) {
  auto single = renderer({dive(1)});
  single->numberOfPages();
  const double W = single->contentArea().width();
  auto tanks = blocks(*single, "tank");
  ASSERT_EQ(tanks.size(), 1u);
  EXPECT_DOUBLE_EQ(tanks[0]->contentInsets().left, W / 2 + 1 + 5);
  const auto metrics = blocks(*single, "metrics")[0];
  EXPECT_DOUBLE_EQ(tanks[0]->rectForPageAtIndex(0).y(), metrics->rectForPageAtIndex(0).maxY());
  // Without further tanks the operator table is always there.
  EXPECT_EQ(blocks(*single, "operator").size(), 1u);

  auto withTanks = dive(2);
  withTanks->setTanksUsed(DiveItem::TankList{std::make_shared<TankItem>(), std::make_shared<TankItem>(), std::make_shared<TankItem>()});
  auto grid = renderer({withTanks});
  grid->numberOfPages();
  tanks = blocks(*grid, "tank");
  ASSERT_EQ(tanks.size(), 4u);
  for (int n = 0; n < 4; ++n) EXPECT_DOUBLE_EQ(tanks[n]->contentInsets().left, n % 2 == 0 ? 1 : W / 2 + 6) << n;
  const auto r0 = tanks[0]->rectForPageAtIndex(0), r1 = tanks[1]->rectForPageAtIndex(0);
  const auto r2 = tanks[2]->rectForPageAtIndex(0), r3 = tanks[3]->rectForPageAtIndex(0);
  EXPECT_DOUBLE_EQ(r0.y(), r1.y());
  EXPECT_DOUBLE_EQ(r2.y(), r1.maxY() - 10);
  EXPECT_DOUBLE_EQ(r3.y(), r2.y());
  EXPECT_EQ(blocks(*grid, "operator").size(), 0u);  // further tanks and no operator values
  // The next row sits below the grid.
  EXPECT_GE(blocks(*grid, "environment")[0]->rectForPageAtIndex(0).y(), r3.maxY());
}

TEST_F(DivePrintPageRendererTest, ABlockThatDoesNotFitMovesOnAndFramesFollowItsPages) {
  auto d = dive(1);
  std::string comments;
  for (int i = 0; i < 250; ++i) comments += "line " + std::to_string(i) + "\n";
  d->setComments(comments);
  auto r = renderer({d});
  const int pages = r->numberOfPages();
  auto block = blocks(*r, "comments");
  ASSERT_EQ(block.size(), 1u);
  ASSERT_GE(block[0]->pageCount(), 3);
  EXPECT_EQ(pages, block[0]->startPage() + block[0]->pageCount());

  auto& printer = ui::PrintInteractionController::sharedPrintController();
  printer.setPrintPageRenderer(r);
  const auto path = home() / "dive.pdf";
  std::string error;
  auto printed = printer.printToPDFFile(path.string(), &error);
  ASSERT_TRUE(printed) << error;
  EXPECT_EQ(*printed, pages);
  EXPECT_EQ(pdfPageCount(path), pages);

  // Printing counted the pages again, which rebuilt the blocks.
  block = blocks(*r, "comments");
  ASSERT_EQ(block.size(), 1u);
  std::vector<int> kinds;
  for (const auto& frame : r->drawnFrames())
    if (frame.rect.x() == block[0]->rectForPageAtIndex(frame.page).x() && frame.page >= block[0]->startPage() &&
        frame.rect == block[0]->rectForPageAtIndex(frame.page)) {
      kinds.push_back(frame.regionKind);
      EXPECT_EQ(frame.title.has_value(), frame.page == block[0]->startPage());
    }
  ASSERT_EQ(kinds.size(), static_cast<size_t>(block[0]->pageCount()));
  EXPECT_EQ(kinds.front(), 1);
  EXPECT_EQ(kinds.back(), 3);
  for (size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], 2);

  // A box with a single page is a whole frame, its title inside the top edge's gap.
  bool sawWhole = false;
  for (const auto& frame : r->drawnFrames())
    if (frame.regionKind == 0 && frame.title == std::string("Buddies")) sawWhole = frame.titleFontSize == 10;
  EXPECT_TRUE(sawWhole);
}

TEST_F(DivePrintPageRendererTest, ABlockTooCloseToThePageEndStartsOnTheNext) {
  // A short page: the comments' allowance no longer fits below the signature row.
  auto d = dive(1);
  d->setComments("short");
  auto tall = renderer({d});
  tall->numberOfPages();
  const auto comments = blocks(*tall, "comments")[0];
  const double bottomOfRow = comments->rectForPageAtIndex(0).y() - 10;
  const double contentTop = tall->contentArea().y();
  // Make the content area end a few points below the row: the block goes to page 1.
  const double height = bottomOfRow - contentTop + 10 + 15 - 1 + tall->headerHeight() + tall->footerHeight();
  auto shortPage = std::make_shared<R>(std::vector<std::shared_ptr<DiveItem>>{d});
  shortPage->setPaper(ui::PrintPaper{{612, height + 36}, {18, 18, 576, height}});
  shortPage->numberOfPages();
  const auto moved = blocks(*shortPage, "comments")[0];
  EXPECT_EQ(moved->startPage(), 1);
  EXPECT_DOUBLE_EQ(moved->rectForPageAtIndex(1).y(), shortPage->contentArea().y() + 10);
}

TEST_F(DivePrintPageRendererTest, TwoDivesFollowEachOtherWithoutABreak) {
  auto r = renderer({dive(1), dive(2)});
  r->numberOfPages();
  auto numbers = blocks(*r, "number");
  ASSERT_EQ(numbers.size(), 2u);
  // The first dive ends with its signature row; the second starts right there.
  const auto signature = blocks(*r, "signature")[0];
  const int last = signature->startPage() + signature->pageCount() - 1;
  EXPECT_EQ(numbers[1]->startPage(), last);
  EXPECT_DOUBLE_EQ(numbers[1]->rectForPageAtIndex(last).y(), signature->rectForPageAtIndex(last).maxY());
  // Every page's header names the first dive.
  EXPECT_EQ(r->headerText().rfind("1 - ", 0), 0u);
}

// The first page of a dive with a place, a buddy and comments drawn at 4 pixels to the point,
// with the frames its drawing recorded.
struct DrawnPage {
  std::shared_ptr<R> renderer;
  std::shared_ptr<graphics::Image> image;
  static constexpr double kScale = 4;

  // Dark enough to be text (the frames' hairline outline is lighter).
  bool ink(double x, double y) const {
    const int px = static_cast<int>(x * kScale), py = static_cast<int>(y * kScale);
    if (px < 0 || py < 0 || px >= image->pixelWidth() || py >= image->pixelHeight()) return false;
    const uint32_t word = image->pixels()[size_t(py) * image->pixelWidth() + size_t(px)];
    const uint32_t alpha = word >> 24;
    // Premultiplied over white.
    const int r = int(word >> 16 & 0xFF) + int(255 - alpha), g = int(word >> 8 & 0xFF) + int(255 - alpha),
              b = int(word & 0xFF) + int(255 - alpha);
    return r + g + b < 3 * 120;
  }
  bool inkInRow(double y, double x0, double x1) const {
    for (double x = x0; x < x1; x += 1 / kScale)
      if (ink(x, y)) return true;
    return false;
  }
  const R::DrawnFrame* frameTitled(const std::string& title) const {
    for (const auto& frame : renderer->drawnFrames())
      if (frame.page == 0 && frame.title == title) return &frame;
    return nullptr;
  }
};

DrawnPage drawFirstPage(const std::shared_ptr<DiveItem>& d) {
  auto r = std::make_shared<R>(std::vector<std::shared_ptr<DiveItem>>{d});
  r->setPaper(ui::PrintPaper{{612, 792}, {18, 18, 576, 756}});
  r->numberOfPages();
  r->prepareForDrawingPages({0, 1});
  auto context = graphics::Context::newBitmapContext({612, 792}, DrawnPage::kScale);
  context->setFillColor(graphics::Color::whiteColor());
  context->fillRect({0, 0, 612, 792});
  r->drawPageAtIndex(*context, 0, r->paperRect());
  return {r, context->makeImage()};
}

TEST_F(DivePrintPageRendererTest, PrintedTextsStandApartFromFramesAndTitles) {
  auto d = dive(127);
  d->setExpanded(true);
  d->setDiveSite(std::string("Blue Hole"));
  d->setCity(std::string("Dahab"));
  d->setBuddy(std::string("Ann Smith"));
  d->setComments(std::string("All well."));
  const DrawnPage page = drawFirstPage(d);
  ASSERT_TRUE(page.image);

  // The dive number above the location box and the box's title standing on the box's top
  // edge: between the two runs a blank band.
  const auto* location = page.frameTitled(foundation::localized("Location", "Maps"));
  ASSERT_TRUE(location);
  const auto number = blocks(*page.renderer, "number");
  ASSERT_EQ(number.size(), 1u);
  const double titleLeft = location->rect.x() + 5,
               titleRight = titleLeft + graphics::textSize(*location->title, graphics::Font{location->titleFontSize, true}).width;
  std::vector<bool> rows;
  for (double y = number[0]->rectForPageAtIndex(0).y(); y < location->rect.y(); y += 1 / DrawnPage::kScale)
    rows.push_back(page.inkInRow(y, titleLeft, titleRight));
  int runs = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] && (i == 0 || !rows[i - 1])) ++runs;
  EXPECT_GE(runs, 2) << "the dive number runs into the location box's title";

  // Each framed text keeps clear of its frame's left edge, and a title stays above the text
  // of its box.
  for (const char* title : {"Location", "Buddies", "Comments"}) {
    SCOPED_TRACE(title);
    const std::string shown = std::string(title) == "Location" ? foundation::localized(title, "Maps") : foundation::localized(title);
    const auto* frame = page.frameTitled(shown);
    ASSERT_TRUE(frame);
    const graphics::Rect box = frame->rect;
    double leftmost = box.maxX();
    // Below the rounded corners, right of the outline.
    for (double y = box.y() + 5; y < box.maxY() - 5; y += 1 / DrawnPage::kScale)
      for (double x = box.x() + 0.75; x < box.x() + 40 && x < leftmost; x += 1 / DrawnPage::kScale)
        if (page.ink(x, y)) leftmost = x;
    EXPECT_GE(leftmost - box.x(), 3);
    EXPECT_LT(leftmost, box.maxX()) << "the box shows no text";
    // Right under the title's baseline (the frame's top edge), only the title's own strokes:
    // the box's first line starts lower.
    bool textUnderTitle = false;
    for (double y = box.y() + 1; y < box.y() + 3; y += 1 / DrawnPage::kScale)
      textUnderTitle = textUnderTitle || page.inkInRow(y, box.x() + 5, box.maxX() - 5);
    EXPECT_FALSE(textUnderTitle);
  }
}

TEST_F(DivePrintPageRendererTest, TheMetricsPanelsCaptionsPrintWhole) {
  auto d = dive(3);
  d->setExpanded(true);
  d->setDeco(false);
  d->setRepetitive(true);
  const DrawnPage page = drawFirstPage(d);
  ASSERT_TRUE(page.image);
  const auto metrics = blocks(*page.renderer, "metrics");
  ASSERT_EQ(metrics.size(), 1u);
  const graphics::Rect panel = metrics[0]->rectForPageAtIndex(0);
  // The decompression line ends at x + 183 with its mark; a cut text would end in an ellipsis,
  // whose dots sit on the baseline, leaving the upper half of the last letter's place blank.
  bool markShown = false;
  for (double y = panel.y() + 3.5; y < panel.y() + 7.5; y += 1 / DrawnPage::kScale)
    markShown = markShown || page.inkInRow(y, panel.x() + 177, panel.x() + 183.5);
  EXPECT_TRUE(markShown);
  // The same for the repetitive line's mark, right of its caption within the left half.
  const double repetitiveEnd = panel.x() + 1 + graphics::textSize("Repetitive: ✓", graphics::Font{9, true}).width;
  bool tickShown = false;
  for (double y = panel.y() + 3.5; y < panel.y() + 7.5; y += 1 / DrawnPage::kScale)
    tickShown = tickShown || page.inkInRow(y, std::min(repetitiveEnd, panel.x() + 92) - 6, std::min(repetitiveEnd, panel.x() + 92));
  EXPECT_TRUE(tickShown);
}

TEST_F(DivePrintPageRendererTest, TitlesShrinkWithTheRoomTheyHave) {
  EXPECT_EQ(R::titleFontSize(60, 100), 7);
  EXPECT_EQ(R::titleFontSize(80, 100), 8);
  EXPECT_EQ(R::titleFontSize(75, 100), 7);
  EXPECT_EQ(R::titleFontSize(100, 100), 10);
}

TEST_F(DivePrintPageRendererTest, HeaderAndFooter) {
  auto d = dive(1234);
  auto r = renderer({d, dive(2)});
  EXPECT_EQ(r->headerText().rfind("1,234 - ", 0), 0u) << r->headerText();
  // No owner record: no footer.
  r->prepareForDrawingPages({0, 3});
  EXPECT_EQ(r->footerTextForPageAtIndex(0), "");
  exec("INSERT INTO Personal (ID, FirstName, LastName) VALUES (1, ' ', '')");
  EXPECT_EQ(r->footerTextForPageAtIndex(0), "Page 1 of 3");
  EXPECT_EQ(r->footerTextForPageAtIndex(2), "Page 3 of 3");
  r->prepareForDrawingPages({2, 2});
  EXPECT_EQ(r->footerTextForPageAtIndex(2), "Page 1 of 2");
  exec("UPDATE Personal SET FirstName = 'Ann', LastName = 'Lee '");
  EXPECT_EQ(r->footerTextForPageAtIndex(3), "Ann Lee");
}

}  // namespace
}  // namespace benthar::test
