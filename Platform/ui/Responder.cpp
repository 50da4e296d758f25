#include "Platform/ui/Responder.h"

#include "Platform/ui/TextField.h"
#include "Platform/ui/TextInput.h"
#include "Platform/ui/TextView.h"

namespace ui {

bool isTextInput(const Responder* responder) {
  return dynamic_cast<const TextField*>(responder) || dynamic_cast<const TextView*>(responder);
}

bool keyboardWanted() {
  return isTextInput(Responder::currentFirstResponder()) || isTextInput(Responder::incomingFirstResponder());
}

Responder::~Responder() {
  if (incoming_ == this) incoming_ = nullptr;
  if (current_ != this) return;
  current_ = nullptr;
  // A text input destroyed while it has the keyboard (a field of a popover, whose views have no
  // window to leave first) takes the keyboard along; its own hooks are gone by now, so no
  // delegate hears of it.
  if (!keyboardWanted()) Keyboard::hide();
}

bool Responder::becomeFirstResponder() {
  if (current_ == this) return true;
  if (!canBecomeFirstResponder()) return false;
  if (current_) {
    incoming_ = this;
    bool resigned = current_->resignFirstResponder();
    incoming_ = nullptr;
    if (!resigned) return false;
  }
  current_ = this;
  didBecomeFirstResponder();
  return true;
}

bool Responder::resignFirstResponder() {
  if (current_ != this) return true;
  if (!canResignFirstResponder()) return false;
  current_ = nullptr;
  didResignFirstResponder();
  return true;
}

}  // namespace ui
