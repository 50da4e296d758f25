// CitiesViewer: one city or island on iPhone — name, type, comments and photo, edited in place.
#pragma once

#include <memory>

#include "browsing/LocationItemViewer.h"
#include "database/CityItem.h"
#include "shell/RecordListController.h"

class NameEditorController;
class CityTypeEditorController;

class CitiesViewer : public LocationRecordViewer<CityItem> {
public:
  enum Row { kName = 0, kType, kComments, kRowCount };

  explicit CitiesViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<CityItem>& cityItem() const { return item_; }
  void setCityItem(std::shared_ptr<CityItem> item) { item_ = std::move(item); }

  int fieldRowCount() const override { return kRowCount; }
  std::string titleForRow(int row) const override;
  std::string contentsForRow(int row) const override;
  bool rowIsFilled(int row) const override;
  bool rowOpensWhileViewing(int row) const override { return row == kComments; }

  void updateCityName(NameEditorController& editor);
  void updateCityType(CityTypeEditorController& editor);

protected:
  void openEditorForRow(int row) override;
  void rowTappedWhileViewing(int row) override;
  void clearRow(int row) override;
  void removeRecord() override;
};
