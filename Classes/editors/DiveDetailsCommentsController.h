// DiveDetailsCommentsController: a dive's comments on a text view. Opened for editing it has
// Cancel and Save; opened for viewing the text is read-only, with an Edit button when a target
// is set: Done then keeps the text, sends the action and returns to viewing, Cancel puts the
// text back and sends nothing.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TargetAction.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"

class DiveDetailsCommentsController : public ui::ViewController {
public:
  using Action = ui::TargetAction<DiveDetailsCommentsController&>;

  DiveDetailsCommentsController();
  ~DiveDetailsCommentsController() override;

  // The text shown and edited; after Save (or Done) the edited text.
  const std::string& comments() const { return comments_; }
  // Also shows the text when the view is loaded and not being edited.
  void setComments(std::string comments);
  const std::string& viewingTitle() const { return viewingTitle_; }
  void setViewingTitle(std::string t);
  const std::string& editingTitle() const { return editingTitle_; }
  void setEditingTitle(std::string t);
  // Before it is shown: open in editing mode (true) or as a viewer.
  using ui::ViewController::setEditing;
  void setEditing(bool editing) { startsEditing_ = editing; }
  bool startsEditing() const { return startsEditing_; }
  // Whether the text is being edited now.
  bool isEditingText() const { return editingText_; }

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(DiveDetailsCommentsController&),
                 void (T::*cancelAction)(DiveDetailsCommentsController&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  const std::shared_ptr<ui::TextView>& textView() { view(); return textView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void saveClicked();
  void cancelClicked();
  void editClicked();

private:
  // Puts up the buttons, title and text view of the mode.
  void showEditing(bool editing);

  std::string comments_;
  std::string viewingTitle_;
  std::string editingTitle_;
  bool startsEditing_ = false;
  bool editingText_ = false;
  Action action_;
  Action cancelAction_;
  std::shared_ptr<ui::TextView> textView_;
};
