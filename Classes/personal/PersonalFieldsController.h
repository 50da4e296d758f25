// PersonalFieldsController: what the owner's contact and medical screens share. They edit the
// caller's record object itself, field by field, and write it when their edit mode ends or Done
// is pressed. With a target they open in edit mode with Done; without, read-only with Edit.
#pragma once

#include <memory>

#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "shell/BentharApplicationProtocol.h"

class PersonalItem;

class PersonalFieldsController : public ui::TableViewController,
                                 public ui::TableViewNumberOfSections,
                                 public ui::TableViewDidSelectRow,
                                 public ui::TableViewHeightForRow,
                                 public ui::TableViewEditingStyleForRow,
                                 public ui::TableViewCommitEditingStyle,
                                 public virtual BentharApplicationProtocol {
public:
  using Action = ui::TargetAction<PersonalFieldsController&>;

  const std::shared_ptr<PersonalItem>& personalItem() const { return personalItem_; }
  void setPersonalItem(std::shared_ptr<PersonalItem> item) { personalItem_ = std::move(item); }
  // Sent after Done with the controller; the caller closes it.
  void setAction(Action action) { action_ = std::move(action); }
  template <class T, class M>
  void setTarget(const std::shared_ptr<T>& target, M method) {
    action_ = Action::bind(target, method);
  }
  bool hasTarget() const { return action_.isSet(); }

  void viewDidLoad() override;
  void setEditing(bool editing, bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override;

  void doneClicked();
  // Closes the field editor.
  void commonCancelAction(ui::ViewController& editor);

  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

protected:
  PersonalFieldsController(ui::TableViewStyle style, std::string nibName, std::string title);
  void updateDatabase();
  // Presents the field editor over the controller's own area.
  void presentEditor(std::shared_ptr<ui::ViewController> editor);
  // The callbacks' common end: the table reloaded and the editor closed.
  void fieldEdited(ui::ViewController& editor);
  // Empties the row's fields.
  virtual void clearRow(const ui::IndexPath& path) = 0;
  // Blue selection of a visible cell outside edit mode.
  virtual bool selectableOutsideEditing(const ui::IndexPath&) const { return false; }
  template <class Editor, class Self>
  static typename Editor::Action cancelFor(const std::shared_ptr<Self>& self) {
    std::weak_ptr<Self> weak = self;
    return typename Editor::Action(weak, [weak](Editor& e) {
      if (auto me = weak.lock()) me->commonCancelAction(e);
    });
  }

private:
  std::string title_;
  std::shared_ptr<PersonalItem> personalItem_;
  Action action_;
};
