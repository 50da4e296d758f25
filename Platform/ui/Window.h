// Window: the root of the view tree on the screen, holding the root view controller.
#pragma once

#include <memory>

#include "Platform/ui/Device.h"
#include "Platform/ui/View.h"

namespace ui {

class ViewController;

class Window : public View {
public:
  explicit Window(Rect frame = Screen::mainScreen().bounds());
  ~Window() override;

  const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
  // Puts the controller's view in the window (and, when the window shows, makes it appear).
  void setRootViewController(std::shared_ptr<ViewController> vc);
  // Shows the window and makes it the key window.
  void makeKeyAndVisible();
  bool isKeyWindow() const { return keyWindow() == this; }
  // The shown key window (never dangling: a window clears it when destroyed).
  static Window* keyWindow();

  Window* window() const override { return const_cast<Window*>(this); }
  // Follows the interface orientation: the frame becomes the screen's bounds.
  void updateForInterfaceOrientation();

private:
  std::shared_ptr<ViewController> rootViewController_;
  bool shown_ = false;
};

}  // namespace ui
