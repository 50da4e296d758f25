// DiveTimeOffsetEditorController: edits the dive time logged before this logbook's first dive,
// in days, hours and minutes or in hours and minutes as the total dive time format says. It
// keeps the result in updatedDiveTimeOffset (whole minutes) and never writes the logbook.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "editors/EditorTargetActions.h"

class DiveTimeOffsetEditorController : public ui::TableViewController,
                                       public EditorTargetActions<DiveTimeOffsetEditorController>,
                                       public virtual ui::TableViewTitleForHeader,
                                       public virtual ui::TableViewTitleForFooter,
                                       public virtual ui::TableViewWillSelectRow,
                                       public virtual ui::TextFieldShouldChangeCharacters,
                                       public virtual ui::TextFieldShouldReturn {
public:
  // Tags of the fields in their cell.
  static constexpr int kDaysTag = 3;
  static constexpr int kHoursTag = 2;
  static constexpr int kMinutesTag = 1;
  static constexpr int64_t kMinutesPerDay = 1440;
  static constexpr int64_t kMinutesPerHour = 60;
  static constexpr const char* kHoursMinutesIdentifier = "DiveTimeOffsetEditorHoursMinutesCell";
  static constexpr const char* kDaysHoursMinutesIdentifier = "DiveTimeOffsetEditorHoursDaysMinutesCell";
  // On the pad the first field takes the keyboard this much later.
  static constexpr double kPadFirstResponderDelay = 0.1;

  explicit DiveTimeOffsetEditorController(std::string nibName = "DiveTimeOffsetEditor");
  ~DiveTimeOffsetEditorController() override;

  const std::optional<double>& diveTimeOffset() const { return diveTimeOffset_; }
  // An equal value (or nothing again) changes nothing; otherwise it becomes the result too and
  // fills the fields.
  void setDiveTimeOffset(std::optional<double> minutes);
  const std::optional<int64_t>& updatedDiveTimeOffset() const { return updatedDiveTimeOffset_; }

  void saveClicked();
  void cancelClicked();

  // True: hours and minutes ("TotalDiveTimeFormat" 1); false: days, hours and minutes.
  static bool hoursLayout();
  // The cell of the current layout and its field of `tag` (nullptr when the layout has none).
  const std::shared_ptr<ui::TableViewCell>& daysHoursMinutesCell() { view(); return daysHoursMinutesCell_; }
  const std::shared_ptr<ui::TableViewCell>& hoursMinutesCell() { view(); return hoursMinutesCell_; }
  ui::TextField* field(int tag);

  // Whether `text` may stand in a field: empty, a sign being typed, or one integer of the
  // locale (sign and white space allowed) that fits 64 bits.
  static bool isAcceptableFieldText(const std::string& text);
  // Days × 1440 + hours × 60 + minutes of the shown layout, held at the 64-bit ends.
  int64_t joinedFields();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForFooterInSection(ui::TableView& tableView, int section) override;
  std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return std::nullopt; }
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(ui::TextField& field) override;

private:
  std::shared_ptr<ui::TableViewCell> makeCell(const char* identifier, const std::vector<int>& tags);
  // Writes the result into the fields of both cells.
  void fillFields();
  void makeFirstFieldFirstResponder();

  std::optional<double> diveTimeOffset_;
  std::optional<int64_t> updatedDiveTimeOffset_;
  std::shared_ptr<ui::TableViewCell> daysHoursMinutesCell_;
  std::shared_ptr<ui::TableViewCell> hoursMinutesCell_;
};
