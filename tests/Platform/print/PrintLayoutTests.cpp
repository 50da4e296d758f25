// Print formatters on a renderer's pages: where insets and start pages put them, how markup is
// read and flows over pages, and the PDF a job prints to.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/graphics/Context.h"
#include "Platform/print/MarkupTextPrintFormatter.h"
#include "Platform/print/PrintInteractionController.h"
#include "Platform/print/PrintPageRenderer.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewPrintFormatter.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

namespace benthar::test {

namespace {

using ui::MarkupTextPrintFormatter;

class PrintLayoutTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::PrintInteractionController::resetForTesting();
    // A sheet printable to its edges: the content area is the page less header and footer.
    renderer_.setPaper(ui::PrintPaper{{612, 792}, {0, 0, 612, 792}});
    renderer_.setHeaderHeight(20);
    renderer_.setFooterHeight(20);
  }

  static std::string body(const std::string& content, double size = 9) {
    char font[64];
    std::snprintf(font, sizeof font, "%f", size);
    return std::string("<!DOCTYPE html><html><style type=\"text/css\">body{font-family:\"Helvetica Neue\";font-size:") + font +
           "pt}</style><body>" + content + "</body></html>";
  }

  ui::PrintPageRenderer renderer_;
};

TEST_F(PrintLayoutTest, InsetsAndStartPagePlaceTheRectangle) {
  auto first = std::make_shared<MarkupTextPrintFormatter>(body("one line"));
  first->setContentInsets({30, 6, 0, 300});
  renderer_.addPrintFormatter(first, 0);
  // The top inset counts from below the header band, so a block placed at y (inset y − 20)
  // has its top at y; the sides count from the content area's edges.
  const auto rect = first->rectForPageAtIndex(0);
  EXPECT_DOUBLE_EQ(rect.y(), 50);
  EXPECT_DOUBLE_EQ(rect.x(), 6);
  EXPECT_DOUBLE_EQ(rect.width(), 612 - 306);
  EXPECT_NEAR(rect.height(), (graphics::Font{9, false}.lineHeight()), 0.01);
  EXPECT_EQ(first->pageCount(), 1);
  EXPECT_TRUE(first->rectForPageAtIndex(1).isEmpty());

  auto later = std::make_shared<MarkupTextPrintFormatter>(body("a"));
  renderer_.addPrintFormatter(later, 2);
  EXPECT_EQ(later->startPage(), 2);
  EXPECT_TRUE(later->rectForPageAtIndex(0).isEmpty());
  EXPECT_DOUBLE_EQ(later->rectForPageAtIndex(2).y(), 20);
  EXPECT_EQ(renderer_.numberOfPages(), 3);
  EXPECT_EQ(renderer_.printFormattersForPageAtIndex(1).size(), 0u);

  // Another paper moves everything at once.
  renderer_.setPaper(ui::PrintPaper::withMargin({612, 792}, 36));
  EXPECT_DOUBLE_EQ(first->rectForPageAtIndex(0).x(), 42);
  // The top inset stays measured from the paper's top below the header band.
  EXPECT_DOUBLE_EQ(later->rectForPageAtIndex(2).y(), 20);
}

TEST_F(PrintLayoutTest, TextFlowsOverPagesBetweenLinesAndLaterPagesStartAtTheTop) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "<br>";
  auto text = std::make_shared<MarkupTextPrintFormatter>(body(lines));
  text->setContentInsets({600, 0, 0, 0});
  renderer_.addPrintFormatter(text, 1);
  const double lineHeight = graphics::Font{9, false}.lineHeight();
  const double contentBottom = 792 - 20;
  ASSERT_GE(text->pageCount(), 2);
  const auto firstPage = text->rectForPageAtIndex(1);
  EXPECT_DOUBLE_EQ(firstPage.y(), 620);
  // Whole lines only, as many as fit above the content area's bottom.
  const int onFirst = static_cast<int>(std::floor((contentBottom - 620) / lineHeight + 1e-9));
  EXPECT_NEAR(firstPage.height(), onFirst * lineHeight, 0.05);
  const auto secondPage = text->rectForPageAtIndex(2);
  EXPECT_DOUBLE_EQ(secondPage.y(), 20);
  EXPECT_LE(secondPage.maxY(), contentBottom + 1e-6);
  int total = 0;
  for (int p = 1; p < 1 + text->pageCount(); ++p) total += static_cast<int>(std::lround(text->rectForPageAtIndex(p).height() / lineHeight));
  EXPECT_EQ(total, 200);
  EXPECT_EQ(renderer_.numberOfPages(), 1 + text->pageCount());
}

