// PersonalController: the owner's personal data and certifications, the personal tab's root.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class PersonalController : public ui::TableViewController,
                           public BentharApplicationProtocol::ReloadData,
                           public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                           public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  explicit PersonalController(std::string nibName = "Personal");

  void reloadData() override;
  void movingToTheMoreNavigationController() override {}
  void prepareForBackgroundByReducingMemoryUsage() override {}
};
