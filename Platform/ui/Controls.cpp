#include "Platform/ui/Control.h"

#include <algorithm>

#include <cmath>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextInput.h"

namespace ui {

// --- Label ---

Label::Label(Rect frame) : View(frame) { setOpaque(false); }

void Label::setText(std::string t) {
  text_ = std::move(t);
  setNeedsDisplay();
}

Size Label::sizeThatFits(Size size) const {
  Size constraint{numberOfLines_ == 1 ? 0 : size.width, 0};
  return sizeOfText(text_, font_, constraint, numberOfLines_ == 1 ? LineBreakMode::Clip : LineBreakMode::WordWrap,
                    numberOfLines_);
}

// --- ImageView, ActivityIndicatorView ---

ImageView::ImageView(std::shared_ptr<graphics::Image> image) : image_(std::move(image)) {
  setFrame(Rect(Point{}, imageInfo(image_).size));
  setUserInteractionEnabled(false);
}

Size ImageView::sizeThatFits(Size) const { return imageInfo(image_).size; }

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
  setActivityIndicatorViewStyle(style);
  setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s) {
  style_ = s;
  double side = s == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
  setFrame(Rect(frame().origin, Size{side, side}));
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
  hidesWhenStopped_ = h;
  if (!animating_) setHidden(h);
}

// --- ScrollView ---

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (animated) View::recordAnimation("scroll", kScrollAnimationDuration);
  Rect b = bounds();
  if (b.origin == offset) return;
  b.origin = offset;
  setBounds(b);
  setNeedsLayout();
  if (auto* d = dynamic_cast<ScrollViewDidScroll*>(scrollDelegate_)) d->scrollViewDidScroll(*this);
  if (!animated) return;
  std::weak_ptr<View> weak = weak_from_this();
  dispatch::RunLoop::main().performAfterDelay(this, "scrollAnimationEnded", kScrollAnimationDuration, [weak] {
    auto view = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!view) return;
    if (auto* d = dynamic_cast<ScrollViewDidEndScrollingAnimation*>(view->scrollDelegate_)) d->scrollViewDidEndScrollingAnimation(*view);
  });
}

void ScrollView::flickTo(Point offset) {
  if (pagingEnabled_) {
    Size page = bounds().size;
    if (page.width > 0) offset.x = std::round(offset.x / page.width) * page.width;
    if (page.height > 0) offset.y = std::round(offset.y / page.height) * page.height;
  }
  setContentOffset(clampedOffset(offset), false);
  if (auto* d = dynamic_cast<ScrollViewDidEndDecelerating*>(scrollDelegate_)) d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::setZoomScale(double z, bool animated) {
  zoomScale_ = std::clamp(z, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (animated) View::recordAnimation("zoom", 0.3);
}

Point ScrollView::clampedOffset(Point offset) const {
  Size view = bounds().size;
  double minX = -contentInset_.left, minY = -contentInset_.top;
  double maxX = std::max(minX, contentSize_.width + contentInset_.right - view.width);
  double maxY = std::max(minY, contentSize_.height + contentInset_.bottom - view.height);
  return Point{std::clamp(offset.x, minX, maxX), std::clamp(offset.y, minY, maxY)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Rect visible = bounds();
  Point offset = visible.origin;
  // What the insets cover (a keyboard, a bar) does not count as shown.
  const double top = contentInset_.top, height = std::max(0.0, visible.height() - contentInset_.top - contentInset_.bottom);
  if (rect.maxY() > visible.minY() + top + height) offset.y = rect.maxY() - height - top;
  if (rect.minY() < offset.y + top) offset.y = rect.minY() - top;
  if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
  if (rect.minX() < offset.x) offset.x = rect.minX();
  setContentOffset(clampedOffset(offset), animated);
}

// --- Control ---

void Control::addTarget(Action action, ControlEvents events) {
  actions_.push_back(Registration{std::move(action), events});
}

void Control::removeTarget(const void* target, ControlEvents events) {
  for (auto& r : actions_)
    if (!target || r.action.hasTarget(target)) r.events &= ~events;
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](auto& r) { return r.events == 0; }), actions_.end());
}

