// The platform's own sheets as a person sees them: the share sheet, the print panel and the
// photo library are drawn, read by the screen text, laid out inside the screen or their
// popover, and their buttons do what the terminal commands do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/foundation/Paths.h"
#include "Platform/graphics/Context.h"
#include "Platform/graphics/Image.h"
#include "Platform/print/PrintInteractionController.h"
#include "Platform/print/PrintPanelController.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PhotoLibrary.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Touch.h"
#include "support/PdfPages.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// A screen with a toolbar button to show popovers from, as the pad's dive page has.
class ActionScreen : public ui::ViewController {
public:
  std::shared_ptr<ui::BarButtonItem> action = ui::BarButtonItem::withTitle("Action", ui::BarButtonItemStyle::Plain);
  void viewDidLoad() override { navigationItem()->setRightBarButtonItem(action); }
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
};

class TwoPages : public ui::PrintPageRenderer {
public:
  int numberOfPages() override { return 2; }
  void drawPageAtIndex(graphics::Context& context, int page, const graphics::Rect&) override {
    context.fillRect(graphics::Rect(72, 72 + 20 * page, 100, 10));
  }
};

class Picked : public ui::ImagePickerControllerDelegate {
public:
  std::vector<std::string> heard;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::ImagePickerMediaInfo& info) override {
    heard.push_back(info.originalImage ? std::to_string(info.originalImage->pixelWidth()) + "x" +
                                             std::to_string(info.originalImage->pixelHeight())
                                       : "none");
  }
  void imagePickerControllerDidCancel(ui::ImagePickerController&) override { heard.push_back("cancel"); }
};

