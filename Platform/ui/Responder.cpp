#include "Platform/ui/Responder.h"

namespace ui {

Responder::~Responder() {
  if (current_ == this) current_ = nullptr;
  if (incoming_ == this) incoming_ = nullptr;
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
