// BNDatesEditorController: two dates over one date picker in GMT, each row clearable. A tap on
// a row puts its date on the picker (an empty row takes the proposed date); Clear empties the
// row on the picker. Subclasses name the rows and propose dates.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"
#include "Platform/ui/TableView.h"
#include "editors/DateEditorBaseController.h"
#include "editors/EditorTargetActions.h"

class BNDatesEditorController : public DateEditorBaseController,
                                public virtual ui::TableViewTitleForFooter,
                                public virtual ui::TableViewDidSelectRow,
                                public EditorTargetActions<BNDatesEditorController> {
public:
  static constexpr int kFirstDate = 0;
  static constexpr int kSecondDate = 1;

  explicit BNDatesEditorController(std::string nibName = "BNDatesEditor");
  ~BNDatesEditorController() override;

  const std::optional<foundation::Date>& firstDate() const { return given_[kFirstDate]; }
  void setFirstDate(std::optional<foundation::Date> date) { setDate(kFirstDate, date); }
  const std::optional<foundation::Date>& secondDate() const { return given_[kSecondDate]; }
  void setSecondDate(std::optional<foundation::Date> date) { setDate(kSecondDate, date); }
  // What was given, exactly, until a person changes that row; nothing once cleared.
  const std::optional<foundation::Date>& updatedFirstDate() const { return updated_[kFirstDate]; }
  const std::optional<foundation::Date>& updatedSecondDate() const { return updated_[kSecondDate]; }
  // The row on the picker now.
  int dateBeingEdited() const { return editing_; }

  // The row titles: the long one, or the short one where the row is narrow.
  virtual std::string titleForDate(int index, bool shortTitle) const;
  virtual std::optional<std::string> footerText() const { return std::nullopt; }
  // The date an empty row starts at: today (where the device is) at midnight GMT.
  virtual foundation::Date proposedDate(int index) const;

  const std::shared_ptr<ui::TableView>& tableView() { view(); return tableView_; }
  const std::shared_ptr<ui::Button>& clearButton() { view(); return clearButton_; }
  // Whether the rows are narrow and show the short titles (a phone turned sideways).
  bool usesShortTitles() const { return shortTitles_; }

  void loadView() override;
  void viewDidLoad() override;
  void arrangeViews(ui::InterfaceOrientation orientation) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }
  void clearClicked();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForFooterInSection(ui::TableView& tableView, int section) override { return footerText(); }
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
  void datePickerChanged() override;

private:
  void setDate(int index, std::optional<foundation::Date> date);
  void edit(int index);
  void placePicker();

  std::optional<foundation::Date> given_[2];
  std::optional<foundation::Date> updated_[2];
  int editing_ = kFirstDate;
  bool shortTitles_ = false;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Button> clearButton_;
};
