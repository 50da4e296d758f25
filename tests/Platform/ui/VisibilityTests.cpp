#include "Platform/ui/Visibility.h"

#include <gtest/gtest.h>

#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// A page with a label in a panel, and what can keep a person from seeing the label.
class VisibilityTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    page = std::make_shared<ui::ViewController>();
    show(page);
    panel = std::make_shared<ui::View>(ui::Rect{20, 100, 200, 100});
    label = std::make_shared<ui::Label>(ui::Rect{10, 10, 100, 20});
    label->setText("tank size");
    panel->addSubview(label);
    page->view()->addSubview(panel);
  }
  std::shared_ptr<ui::ViewController> page;
  std::shared_ptr<ui::View> panel;
  std::shared_ptr<ui::Label> label;
};

TEST_F(VisibilityTest, AViewIsShownOnlyWhenNothingKeepsItFromAPersonsEyes) {
  EXPECT_TRUE(ui::isShownOnScreen(*label));

  panel->setHidden(true);
  EXPECT_FALSE(ui::isShownOnScreen(*label)) << "a hidden superview hides it";
  panel->setHidden(false);

  panel->setAlpha(0);
  EXPECT_FALSE(ui::isShownOnScreen(*label)) << "fully transparent";
  panel->setAlpha(0.5);
  EXPECT_TRUE(ui::isShownOnScreen(*label)) << "half transparent is still seen";

  panel->setFrame(ui::Rect{-400, 100, 200, 100});
  EXPECT_FALSE(ui::isShownOnScreen(*label)) << "outside the window";
  panel->setFrame(ui::Rect{20, 100, 200, 100});

  panel->setClipsToBounds(true);
  label->setFrame(ui::Rect{210, 10, 100, 20});
  EXPECT_FALSE(ui::isShownOnScreen(*label)) << "outside a superview that clips";
  label->setFrame(ui::Rect{10, 10, 100, 20});

  ui::Label loose;
  loose.setText("tank size");
  EXPECT_FALSE(ui::isShownOnScreen(loose)) << "in no window";
}

TEST_F(VisibilityTest, APageOrAnOpaqueViewLaidOverTheLabelCoversIt) {
  // Another panel in the same place, drawn later: the label lies under it.
  auto over = std::make_shared<ui::View>(ui::Rect{0, 90, 300, 200});
  page->view()->addSubview(over);
  EXPECT_TRUE(ui::isShownOnScreen(*label)) << "a clear view lets the label show through";
  over->setBackgroundColor(ui::Color::whiteColor());
  EXPECT_FALSE(ui::isShownOnScreen(*label));
  over->setFrame(ui::Rect{0, 90, 50, 200});
  EXPECT_TRUE(ui::isShownOnScreen(*label)) << "covered only in part";
  over->setFrame(ui::Rect{0, 90, 300, 200});
  page->view()->sendSubviewToBack(over.get());
  EXPECT_TRUE(ui::isShownOnScreen(*label)) << "under the label's panel, not over it";

  // A controller's view laid over it covers it, whatever its colour.
  auto sheet = std::make_shared<ui::ViewController>();
  sheet->view()->setBackgroundColor(std::nullopt);
  sheet->view()->setFrame(window_->bounds());
  window_->addSubview(sheet->view());
  EXPECT_FALSE(ui::isShownOnScreen(*label));

  std::vector<ui::Label*> labels;
  ui::collectShownViews(*page->view(), labels);
  EXPECT_TRUE(labels.empty());
  sheet->view()->removeFromSuperview();
  ui::collectShownViews(*page->view(), labels);
  EXPECT_EQ(labels, std::vector<ui::Label*>{label.get()});
}

}  // namespace
}  // namespace benthar::test
