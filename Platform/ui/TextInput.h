// TextInput: the responders that take text from the keyboard. The keyboard is up exactly while
// one of them is first responder.
#pragma once

namespace ui {

class Responder;

// A text field or a text view.
bool isTextInput(const Responder* responder);

// Whether the first responder, or the one taking over from it, is a text input: a text input
// that resigns hides the keyboard unless this holds.
bool keyboardWanted();

}  // namespace ui
