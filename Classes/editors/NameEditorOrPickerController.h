// NameEditorOrPickerController: the base of the type-ahead editors: a text field over a table
// of offered rows. The base builds the views and the bar buttons, focuses the field and keeps
// the table clear of the phone's keyboard; subclasses fill the rows and answer Save and Cancel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "shell/BNTableViewCell.h"

class DivesData;

class NameEditorOrPickerController : public ui::ViewController,
                                     public virtual ui::TableViewDataSource,
                                     public virtual ui::TableViewDelegate,
                                     public virtual ui::TableViewHeightForRow,
                                     public virtual ui::TextFieldDelegate {
public:
  static constexpr const char* kCellIdentifier = "NameEditorOrPickerCell";

  explicit NameEditorOrPickerController(std::string nibName = "NameEditorOrPicker");
  ~NameEditorOrPickerController() override;

  // The shared logbook, kept at creation for the subclasses' queries.
  DivesData& logbook() const { return *logbook_; }

  const std::shared_ptr<ui::TextField>& nameField() { view(); return nameField_; }
  const std::shared_ptr<ui::TableView>& namesTableView() { view(); return namesTableView_; }
  // The offered rows as texts; subclasses that offer records keep their own and override the
  // row count and text below.
  std::vector<std::string>& matchingItems() { return matchingItems_; }
  bool useDoneButtonInsteadOfSaveButton() const { return useDone_; }
  void setUseDoneButtonInsteadOfSaveButton(bool d) { useDone_ = d; }
  std::shared_ptr<ui::BarButtonItem> saveButton() { return navigationItem()->rightBarButtonItem(); }

  // Whether the field becomes first responder when the view has appeared.
  virtual bool textFieldShouldBecomeFirstResponder(ui::TextField& field);
  virtual int numberOfMatchingRows() const { return static_cast<int>(matchingItems_.size()); }
  virtual std::string textForMatchingRow(int row) const;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // The base does nothing: subclasses answer the bar buttons.
  virtual void saveClicked() {}
  virtual void cancelClicked() {}

  int numberOfRowsInSection(ui::TableView&, int) override { return numberOfMatchingRows(); }
  // A default-style cell of the row's text and no accessory; a long text wraps onto the lines
  // its row is measured for.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  // As tall as every line of the row's text, measured with a checkmark so that picking the row
  // leaves its lines room.
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  void keyboardWillShow(const foundation::Notification& n);
  void keyboardWillHide(const foundation::Notification& n);

  DivesData* logbook_;
  std::vector<std::string> matchingItems_;
  bool useDone_ = false;
  std::shared_ptr<ui::TextField> nameField_;
  std::shared_ptr<ui::TableView> namesTableView_;
  std::shared_ptr<BNTableViewCell> measuringCell_;
  foundation::ScopedObserver keyboardShows_, keyboardHides_;
};
