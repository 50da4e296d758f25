#include "Platform/ui/PickerView.h"

#include <algorithm>

#include "Platform/ui/Label.h"

namespace ui {

void PickerView::ensureLoaded() {
  if (!loaded_) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
  loaded_ = true;
  int components = dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(*this)) : 0;
  rows_.assign(static_cast<size_t>(components), 0);
  rowViews_.clear();
  selected_.resize(static_cast<size_t>(components), 0);
  for (int c = 0; c < components; ++c) reloadComponent(c);
  setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
  if (component < 0 || component >= static_cast<int>(rows_.size())) return;
  auto c = static_cast<size_t>(component);
  rows_[c] = dataSource_ ? std::max(0, dataSource_->numberOfRowsInComponent(*this, component)) : 0;
  // The wheel keeps its place where it can.
  selected_[c] = rows_[c] == 0 ? 0 : std::clamp(selected_[c], 0, rows_[c] - 1);
}

int PickerView::numberOfComponents() {
  ensureLoaded();
  return static_cast<int>(rows_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
  ensureLoaded();
  return component >= 0 && component < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(component)] : 0;
}

int PickerView::selectedRowInComponent(int component) {
  if (numberOfRowsInComponent(component) == 0) return -1;
  return selected_[static_cast<size_t>(component)];
}

void PickerView::selectRow(int row, int component, bool animated) {
  int rows = numberOfRowsInComponent(component);
  if (rows == 0) return;
  if (animated) View::recordAnimation("picker", 0.3);
  selected_[static_cast<size_t>(component)] = std::clamp(row, 0, rows - 1);
}

namespace {

void labelTexts(View& v, std::string& out) {
  if (auto* label = dynamic_cast<Label*>(&v); label && !label->text().empty()) {
    if (!out.empty()) out += " ";
    out += label->text();
  }
  for (auto& sub : v.subviews()) labelTexts(*sub, out);
}

}  // namespace

std::string PickerView::titleForRow(int row, int component) {
  if (auto* d = dynamic_cast<PickerViewTitleForRow*>(delegate_)) return d->titleForRow(*this, row, component);
  std::string text;
  if (auto v = viewForRow(row, component)) labelTexts(*v, text);
  return text;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
  auto* d = dynamic_cast<PickerViewViewForRow*>(delegate_);
  if (!d || row < 0 || row >= numberOfRowsInComponent(component)) return nullptr;
  auto& slot = rowViews_[{component, row}];
  slot = d->viewForRow(*this, row, component, slot);
  return slot;
}

double PickerView::widthForComponent(int component) {
  if (auto* d = dynamic_cast<PickerViewWidthForComponent*>(delegate_)) return d->widthForComponent(*this, component);
  int n = std::max(1, numberOfComponents());
  return std::max(0.0, (bounds().width() - 2 * kSideMargin - (n - 1) * kComponentGap) / n);
}

double PickerView::rowHeightForComponent(int component) {
  if (auto* d = dynamic_cast<PickerViewRowHeightForComponent*>(delegate_)) return d->rowHeightForComponent(*this, component);
  return kDefaultRowHeight;
}

bool PickerView::spinToRow(int row, int component) {
  if (row < 0 || row >= numberOfRowsInComponent(component) || !isUserInteractionEnabled()) return false;
  auto keep = shared_from_this();
  selectRow(row, component, true);
  if (auto* d = dynamic_cast<PickerViewDidSelectRow*>(delegate_)) d->didSelectRow(*this, row, component);
  return true;
}

}  // namespace ui
