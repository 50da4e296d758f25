#include "Classes/shell/ImageViewer.h"

#include <algorithm>

#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"

namespace {

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

}  // namespace

ImageViewer::ImageViewer(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(kPopoverSize);
}

ImageViewer::~ImageViewer() {
  stopHideTimer();
  if (imageView_) imageView_->removeFromSuperview();
}

void ImageViewer::setImage(std::shared_ptr<graphics::Image> image) {
  if (image == image_) return;
  image_ = std::move(image);
  if (imageView_) imageView_->removeFromSuperview();
  imageView_.reset();
}

unsigned ImageViewer::edgesForExtendedLayout() const { return isPad() ? 15 : 11; }

ui::NavigationController* ImageViewer::navigation() const {
  if (auto* current = navigationController()) return current;
  // While it is being popped the viewer has already left the stack.
  return static_cast<ui::NavigationController*>(navigation_.lock().get());
}

ui::NavigationBar* ImageViewer::navigationBar() const {
  auto* navigation = this->navigation();
  return navigation ? navigation->navigationBar().get() : nullptr;
}

void ImageViewer::ensureImageView() {
  if (imageView_) return;
  imageView_ = std::make_shared<ui::ImageView>(image_);
  imageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
}

void ImageViewer::fitImageView() {
  if (!imageView_ || !image_) return;
  ui::Size image = image_->size();
  ui::Rect bounds = view()->bounds();
  double factor = std::min(bounds.width() / image.width, bounds.height() / image.height);
  imageView_->setBounds(ui::Rect(imageView_->bounds().origin, ui::Size{image.width * factor, image.height * factor}));
  imageView_->setCenter(ui::Point{bounds.midX(), bounds.midY()});
}

void ImageViewer::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setAutoresizesSubviews(true);
  if (image_ && !imageView_) {
    ensureImageView();
    imageView_->setCenter(ui::Point{view()->bounds().midX(), view()->bounds().midY()});
  }
}

void ImageViewer::viewWillAppear(bool animated) {
  stopHideTimer();
  if (auto* current = navigationController()) navigation_ = current->weak_from_this();
  if (auto* bar = navigationBar()) {
    savedBarStyle_ = bar->barStyle();
    if (isPad())
      bar->setTitleTextColor(ui::Color::whiteColor());
    else
      bar->setBarStyle(ui::BarStyle::Black);
    savedBarTranslucent_ = bar->isTranslucent();
    bar->setTranslucent(true);
  }
  if (image_) {
    ensureImageView();
    fitImageView();
    view()->addSubview(imageView_);
  }
  ui::ViewController::viewWillAppear(animated);
}

void ImageViewer::viewDidAppear(bool animated) {
  if (image_) {
    if (!imageView_) {
      ensureImageView();
      view()->addSubview(imageView_);
    }
    ui::View::animateWithDuration(0.3, [this] { fitImageView(); });
  }
  ui::ViewController::viewDidAppear(animated);
  startHideTimer();
}

void ImageViewer::viewWillDisappear(bool animated) {
  if (!isPad()) {
    stopHideTimer();
    showTopBarsAnimated(false);
  }
  if (auto* bar = navigationBar()) {
    bar->setBarStyle(savedBarStyle_);
    bar->setTranslucent(savedBarTranslucent_);
    if (isPad()) bar->setTitleTextColor(std::nullopt);
  }
  ui::ViewController::viewWillDisappear(animated);
}

void ImageViewer::viewDidDisappear(bool animated) {
  if (imageView_) imageView_->removeFromSuperview();
  ui::ViewController::viewDidDisappear(animated);
}

void ImageViewer::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  if (!image_) return;
  if (!imageView_) {
    ensureImageView();
    view()->addSubview(imageView_);
  }
  ui::View::animateWithDuration(duration, [this] { fitImageView(); });
}

void ImageViewer::stopHideTimer() {
  if (hideTimer_) hideTimer_->invalidate();
  hideTimer_.reset();
}

void ImageViewer::startHideTimer() {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  hideTimer_ = dispatch::Timer::scheduled(kBarsHideDelay, false, [weak] {
    if (auto self = std::static_pointer_cast<ImageViewer>(weak.lock())) self->topBarsTimerFired();
  });
}

void ImageViewer::touchesBegan() {
  if (hideTimer_) {
    stopHideTimer();
    hideTopBarsAnimated(true);
    return;
  }
  showTopBarsAnimated(true);
  startHideTimer();
}

void ImageViewer::topBarsTimerFired() {
  stopHideTimer();
  hideTopBarsAnimated(true);
}

void ImageViewer::hideTopBarsAnimated(bool animated) {
  ui::Application::sharedApplication().setStatusBarHidden(true);
  if (auto* navigation = this->navigation()) navigation->setNavigationBarHidden(true, animated);
}

void ImageViewer::showTopBarsAnimated(bool animated) {
  ui::Application::sharedApplication().setStatusBarHidden(false);
  if (auto* navigation = this->navigation()) navigation->setNavigationBarHidden(false, animated);
}
