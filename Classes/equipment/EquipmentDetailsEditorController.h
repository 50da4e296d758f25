// EquipmentDetailsEditorController: names an equipment item — its name and its manufacturer,
// one field in each of two sections. Save hands both back; the caller stores them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editors/NameEditorController.h"

class EquipmentDetailsEditorController : public NameEditorController,
                                         public virtual ui::TableViewNumberOfSections,
                                         public virtual ui::TableViewTitleForHeader {
public:
  explicit EquipmentDetailsEditorController(std::string nibName = "EquipmentDetailsEditor");

  const std::optional<std::string>& manufacturer() const { return manufacturer_; }
  // Also the working copy handed back unless the field changes it.
  void setManufacturer(std::optional<std::string> manufacturer);
  const std::string& updatedManufacturer() const { return updatedManufacturer_; }
  const std::string& placeholderManufacturer() const { return placeholderManufacturer_; }
  void setPlaceholderManufacturer(std::string p) { placeholderManufacturer_ = std::move(p); }

  const std::shared_ptr<ui::TextField>& manufacturerField() { view(); return manufacturerField_; }
  const std::shared_ptr<ui::TableViewCell>& manufacturerFieldCell() { view(); return manufacturerFieldCell_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

  // Return in the manufacturer field moves to the name field.
  bool textFieldShouldReturn(ui::TextField& field) override;
  bool textFieldShouldEndEditing(ui::TextField& field) override;
  void saveClicked() override;

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

protected:
  std::string missingNamePrompt() const override;

private:
  std::optional<std::string> manufacturer_;
  std::string updatedManufacturer_;
  std::string placeholderManufacturer_;
  std::shared_ptr<ui::TableViewCell> manufacturerFieldCell_;
  std::shared_ptr<ui::TextField> manufacturerField_;
};