class SystemSheets : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::FontStackMetrics::install();
    ui::PrintInteractionController::resetForTesting();
  }
  void TearDown() override {
    ui::PrintInteractionController::resetForTesting();
    ui::Metrics::install(nullptr);
    UITest::TearDown();
  }

  // A navigation screen with the Action button, shown on the idiom.
  ui::Window& showScreen(ui::UserInterfaceIdiom idiom) {
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    screen = std::make_shared<ActionScreen>();
    nav = std::make_shared<ui::NavigationController>(screen);
    auto& window = show(nav);
    window.layoutIfNeeded();
    return window;
  }

  std::string text() { return ui::screenText(*window_); }
  std::vector<std::string> findings() {
    std::vector<std::string> out;
    for (const auto& f : ui::checkLayout(*window_)) out.push_back(ui::layoutFindingLine(f));
    return out;
  }
  std::shared_ptr<graphics::Image> render() { return ui::Renderer::renderWindow(*window_, 1); }
  // Taps where a person would: a finger down and up at the centre of the view on the screen.
  void tapOnScreen(ui::View& view) {
    const ui::Rect r = view.convertRect(view.bounds(), nullptr);
    ui::Finger finger(window_.get());
    ASSERT_TRUE(finger.down({r.midX(), r.midY()}));
    finger.up();
  }

  std::shared_ptr<ui::ActivityViewController> shareSheet() {
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<std::any>{std::string("Dive 1 at Blue Hole")});
    sheet->setExcludedActivityTypes({ui::ActivityTypeAssignToContact, ui::ActivityTypePrint});
    sheet->setCompletionHandler([this](const std::string& type, bool completed) {
      completions.push_back((completed ? "done " : "cancelled ") + type);
    });
    return sheet;
  }

  // Writes a PNG of one colour into the photo library.
  static void addLibraryPhoto(const std::string& name, ui::Size size, graphics::Color color) {
    std::filesystem::create_directories(ui::PhotoLibrary::folder());
    auto context = graphics::Context::newBitmapContext(size, 1);
    context->setFillColor(color);
    context->fillRect(graphics::Rect(0, 0, size.width, size.height));
    const foundation::Data png = context->makeImage()->pngData();
    std::ofstream(ui::PhotoLibrary::folder() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  std::shared_ptr<ActionScreen> screen;
  std::shared_ptr<ui::NavigationController> nav;
  std::vector<std::string> completions;
};

// Pixels of `image` inside `r` that are pure black, and those that are not white.
size_t blackPixels(const graphics::Image& image, ui::Rect r) {
  size_t n = 0;
  for (int y = int(r.y()); y < int(r.maxY()) && y < image.pixelHeight(); ++y)
    for (int x = int(r.x()); x < int(r.maxX()) && x < image.pixelWidth(); ++x) {
      auto p = image.pixelAt(x, y);
      if (p.red < 8 && p.green < 8 && p.blue < 8) ++n;
    }
  return n;
}
size_t inkedPixels(const graphics::Image& image, ui::Rect r) {
  size_t n = 0;
  for (int y = int(r.y()); y < int(r.maxY()) && y < image.pixelHeight(); ++y)
    for (int x = int(r.x()); x < int(r.maxX()) && x < image.pixelWidth(); ++x) {
      auto p = image.pixelAt(x, y);
      if (p.red < 200 || p.green < 200 || p.blue < 200) ++n;
    }
  return n;
}
double area(ui::Rect r) { return r.width() * r.height(); }
bool within(ui::Rect outer, ui::Rect inner) {
  return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// On a phone the share sheet is a card over the dimmed screen: its title, a tile per offered
// activity and Cancel, each drawn with its text; what the sheet leaves out is not offered.
TEST_F(SystemSheets, ThePhoneShareSheetIsACardOfItsChoicesOverTheDimmedScreen) {
  auto& window = showScreen(ui::UserInterfaceIdiom::Phone);
  auto sheet = shareSheet();
  screen->presentViewController(sheet, false);
  window.layoutIfNeeded();

  const std::string shown = text();
  for (const char* line : {"Share\n", "[Message]\n", "[Mail]\n", "[Facebook]\n", "[Twitter]\n", "[Weibo]\n", "[Copy]\n",
                           "[Save Image]\n", "[Cancel]\n"})
    EXPECT_TRUE(has(shown, line)) << line << "\n" << shown;
  EXPECT_FALSE(has(shown, "[Print]")) << shown;
  EXPECT_FALSE(has(shown, "Assign")) << shown;
  EXPECT_TRUE(findings().empty()) << ::testing::PrintToString(findings());

  auto image = render();
  ASSERT_TRUE(image);
  const ui::Rect screenRect = window.bounds();
  EXPECT_LT(double(blackPixels(*image, screenRect)), 0.02 * area(screenRect));
  // The screen behind shows through, dimmed: its bar is still there above the card.
  const auto dimmed = image->pixelAt(40, 40);
  EXPECT_GT(dimmed.red, 60);
  EXPECT_LT(dimmed.red, 200);
  auto buttons = sheet->activityButtons();
  ASSERT_EQ(buttons.size(), 7u);
  buttons.push_back(sheet->cancelButton());
  for (const auto& button : buttons) {
    const ui::Rect r = button->convertRect(button->bounds(), nullptr);
    EXPECT_TRUE(within(screenRect, r)) << button->currentTitle();
    EXPECT_GT(r.y(), screenRect.height() / 3) << button->currentTitle() << " stands in the card at the bottom";
    EXPECT_GT(inkedPixels(*image, r.insetBy(4, 4)), 20u) << button->currentTitle();
  }
}

// A tile tapped on the screen shares as the share command does; Cancel closes the sheet.
TEST_F(SystemSheets, TappingADrawnChoiceSharesAndCancelClosesTheSheet) {
  auto& window = showScreen(ui::UserInterfaceIdiom::Phone);
  auto sheet = shareSheet();
  screen->presentViewController(sheet, false);
  window.layoutIfNeeded();
  ui::Button* mail = nullptr;
  for (auto& button : sheet->activityButtons())
    if (button->currentTitle() == "Mail") mail = button.get();
  ASSERT_TRUE(mail);
  tapOnScreen(*mail);
  EXPECT_EQ(sheet->performedActivityType(), ui::ActivityTypeMail);
  EXPECT_EQ(sheet->sentItems(), std::vector<std::string>{"text: Dive 1 at Blue Hole"});
  EXPECT_FALSE(screen->presentedViewController());

  auto again = shareSheet();
  screen->presentViewController(again, false);
  window.layoutIfNeeded();
  tapOnScreen(*again->cancelButton());
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(completions, (std::vector<std::string>{"done " + std::string(ui::ActivityTypeMail), "cancelled "}));
}

// On a pad the share sheet sits in the popover its presenter makes at the sheet's own size:
// every choice is inside the panel, drawn, in both orientations.
TEST_F(SystemSheets, ThePadSharePopoverShowsEveryChoiceWithinItsPanel) {
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    auto& window = showScreen(ui::UserInterfaceIdiom::Pad);
    if (orientation != ui::interfaceOrientation()) {
      ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(orientation));
    }
    window.layoutIfNeeded();
    auto sheet = shareSheet();
    auto popover = std::make_shared<ui::PopoverController>(sheet);
    popover->setPopoverContentSize(sheet->preferredContentSize());
    popover->presentPopoverFromBarButtonItem(screen->action.get(), ui::PopoverArrow::Any, false);
    const ui::Rect panel = popover->frame();
    EXPECT_EQ(panel.size, sheet->preferredContentSize());
    EXPECT_EQ(sheet->view()->bounds().size, panel.size);

    const std::string shown = text();
    EXPECT_TRUE(has(shown, "--- popover ---\nShare\n[Message]\n[Mail]\n[Facebook]\n[Twitter]\n[Weibo]\n[Copy]\n[Save Image]\n[Cancel]\n"))
        << shown;
    EXPECT_TRUE(findings().empty()) << ::testing::PrintToString(findings());
    auto image = render();
    ASSERT_TRUE(image);
    auto buttons = sheet->activityButtons();
    buttons.push_back(sheet->cancelButton());
    for (const auto& button : buttons) {
      const ui::Rect inPanel = button->convertRect(button->bounds(), sheet->view().get());
      EXPECT_TRUE(within(sheet->view()->bounds(), inPanel)) << button->currentTitle();
      const ui::Rect onScreen(panel.x() + inPanel.x(), panel.y() + inPanel.y(), inPanel.width(), inPanel.height());
      EXPECT_GT(inkedPixels(*image, onScreen.insetBy(4, 4)), 20u) << button->currentTitle();
      EXPECT_FALSE(button->titleLabel()->text().empty());
    }
    // The command picks from the same buttons.
    ui::Automation driver;
    ASSERT_TRUE(driver.run("tap button \"Save Image\"").ok);
    EXPECT_EQ(sheet->performedActivityType(), ui::ActivityTypeSaveToCameraRoll);
    EXPECT_FALSE(popover->isPopoverVisible());
  }
}

