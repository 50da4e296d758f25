// TextField: one line of editable text with a placeholder, a delegate and the keyboard.
#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Control.h"

namespace ui {

class TextField;

// A stretch of text in bytes of its UTF-8 form.
struct TextRange {
  size_t location = 0;
  size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// Every hook is optional: adopt the ones wanted.
class TextFieldDelegate {
public:
  virtual ~TextFieldDelegate() = default;
};
class TextFieldShouldBeginEditing : public virtual TextFieldDelegate {
public:
  virtual bool textFieldShouldBeginEditing(TextField& field) = 0;
};
class TextFieldDidBeginEditing : public virtual TextFieldDelegate {
public:
  virtual void textFieldDidBeginEditing(TextField& field) = 0;
};
class TextFieldShouldEndEditing : public virtual TextFieldDelegate {
public:
  virtual bool textFieldShouldEndEditing(TextField& field) = 0;
};
class TextFieldDidEndEditing : public virtual TextFieldDelegate {
public:
  virtual void textFieldDidEndEditing(TextField& field) = 0;
};
class TextFieldShouldChangeCharacters : public virtual TextFieldDelegate {
public:
  virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) = 0;
};
class TextFieldShouldClear : public virtual TextFieldDelegate {
public:
  virtual bool textFieldShouldClear(TextField& field) = 0;
};
class TextFieldShouldReturn : public virtual TextFieldDelegate {
public:
  virtual bool textFieldShouldReturn(TextField& field) = 0;
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class ReturnKeyType { Default = 0, Go = 1, Google = 2, Join = 3, Next = 4, Route = 5, Search = 6, Send = 7, Yahoo = 8, Done = 9, EmergencyCall = 10 };
enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4, PhonePad = 5, NamePhonePad = 6, EmailAddress = 7, DecimalPad = 8 };
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };

// Posted with the field as object when its text changes by typing.
inline constexpr const char* TextFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";
inline constexpr const char* TextFieldTextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
inline constexpr const char* TextFieldTextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

class TextField : public Control {
public:
  explicit TextField(Rect frame = {});

  const std::string& text() const { return text_; }
  // Sets the text as code does: no delegate question, no events.
  void setText(std::string t) { text_ = std::move(t); setNeedsDisplay(); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
  const Font& font() const { return font_; }
  void setFont(Font f) { font_ = std::move(f); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle s) { borderStyle_ = s; }
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(TextAutocapitalizationType t) { autocapitalization_ = t; }
  TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool s) { secure_ = s; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; }
  // The smallest size the font shrinks to when it adjusts to fit (0: the platform's own).
  double minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(double s) { minimumFontSize_ = s; }
  // The room the text is drawn in: the bounds, inside the border when the field has one.
  Rect textRect() const;
  // While the field is edited: where its text lies on its line, moved left so that its end and
  // the caret stay in sight where it is wider than its room (the part before is cut off, no
  // ellipsis), and where the caret stands after it. Empty rectangles otherwise.
  Rect editingTextRect() const;
  Rect caretRect() const;
  static constexpr double kCaretWidth = 2;
  // The font the text (or placeholder) is drawn in: the field's own, or where it adjusts to fit,
  // the largest size in half points down to the minimum at which it fits the text rectangle.
  Font fittedFont() const;
  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> v) { leftView_ = std::move(v); }
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> v) { rightView_ = std::move(v); }
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }
  const std::shared_ptr<View>& inputView() const { return inputView_; }
  void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }

  TextFieldDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(TextFieldDelegate* d) { delegate_ = d; }
  bool isEditing() const { return isFirstResponder(); }

  bool canBecomeFirstResponder() const override;
  bool canResignFirstResponder() const override;

  // --- As a person types ---
  // Taps the field: it becomes first responder when its delegate lets it. Answers whether it is.
  bool tap() override;
  // A touch lifted inside starts editing, as a tap does.
  void endTrackingWithTouch(Touch* touch, const Event& event) override;
  // Types each character at the end of the text, asking the delegate before each one; answers
  // whether every character was taken.
  bool typeText(const std::string& text);
  // The delete key: removes the last character when the delegate lets it.
  bool deleteBackward();
  // The clear button.
  bool clear();
  // The return key: asks the delegate (yes when it does not answer), then sends
  // EditingDidEndOnExit; the field resigns when an action listens for that event.
  bool pressReturn();

protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

private:
  bool replace(TextRange range, const std::string& replacement);

  std::string text_;
  std::string placeholder_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Left;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  KeyboardType keyboardType_ = KeyboardType::Default;
  TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
  TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
  bool secure_ = false;
  bool adjustsFontSize_ = false;
  double minimumFontSize_ = 0;
  std::shared_ptr<View> leftView_, rightView_, inputAccessoryView_, inputView_;
  TextFieldDelegate* delegate_ = nullptr;
};

// The on-screen keyboard: shown while a text input is first responder.
class Keyboard {
public:
  static bool isVisible();
  // Where the keyboard covers the screen (empty while hidden).
  static Rect frame();
  static constexpr double kPhoneHeight = 216;
  static constexpr double kPadHeight = 264;
  static constexpr double kPhoneLandscapeHeight = 162;
  static constexpr double kPadLandscapeHeight = 352;
  // How long the keyboard takes to slide in or out.
  static constexpr double kAnimationDuration = 0.25;
  // Called by text inputs as they become and stop being first responder. The four
  // notifications carry the frames before and after and the duration of the slide.
  static void show();
  static void hide();

  // Read from a keyboard notification's user information (an empty rectangle, 0 when missing).
  static Rect endFrame(const foundation::Notification& notification);
  static Rect beginFrame(const foundation::Notification& notification);
  static double animationDuration(const foundation::Notification& notification);
};

// User information of the keyboard notifications: frames (screen coordinates) as arrays of
// x, y, width and height; the duration in seconds.
inline constexpr const char* KeyboardFrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
inline constexpr const char* KeyboardFrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";

inline constexpr const char* KeyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "KeyboardDidHideNotification";

}  // namespace ui
