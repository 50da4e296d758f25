// LocationRecordEditorOrPickerController: the type-ahead pickers of a dive site, a city or a
// country. The logbook's records whose names begin with the typed text (case and diacritics
// ignored) are offered in localized order; Save answers the picked record with its details
// loaded, a new unsaved record named exactly as typed, or nothing for blank text. Saving the
// stored record that was given sends the cancel action instead: nothing changed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "editors/EditorTargetActions.h"
#include "editors/NameEditorOrPickerController.h"

class LocationRecordEditorOrPickerController : public NameEditorOrPickerController,
                                               public virtual ui::TableViewDidSelectRow,
                                               public virtual ui::TextFieldShouldChangeCharacters,
                                               public virtual ui::TextFieldShouldClear,
                                               public virtual ui::TextFieldShouldReturn {
public:
  using Record = std::shared_ptr<LocationItem>;

  explicit LocationRecordEditorOrPickerController(std::string nibName);

  const Record& record() const { return record_; }
  void setRecord(Record record) { record_ = std::move(record); }
  const Record& updatedRecord() const { return updatedRecord_; }
  // The logbook's records as it lists them (names only), read on first use.
  const std::vector<Record>& recordList();
  const std::vector<Record>& matchingRecords() const { return matchingRecords_; }

  // The offered rows become the records whose names begin with `text` (all for nothing or "").
  void updateMatchingItemsFilteredByText(const std::optional<std::string>& text);

  int numberOfMatchingRows() const override { return static_cast<int>(matchingRecords_.size()); }
  std::string textForMatchingRow(int row) const override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  bool textFieldShouldClear(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  void saveClicked() override;
  void cancelClicked() override { sendCancel(); }

protected:
  virtual std::optional<std::vector<Record>> loadRecordList() = 0;
  virtual void loadDetails(LocationItem& record) = 0;
  virtual Record newRecord() const = 0;
  virtual void sendAction() = 0;
  virtual void sendCancel() = 0;

private:
  void markOnly(ui::TableViewCell* picked);

  Record record_;
  Record updatedRecord_;
  std::optional<std::vector<Record>> recordList_;
  std::vector<Record> matchingRecords_;
};

// The typed accessors and the actions, sent with the picker as its own class.
template <class Self, class Item>
class TypedLocationRecordPicker : public LocationRecordEditorOrPickerController, public EditorTargetActions<Self> {
public:
  using LocationRecordEditorOrPickerController::LocationRecordEditorOrPickerController;

protected:
  std::shared_ptr<Item> typed(const Record& r) const { return std::dynamic_pointer_cast<Item>(r); }
  Record newRecord() const override { return std::make_shared<Item>(); }
  void sendAction() override { EditorTargetActions<Self>::sendAction(); }
  void sendCancel() override { EditorTargetActions<Self>::sendCancelAction(); }
};

class DiveSiteEditorOrPickerController : public TypedLocationRecordPicker<DiveSiteEditorOrPickerController, DiveSiteItem> {
public:
  explicit DiveSiteEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypedLocationRecordPicker(std::move(nibName)) {}
  std::shared_ptr<DiveSiteItem> diveSiteItem() const { return typed(record()); }
  void setDiveSiteItem(std::shared_ptr<DiveSiteItem> item) { setRecord(std::move(item)); }
  std::shared_ptr<DiveSiteItem> updatedDiveSiteItem() const { return typed(updatedRecord()); }

protected:
  std::optional<std::vector<Record>> loadRecordList() override;
  void loadDetails(LocationItem& record) override;
};

class CityEditorOrPickerController : public TypedLocationRecordPicker<CityEditorOrPickerController, CityItem> {
public:
  explicit CityEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypedLocationRecordPicker(std::move(nibName)) {}
  std::shared_ptr<CityItem> cityItem() const { return typed(record()); }
  void setCityItem(std::shared_ptr<CityItem> item) { setRecord(std::move(item)); }
  std::shared_ptr<CityItem> updatedCityItem() const { return typed(updatedRecord()); }

protected:
  std::optional<std::vector<Record>> loadRecordList() override;
  void loadDetails(LocationItem& record) override;
};

class CountryEditorOrPickerController : public TypedLocationRecordPicker<CountryEditorOrPickerController, CountryItem> {
public:
  explicit CountryEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypedLocationRecordPicker(std::move(nibName)) {}
  std::shared_ptr<CountryItem> countryItem() const { return typed(record()); }
  void setCountryItem(std::shared_ptr<CountryItem> item) { setRecord(std::move(item)); }
  std::shared_ptr<CountryItem> updatedCountryItem() const { return typed(updatedRecord()); }

protected:
  std::optional<std::vector<Record>> loadRecordList() override;
  void loadDetails(LocationItem& record) override;
};
