#include "Platform/ui/SearchBar.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"

namespace ui {

namespace {
constexpr double kMargin = 8;
constexpr double kCancelWidth = 60;
}  // namespace

SearchBar::SearchBar(Rect frame) : View(frame) {
  field_ = std::make_shared<TextField>();
  field_->setPlaceholder(foundation::localized("Search"));
  field_->setBorderStyle(TextBorderStyle::RoundedRect);
  field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field_->setReturnKeyType(ReturnKeyType::Search);
  field_->setAutocorrectionType(TextAutocorrectionType::No);
  field_->setAutocapitalizationType(TextAutocapitalizationType::None);
  // The bar owns its subviews, so they never outlive the bar their actions call.
  field_->addTarget(Control::Action([this](Control&) {
                      if (auto* d = dynamic_cast<SearchBarTextDidBeginEditing*>(delegate_)) d->searchBarTextDidBeginEditing(*this);
                    }),
                    ControlEvent::EditingDidBegin);
  field_->addTarget(Control::Action([this](Control&) { fieldChanged(); }), ControlEvent::EditingChanged);
  field_->addTarget(Control::Action([this](Control&) { field_->resignFirstResponder(); }), ControlEvent::EditingDidEndOnExit);
  addSubview(field_);

  scopeBar_ = std::make_shared<SegmentedControl>();
  scopeBar_->setHidden(true);
  scopeBar_->addTarget(Control::Action([this](Control&) { scopeChanged(); }), ControlEvent::ValueChanged);
  addSubview(scopeBar_);

  cancelButton_ = Button::buttonWithType(ButtonType::System);
  cancelButton_->setTitle(foundation::localized("Cancel"));
  cancelButton_->setHidden(true);
  cancelButton_->addTarget(Control::Action([this](Control&) { cancelTapped(); }), ControlEvent::TouchUpInside);
  addSubview(cancelButton_);
}

SearchBar::~SearchBar() {
  field_->removeTarget(nullptr);
  scopeBar_->removeTarget(nullptr);
  cancelButton_->removeTarget(nullptr);
}

void SearchBar::setText(const std::string& text) {
  field_->setText(text);
  fieldChanged();
}

void SearchBar::setScopeButtonTitles(std::vector<std::string> titles) {
  scopeTitles_ = std::move(titles);
  scopeBar_->removeAllSegments();
  for (size_t i = 0; i < scopeTitles_.size(); ++i) scopeBar_->insertSegmentWithTitle(scopeTitles_[i], i);
  if (selectedScope_ >= static_cast<int>(scopeTitles_.size())) selectedScope_ = 0;
  scopeBar_->setSelectedSegmentIndex(scopeTitles_.empty() ? SegmentedControl::kNoSegment : selectedScope_);
  setShowsScopeBar(showsScopeBar_);
}

void SearchBar::setSelectedScopeButtonIndex(int index) {
  if (index < 0 || index >= static_cast<int>(scopeTitles_.size())) return;
  selectedScope_ = index;
  scopeBar_->setSelectedSegmentIndex(index);
}

void SearchBar::setShowsScopeBar(bool shows) {
  showsScopeBar_ = shows;
  scopeBar_->setHidden(!shows || scopeTitles_.empty());
  Rect f = frame();
  if (f.height() != preferredHeight()) setFrame(Rect{f.x(), f.y(), f.width(), preferredHeight()});
  setNeedsLayout();
}

void SearchBar::setShowsCancelButton(bool shows, bool) {
  showsCancelButton_ = shows;
  cancelButton_->setHidden(!shows);
  setNeedsLayout();
}

bool SearchBar::tapScope(int index) {
  if (index < 0 || index >= static_cast<int>(scopeTitles_.size()) || scopeBar_->isHidden()) return false;
  return scopeBar_->tapSegment(static_cast<size_t>(index));
}

void SearchBar::layoutSubviews() {
  View::layoutSubviews();
  const double width = bounds().width();
  // The button is as wide as its title needs, never narrower than the standard width.
  const double cancelWidth =
      std::max(kCancelWidth, std::ceil(sizeOfText(cancelButton_->currentTitle(), cancelButton_->titleLabel()->font()).width) + 4);
  const double cancel = showsCancelButton_ ? cancelWidth + kMargin : 0;
  field_->setFrame(Rect{kMargin, 7, std::max(0.0, width - 2 * kMargin - cancel), 30});
  cancelButton_->setFrame(Rect{width - kMargin - cancelWidth, 7, cancelWidth, 30});
  scopeBar_->setFrame(Rect{kMargin, kBarHeight + 7, std::max(0.0, width - 2 * kMargin), 30});
}

std::string SearchBar::screenText() const {
  std::string shown = field_->text().empty() ? "<" + field_->placeholder() + ">" : field_->text();
  std::string out = "Search bar: [" + shown + (field_->isFirstResponder() ? "_" : "") + "]";
  if (!scopeBar_->isHidden()) {
    out += " <";
    for (size_t i = 0; i < scopeTitles_.size(); ++i) {
      out += i ? " | " : " ";
      out += static_cast<int>(i) == selectedScope_ ? "*" + scopeTitles_[i] + "*" : scopeTitles_[i];
    }
    out += " >";
  }
  if (showsCancelButton_) out += " [" + cancelButton_->currentTitle() + "]";
  return out;
}

void SearchBar::fieldChanged() {
  if (auto* d = dynamic_cast<SearchBarTextDidChange*>(delegate_)) d->searchBarTextDidChange(*this, field_->text());
}

void SearchBar::scopeChanged() {
  int index = scopeBar_->selectedSegmentIndex();
  if (index == selectedScope_ || index < 0) return;
  selectedScope_ = index;
  if (auto* d = dynamic_cast<SearchBarSelectedScopeButtonIndexDidChange*>(delegate_))
    d->searchBarSelectedScopeButtonIndexDidChange(*this, index);
}

void SearchBar::cancelTapped() {
  if (auto* d = dynamic_cast<SearchBarCancelButtonClicked*>(delegate_)) d->searchBarCancelButtonClicked(*this);
}

}  // namespace ui
