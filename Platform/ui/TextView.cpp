#include "Platform/ui/TextView.h"

#include <algorithm>
#include <cstring>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/PopoverPlacement.h"
#include "Platform/ui/TextInput.h"
#include "Platform/ui/Window.h"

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

// The length of the bytes `a` and `b` begin with alike.
size_t commonPrefix(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  constexpr size_t kChunk = 1024;
  size_t at = 0;
  while (at + kChunk <= n && std::memcmp(a.data() + at, b.data() + at, kChunk) == 0) at += kChunk;
  while (at < n && a[at] == b[at]) ++at;
  return at;
}

// The length of the bytes `a` and `b` end with alike, at most `limit`.
size_t commonSuffix(const std::string& a, const std::string& b, size_t limit) {
  constexpr size_t kChunk = 1024;
  size_t n = 0;
  while (n + kChunk <= limit && std::memcmp(a.data() + a.size() - n - kChunk, b.data() + b.size() - n - kChunk, kChunk) == 0)
    n += kChunk;
  while (n < limit && a[a.size() - n - 1] == b[b.size() - n - 1]) ++n;
  return n;
}

// Ideographs and the syllables and signs written among them break lines between any two of them.
bool breaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Where the word that holds the byte `at` starts: after the white space before it, or at an
// ideograph, where lines may break.
size_t wordStart(const std::string& s, size_t at) {
  at = characterStart(s, at);
  while (at > 0) {
    const size_t length = characterLengthBefore(s, at);
    const size_t start = at - length;
    const unsigned char lead = static_cast<unsigned char>(s[start]);
    if (lead == ' ' || lead == '\t' || lead == '\n' || lead == '\r') return at;
    if (lead >= 0xE0) {
      char32_t c = lead & (lead >= 0xF0 ? 0x07 : 0x0F);
      for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(s[start + i]) & 0x3F);
      if (breaksAround(c)) return start;
    }
    at = start;
  }
  return 0;
}

// The platform's caret: two points wide, in the tint.
constexpr double kCaretWidth = 2;

}  // namespace

TextView::TextView(Rect frame) : ScrollView(frame) {
  setClipsToBounds(true);
  setBackgroundColor(Color::whiteColor());
  updateContentSize();
}

void TextView::setText(std::string text) {
  text_ = std::move(text);
  textChanged_ = true;
  if (text_.empty()) lines_.reset();  // what comes next is laid out afresh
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
  // Typing starts where the caret is: its line comes into sight, clear of the keyboard.
  if (isFirstResponder()) scrollRangeToVisible(selectedRange_);
}

void TextView::didResignFirstResponder() {
  // Scrolled past the end to clear the keyboard: back within the content.
  setContentOffset(clampedOffset(contentOffset()));
  if (auto* d = dynamic_cast<TextViewDidEndEditing*>(delegate_)) d->textViewDidEndEditing(*this);
  foundation::NotificationCenter::defaultCenter().post(TextViewTextDidEndEditingNotification, this);
  if (!keyboardWanted()) Keyboard::hide();
}

double TextView::textWidth() const {
  // A view not laid out yet measures its lines unwrapped (0: no limit), not a glyph a line.
  double w = bounds().width() - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
  return w > 1 ? w : 0;
}

const TextView::Lines& TextView::laidOut() const {
  const double width = textWidth();
  std::shared_ptr<const Metrics> metrics = Metrics::current();
  if (lines_ && lines_->width == width && lines_->font == font_ && lines_->metrics == metrics) {
    if (textChanged_) layOutChangedLines();
    textChanged_ = false;
    return *lines_;
  }
  lines_ = Lines{width, font_, metrics, text_, {}, {0}};
  metrics->forEachLine(text_, font_, width, 0, [&](const TextLine& line) {
    lines_->lines.push_back(line);
    lines_->tops.push_back(lines_->tops.back() + line.height);
    return true;
  });
  textChanged_ = false;
  return *lines_;
}

