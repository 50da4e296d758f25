// Responder: the first-responder model that text input and the keyboard hang on.
#pragma once

namespace ui {

class Responder {
public:
  Responder() = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  virtual ~Responder();

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // Makes this the one first responder, resigning the previous one first. Answers false when
  // this cannot become first responder or the previous one refused to resign.
  virtual bool becomeFirstResponder();
  // Answers false when this refuses to resign; true also when it was not first responder.
  virtual bool resignFirstResponder();
  bool isFirstResponder() const { return current_ == this; }

  // The process-wide first responder (never dangling: a responder clears it when destroyed).
  static Responder* currentFirstResponder() { return current_; }
  // While the first responder changes: the responder about to take over (else nullptr).
  static Responder* incomingFirstResponder() { return incoming_; }

protected:
  // Hooks for subclasses (the keyboard shows and hides from these).
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}

private:
  static inline Responder* current_ = nullptr;
  static inline Responder* incoming_ = nullptr;
};

}  // namespace ui
