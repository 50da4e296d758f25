// ImageViewer: the full-screen photo screen. It shows one photo aspect-fitted and centred, darkens
// and lightens the navigation bar while it is shown, hides the status and navigation bars 3
// seconds after it comes on screen and toggles them with each touch.
#pragma once

#include <memory>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/ViewController.h"

class ImageViewer : public ui::ViewController {
public:
  // How long the bars stay after the viewer comes on screen or a touch brings them back.
  static constexpr double kBarsHideDelay = 3;
  static constexpr ui::Size kPopoverSize{430, 320};

  explicit ImageViewer(std::string nibName = "ImageViewer");
  ~ImageViewer() override;

  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  // A new image drops the image view, so the next appearance or rotation makes one for it.
  void setImage(std::shared_ptr<graphics::Image> image);
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  bool isHideTimerRunning() const { return hideTimer_ != nullptr; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
  // Light content: the bars are dark while the viewer shows.
  int preferredStatusBarStyle() const { return 1; }
  // All edges on iPad, all but the bottom one on iPhone.
  unsigned edgesForExtendedLayout() const;

  // A touch while the timer runs hides the bars at once; otherwise they come back for 3 seconds.
  void touchesBegan();
  void topBarsTimerFired();
  void hideTopBarsAnimated(bool animated);
  void showTopBarsAnimated(bool animated);

private:
  void startHideTimer();
  void stopHideTimer();
  void ensureImageView();
  // Aspect-fits the image view to the view and centres it.
  void fitImageView();
  ui::NavigationController* navigation() const;
  ui::NavigationBar* navigationBar() const;

  std::shared_ptr<graphics::Image> image_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<dispatch::Timer> hideTimer_;
  std::weak_ptr<ui::ViewController> navigation_;
  ui::BarStyle savedBarStyle_ = ui::BarStyle::Default;
  bool savedBarTranslucent_ = true;
};
