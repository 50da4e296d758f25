// BentharApplicationServices: what the application's delegate offers every screen — the tab bar,
// the capability answers, the logbook hand-over, the badge recount and the shared address book.
// The application's delegate implements it; screens reach it through shared() and never name the
// delegate itself, so the screens sit below the code that assembles them.
#pragma once

#include <cstddef>
#include <memory>

#include "shell/BentharDataServices.h"

namespace contacts {
class AddressBook;
}
namespace ui {
class TabBarController;
}

class BentharApplicationServices {
public:
  virtual ~BentharApplicationServices() = default;

  // The shared application's delegate when it offers these services (none in most unit tests).
  static BentharApplicationServices* shared();

  // --- The tab bar ---
  virtual const std::shared_ptr<ui::TabBarController>& tabBarController() const = 0;
  // The first tab index under More.
  virtual size_t moreTabBarItemIndex() const = 0;

  // --- Capability tests, each answered once per process ---
  virtual bool inAppMapViewAvailable() const = 0;
  virtual bool inAppEmailAvailable() const = 0;
  virtual bool localNotificationsAvailable() const = 0;
  // Whether a cloud account was signed in at the last look.
  virtual bool iCloudStorageCurrentlyAvailable() const = 0;

  // --- The buddy-sync explanation, shown once ---
  virtual bool informedAboutBuddySync() const = 0;
  virtual void setInformedAboutBuddySync(bool informed) = 0;

  // --- Hand-over of the logbook file: closed before it is replaced, reopened after ---
  virtual void databaseWillBeSynced() = 0;
  virtual void databaseWasSynced() = 0;

  // --- The due-equipment badge on the icon, the tab and the iPad root list ---
  virtual void updateApplicationAndTabBarBadge() = 0;

  // --- Contacts ---
  virtual std::shared_ptr<contacts::AddressBook> addressBook() = 0;
  // The logbook operations the hand-over calls (test seam).
  virtual const BentharDataServices& dataServices() const = 0;
};