void Control::sendActionsForControlEvents(ControlEvents events) {
  auto keep = shared_from_this();
  auto actions = actions_;  // an action may add or remove others
  for (auto& r : actions)
    if (r.events & events) r.action.send(*this);
}

size_t Control::actionCount(ControlEvents events) const {
  return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(), [&](auto& r) { return (r.events & events) != 0; }));
}

ControlState Control::state() const {
  ControlState s = ControlStates::Normal;
  if (highlighted_) s |= ControlStates::Highlighted;
  if (!enabled_) s |= ControlStates::Disabled;
  if (selected_) s |= ControlStates::Selected;
  return s;
}

bool Control::canBeTapped() const {
  if (!enabled_) return false;
  for (const View* v = this; v; v = v->superview())
    if (v->isHidden() || !v->isUserInteractionEnabled() || v->alpha() <= 0.01) return false;
  return true;
}

bool Control::tap() {
  if (!canBeTapped()) return false;
  auto keep = shared_from_this();
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchUpInside);
  return true;
}

// --- Button ---

Button::Button(ButtonType type, Rect frame) : Control(frame), type_(type), titleLabel_(std::make_shared<Label>()) {
  titleLabel_->setFont(Font::systemFontOfSize(Font::buttonFontSize()));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setTextColor(type == ButtonType::Custom ? Color::whiteColor() : Color::systemBlue());
  addSubview(titleLabel_);
  if (type == ButtonType::DetailDisclosure || type == ButtonType::InfoLight || type == ButtonType::InfoDark ||
      type == ButtonType::ContactAdd)
    setFrame(Rect(frame.origin, Size{22, 22}));
}

void Button::setTitle(std::string title, ControlState state) {
  titles_[state] = std::move(title);
  updateTitle();
}

std::string Button::titleForState(ControlState state) const {
  auto it = titles_.find(state);
  if (it != titles_.end()) return it->second;
  it = titles_.find(ControlStates::Normal);
  return it != titles_.end() ? it->second : "";
}

std::optional<Color> Button::titleColorForState(ControlState state) const {
  auto it = titleColors_.find(state);
  if (it != titleColors_.end()) return it->second;
  it = titleColors_.find(ControlStates::Normal);
  if (it != titleColors_.end()) return it->second;
  return std::nullopt;
}

void Button::setImage(std::shared_ptr<graphics::Image> image, ControlState state) { images_[state] = std::move(image); }

std::shared_ptr<graphics::Image> Button::imageForState(ControlState state) const {
  auto it = images_.find(state);
  if (it != images_.end()) return it->second;
  it = images_.find(ControlStates::Normal);
  return it != images_.end() ? it->second : nullptr;
}

void Button::setBackgroundImage(std::shared_ptr<graphics::Image> image, ControlState state) {
  backgroundImages_[state] = std::move(image);
}

std::shared_ptr<graphics::Image> Button::backgroundImageForState(ControlState state) const {
  auto it = backgroundImages_.find(state);
  if (it != backgroundImages_.end()) return it->second;
  it = backgroundImages_.find(ControlStates::Normal);
  return it != backgroundImages_.end() ? it->second : nullptr;
}

void Button::updateTitle() {
  titleLabel_->setText(currentTitle());
  if (auto c = titleColorForState(state())) titleLabel_->setTextColor(*c);
  setNeedsLayout();
}

void Button::setEnabled(bool e) {
  Control::setEnabled(e);
  updateTitle();
}

void Button::setSelected(bool s) {
  Control::setSelected(s);
  updateTitle();
}

void Button::setHighlighted(bool h) {
  Control::setHighlighted(h);
  updateTitle();
}

Size Button::sizeThatFits(Size) const {
  Size text = sizeOfText(currentTitle(), titleLabel_->font());
  Size image = imageInfo(imageForState(state())).size;
  return Size{std::max(text.width + image.width + 16, 30.0), std::max({text.height + 12, image.height, 30.0})};
}

void Button::layoutSubviews() { titleLabel_->setFrame(bounds()); }

// --- Switch ---

Switch::Switch(Rect frame) : Control(Rect(frame.origin, Size{51, 31})) {}

