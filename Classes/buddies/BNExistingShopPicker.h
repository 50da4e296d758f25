// BNExistingShopPicker: the dive-shop list, the shops tab's root.
#pragma once

#include <memory>

#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;
class ShopItem;

class BNExistingShopPicker : public ui::TableViewController,
                             public virtual ui::TableViewDidSelectRow,
                             public BentharApplicationProtocol::PrepareToReloadData,
                             public BentharApplicationProtocol::ReloadData,
                             public BentharApplicationProtocol::MovingToTheMoreNavigationController {
public:
  explicit BNExistingShopPicker(std::string nibName = "ExistingShopPickerView");

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // The list then starts without a remembered selection and position.
  static void resetInitialDefaults();

  // --- Picker ---
  using Action = ui::TargetAction<BNExistingShopPicker&>;
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*selectedAction)(BNExistingShopPicker&),
                 void (T::*cancelAction)(BNExistingShopPicker&)) {
    selectedAction_ = Action::bind(target, selectedAction);
    cancelAction_ = Action::bind(target, cancelAction);
  }
  void setSelectedAction(Action a) { selectedAction_ = std::move(a); }
  void setCancelAction(Action a) { cancelAction_ = std::move(a); }
  bool isPicker() const { return selectedAction_.isSet(); }
  const std::shared_ptr<ShopItem>& selectedShop() const { return selectedShop_; }
  void cancelClicked() { cancelAction_.send(*this); }

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  void prepareToReloadData() override {}
  void reloadData() override;
  void movingToTheMoreNavigationController() override {}

private:
  BNRootViewController* rootViewController_ = nullptr;
  Action selectedAction_, cancelAction_;
  std::shared_ptr<ShopItem> selectedShop_;
};
