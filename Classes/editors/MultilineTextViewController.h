// MultilineTextViewController: edits several lines of text on a text view (Cancel and Save),
// or shows them read-only without Save. GasEditorController and DecoStopsEditorController
// name its result for their callers.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TargetAction.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"

class MultilineTextViewController : public ui::ViewController {
public:
  using Action = ui::TargetAction<MultilineTextViewController&>;

  explicit MultilineTextViewController(std::string nibName = "MultilineTextEditor");
  ~MultilineTextViewController() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // The text after Save.
  const std::string& updatedText() const { return updatedText_; }
  bool viewOnlyMode() const { return viewOnly_; }
  void setViewOnlyMode(bool viewOnly);

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(MultilineTextViewController&),
                 void (T::*cancelAction)(MultilineTextViewController&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  const std::shared_ptr<ui::TextView>& textView() { view(); return textView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  virtual void saveClicked();
  virtual void cancelClicked();

private:
  void updateMode();

  std::string text_;
  std::string updatedText_;
  bool viewOnly_ = false;
  Action action_;
  Action cancelAction_;
  std::shared_ptr<ui::TextView> textView_;
};

class GasEditorController : public MultilineTextViewController {
public:
  explicit GasEditorController(std::string nibName = "MultilineTextEditor") : MultilineTextViewController(std::move(nibName)) {}
};

class DecoStopsEditorController : public MultilineTextViewController {
public:
  explicit DecoStopsEditorController(std::string nibName = "MultilineTextEditor")
      : MultilineTextViewController(std::move(nibName)) {}
  const std::string& updatedDecoStops() const { return updatedText(); }
};
