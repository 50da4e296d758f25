// BentharMainInterface: what each idiom's main interface holds — the window, the tab bar or
// split view, the tab navigation controllers and their roots — made and connected to the
// delegate's outlets before launch finishes.
#pragma once

#include <memory>

#include "Platform/ui/Device.h"

class BentharAppDelegate;
class BentharAppDelegate_iPad;
class BentharAppDelegate_iPhone;

class BentharMainInterface {
public:
  // The idiom's delegate with its outlets connected.
  static std::shared_ptr<BentharAppDelegate> load(ui::UserInterfaceIdiom idiom);
  static void connectPhone(BentharAppDelegate_iPhone& delegate);
  static void connectPad(BentharAppDelegate_iPad& delegate);
};

// The process entry's work: loads the idiom's main interface, makes its delegate the shared
// application's and launches. Answers the launch's result.
bool BentharApplicationMain(ui::UserInterfaceIdiom idiom);
