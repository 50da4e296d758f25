#include "Platform/ui/TextView.h"

#include <algorithm>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TextInput.h"

namespace ui {

namespace {

// The byte length of the UTF-8 character that ends at `end` in `s`.
size_t characterLengthBefore(const std::string& s, size_t end) {
  if (end == 0) return 0;
  size_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return end - i;
}

// The byte length of the UTF-8 character that starts with `lead`.
size_t characterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Moves `at` back to the start of the character it falls in.
size_t characterStart(const std::string& s, size_t at) {
  at = std::min(at, s.size());
  while (at > 0 && at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

TextView::TextView(Rect frame) : ScrollView(frame) {
  setClipsToBounds(true);
  setBackgroundColor(Color::whiteColor());
  updateContentSize();
}

void TextView::setText(std::string text) {
  text_ = std::move(text);
  measured_.reset();
  selectedRange_ = TextRange{text_.size(), 0};
  updateContentSize();
  setNeedsDisplay();
}

void TextView::setFont(Font f) {
  font_ = std::move(f);
  updateContentSize();
  setNeedsDisplay();
}

void TextView::setEditable(bool e) {
  editable_ = e;
  if (!e && isFirstResponder()) resignFirstResponder();
}

void TextView::setSelectedRange(TextRange r) {
  size_t start = characterStart(text_, r.location);
  size_t end = characterStart(text_, std::min(text_.size(), r.location + r.length));
  selectedRange_ = TextRange{start, std::max(start, end) - start};
}

void TextView::setTextContainerInset(EdgeInsets e) {
  textContainerInset_ = e;
  updateContentSize();
  setNeedsDisplay();
}

void TextView::setDelegate(TextViewDelegate* d) {
  delegate_ = d;
  setScrollDelegate(d);
}

bool TextView::canBecomeFirstResponder() const {
  if (!editable_) return false;
  if (auto* d = dynamic_cast<TextViewShouldBeginEditing*>(delegate_))
    return d->textViewShouldBeginEditing(const_cast<TextView&>(*this));
  return true;
}

bool TextView::canResignFirstResponder() const {
  if (auto* d = dynamic_cast<TextViewShouldEndEditing*>(delegate_))
    return d->textViewShouldEndEditing(const_cast<TextView&>(*this));
  return true;
}

void TextView::didBecomeFirstResponder() {
  Keyboard::show();
  if (auto* d = dynamic_cast<TextViewDidBeginEditing*>(delegate_)) d->textViewDidBeginEditing(*this);
  foundation::NotificationCenter::defaultCenter().post(TextViewTextDidBeginEditingNotification, this);
}

void TextView::didResignFirstResponder() {
  if (auto* d = dynamic_cast<TextViewDidEndEditing*>(delegate_)) d->textViewDidEndEditing(*this);
  foundation::NotificationCenter::defaultCenter().post(TextViewTextDidEndEditingNotification, this);
  if (!keyboardWanted()) Keyboard::hide();
}

double TextView::textWidth() const {
  // A view not laid out yet measures its lines unwrapped (0: no limit), not a glyph a line.
  double w = bounds().width() - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
  return w > 1 ? w : 0;
}

Size TextView::textContentSize() const {
  // Laid out once for each text, width and font, however often the view is laid out.
  const double width = textWidth();
  const Metrics* metrics = Metrics::current().get();
  if (!measured_ || measured_->width != width || measured_->font != font_ || measured_->metrics != metrics) {
    // A text that ends with a line break has the empty line after it too.
    bool openLine = !text_.empty() && text_.back() == '\n';
    double height = text_.empty() ? font_.lineHeight()
                                  : sizeOfText(openLine ? text_ + "X" : text_, font_, Size{width, 0}).height;
    measured_ = MeasuredText{width, font_, metrics, height};
  }
  return Size{bounds().width(), measured_->height + textContainerInset_.top + textContainerInset_.bottom};
}

void TextView::updateContentSize() { setContentSize(textContentSize()); }

void TextView::setFrame(const Rect& frame) {
  ScrollView::setFrame(frame);
  updateContentSize();
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  updateContentSize();
}

void TextView::scrollRangeToVisible(TextRange range) {
  updateContentSize();
  size_t at = characterStart(text_, range.location);
  // The line that holds `at` ends where the text up to it and one more character ends.
  double bottom = sizeOfText(text_.substr(0, at) + "X", font_, Size{textWidth(), 0}).height;
  double lineHeight = sizeOfText("X", font_).height;
  // With the container's inset on both sides, so the first and last lines show their margins.
  Rect line(0, bottom - lineHeight, bounds().width(), lineHeight + textContainerInset_.top + textContainerInset_.bottom);
  scrollRectToVisible(line, false);
}

bool TextView::tap() {
  if (isHidden() || !isUserInteractionEnabled()) return false;
  for (const View* v = superview(); v; v = v->superview())
    if (v->isHidden() || !v->isUserInteractionEnabled()) return false;
  return becomeFirstResponder();
}

bool TextView::replace(TextRange range, const std::string& replacement) {
  if (auto* d = dynamic_cast<TextViewShouldChangeText*>(delegate_))
    if (!d->shouldChangeTextInRange(*this, range, replacement)) return false;
  auto keep = shared_from_this();
  text_.replace(range.location, range.length, replacement);
  selectedRange_ = TextRange{range.location + replacement.size(), 0};
  didChangeByTyping();
  return true;
}

void TextView::didChangeByTyping() {
  measured_.reset();
  updateContentSize();
  setNeedsDisplay();
  if (auto* d = dynamic_cast<TextViewDidChange*>(delegate_)) d->textViewDidChange(*this);
  foundation::NotificationCenter::defaultCenter().post(TextViewTextDidChangeNotification, this);
  // What is typed stays in sight: after the delegate, which may have resized the view.
  if (isFirstResponder()) scrollRangeToVisible(selectedRange_);
}

bool TextView::typeText(const std::string& text) {
  if (!isFirstResponder()) return false;
  auto keep = shared_from_this();
  // The delegate is asked of each character with the text the ones before it left, but the view
  // changes, lays out and tells of it once for the whole, so a long text costs no more than a
  // paste of it.
  bool all = true, changed = false;
  if (!dynamic_cast<TextViewShouldChangeText*>(delegate_)) {
    // Nobody asks: the characters go in at once, wherever the selection is.
    text_.replace(selectedRange_.location, selectedRange_.length, text);
    selectedRange_ = TextRange{selectedRange_.location + text.size(), 0};
    changed = !text.empty();
  }
  size_t i = changed ? text.size() : 0;
  while (i < text.size()) {
    size_t len = std::min(characterLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string character = text.substr(i, len);
    const TextRange range = selectedRange_;
    auto* d = dynamic_cast<TextViewShouldChangeText*>(delegate_);
    if (!d || d->shouldChangeTextInRange(*this, range, character)) {
      text_.replace(range.location, range.length, character);
      selectedRange_ = TextRange{range.location + character.size(), 0};
      changed = true;
    } else {
      all = false;
    }
    i += len;
  }
  if (changed) didChangeByTyping();
  return all;
}

bool TextView::deleteBackward() {
  if (!isFirstResponder()) return false;
  if (selectedRange_.length > 0) return replace(selectedRange_, "");
  size_t len = characterLengthBefore(text_, selectedRange_.location);
  if (len == 0) return false;
  return replace(TextRange{selectedRange_.location - len, len}, "");
}

void TextView::draw(graphics::Context& context) {
  if (text_.empty()) return;
  if (textWidth() <= 0) return;
  // The lines below what is shown are not laid out; one more line covers a line shown in part.
  const double shownBottom = bounds().maxY() + font_.lineHeight();
  Rect box(textContainerInset_.left + kLineFragmentPadding, textContainerInset_.top, textWidth(),
           std::max(font_.lineHeight(), shownBottom - textContainerInset_.top));
  graphics::ParagraphStyle style{alignment_, LineBreakMode::WordWrap, 0};
  context.setFillColor(textColor_);
  context.drawText(text_, box, font_, style);
}

}  // namespace ui
