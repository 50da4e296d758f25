// TextView: several lines of wrapped text that scroll, editable from the keyboard or read-only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Font.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"

namespace ui {

class TextView;

// Every hook is optional: adopt the ones wanted.
class TextViewDelegate : public virtual ScrollViewDelegate {
public:
  ~TextViewDelegate() override = default;
};
class TextViewShouldBeginEditing : public virtual TextViewDelegate {
public:
  virtual bool textViewShouldBeginEditing(TextView& textView) = 0;
};
class TextViewDidBeginEditing : public virtual TextViewDelegate {
public:
  virtual void textViewDidBeginEditing(TextView& textView) = 0;
};
class TextViewShouldEndEditing : public virtual TextViewDelegate {
public:
  virtual bool textViewShouldEndEditing(TextView& textView) = 0;
};
class TextViewDidEndEditing : public virtual TextViewDelegate {
public:
  virtual void textViewDidEndEditing(TextView& textView) = 0;
};
// Asked before every typed change, the return key's line break included.
class TextViewShouldChangeText : public virtual TextViewDelegate {
public:
  virtual bool shouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement) = 0;
};
// Told after a change by typing (not after setText).
class TextViewDidChange : public virtual TextViewDelegate {
public:
  virtual void textViewDidChange(TextView& textView) = 0;
};

// Posted with the text view as object.
inline constexpr const char* TextViewTextDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
inline constexpr const char* TextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";
inline constexpr const char* TextViewTextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

class TextView : public ScrollView {
public:
  explicit TextView(Rect frame = {});

  const std::string& text() const { return text_; }
  // Sets the text as code does: no delegate question, no change hooks. The content size
  // follows, so scrolling to the end right after (scrollRangeToVisible) reaches the new end.
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font f);
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color c) { textColor_ = c; setNeedsDisplay(); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
  bool isEditable() const { return editable_; }
  // A text view that stops being editable while edited resigns first responder.
  void setEditable(bool e);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool s) { selectable_ = s; }
  // Where typing goes: the end of the text unless set otherwise; clamped to the text.
  TextRange selectedRange() const { return selectedRange_; }
  void setSelectedRange(TextRange r);

  // Between the bounds and the text's lines (the platform's 8 points above and below).
  EdgeInsets textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(EdgeInsets e);
  // Padding at both ends of each line inside the container.
  static constexpr double kLineFragmentPadding = 5;

  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
  TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(TextAutocapitalizationType t) { autocapitalization_ = t; }
  TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }

  TextViewDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away. Also the scroll delegate.
  void setDelegate(TextViewDelegate* d);
  bool isEditing() const { return isFirstResponder(); }

  bool canBecomeFirstResponder() const override;
  bool canResignFirstResponder() const override;

  // Scrolls the least distance that shows the line holding `range`'s start; a range at the
  // end of the text shows the last line (a log that appends and follows its end). While the view
  // is edited, what the keyboard, its panel's or window's edge or a clipping superview covers of
  // it does not count as shown.
  void scrollRangeToVisible(TextRange range);
  // The text's wrapped height with the container insets, as the content size holds it.
  Size textContentSize() const;
  // The text's lines at the view's width, as they are drawn below the container's top inset.
  // After a change only the lines from the one it begins in are laid out again, as far as they
  // differ from the ones before.
  const std::vector<TextLine>& laidOutLines() const { return laidOut().lines; }
  // Where the caret stands while the view is edited with nothing selected (empty otherwise).
  Rect caretRect() const;

  // --- As a person types ---
  // Taps the text: an editable text view becomes first responder when its delegate lets it.
  bool tap();
  // Types each character at the selection, asking the delegate before each one; the characters
  // taken land as one change (one layout, one change hook). Answers whether every one was taken.
  bool typeText(const std::string& text);
  // The delete key: removes the character before the selection (or the selected text).
  bool deleteBackward();
  // The return key: types a line break.
  bool pressReturn() { return typeText("\n"); }

  void setFrame(const Rect& frame) override;
  void layoutSubviews() override;
  void draw(graphics::Context& context) override;

protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

private:
  bool replace(TextRange range, const std::string& replacement);
  void didChangeByTyping();
  void updateContentSize();
  double textWidth() const;
  // How much of the view's top and bottom a person does not see while it is edited: its content
  // insets, or more where a clipping superview, its window or panel, or the keyboard cuts it.
  struct Hidden {
    double top = 0, bottom = 0;
  };
  Hidden hiddenWhileEdited() const;

  // The text's lines at a width, in a font, by one measurer, for the text they were laid out for.
  struct Lines {
    double width = 0;
    Font font;
    std::shared_ptr<const Metrics> metrics;
    std::string text;
    std::vector<TextLine> lines;
    std::vector<double> tops;  // of each line, and the bottom of the last
  };
  const Lines& laidOut() const;
  // Lays out again only the lines that the change from `lines_->text` to the text touches.
  void layOutChangedLines() const;
  // The line of `lines` that holds the byte `at`.
  static size_t lineHolding(const std::vector<TextLine>& lines, size_t at);

  std::string text_;
  mutable std::optional<Lines> lines_;
  mutable bool textChanged_ = false;  // since the lines were laid out
  Font font_ = Font::systemFontOfSize(12);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Left;
  bool editable_ = true;
  bool selectable_ = true;
  TextRange selectedRange_;
  EdgeInsets textContainerInset_{8, 0, 8, 0};
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
  TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
  TextViewDelegate* delegate_ = nullptr;
};

}  // namespace ui