void TextView::layOutChangedLines() const {
  Lines& laid = *lines_;
  const std::string& before = laid.text;
  if (before == text_) return;
  std::vector<TextLine>& old = laid.lines;
  if (before.empty() || text_.empty() || old.empty()) {
    lines_.reset();
    laidOut();
    return;
  }
  // What changed: the bytes between what both texts begin and end with.
  const size_t prefix = commonPrefix(before, text_);
  const size_t suffix = commonSuffix(before, text_, std::min(before.size(), text_.size()) - prefix);
  const size_t changedEnd = text_.size() - suffix;
  const long long shift = static_cast<long long>(text_.size()) - static_cast<long long>(before.size());

  // A line is settled by its own words and the one after it, so the lines before the one ahead of
  // the changed word stay. A word that fills two lines before the change stays wider than a line,
  // broken where it was up to the line ahead of the change. A line that cannot start a layout is
  // laid out from its paragraph's.
  const size_t changedLine = lineHolding(old, prefix), wordLine = lineHolding(old, wordStart(text_, prefix));
  size_t first = wordLine + 2 <= changedLine ? changedLine - 1 : wordLine;
  if (first > 0) --first;
  while (first > 0 && !old[first].resumable) --first;

  // From there until a line starts where one started before, after the change: the rest is the
  // same text from the same start, so the same lines.
  std::vector<TextLine> fresh;
  size_t sameFrom = old.size();
  laid.metrics->forEachLine(text_, font_, laid.width, old[first].start, [&](const TextLine& line) {
    if (line.start >= changedEnd && line.resumable) {
      const size_t was = static_cast<size_t>(static_cast<long long>(line.start) - shift);
      auto match = std::lower_bound(old.begin() + static_cast<long>(first), old.end(), was,
                                    [](const TextLine& l, size_t start) { return l.start < start; });
      if (match != old.end() && match->start == was && match->resumable) {
        sameFrom = static_cast<size_t>(match - old.begin());
        return false;
      }
    }
    fresh.push_back(line);
    return true;
  });
  // The lines told may begin before `first`, where its paragraph must be laid out whole.
  size_t kept = first;
  if (!fresh.empty())
    kept = static_cast<size_t>(std::lower_bound(old.begin(), old.begin() + static_cast<long>(first) + 1, fresh.front().start,
                                                [](const TextLine& l, size_t start) { return l.start < start; }) -
                               old.begin());
  std::vector<TextLine> lines(old.begin(), old.begin() + static_cast<long>(kept));
  lines.reserve(kept + fresh.size() + (old.size() - sameFrom));
  lines.insert(lines.end(), fresh.begin(), fresh.end());
  for (size_t i = sameFrom; i < old.size(); ++i) {
    TextLine line = old[i];
    line.start = static_cast<size_t>(static_cast<long long>(line.start) + shift);
    lines.push_back(line);
  }
  laid.tops.resize(kept + 1);
  for (size_t i = kept; i < lines.size(); ++i) laid.tops.push_back(laid.tops.back() + lines[i].height);
  laid.lines = std::move(lines);
  laid.text = text_;
}

size_t TextView::lineHolding(const std::vector<TextLine>& lines, size_t at) {
  auto after = std::upper_bound(lines.begin(), lines.end(), at, [](size_t start, const TextLine& l) { return start < l.start; });
  return after == lines.begin() ? 0 : static_cast<size_t>(after - lines.begin()) - 1;
}

