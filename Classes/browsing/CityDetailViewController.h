// CityDetailViewController: the iPad pane of one city or island — its type, photo and notes.
#pragma once

#include <memory>

#include "browsing/LocationDetailViewController.h"
#include "database/CityItem.h"
#include "shell/RecordListController.h"

class CityTypeEditorController;

class CityDetailViewController : public LocationRecordPane<CityItem> {
public:
  explicit CityDetailViewController(std::string nibName = "CityDetailView");

  const std::shared_ptr<CityItem>& cityItem() const { return item_; }
  void setCityItem(std::shared_ptr<CityItem> city) { setItem(std::move(city)); }
  void reloadCityDetails() { reloadDetails(); }

  const std::shared_ptr<DropShadowLabel>& cityType() { view(); return cityType_; }
  void postCityTypeEditor();
  void updateCityType(CityTypeEditorController& editor);

protected:
  // The notes, the only long text of the page, stay above the keyboard.
  void keyboardWillShowAdjustments(ui::Rect keyboard) override { fitNotesFrameAboveKeyboard(keyboard); }
  void keyboardWillHideAdjustments(ui::Rect) override { restoreNotesFrame(); }
  std::vector<Field> makeFields() override;
  void reloadFields() override;

private:
  std::shared_ptr<DropShadowLabel> cityType_;
};
