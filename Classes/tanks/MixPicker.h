// MixPicker: the saved gas mixes — a short ordered list of oxygen and helium percentages kept in
// the user's Library folder and mirrored into the cloud key-value store — and the screen that
// chooses, adds, edits, deletes and reorders them for the mix editor.
#pragma once

#include <filesystem>
#include <optional>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"
#include "editors/ListPickerController.h"

class MixEditorController;

class MixPicker : public ListPickerController,
                  public virtual ui::TableViewDidSelectRow,
                  public virtual ui::TableViewCanEditRow,
                  public virtual ui::TableViewCommitEditingStyle,
                  public virtual ui::TableViewCanMoveRow,
                  public virtual ui::TableViewMoveRow {
public:
  static constexpr const char* kCellIdentifier = "Cell";

  explicit MixPicker(std::string nibName = "ListPicker");

  // The saved mixes: "com.orvanite.MixItems.plist" in the user's Library folder.
  static std::filesystem::path mixItemsFilePath();
  // Whether `items` has the form of the saved mixes: an array of dictionaries whose "O2" and
  // "He", where present, are numbers (not truth values) from 0 to 100.
  static bool isValidMixItems(const foundation::Value& items);
  // Writes `items` as the saved mixes (atomically, as an XML property list). A file there that
  // holds no saved mixes is first set aside ("com.orvanite.MixItems-unreadable-<time>.plist");
  // when it cannot be, nothing is written.
  static bool writeMixItemsFile(const foundation::Value& items, foundation::Error* error = nullptr);

  // The mixes, read on first use: the saved file; without one the mixes the application ships;
  // a file that holds no mixes, or neither file, gives a short list of its own. Each is a
  // dictionary with the percentages "O2" and "He".
  const foundation::Array& mixItems();
  void setMixItems(foundation::Array items) { mixItems_ = std::move(items); }
  // Saves the mixes to the file (atomically, as an XML property list) and puts the same list in
  // the cloud key-value store under "MixItems", so the user's other devices get it; the store
  // is written even when the file cannot be (that is logged). False when the file was not
  // written; nothing happens before the list was read.
  bool updateMixItems();

  // The calling editor's mix, the start of a new saved mix.
  const std::optional<double>& percentO2() const { return percentO2_; }
  void setPercentO2(std::optional<double> v) { percentO2_ = v; }
  const std::optional<double>& percentHe() const { return percentHe_; }
  void setPercentHe(std::optional<double> v) { percentHe_ = v; }
  // The chosen mix, read by the caller in its action.
  const std::optional<double>& updatedPercentO2() const { return updatedPercentO2_; }
  const std::optional<double>& updatedPercentHe() const { return updatedPercentHe_; }
  const std::optional<foundation::Value>& editingMixItem() const { return editingMixItem_; }

  bool useSaveCancelButtons() const override { return false; }
  void viewDidLoad() override;
  void addAction() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // The mix editor's actions.
  void addNewMix(MixEditorController& editor);
  void updateSavedMix(MixEditorController& editor);
  void commonCancelAction(MixEditorController& editor);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  void moveRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& from, const ui::IndexPath& to) override;

private:
  foundation::Array& items();
  std::shared_ptr<MixEditorController> makeEditor(const std::string& title, std::optional<double> o2, std::optional<double> he);
  void showEditor(const std::shared_ptr<MixEditorController>& editor, bool plainNavigation);
  void closeEditor(MixEditorController& editor);

  std::optional<foundation::Array> mixItems_;
  std::optional<double> percentO2_, percentHe_;
  std::optional<double> updatedPercentO2_, updatedPercentHe_;
  std::optional<foundation::Value> editingMixItem_;
};
