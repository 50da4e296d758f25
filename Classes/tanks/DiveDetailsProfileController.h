// DiveDetailsProfileController: the full-screen profile viewer. One dive's graph with the
// ceiling area, a read-out of the selected sample above it (time, depth, temperature and
// warnings), four step buttons below it, and VoiceOver announcements. On a phone in landscape
// the graph fills the screen and the bars hide 3 seconds after they last showed.
#pragma once

#include <memory>
#include <string>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"

class DiveItem;
class ProfileView;

namespace ui {
class NavigationController;
}

class DiveDetailsProfileController : public ui::ViewController {
public:
  DiveDetailsProfileController();
  ~DiveDetailsProfileController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Set before the view shows; the dive's profile is loaded when it appears, its tanks by the
  // caller.
  void setDive(std::shared_ptr<DiveItem> dive);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override;
  ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

  // The graph's control events: touch down, drag inside and touch up inside.
  void updateInfo();
  // The four step buttons.
  void buttonPress(const ui::BarButtonItem& sender);
  // The read-out of depth sample `index`; announced to VoiceOver when asked. An index outside
  // the samples empties the fields.
  void showData(int index, bool postAccessibilityAnnouncement);
  // The temperature field for temperature sample `index`; outside the samples it is emptied.
  void showTemperatureData(int index);
  void localeChanged();
  void measurementSystemChanged();
  void gotTouchDown();
  void gotDragEvent();
  void topBarsTimerFired();
  void hideTopBarsAnimated(bool animated);
  void showTopBarsAnimated(bool animated);
  void arrangeViews(ui::InterfaceOrientation orientation);

  // Outlets.
  const std::shared_ptr<ProfileView>& profileView() const { return profileView_; }
  const std::shared_ptr<ui::View>& dataDisplayView() const { return dataDisplayView_; }
  const std::shared_ptr<ui::Label>& depthLabel() const { return depthLabel_; }
  const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<ui::Label>& temperatureTitleLabel() const { return temperatureTitleLabel_; }
  const std::shared_ptr<ui::Label>& temperatureLabel() const { return temperatureLabel_; }
  const std::shared_ptr<ui::Label>& warningsLabel() const { return warningsLabel_; }
  const std::shared_ptr<ui::ImageView>& warningSymbol() const { return warningSymbol_; }
  const std::shared_ptr<ui::Toolbar>& dataControlView() const { return dataControlView_; }
  const std::shared_ptr<ui::BarButtonItem>& backToStart() const { return backToStart_; }
  const std::shared_ptr<ui::BarButtonItem>& stepBack() const { return stepBack_; }
  const std::shared_ptr<ui::BarButtonItem>& stepForward() const { return stepForward_; }
  const std::shared_ptr<ui::BarButtonItem>& goToEnd() const { return goToEnd_; }

  int currentIndex() const { return currentIndex_; }
  bool showsTemperatureData() const { return showTemperatureData_; }
  bool isHideTopBarsTimerRunning() const { return hideTopBarsTimer_ && hideTopBarsTimer_->isValid(); }
  // The sample last announced by a touch or drag while VoiceOver ran, for the whole process.
  static int lastAnnouncedIndex();
  static void setLastAnnouncedIndex(int index);

  // How long the bars stay after they showed on a phone in landscape.
  static constexpr double kTopBarsDelay = 3.0;

private:
  // The navigation controller whose bars the viewer sets.
  ui::NavigationController* barsController() const;
  bool phoneInLandscape() const;
  bool blockOneLoaded() const;
  void clearField(ui::Label& label);
  void clearReadOut();
  void stopTimer();
  void startTimer();
  void refillReadOut();
  std::string sampleTime(int index) const;

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<ProfileView> profileView_;
  std::shared_ptr<ui::View> dataDisplayView_;
  std::shared_ptr<ui::Label> depthLabel_, timeLabel_, temperatureTitleLabel_, temperatureLabel_, warningsLabel_;
  std::shared_ptr<ui::ImageView> warningSymbol_;
  std::shared_ptr<ui::Toolbar> dataControlView_;
  std::shared_ptr<ui::BarButtonItem> backToStart_, stepBack_, stepForward_, goToEnd_;
  int currentIndex_ = -1;
  bool showTemperatureData_ = false;
  std::shared_ptr<dispatch::Timer> hideTopBarsTimer_;
  std::weak_ptr<ui::NavigationController> shownIn_;
  foundation::ScopedObserver localeObserver_;
  foundation::ScopedObserver measurementObserver_;
};
