// NameEditorController: edits one line of text in a field on a grouped table. Save keeps the
// text as the result and sends the action (an empty text only when allowed: otherwise a prompt
// asks for a name and the editor stays); Cancel sends the cancel action.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"

class NameEditorController : public ui::ViewController,
                             public virtual ui::TableViewDataSource,
                             public virtual ui::TextFieldShouldReturn,
                             public virtual ui::TextFieldShouldEndEditing,
                             public virtual ui::TextFieldShouldClear {
public:
  using Action = ui::TargetAction<NameEditorController&>;

  explicit NameEditorController(std::string nibName = "NameEditor");
  ~NameEditorController() override;

  // The starting text (nothing: an empty field); also the working copy in updatedName.
  const std::optional<std::string>& name() const { return name_; }
  void setName(std::optional<std::string> name);
  // The result of Save: the field's text.
  const std::optional<std::string>& updatedName() const { return updatedName_; }
  void setUpdatedName(std::optional<std::string> name) { updatedName_ = std::move(name); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p);
  bool allowEmptyName() const { return allowEmptyName_; }
  void setAllowEmptyName(bool allow);
  ui::TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(ui::TextAutocorrectionType t);
  ui::TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(ui::TextAutocapitalizationType t);
  ui::KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(ui::KeyboardType t);

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(NameEditorController&),
                 void (T::*cancelAction)(NameEditorController&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  // The views of the interface file: the field and the cell that holds it.
  const std::shared_ptr<ui::TextField>& titleField() { view(); return titleField_; }
  const std::shared_ptr<ui::TableViewCell>& titleFieldCell() { view(); return titleFieldCell_; }
  const std::shared_ptr<ui::TableView>& tableView() { view(); return tableView_; }
  std::shared_ptr<ui::BarButtonItem> saveButton() { return navigationItem()->rightBarButtonItem(); }

  void loadView() override;
  // Cancel and Save, the field's settings and clear button; the field becomes first responder.
  void viewDidLoad() override;
  // The placeholder, and the working copy in the field when it is not empty.
  void viewDidAppear(bool animated) override;

  // Return saves unless the text is empty and not allowed.
  bool textFieldShouldReturn(ui::TextField& field) override;
  // A non-empty text becomes the working copy; editing may always end.
  bool textFieldShouldEndEditing(ui::TextField& field) override;
  bool textFieldShouldClear(ui::TextField& field) override;

  virtual void saveClicked();
  virtual void cancelClicked();

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return titleFieldCell_;
  }

protected:
  // Whether Save may hand back the field's text now; the base refuses only an empty text
  // that is not allowed.
  bool textIsAcceptable(const std::string& text) const { return allowEmptyName_ || !text.empty(); }
  // Enables Save for the field's text (after every change, the clear button included).
  void updateSaveButton();
  // The prompt shown when Save finds no name.
  virtual std::string missingNamePrompt() const;

private:
  void applyFieldSettings();

  std::optional<std::string> name_;
  std::optional<std::string> updatedName_;
  std::string placeholder_;
  bool allowEmptyName_ = false;
  ui::TextAutocorrectionType autocorrection_ = ui::TextAutocorrectionType::Default;
  ui::TextAutocapitalizationType autocapitalization_ = ui::TextAutocapitalizationType::Sentences;
  ui::KeyboardType keyboardType_ = ui::KeyboardType::Default;
  Action action_;
  Action cancelAction_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCell> titleFieldCell_;
  std::shared_ptr<ui::TextField> titleField_;
};