void Switch::setOn(bool on, bool animated) {
  if (animated) View::recordAnimation("view", 0.2);
  on_ = on;
  setNeedsDisplay();
}

bool Switch::tap() {
  if (!canBeTapped()) return false;
  auto keep = shared_from_this();
  setOn(!on_, true);
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  return true;
}

// --- SegmentedControl ---

SegmentedControl::SegmentedControl(std::vector<std::string> items)
    : titles_(std::move(items)), images_(titles_.size()), enabled_(titles_.size(), true), spokenLabels_(titles_.size()) {}

std::string SegmentedControl::accessibilityLabelForSegmentAtIndex(size_t i) const {
  if (i < spokenLabels_.size() && !spokenLabels_[i].empty()) return spokenLabels_[i];
  return titleForSegmentAtIndex(i);
}

void SegmentedControl::setAccessibilityLabelForSegment(std::string label, size_t segment) {
  if (segment < spokenLabels_.size()) spokenLabels_[segment] = std::move(label);
}

void SegmentedControl::setImage(std::shared_ptr<graphics::Image> image, size_t segment) {
  if (segment < images_.size()) images_[segment] = std::move(image);
  setNeedsDisplay();
}

Size SegmentedControl::sizeThatFits(Size) const {
  double widest = 0;
  for (size_t i = 0; i < titles_.size(); ++i) {
    double content = 0;
    if (!titles_[i].empty()) content = graphics::textSize(titles_[i], Font::systemFontOfSize(13)).width;
    else if (images_[i]) content = imageInfo(images_[i]).size.width;
    widest = std::max(widest, content + 2 * kSegmentPadding + (titles_[i].empty() ? 0 : kTitleSpare));
  }
  return Size{std::ceil(widest * static_cast<double>(titles_.size())), kHeight};
}

Rect SegmentedControl::rectForSegmentAtIndex(size_t i) const {
  const Rect b = bounds();
  if (titles_.empty()) return b;
  const double width = b.width() / static_cast<double>(titles_.size());
  return Rect(b.x() + width * static_cast<double>(i), b.y(), width, b.height());
}

Font SegmentedControl::titleFontForSegmentWidth(const std::string& title, double segmentWidth) {
  const Font font = Font::systemFontOfSize(kTitleFontSize);
  const double room = segmentWidth - 2 * kSegmentPadding - kTitleSpare;
  for (double size = kTitleFontSize; size > kSmallestTitleFontSize; size -= 0.5)
    if (graphics::textSize(title, font.withSize(size)).width <= room) return font.withSize(size);
  return font.withSize(kSmallestTitleFontSize);
}

void SegmentedControl::setTitle(std::string title, size_t segment) {
  if (segment < titles_.size()) titles_[segment] = std::move(title);
}

void SegmentedControl::insertSegmentWithTitle(std::string title, size_t at, bool animated) {
  at = std::min(at, titles_.size());
  titles_.insert(titles_.begin() + static_cast<long>(at), std::move(title));
  images_.insert(images_.begin() + static_cast<long>(at), nullptr);
  enabled_.insert(enabled_.begin() + static_cast<long>(at), true);
  spokenLabels_.insert(spokenLabels_.begin() + static_cast<long>(at), "");
  if (selected_ >= static_cast<int>(at)) ++selected_;
}

void SegmentedControl::setEnabled(bool e, size_t segment) {
  if (segment < enabled_.size()) enabled_[segment] = e;
}

bool SegmentedControl::isEnabledForSegmentAtIndex(size_t segment) const {
  return segment < enabled_.size() && enabled_[segment];
}

bool SegmentedControl::tapSegment(size_t segment) {
  if (!canBeTapped() || !isEnabledForSegmentAtIndex(segment)) return false;
  auto keep = shared_from_this();
  selected_ = static_cast<int>(segment);
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  if (momentary_) selected_ = kNoSegment;
  return true;
}

// --- TextField and the keyboard ---

Rect TextField::textRect() const { return bounds().insetBy(borderStyle_ == TextBorderStyle::None ? 0 : 7, 0); }

