// CityDetailViewController: the iPad pane of one city or island — its type, photo and notes.
#pragma once

#include <memory>

#include "browsing/LocationDetailViewController.h"
#include "database/CityItem.h"
#include "shell/RecordListController.h"

class CityTypeEditorController;

class CityDetailViewController : public LocationDetailViewController, public RecordListPane<CityItem> {
public:
  explicit CityDetailViewController(std::string nibName = "CityDetailView");

  const std::shared_ptr<CityItem>& cityItem() const { return cityItem_; }
  void setCityItem(std::shared_ptr<CityItem> city);
  void reloadCityDetails() { reloadDetails(); }
  LocationItem* location() const override { return cityItem_.get(); }

  void setRecord(std::shared_ptr<CityItem> record) override { setCityItem(std::move(record)); }
  std::shared_ptr<CityItem> record() const override { return cityItem_; }
  void setIsFirstItem(bool first) override { LocationDetailViewController::setIsFirstItem(first); }
  void setIsLastItem(bool last) override { LocationDetailViewController::setIsLastItem(last); }
  void setStartEditing(bool start) override { LocationDetailViewController::setStartEditing(start); }
  void refreshRecordDetails() override { reloadDetails(); }

  const std::shared_ptr<DropShadowLabel>& cityType() { view(); return cityType_; }
  void postCityTypeEditor();
  void updateCityType(CityTypeEditorController& editor);

protected:
  // The notes, the only long text of the page, stay above the keyboard.
  void keyboardWillShowAdjustments(ui::Rect keyboard) override { fitNotesFrameAboveKeyboard(keyboard); }
  void keyboardWillHideAdjustments(ui::Rect) override { restoreNotesFrame(); }
  void loadDetails() override;
  void loadImage() override;
  bool storeRecord() override;
  std::vector<Field> makeFields() override;
  void reloadFields() override;
  bool isShownRecord(const foundation::Notification& n) const override;
  void takeRecord(const foundation::Notification& n) override;

private:
  std::shared_ptr<CityItem> cityItem_;
  std::shared_ptr<DropShadowLabel> cityType_;
};
