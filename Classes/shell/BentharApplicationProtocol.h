// BentharApplicationProtocol: the optional hooks the shell sends to the tab roots (and the iPad
// root list to its list and pane); BentharApplicationEditorProtocol: the hook a list sends to
// the viewers and editors it is about to drop. A controller adopts only the hooks it wants;
// senders find them with dynamic_cast, so a hook not adopted is a hook not sent.
#pragma once

namespace ui {
class ViewController;
}

class BentharApplicationProtocol {
public:
  virtual ~BentharApplicationProtocol() = default;

  // Before the logbook file is replaced.
  class PrepareToReloadData;
  // After the logbook file was replaced.
  class ReloadData;
  // When the shell saves the screen state.
  class SaveCurrentState;
  // When the user moved the controller's tab to a place under More.
  class MovingToTheMoreNavigationController;
  // On entering the background.
  class PrepareForBackgroundByReducingMemoryUsage;
};

class BentharApplicationProtocol::PrepareToReloadData : public virtual BentharApplicationProtocol {
public:
  virtual void prepareToReloadData() = 0;
};
class BentharApplicationProtocol::ReloadData : public virtual BentharApplicationProtocol {
public:
  virtual void reloadData() = 0;
};
class BentharApplicationProtocol::SaveCurrentState : public virtual BentharApplicationProtocol {
public:
  virtual void saveCurrentState() = 0;
};
class BentharApplicationProtocol::MovingToTheMoreNavigationController : public virtual BentharApplicationProtocol {
public:
  virtual void movingToTheMoreNavigationController() = 0;
};
class BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage
    : public virtual BentharApplicationProtocol {
public:
  virtual void prepareForBackgroundByReducingMemoryUsage() = 0;
};

class BentharApplicationEditorProtocol {
public:
  virtual ~BentharApplicationEditorProtocol() = default;

  // Just before the list pops the controller.
  class WillBeRemovedFromNavigationController;
};

class BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController
    : public virtual BentharApplicationEditorProtocol {
public:
  virtual void willBeRemovedFromNavigationController() = 0;
};

// Sends a hook to `target` when it adopted it; answers whether it was sent.
// sendHook<BentharApplicationProtocol::ReloadData>(root, &BentharApplicationProtocol::ReloadData::reloadData)
template <class Hook, class Target>
bool sendHook(Target* target, void (Hook::*hook)()) {
  auto* adopter = dynamic_cast<Hook*>(target);
  if (!adopter) return false;
  (adopter->*hook)();
  return true;
}
