// ControllerActions: bar-button and control actions that call a member function of a
// controller without keeping the controller alive.
#pragma once

#include <memory>

#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"

// An action for a bar button that calls `method` on `self` while `self` is alive.
template <class T>
ui::BarButtonItem::Action barAction(const std::shared_ptr<T>& self, void (T::*method)()) {
  std::weak_ptr<T> weak = self;
  return ui::BarButtonItem::Action(weak, [weak, method](ui::BarButtonItem&) {
    if (auto target = weak.lock()) ((*target).*method)();
  });
}

// The same for a control's events.
template <class T>
ui::Control::Action controlAction(const std::shared_ptr<T>& self, void (T::*method)()) {
  std::weak_ptr<T> weak = self;
  return ui::Control::Action(weak, [weak, method](ui::Control&) {
    if (auto target = weak.lock()) ((*target).*method)();
  });
}

// `self` as its own most derived class, for the helpers above inside member functions.
// Calls `method` on `controller`, held weakly, after each change of the current locale, until the
// returned observer is released.
template <class T>
foundation::ScopedObserver observeLocaleChanges(const std::shared_ptr<T>& controller, void (T::*method)()) {
  std::weak_ptr<T> weak = controller;
  return foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr,
                                    [weak, method](const foundation::Notification&) {
                                      if (auto c = weak.lock()) ((*c).*method)();
                                    });
}

template <class T, class Base>
std::shared_ptr<T> sharedSelf(Base* self) {
  return std::static_pointer_cast<T>(self->shared_from_this());
}