TEST_F(PrintLayoutTest, ATableRowNeverSplits) {
  const std::string table =
      "<!DOCTYPE html><html><style type=\"text/css\">table{font-family:\"Helvetica Neue\";font-size:9.000000pt;width:100%;}"
      ".left-column{width:40%;text-align:right;}.right-column{width:60%;text-align:left;}</style><body><table>"
      "<tr><td class=\"left-column\"><b>Weather:</b></td><td class=\"right-column\">sunny</td></tr>"
      "<tr><td class=\"left-column\"><b>Visibility:</b></td><td class=\"right-column\">good a b c d e f g h i j k l m n o p q r s t u v w x "
      "y z a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z</td></tr>"
      "</table></body></html>";
  auto formatter = std::make_shared<MarkupTextPrintFormatter>(table);
  ASSERT_EQ(formatter->blocks().size(), 1u);
  const auto& block = formatter->blocks()[0];
  ASSERT_TRUE(block.isTable);
  ASSERT_EQ(block.rows.size(), 2u);
  EXPECT_EQ(block.rows[0][0].run.text, "Weather:");
  EXPECT_EQ(block.rows[0][0].run.alignment, graphics::TextAlignment::Right);
  EXPECT_DOUBLE_EQ(block.rows[0][0].widthPercent, 40);
  ASSERT_EQ(block.rows[0][0].run.bold.size(), 1u);
  EXPECT_EQ(block.rows[0][1].run.alignment, graphics::TextAlignment::Left);
  EXPECT_DOUBLE_EQ(formatter->font().pointSize, 9);

  // Narrow, the second row wraps into several lines; started just above the page's end it
  // moves to the next page whole.
  formatter->setContentInsets({0, 0, 0, 400});
  renderer_.addPrintFormatter(formatter, 0);
  const double oneTable = formatter->rectForPageAtIndex(0).height();
  formatter->setContentInsets({752 - 20 - oneTable / 2, 0, 0, 400});
  ASSERT_EQ(formatter->pageCount(), 2);
  const double firstRow = formatter->rectForPageAtIndex(0).height();
  const double secondRow = formatter->rectForPageAtIndex(1).height();
  EXPECT_LT(firstRow, secondRow);
  EXPECT_NEAR(firstRow + secondRow, oneTable, 0.01);
}

TEST_F(PrintLayoutTest, MarkupReadsStylesTextBoldAndLineBreaks) {
  MarkupTextPrintFormatter text(body("Reef  <b>North</b>\n wall<br>Bay &amp; &lt;b&gt;", 11));
  ASSERT_EQ(text.blocks().size(), 1u);
  const auto& run = text.blocks()[0].text;
  EXPECT_EQ(run.text, "Reef North wall\nBay & <b>");
  ASSERT_EQ(run.bold.size(), 1u);
  EXPECT_EQ(run.text.substr(run.bold[0].location, run.bold[0].length), "North");
  EXPECT_DOUBLE_EQ(text.font().pointSize, 11);
  EXPECT_FALSE(text.font().bold);

  MarkupTextPrintFormatter empty(body(""));
  EXPECT_TRUE(empty.blocks().empty());
  EXPECT_TRUE(MarkupTextPrintFormatter("<b>no style</b>").font().bold == false);
  EXPECT_DOUBLE_EQ(MarkupTextPrintFormatter("plain").font().pointSize, 12);
  EXPECT_TRUE(MarkupTextPrintFormatter(
                  "<html><style>body{font-family:\"HelveticaNeue-Bold\";font-size:10pt}</style><body>x</body></html>")
                  .font()
                  .bold);

  // A lone line break is one empty line.
  auto lineBreak = std::make_shared<MarkupTextPrintFormatter>(body("<br>"));
  renderer_.addPrintFormatter(lineBreak, 0);
  EXPECT_NEAR(lineBreak->rectForPageAtIndex(0).height(), (graphics::Font{9, false}.lineHeight()), 0.01);
}