// The phone's print panel rises over the screen with the printer, copies and range rows,
// Print and Cancel; Print writes the job with its copies, as the print command does.
TEST_F(SystemSheets, ThePhonePrintPanelIsDrawnWithItsControlsAndPrints) {
  auto& window = showScreen(ui::UserInterfaceIdiom::Phone);
  auto& printer = ui::PrintInteractionController::sharedPrintController();
  printer.setPrintPageRenderer(std::make_shared<TwoPages>());
  printer.setPrintInfo(ui::PrintInfo{.jobName = "Logbook: Dive 7"});
  printer.setShowsPageRange(true);
  std::vector<bool> ended;
  ASSERT_TRUE(printer.presentAnimated(false, [&](ui::PrintInteractionController&, bool printed) { ended.push_back(printed); }));
  auto panel = printer.panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(nav->presentedViewController(), panel);
  window.layoutIfNeeded();

  std::string shown = text();
  EXPECT_TRUE(has(shown, "Printer Options\nPrinter\nPDF File\n1 Copy\n[- (disabled)]\n[+]\nRange\nAll Pages\n[Print]\n[Cancel]\n"))
      << shown;
  EXPECT_TRUE(findings().empty()) << ::testing::PrintToString(findings());
  auto image = render();
  ASSERT_TRUE(image);
  EXPECT_LT(double(blackPixels(*image, window.bounds())), 0.02 * area(window.bounds()));
  for (const auto& control : {panel->printButton(), panel->cancelButton(), panel->moreCopiesButton()})
    EXPECT_GT(inkedPixels(*image, control->convertRect(control->bounds(), nullptr).insetBy(3, 3)), 10u) << control->currentTitle();
  for (const auto& label : panel->rowLabels())
    EXPECT_GT(inkedPixels(*image, label->convertRect(label->bounds(), nullptr)), 10u) << label->text();

  tapOnScreen(*panel->moreCopiesButton());
  EXPECT_EQ(printer.copies(), 2);
  EXPECT_TRUE(has(text(), "2 Copies\n[-]\n[+]\n")) << text();
  tapOnScreen(*panel->printButton());
  EXPECT_EQ(ended, std::vector<bool>{true});
  EXPECT_FALSE(printer.isPresented());
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(printer.printerFilePath(), foundation::Paths::tmp() / "Printouts" / "Logbook Dive 7.pdf");
  EXPECT_EQ(pdfPageCount(printer.printerFilePath()), 4);

  // Shown again, the panel starts with one copy, and Cancel ends it unprinted.
  ASSERT_TRUE(printer.presentAnimated(false, [&](ui::PrintInteractionController&, bool printed) { ended.push_back(printed); }));
  window.layoutIfNeeded();
  EXPECT_TRUE(has(text(), "1 Copy\n")) << text();
  tapOnScreen(*printer.panel()->cancelButton());
  EXPECT_EQ(ended, (std::vector<bool>{true, false}));
  EXPECT_FALSE(nav->presentedViewController());
}

