// BuddySyncExplaination: the one-time explanation that buddies and shops are kept with the
// device's contacts, as an overlay that slides up over a screen and slides down when closed.
// BuddySyncExplanationViewController: the same explanation as a screen for a form sheet (iPad).
// Whoever shows it first sets the application's informedAboutBuddySync, so it is shown once.
#pragma once

#include <memory>

#include "Platform/ui/Label.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"

class BuddySyncExplaination : public ui::View {
public:
  // Both slides take this long.
  static constexpr double kSlideDuration = 0.3;

  // The overlay with its text and close button; the caller sets its frame and shows it.
  static std::shared_ptr<BuddySyncExplaination> create();

  // Starts just below the host's bottom edge and slides up to the top the caller gave it.
  void showOnView(ui::View* host);
  // Slides down out of sight, then leaves its superview.
  void dismiss();
  // What of `host` is in sight: its bounds, which for a scrolled table start at its offset.
  static ui::Rect visibleRectOf(const ui::View& host);
  // Puts an overlay shown on `host` back above the host's other subviews and over the part of
  // the host in sight: a table adds its rows and headers as they come into sight or are
  // reloaded, each on top of what it holds, and scrolls under the overlay. Every screen whose
  // own view may host the overlay calls this whenever it has laid out.
  static void keepOnTop(ui::View& host);
  // The height an overlay `width` wide needs to show its whole text with the button below it.
  static double heightThatFits(double width);
  // Whether an overlay is on `host` and not on its way out.
  static bool isShownOn(const ui::View& host);
  // Whether the explanation is still to be shown (the application was not told yet).
  static bool isDue();

  BuddySyncExplaination();
  void layoutSubviews() override;

private:
  // The height of the text laid out in an overlay `width` wide.
  static double textHeightForWidth(double width);

  std::shared_ptr<ui::Label> message_;
  std::shared_ptr<ui::View> button_;
  bool dismissing_ = false;
};

class BuddySyncExplanationViewController : public ui::ViewController {
public:
  explicit BuddySyncExplanationViewController(std::string nibName = "BuddySyncExplanationViewController");

  // The distance from the top of the view to the text, as laid out without bars.
  static double loadedTopConstant();
  // What the text's distance from the top is now: the loaded distance plus the bars above.
  double topToAnchorViewConstant() const { return topConstant_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Closes the form sheet.
  void dismiss();

private:
  std::shared_ptr<ui::Label> message_;
  double topConstant_ = 0;
};

// Shows the explanation once from `screen` (the buddy and shop lists and a dive's or trip's
// buddy list call it when they have appeared): nothing when the application was already told.
// `formSheet` presents the view controller (the iPad browsers), else the overlay goes over the
// tab bar controller's view when the selected tab presents nothing, else over the part of the
// screen's own view in sight (a modal screen, a popover), where the screen keeps it on top
// (keepOnTop).
void showBuddySyncExplanationOnce(ui::ViewController& screen, bool formSheet);
