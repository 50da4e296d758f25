#include "Platform/ui/TextView.h"

#include <algorithm>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Metrics.h"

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
  if (!currentFirstResponder() && !incomingFirstResponder()) Keyboard::hide();
}

double TextView::textWidth() const {
  // A view not laid out yet measures its lines unwrapped (0: no limit), not a glyph a line.
  double w = bounds().width() - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
  return w > 1 ? w : 0;
}

Size TextView::textContentSize() const {
  // A text that ends with a line break has the empty line after it too.
  bool openLine = !text_.empty() && text_.back() == '\n';
  double height = text_.empty() ? font_.lineHeight()
                                : sizeOfText(openLine ? text_ + "X" : text_, font_, Size{textWidth(), 0}).height;
  return Size{bounds().width(), height + textContainerInset_.top + textContainerInset_.bottom};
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
  updateContentSize();
  setNeedsDisplay();
  if (auto* d = dynamic_cast<TextViewDidChange*>(delegate_)) d->textViewDidChange(*this);
  foundation::NotificationCenter::defaultCenter().post(TextViewTextDidChangeNotification, this);
  return true;
}

bool TextView::typeText(const std::string& text) {
  if (!isFirstResponder()) return false;
  bool all = true;
  size_t i = 0;
  while (i < text.size()) {
    size_t len = std::min(characterLength(static_cast<unsigned char>(text[i])), text.size() - i);
    if (!replace(selectedRange_, text.substr(i, len))) all = false;
    i += len;
  }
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
  Rect box(textContainerInset_.left + kLineFragmentPadding, textContainerInset_.top, textWidth(),
           std::max(contentSize().height, bounds().maxY()));
  graphics::ParagraphStyle style{alignment_, LineBreakMode::WordWrap, 0};
  context.setFillColor(textColor_);
  context.drawText(text_, box, font_, style);
}

}  // namespace ui