Font TextField::fittedFont() const {
  const std::string& shown = text_.empty() ? placeholder_ : text_;
  if (!adjustsFontSize_ || shown.empty()) return font_;
  // The platform's own floor where none was given.
  const double smallest = minimumFontSize_ > 0 ? std::min(minimumFontSize_, font_.pointSize) : std::min(9.0, font_.pointSize);
  const double width = textRect().width();
  for (double size = font_.pointSize; size > smallest; size -= 0.5)
    if (graphics::textSize(shown, font_.withSize(size)).width <= width) return font_.withSize(size);
  return font_.withSize(smallest);
}

Rect TextField::editingTextRect() const {
  if (!isFirstResponder()) return {};
  const Rect room = textRect();
  const Font font = fittedFont();
  const Size size = text_.empty() ? Size{0, font.lineHeight()} : graphics::textSize(text_, font);
  const double free = room.width() - kCaretWidth - size.width;
  double x = room.x();
  if (free < 0) x += free;  // the end in sight, the caret after it
  else if (alignment_ == TextAlignment::Center) x += free / 2;
  else if (alignment_ == TextAlignment::Right) x += free;
  return Rect(x, room.y() + (room.height() - size.height) / 2, size.width, size.height);
}

Rect TextField::caretRect() const {
  const Rect text = editingTextRect();
  if (!isFirstResponder()) return {};
  const Rect room = textRect();
  const double top = std::max(room.minY(), text.minY()), bottom = std::min(room.maxY(), text.maxY());
  return Rect(text.maxX(), top, kCaretWidth, std::max(0.0, bottom - top));
}

namespace {
bool& keyboardShown() {
  static bool shown = false;
  return shown;
}

// The byte length of the last UTF-8 character of `s`.
size_t lastCharacterLength(const std::string& s) {
  size_t n = s.size();
  if (n == 0) return 0;
  size_t i = n - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return n - i;
}
}  // namespace

TextField::TextField(Rect frame) : Control(frame) {}

bool TextField::canBecomeFirstResponder() const {
  if (!isEnabled()) return false;
  if (auto* d = dynamic_cast<TextFieldShouldBeginEditing*>(delegate_))
    return d->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
  return true;
}

bool TextField::canResignFirstResponder() const {
  if (auto* d = dynamic_cast<TextFieldShouldEndEditing*>(delegate_))
    return d->textFieldShouldEndEditing(const_cast<TextField&>(*this));
  return true;
}

void TextField::didBecomeFirstResponder() {
  Keyboard::show();
  if (auto* d = dynamic_cast<TextFieldDidBeginEditing*>(delegate_)) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  foundation::NotificationCenter::defaultCenter().post(TextFieldTextDidBeginEditingNotification, this);
}

void TextField::didResignFirstResponder() {
  if (auto* d = dynamic_cast<TextFieldDidEndEditing*>(delegate_)) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  foundation::NotificationCenter::defaultCenter().post(TextFieldTextDidEndEditingNotification, this);
  if (!keyboardWanted()) Keyboard::hide();
}

bool TextField::tap() {
  if (!canBeTapped()) return false;
  return becomeFirstResponder();
}

bool TextField::replace(TextRange range, const std::string& replacement) {
  if (auto* d = dynamic_cast<TextFieldShouldChangeCharacters*>(delegate_))
    if (!d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
  auto keep = shared_from_this();
  text_.replace(range.location, range.length, replacement);
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  foundation::NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, this);
  return true;
}

bool TextField::typeText(const std::string& text) {
  if (!isFirstResponder()) return false;
  auto keep = shared_from_this();
  // The delegate is asked of each character with the text the ones before it left, but the field
  // changes once for the whole, so a long text costs no more than a paste of it.
  bool all = true, changed = false;
  size_t i = 0;
  while (i < text.size()) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    len = std::min(len, text.size() - i);
    std::string ch = text.substr(i, len);
    auto* d = dynamic_cast<TextFieldShouldChangeCharacters*>(delegate_);
    if (!d || d->shouldChangeCharactersInRange(*this, TextRange{text_.size(), 0}, ch)) {
      text_ += ch;
      changed = true;
    } else {
      all = false;
    }
    i += len;
  }
  if (changed) {
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, this);
  }
  return all;
}