// From a bar button on the pad the panel fills a popover at its own size; a tap outside the
// popover ends the job unprinted, and a job that cannot print keeps the panel with an alert.
TEST_F(SystemSheets, ThePadPrintPanelIsAPopoverFromItsButton) {
  showScreen(ui::UserInterfaceIdiom::Pad);
  auto& printer = ui::PrintInteractionController::sharedPrintController();
  std::vector<bool> ended;
  ASSERT_TRUE(printer.presentFromBarButtonItem(screen->action, false,
                                               [&](ui::PrintInteractionController&, bool printed) { ended.push_back(printed); }));
  auto popovers = ui::PopoverController::visiblePopovers();
  ASSERT_EQ(popovers.size(), 1u);
  auto panel = printer.panel();
  ASSERT_EQ(popovers[0]->contentViewController(), panel);
  EXPECT_EQ(popovers[0]->frame().size, panel->preferredContentSize());
  const std::string shown = text();
  EXPECT_TRUE(has(shown, "--- popover ---\nPrinter Options\nPrinter\nPDF File\n1 Copy\n[- (disabled)]\n[+]\n[Print]\n[Cancel]\n"))
      << shown;
  EXPECT_FALSE(has(shown, "Range")) << shown;
  EXPECT_TRUE(findings().empty()) << ::testing::PrintToString(findings());
  auto image = render();
  ASSERT_TRUE(image);
  const ui::Rect frame = popovers[0]->frame();
  const ui::Rect print = panel->printButton()->convertRect(panel->printButton()->bounds(), panel->view().get());
  EXPECT_TRUE(within(panel->view()->bounds(), print));
  EXPECT_GT(inkedPixels(*image, ui::Rect(frame.x() + print.x(), frame.y() + print.y(), print.width(), print.height()).insetBy(4, 4)),
            20u);

  // Nothing to print: the panel stays and says why.
  ui::Automation driver;
  ASSERT_TRUE(driver.run("tap button Print").ok);
  EXPECT_TRUE(printer.isPresented());
  EXPECT_TRUE(has(text(), "Alert: Printing Failed\n  there is nothing to print\n")) << text();
  ASSERT_TRUE(driver.run("alert 0").ok);
  EXPECT_TRUE(ended.empty());

  ASSERT_TRUE(popovers[0]->tapOutside());
  EXPECT_EQ(ended, std::vector<bool>{false});
  EXPECT_FALSE(printer.isPresented());
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty());
}

