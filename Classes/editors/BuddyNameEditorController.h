// BuddyNameEditorController: edits a first and a last name in two fields. Save keeps the
// non-empty texts as the result and sends the action; Cancel sends the cancel action.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"

class BuddyNameEditorController : public ui::ViewController {
public:
  using Action = ui::TargetAction<BuddyNameEditorController&>;

  explicit BuddyNameEditorController(std::string nibName = "BuddyNameEditor");
  ~BuddyNameEditorController() override;

  // The starting values (nothing gives an empty field).
  const std::optional<std::string>& firstName() const { return firstName_; }
  void setFirstName(std::optional<std::string> name) { firstName_ = std::move(name); }
  const std::optional<std::string>& lastName() const { return lastName_; }
  void setLastName(std::optional<std::string> name) { lastName_ = std::move(name); }
  // The results of Save: a field's text, or nothing when the field was left empty.
  const std::optional<std::string>& updatedFirstName() const { return updatedFirstName_; }
  const std::optional<std::string>& updatedLastName() const { return updatedLastName_; }

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(BuddyNameEditorController&),
                 void (T::*cancelAction)(BuddyNameEditorController&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  const std::shared_ptr<ui::TextField>& firstNameField() { view(); return firstNameField_; }
  const std::shared_ptr<ui::TextField>& lastNameField() { view(); return lastNameField_; }
  std::shared_ptr<ui::BarButtonItem> saveButton() { return navigationItem()->rightBarButtonItem(); }

  void loadView() override;
  void viewDidLoad() override;
  // Titles the editor, focuses the first name and enables Save only for some text.
  void viewWillAppear(bool animated) override;

  void saveClicked();
  void cancelClicked();

private:
  void updateSaveButton();

  std::optional<std::string> firstName_;
  std::optional<std::string> lastName_;
  std::optional<std::string> updatedFirstName_;
  std::optional<std::string> updatedLastName_;
  Action action_;
  Action cancelAction_;
  std::shared_ptr<ui::TextField> firstNameField_;
  std::shared_ptr<ui::TextField> lastNameField_;
};