class Box : public ui::View, public ui::ViewPrintDrawing {
public:
  explicit Box(ui::Rect frame) : ui::View(frame) {}
  void drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect, const ui::ViewPrintFormatter&) override {
    context.setFillColor(graphics::Color::blackColor());
    context.fillRect(rect);
    drawnIn = rect;
  }
  ui::Rect drawnIn;
};

TEST_F(PrintLayoutTest, AJobPrintsEachPageIntoAPDF) {
  auto box = std::make_shared<Box>(ui::Rect(0, 0, 100, 66));
  auto view = std::make_shared<ui::ViewPrintFormatter>(box);
  view->setContentInsets({100, 10, 0, 10});
  renderer_.addPrintFormatter(view, 0);
  EXPECT_DOUBLE_EQ(view->rectForPageAtIndex(0).height(), 66);
  auto text = std::make_shared<MarkupTextPrintFormatter>(body("last"));
  renderer_.addPrintFormatter(text, 2);

  auto& printer = ui::PrintInteractionController::sharedPrintController();
  printer.setPrintPageRenderer(std::shared_ptr<ui::PrintPageRenderer>(&renderer_, [](ui::PrintPageRenderer*) {}));
  std::string error;
  const auto path = home() / "job.pdf";
  auto pages = printer.printToPDFFile(path.string(), &error);
  ASSERT_TRUE(pages) << error;
  EXPECT_EQ(*pages, 3);
  EXPECT_EQ(pdfPageCount(path), 3);
  EXPECT_EQ(box->drawnIn, ui::Rect(0, 0, 100, 66));

  // A chosen range prints only its pages; a range past the end is cut to the pages there are.
  printer.setPageRange(std::make_pair(1, 5));
  pages = printer.printToPDFFile(path.string(), &error);
  ASSERT_TRUE(pages) << error;
  EXPECT_EQ(*pages, 2);
  EXPECT_EQ(pdfPageCount(path), 2);

  printer.setPageRange(std::nullopt);
  EXPECT_FALSE(printer.printToPDFFile((home() / "no-such-folder" / "x.pdf").string(), &error));
  printer.setPrintPageRenderer(nullptr);
  EXPECT_FALSE(printer.printToPDFFile(path.string(), &error));
  EXPECT_EQ(error, "there is nothing to print");
}

TEST_F(PrintLayoutTest, ThePaperIsTheBestForALetterPageUnlessTheDelegateChooses) {
  auto& printer = ui::PrintInteractionController::sharedPrintController();
  EXPECT_EQ(printer.chosenPaper().paperSize, (graphics::Size{612, 792}));
  printer.setAvailablePapers({ui::PrintPaper::a4(), ui::PrintPaper::withMargin({300, 400}, 10)});
  EXPECT_EQ(printer.chosenPaper().paperSize, (graphics::Size{595, 842}));  // letter fits on neither; the larger
  printer.setAvailablePapers({ui::PrintPaper::withMargin({700, 900}, 10), ui::PrintPaper::withMargin({612, 800}, 10)});
  EXPECT_EQ(printer.chosenPaper().paperSize, (graphics::Size{612, 800}));

  struct Picker : ui::PrintInteractionControllerChoosePaper {
    ui::PrintPaper choosePaper(ui::PrintInteractionController&, const std::vector<ui::PrintPaper>& papers) override { return papers.front(); }
  } picker;
  printer.setDelegate(&picker);
  EXPECT_EQ(printer.chosenPaper().paperSize, (graphics::Size{700, 900}));
  printer.setDelegate(nullptr);

  ui::PrintInteractionController::setPrintingAvailableForTesting(false);
  EXPECT_FALSE(printer.presentAnimated(true));
  ui::PrintInteractionController::setPrintingAvailableForTesting(std::nullopt);
  EXPECT_TRUE(ui::PrintInteractionController::isPrintingAvailable());
}

}  // namespace
}  // namespace benthar::test