bool TextField::deleteBackward() {
  if (!isFirstResponder() || text_.empty()) return false;
  size_t len = lastCharacterLength(text_);
  return replace(TextRange{text_.size() - len, len}, "");
}

bool TextField::clear() {
  if (auto* d = dynamic_cast<TextFieldShouldClear*>(delegate_))
    if (!d->textFieldShouldClear(*this)) return false;
  auto keep = shared_from_this();
  text_.clear();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  foundation::NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, this);
  return true;
}

bool TextField::pressReturn() {
  if (!isFirstResponder()) return false;
  auto keep = shared_from_this();
  bool should = true;
  if (auto* d = dynamic_cast<TextFieldShouldReturn*>(delegate_)) should = d->textFieldShouldReturn(*this);
  if (!should) return false;
  bool listened = actionCount(ControlEvent::EditingDidEndOnExit) > 0;
  sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
  if (listened) resignFirstResponder();
  return true;
}

bool Keyboard::isVisible() { return keyboardShown(); }


namespace {

// Where the keyboard sits while shown, in the current orientation.
Rect shownKeyboardFrame() {
  Rect screen = Screen::mainScreen().bounds();
  bool pad = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
  bool landscape = screen.width() > screen.height();
  double h = pad ? (landscape ? Keyboard::kPadLandscapeHeight : Keyboard::kPadHeight)
                 : (landscape ? Keyboard::kPhoneLandscapeHeight : Keyboard::kPhoneHeight);
  return Rect(0, screen.height() - h, screen.width(), h);
}

// The same rectangle just below the screen, where the keyboard slides from and to.
Rect hiddenKeyboardFrame() {
  Rect shown = shownKeyboardFrame();
  return Rect(0, Screen::mainScreen().bounds().height(), shown.width(), shown.height());
}

foundation::Value rectValue(const Rect& r) {
  return foundation::Value(foundation::Array{r.x(), r.y(), r.width(), r.height()});
}

Rect rectFrom(const foundation::Notification& n, const char* key) {
  auto it = n.userInfo.find(key);
  const foundation::Array* array = it == n.userInfo.end() ? nullptr : it->second.arrayPtr();
  if (!array || array->size() != 4) return {};
  const auto& a = *array;
  return Rect(a[0].doubleValue(), a[1].doubleValue(), a[2].doubleValue(), a[3].doubleValue());
}

foundation::Dictionary slide(const Rect& from, const Rect& to) {
  return foundation::Dictionary{{KeyboardFrameBeginUserInfoKey, rectValue(from)},
                                {KeyboardFrameEndUserInfoKey, rectValue(to)},
                                {KeyboardAnimationDurationUserInfoKey, Keyboard::kAnimationDuration}};
}

}  // namespace

Rect Keyboard::frame() {
  if (!keyboardShown()) return {};
  return shownKeyboardFrame();
}

void Keyboard::show() {
  if (keyboardShown()) return;
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto info = slide(hiddenKeyboardFrame(), shownKeyboardFrame());
  center.post(KeyboardWillShowNotification, nullptr, info);
  keyboardShown() = true;
  PopoverController::keyboardDidChange();
  center.post(KeyboardDidShowNotification, nullptr, info);
}

void Keyboard::hide() {
  if (!keyboardShown()) return;
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto info = slide(shownKeyboardFrame(), hiddenKeyboardFrame());
  center.post(KeyboardWillHideNotification, nullptr, info);
  keyboardShown() = false;
  PopoverController::keyboardDidChange();
  center.post(KeyboardDidHideNotification, nullptr, info);
}

Rect Keyboard::endFrame(const foundation::Notification& n) { return rectFrom(n, KeyboardFrameEndUserInfoKey); }
Rect Keyboard::beginFrame(const foundation::Notification& n) { return rectFrom(n, KeyboardFrameBeginUserInfoKey); }

double Keyboard::animationDuration(const foundation::Notification& n) {
  auto it = n.userInfo.find(KeyboardAnimationDurationUserInfoKey);
  return it == n.userInfo.end() ? 0 : it->second.doubleValue();
}

}  // namespace ui
