#include "Platform/ui/Window.h"

#include "Platform/ui/ViewController.h"

namespace ui {

namespace {
Window*& currentKeyWindow() {
  static Window* w = nullptr;
  return w;
}
}  // namespace

Window::Window(Rect frame) : View(frame) {}

Window::~Window() {
  if (currentKeyWindow() == this) currentKeyWindow() = nullptr;
}

Window* Window::keyWindow() { return currentKeyWindow(); }

void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
  if (vc == rootViewController_) return;
  auto old = rootViewController_;
  if (old) {
    if (shown_) old->beginAppearanceTransition(false, false);
    if (old->isViewLoaded()) old->view()->removeFromSuperview();
  }
  rootViewController_ = std::move(vc);
  if (rootViewController_) {
    auto v = rootViewController_->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(Autoresizing::FlexibleSize);
    insertSubview(v, 0);
    if (shown_) rootViewController_->beginAppearanceTransition(true, false);
  }
  layoutIfNeeded();
  if (old && shown_) old->endAppearanceTransition();
  if (rootViewController_ && shown_) rootViewController_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  currentKeyWindow() = this;
  setHidden(false);
  if (shown_) return;
  shown_ = true;
  if (!rootViewController_) return;
  rootViewController_->beginAppearanceTransition(true, false);
  layoutIfNeeded();
  rootViewController_->endAppearanceTransition();
  // Controllers presented before the window showed appear over it.
  for (auto vc = rootViewController_->presentedViewController(); vc; vc = vc->presentedViewController())
    vc->transitionAppearance(true, false);
}

void Window::updateForInterfaceOrientation() {
  setFrame(Screen::mainScreen().bounds());
  layoutIfNeeded();
}

}  // namespace ui