Size TextView::textContentSize() const {
  // Laid out once for each text, width and font, however often the view is laid out.
  const double height = text_.empty() ? font_.lineHeight() : laidOut().tops.back();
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

TextView::Hidden TextView::hiddenWhileEdited() const {
  Hidden out{contentInset().top, contentInset().bottom};
  if (!isFirstResponder()) return out;
  // The view on screen, cut by the superviews that clip it and by its window or panel.
  const View* root = this;
  while (root->superview()) root = root->superview();
  const Rect whole = rectInWindow(bounds(), *this);
  Rect shown = whole.intersection(rectInWindow(root->bounds(), *root));
  for (const View* v = superview(); v && v != root; v = v->superview())
    if (v->clipsToBounds()) shown = shown.intersection(rectInWindow(v->bounds(), *v));
  if (Keyboard::isVisible()) {
    Rect keyboard = Keyboard::frame();
    if (Window* w = window()) keyboard = Rect(keyboard.x() - w->frame().x(), keyboard.y() - w->frame().y(), keyboard.width(), keyboard.height());
    if (keyboard.maxX() > shown.minX() && keyboard.minX() < shown.maxX() && keyboard.minY() < shown.maxY())
      shown = Rect(shown.x(), shown.y(), shown.width(), std::max(0.0, keyboard.minY() - shown.minY()));
  }
  if (shown.isEmpty()) {
    out.bottom = std::max(out.bottom, bounds().height() - out.top);
    return out;
  }
  // What the view's own insets keep clear already (a screen that makes room itself) counts once.
  out.top = std::max(out.top, std::clamp(shown.minY() - whole.minY(), 0.0, bounds().height()));
  out.bottom = std::max(out.bottom, std::clamp(whole.maxY() - shown.maxY(), 0.0, bounds().height()));
  return out;
}

void TextView::scrollRangeToVisible(TextRange range) {
  updateContentSize();
  const size_t at = characterStart(text_, range.location);
  double top = 0, height = font_.lineHeight();
  if (!text_.empty() && !laidOut().lines.empty()) {
    const size_t line = lineHolding(lines_->lines, at);
    top = lines_->tops[line];
    height = lines_->lines[line].height;
  }
  // With the container's inset on both sides, so the first and last lines show their margins.
  const Rect line(0, top, bounds().width(), height + textContainerInset_.top + textContainerInset_.bottom);
  const Hidden hidden = hiddenWhileEdited();
  const double overlap = hidden.bottom - contentInset().bottom;
  const double shown = bounds().height() - hidden.top - hidden.bottom;
  if ((overlap <= 0 && hidden.top <= contentInset().top) || shown < line.height()) {
    scrollRectToVisible(line, false);
    return;
  }
  // In the part a person sees, above the keyboard and inside the panel, scrolling past the end
  // of the text where the last lines must rise.
  double y = contentOffset().y;
  if (line.maxY() > y + hidden.top + shown) y = line.maxY() - shown - hidden.top;
  if (line.minY() < y + hidden.top) y = line.minY() - hidden.top;
  const double lowest = -contentInset().top;
  const double highest = std::max(lowest, contentSize().height + hidden.bottom - bounds().height());
  setContentOffset(Point{contentOffset().x, std::clamp(y, lowest, highest)});
}

Rect TextView::caretRect() const {
  if (!isFirstResponder() || selectedRange_.length > 0) return {};
  const double left = textContainerInset_.left + kLineFragmentPadding, width = std::max(0.0, textWidth());
  double top = 0, height = font_.lineHeight(), x = 0;
  if (!text_.empty() && !laidOut().lines.empty()) {
    const size_t at = characterStart(text_, selectedRange_.location);
    const size_t index = lineHolding(lines_->lines, at);
    const std::vector<TextLine>& lines = lines_->lines;
    top = lines_->tops[index];
    height = lines[index].height;
    const size_t start = lines[index].start;
    size_t end = index + 1 < lines.size() ? lines[index + 1].start : text_.size();
    // A line's white space and line break hang past its end.
    while (end > start && (text_[end - 1] == ' ' || text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
    const double before = sizeOfText(text_.substr(start, at - start), font_).width;
    const double whole = sizeOfText(text_.substr(start, end - start), font_).width;
    if (alignment_ == TextAlignment::Center) x = (width - whole) / 2 + before;
    else if (alignment_ == TextAlignment::Right) x = width - whole + before;
    else x = before;
  } else if (alignment_ == TextAlignment::Center) {
    x = width / 2;
  } else if (alignment_ == TextAlignment::Right) {
    x = width;
  }
  x = std::clamp(x, 0.0, std::max(0.0, width - kCaretWidth));
  return Rect(left + x, textContainerInset_.top + top, kCaretWidth, height);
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
  textChanged_ = true;
  selectedRange_ = TextRange{range.location + replacement.size(), 0};
  didChangeByTyping();
  return true;
}

void TextView::didChangeByTyping() {
  textChanged_ = true;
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
  if (textWidth() <= 0) return;
  if (Rect caret = caretRect(); !caret.isEmpty()) {
    context.setFillColor(Color::systemBlue());
    context.fillRect(caret);
  }
  if (text_.empty()) return;
  const Lines& laid = laidOut();
  if (laid.lines.empty()) return;
  // Only the lines in sight are laid out and drawn, from the nearest line a layout may start at;
  // one more line on either side covers ink that reaches past its line.
  const double lineHeight = font_.lineHeight();
  const double shownTop = bounds().minY() - textContainerInset_.top - lineHeight;
  const double shownBottom = bounds().maxY() - textContainerInset_.top + lineHeight;
  const std::vector<TextLine>& lines = laid.lines;
  size_t first = static_cast<size_t>(std::upper_bound(laid.tops.begin() + 1, laid.tops.end(), shownTop) - laid.tops.begin()) - 1;
  first = std::min(first, lines.size() - 1);
  while (first > 0 && !lines[first].resumable) --first;
  size_t last = first;
  while (last < lines.size() && laid.tops[last] < shownBottom) ++last;
  const size_t from = lines[first].start;
  const size_t to = last + 1 < lines.size() ? lines[last + 1].start : text_.size();
  const double top = textContainerInset_.top + laid.tops[first];
  Rect box(textContainerInset_.left + kLineFragmentPadding, top, textWidth(),
           std::max(lineHeight, textContainerInset_.top + shownBottom - top));
  graphics::ParagraphStyle style{alignment_, LineBreakMode::WordWrap, 0};
  context.setFillColor(textColor_);
  context.drawText(std::string_view(text_).substr(from, to - from), box, font_, style);
}

}  // namespace ui