// The library shows its pictures in a grid under the bar; a tapped picture is picked whole.
TEST_F(SystemSheets, ThePhotoLibraryShowsItsPicturesAndPicksTheTappedOne) {
  addLibraryPhoto("IMG_0002.png", ui::Size{40, 30}, graphics::Color::fromRGB255(200, 20, 20));
  addLibraryPhoto("IMG_0001.jpg.png", ui::Size{64, 48}, graphics::Color::fromRGB255(20, 20, 200));
  std::ofstream(ui::PhotoLibrary::folder() / "notes.txt") << "not a picture";
  auto& window = showScreen(ui::UserInterfaceIdiom::Phone);
  Picked delegate;
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setDelegate(&delegate);
  nav->presentViewController(picker, false);
  window.layoutIfNeeded();

  const std::string shown = text();
  EXPECT_TRUE(has(shown, "Nav: \"Photos\" [Cancel]\n[IMG_0001.jpg.png]\n[IMG_0002.png]\n")) << shown;
  EXPECT_FALSE(has(shown, "notes")) << shown;
  EXPECT_TRUE(findings().empty()) << ::testing::PrintToString(findings());
  auto image = render();
  ASSERT_TRUE(image);
  EXPECT_LT(double(blackPixels(*image, window.bounds())), 0.02 * area(window.bounds()));
  // The first thumbnail is the blue picture, the second the red one, side by side below the bar.
  const auto first = image->pixelAt(4 + 37, 64 + 4 + 37), second = image->pixelAt(4 + 75 + 4 + 37, 64 + 4 + 37);
  EXPECT_GT(first.blue, 150);
  EXPECT_LT(first.red, 60);
  EXPECT_GT(second.red, 150);
  EXPECT_LT(second.blue, 60);

  ui::Automation driver;
  ASSERT_TRUE(driver.run("tap button IMG_0002.png").ok);
  EXPECT_EQ(delegate.heard, std::vector<std::string>{"40x30"});
  picker->setDelegate(nullptr);
}

// Without pictures the library says so, on the phone and in the pad's popover; the camera
// says it has nothing to show.
TEST_F(SystemSheets, AnEmptyLibraryAndTheCameraSayWhatTheyShow) {
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    auto& window = showScreen(idiom);
    auto picker = std::make_shared<ui::ImagePickerController>();
    std::shared_ptr<ui::PopoverController> popover;
    if (idiom == ui::UserInterfaceIdiom::Pad) {
      popover = std::make_shared<ui::PopoverController>(picker);
      popover->setPopoverContentSize(picker->preferredContentSize());
      popover->presentPopoverFromBarButtonItem(screen->action.get(), ui::PopoverArrow::Any, false);
      EXPECT_EQ(popover->frame().size, (ui::Size{320, 480}));
    } else {
      nav->presentViewController(picker, false);
    }
    window.layoutIfNeeded();
    const std::string shown = text();
    EXPECT_TRUE(has(shown, "Nav: \"Photos\" [Cancel]\nNo Photos\nPictures put into Media/DCIM on this device show here.\n"))
        << shown;
    EXPECT_TRUE(findings().empty()) << ::testing::PrintToString(findings());
    auto image = render();
    ASSERT_TRUE(image);
    const ui::Rect area = popover ? popover->frame() : window.bounds();
    EXPECT_LT(double(blackPixels(*image, area)), 0.02 * (area.width() * area.height()));
    EXPECT_GT(inkedPixels(*image, ui::Rect(area.x(), area.y() + area.height() / 2 - 60, area.width(), 120)), 200u);

    picker->setSourceType(ui::ImagePickerSourceType::Camera);
    window.layoutIfNeeded();
    EXPECT_TRUE(has(text(), "Nav: \"Camera\" [Cancel]\nNo Camera Picture\n")) << text();
    if (popover) popover->dismissPopoverAnimated(false);
    else nav->dismissViewControllerAnimated(false);
  }
}

}  // namespace
}  // namespace benthar::test
