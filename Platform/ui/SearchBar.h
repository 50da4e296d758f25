// SearchBar: a search field with an optional scope bar and a Cancel button, usually a table's
// header. Its delegate hears of typing, scope changes and Cancel; a SearchDisplayController is
// the usual delegate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Control.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/View.h"

namespace ui {

class SearchBar;
class SearchDisplayController;

class SearchBarDelegate {
public:
  virtual ~SearchBarDelegate() = default;
};
class SearchBarTextDidBeginEditing : public virtual SearchBarDelegate {
public:
  virtual void searchBarTextDidBeginEditing(SearchBar& bar) = 0;
};
// Typing, and text set by code.
class SearchBarTextDidChange : public virtual SearchBarDelegate {
public:
  virtual void searchBarTextDidChange(SearchBar& bar, const std::string& text) = 0;
};
// A scope tapped by a person.
class SearchBarSelectedScopeButtonIndexDidChange : public virtual SearchBarDelegate {
public:
  virtual void searchBarSelectedScopeButtonIndexDidChange(SearchBar& bar, int index) = 0;
};
class SearchBarCancelButtonClicked : public virtual SearchBarDelegate {
public:
  virtual void searchBarCancelButtonClicked(SearchBar& bar) = 0;
};

class SearchBar : public View {
public:
  static constexpr double kBarHeight = 44;

  explicit SearchBar(Rect frame = {0, 0, 320, kBarHeight});
  ~SearchBar() override;

  const std::string& text() const { return field_->text(); }
  // Tells the delegate, as typing does.
  void setText(const std::string& text);
  const std::string& placeholder() const { return field_->placeholder(); }
  void setPlaceholder(std::string p) { field_->setPlaceholder(std::move(p)); }

  const std::vector<std::string>& scopeButtonTitles() const { return scopeTitles_; }
  void setScopeButtonTitles(std::vector<std::string> titles);
  int selectedScopeButtonIndex() const { return selectedScope_; }
  // Selects without telling the delegate.
  void setSelectedScopeButtonIndex(int index);
  bool showsScopeBar() const { return showsScopeBar_; }
  void setShowsScopeBar(bool shows);
  bool showsCancelButton() const { return showsCancelButton_; }
  void setShowsCancelButton(bool shows, bool animated = false);

  SearchBarDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(SearchBarDelegate* d) { delegate_ = d; }
  // The controller that drives the bar, not owned (set by that controller).
  SearchDisplayController* displayController() const { return displayController_; }
  void setDisplayController(SearchDisplayController* c) { displayController_ = c; }

  // The bar holds the keyboard while its field does.
  bool holdsKeyboard() const { return field_->isFirstResponder(); }
  bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
  bool resignFirstResponder() override { return field_->resignFirstResponder(); }

  const std::shared_ptr<TextField>& textField() const { return field_; }
  const std::shared_ptr<SegmentedControl>& scopeBar() const { return scopeBar_; }
  const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

  // As a person taps a scope: selects it and tells the delegate when it changed.
  bool tapScope(int index);

  // 44 points, 88 with the scope bar.
  double preferredHeight() const { return showsScopeBar_ && !scopeTitles_.empty() ? 2 * kBarHeight : kBarHeight; }
  void layoutSubviews() override;

  // One line for the screen text: the field, the scopes while shown, Cancel while shown.
  std::string screenText() const;

private:
  void fieldChanged();
  void scopeChanged();
  void cancelTapped();

  std::shared_ptr<TextField> field_;
  std::shared_ptr<SegmentedControl> scopeBar_;
  std::shared_ptr<Button> cancelButton_;
  std::vector<std::string> scopeTitles_;
  int selectedScope_ = 0;
  bool showsScopeBar_ = false;
  bool showsCancelButton_ = false;
  SearchBarDelegate* delegate_ = nullptr;
  SearchDisplayController* displayController_ = nullptr;
};

}  // namespace ui
