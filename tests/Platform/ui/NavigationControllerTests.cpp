#include "Platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using Log = std::vector<std::string>;

class NavigationTest : public UITest, public ui::NavigationControllerWillShow, public ui::NavigationControllerDidShow {
protected:
  void willShowViewController(ui::NavigationController&, ui::ViewController& vc, bool) override {
    log.push_back("nav:willShow " + vc.title());
  }
  void didShowViewController(ui::NavigationController&, ui::ViewController& vc, bool) override {
    log.push_back("nav:didShow " + vc.title());
  }
  Log take() {
    Log out;
    out.swap(log);
    return out;
  }
  Log log;
};

TEST_F(NavigationTest, PushAndPopSendTheLifeCycleInThePlatformsOrder) {
  auto a = std::make_shared<RecordingController>("A", log);
  auto b = std::make_shared<RecordingController>("B", log);
  auto nav = std::make_shared<ui::NavigationController>(a);
  nav->setDelegate(this);
  show(nav);
  EXPECT_EQ(take(), (Log{"A:didLoad", "A:willAppear", "A:didAppear"}));

  nav->pushViewController(b, true);
  EXPECT_EQ(take(), (Log{"B:didLoad", "nav:willShow B", "A:willDisappear", "B:willAppear", "A:didDisappear",
                         "B:didAppear", "nav:didShow B"}));
  EXPECT_EQ(b->navigationController(), nav.get());
  EXPECT_EQ(nav->backButtonTitle(), "A");

  EXPECT_TRUE(nav->tapBackButton());
  EXPECT_EQ(take(), (Log{"nav:willShow A", "B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear",
                         "nav:didShow A"}));
  EXPECT_EQ(b->navigationController(), nullptr);
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the root stays";
  EXPECT_FALSE(nav->tapBackButton());
  EXPECT_TRUE(take().empty());
  nav->setDelegate(nullptr);
}

TEST_F(NavigationTest, ChangesOfAHiddenStackSendNoAppearanceAndAnimationsAreRecordedOnlyWhenAsked) {
  auto a = std::make_shared<RecordingController>("A", log);
  auto b = std::make_shared<RecordingController>("B", log);
  auto c = std::make_shared<RecordingController>("C", log);
  auto nav = std::make_shared<ui::NavigationController>(a);
  nav->pushViewController(b, false);
  nav->pushViewController(c, true);
  EXPECT_TRUE(take().empty()) << "views load when they are about to show";
  ASSERT_EQ(ui::View::recordedAnimations().size(), 1u);
  EXPECT_EQ(ui::View::recordedAnimations()[0].kind, "push");
  EXPECT_DOUBLE_EQ(ui::View::recordedAnimations()[0].duration, 0.35);

  show(nav);
  EXPECT_EQ(take(), (Log{"C:didLoad", "C:willAppear", "C:didAppear"}));
  auto popped = nav->popToRootViewControllerAnimated(false);
  EXPECT_EQ(popped.size(), 2u);
  EXPECT_EQ(take(), (Log{"A:didLoad", "C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
  EXPECT_THROW(nav->pushViewController(a, false), ui::InternalInconsistencyException);
  EXPECT_THROW(nav->pushViewController(std::make_shared<ui::NavigationController>(), false), ui::InternalInconsistencyException);
}

TEST_F(NavigationTest, TheTopControllersViewSitsBetweenTheBarsAndTheBackButtonFollowsTheItems) {
  auto a = std::make_shared<RecordingController>("Dives", log);
  auto b = std::make_shared<RecordingController>("Dive", log);
  auto nav = std::make_shared<ui::NavigationController>(a);
  show(nav);
  nav->pushViewController(b, false);
  nav->setToolbarHidden(false);
  EXPECT_EQ(b->view()->frame(), ui::Rect(0, 64, 320, 568 - 64 - 44));
  EXPECT_EQ(nav->navigationBar()->topItem(), b->navigationItem());
  EXPECT_EQ(nav->navigationBar()->backItem(), a->navigationItem());

  a->navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle("List", ui::BarButtonItemStyle::Plain));
  EXPECT_EQ(nav->backButtonTitle(), "List");
  b->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel));
  EXPECT_EQ(nav->backButtonTitle(), "") << "a left button replaces the back button";
  b->navigationItem()->setLeftBarButtonItem(nullptr);
  b->navigationItem()->setHidesBackButton(true);
  EXPECT_FALSE(nav->tapBackButton());
}

TEST_F(NavigationTest, AFullScreenPresentationCoversThePresenterAndDismissalBringsItBack) {
  auto a = std::make_shared<RecordingController>("A", log);
  auto editor = std::make_shared<RecordingController>("E", log);
  auto nav = std::make_shared<ui::NavigationController>(a);
  show(nav);
  take();
  auto sheet = std::make_shared<ui::NavigationController>(editor);
  bool presented = false;
  a->presentViewController(sheet, true, [&] { presented = true; });
  EXPECT_TRUE(presented);
  EXPECT_EQ(take(), (Log{"E:didLoad", "A:willDisappear", "E:willAppear", "A:didDisappear", "E:didAppear"}));
  EXPECT_EQ(a->presentedViewController(), sheet);
  EXPECT_EQ(editor->presentingViewController(), nav.get());
  EXPECT_EQ(ui::topmostViewController(nav.get()), editor.get());

  // The editor dismisses itself through the navigation controller it sits in.
  editor->dismissViewControllerAnimated(true);
  EXPECT_EQ(take(), (Log{"E:willDisappear", "A:willAppear", "E:didDisappear", "A:didAppear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(ui::topmostViewController(nav.get()), a.get());
}

TEST_F(NavigationTest, AFormSheetOnThePadLeavesThePresenterShown) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto a = std::make_shared<RecordingController>("A", log);
  show(a);
  take();
  auto sheet = std::make_shared<RecordingController>("S", log);
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  a->presentViewController(sheet, false);
  EXPECT_EQ(take(), (Log{"S:didLoad", "S:willAppear", "S:didAppear"}));
  EXPECT_EQ(sheet->view()->frame(), ui::Rect(114, 202, 540, 620));
  sheet->dismissViewControllerAnimated(false);
  EXPECT_EQ(take(), (Log{"S:willDisappear", "S:didDisappear"}));
}

}  // namespace
}  // namespace benthar::test
