#include "buddies/BuddySyncExplaination.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kExplanation =
    "Buddies and shops are kept with your Contacts. A buddy or shop that you pick from your Contacts stays "
    "linked with that contact (green mark): change the contact and the logbook follows. A buddy or shop "
    "made without a contact is kept by the logbook alone (grey mark).";
constexpr double kMargin = 20;
// The overlay's text starts this far down; the button below it is this high, with room above
// and below it.
constexpr double kTextTop = 3 * kMargin;
constexpr double kButtonHeight = 40;
constexpr double kAboveButton = 2 * kMargin;
constexpr double kBelowButton = kMargin;
// The text's distance from the top of the form sheet without bars.
constexpr double kTopConstant = 20;

}  // namespace

BuddySyncExplaination::BuddySyncExplaination() : ui::View(ui::Rect{0, 0, 320, 480}) {
  setBackgroundColor(ui::Color::withWhite(0.1, 0.92));
  message_ = std::make_shared<ui::Label>(ui::Rect{});
  message_->setNumberOfLines(0);
  message_->setTextColor(ui::Color::whiteColor());
  message_->setBackgroundColor(ui::Color::clearColor());
  message_->setText(foundation::localized(kExplanation));
  addSubview(message_);
  auto button = std::make_shared<ui::Button>(ui::ButtonTypeRoundedRect, ui::Rect{});
  button->setTitle(foundation::localized("Got It"));
  button_ = button;
  addSubview(button_);
}

std::shared_ptr<BuddySyncExplaination> BuddySyncExplaination::create() {
  auto overlay = std::make_shared<BuddySyncExplaination>();
  std::weak_ptr<BuddySyncExplaination> weak = overlay;
  static_cast<ui::Button&>(*overlay->button_)
      .addTarget(ui::Control::Action(weak, [weak](ui::Control&) {
                   if (auto self = weak.lock()) self->dismiss();
                 }),
                 ui::ControlEvent::TouchUpInside);
  return overlay;
}

double BuddySyncExplaination::textHeightForWidth(double width) {
  const ui::Font font = ui::Label(ui::Rect{}).font();
  return std::ceil(ui::sizeOfText(foundation::localized(kExplanation), font, ui::Size{std::max(0.0, width - 2 * kMargin), 0},
                                  ui::LineBreakMode::WordWrap)
                       .height);
}

double BuddySyncExplaination::heightThatFits(double width) {
  return kTextTop + textHeightForWidth(width) + kAboveButton + kButtonHeight + kBelowButton;
}

void BuddySyncExplaination::layoutSubviews() {
  ui::View::layoutSubviews();
  const ui::Rect b = bounds();
  // The button keeps to the bottom edge and the text stands in the room above it, never shorter
  // than its lines. Short of room (a popover squeezed beside its anchor), the margins above the
  // text and above the button give way first, down to one margin each.
  const double textHeight = textHeightForWidth(b.width());
  const double least = kMargin + textHeight + kMargin + kButtonHeight + kBelowButton;
  const double top = kMargin + std::clamp(b.height() - least, 0.0, kTextTop - kMargin);
  const double buttonY = std::max(b.height() - kBelowButton - kButtonHeight, top + textHeight + kMargin);
  const double room = std::max(textHeight, buttonY - kAboveButton - top);
  message_->setFrame(ui::Rect{kMargin, top, b.width() - 2 * kMargin, room});
  button_->setFrame(ui::Rect{b.width() / 2 - 60, buttonY, 120, kButtonHeight});
}

bool BuddySyncExplaination::isShownOn(const ui::View& host) {
  for (const auto& sub : host.subviews())
    if (auto* overlay = dynamic_cast<BuddySyncExplaination*>(sub.get()); overlay && !overlay->dismissing_) return true;
  return false;
}

bool BuddySyncExplaination::isDue() {
  auto* delegate = BentharApplicationServices::shared();
  return delegate && !delegate->informedAboutBuddySync();
}

void BuddySyncExplaination::showOnView(ui::View* host) {
  if (!host) return;
  ui::Rect f = frame();
  const double hostHeight = host->frame().height();
  f.origin.y += hostHeight;
  setFrame(f);
  host->addSubview(shared_from_this());
  ui::View::animateWithDuration(kSlideDuration, [this, hostHeight] {
    ui::Rect to = frame();
    to.origin.y -= hostHeight;
    setFrame(to);
  });
}

void BuddySyncExplaination::dismiss() {
  ui::View* host = superview();
  if (!host) return;
  auto keep = shared_from_this();
  dismissing_ = true;
  const double hostHeight = host->frame().height();
  ui::View::animateWithDuration(
      kSlideDuration,
      [this, hostHeight] {
        ui::Rect to = frame();
        to.origin.y += hostHeight;
        setFrame(to);
      },
      [keep](bool) { keep->removeFromSuperview(); });
}

ui::Rect BuddySyncExplaination::visibleRectOf(const ui::View& host) { return host.bounds(); }

void BuddySyncExplaination::keepOnTop(ui::View& host) {
  const auto subviews = host.subviews();
  for (size_t i = 0; i < subviews.size(); ++i) {
    auto* overlay = dynamic_cast<BuddySyncExplaination*>(subviews[i].get());
    if (!overlay || overlay->dismissing_) continue;
    if (i + 1 < subviews.size()) host.bringSubviewToFront(overlay);
    if (const ui::Rect shown = visibleRectOf(host); overlay->frame() != shown) overlay->setFrame(shown);
  }
}

BuddySyncExplanationViewController::BuddySyncExplanationViewController(std::string nibName)
    : ui::ViewController(std::move(nibName)) {}

double BuddySyncExplanationViewController::loadedTopConstant() { return kTopConstant; }

void BuddySyncExplanationViewController::loadView() {
  ui::ViewController::loadView();
  view()->setBackgroundColor(ui::Color::whiteColor());
  message_ = std::make_shared<ui::Label>(ui::Rect{});
  message_->setNumberOfLines(0);
  message_->setText(foundation::localized(kExplanation));
  view()->addSubview(message_);
}

void BuddySyncExplanationViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  topConstant_ = kTopConstant;
  auto self = sharedSelf<BuddySyncExplanationViewController>(this);
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &BuddySyncExplanationViewController::dismiss)));
}

void BuddySyncExplanationViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  // The bars above take room only while the sheet is inside a navigation controller that shows them.
  double guide = 0;
  if (auto* nav = navigationController(); nav && !nav->isNavigationBarHidden()) guide = ui::kNavigationBarHeight;
  topConstant_ = kTopConstant + guide;
  const ui::Rect b = view()->bounds();
  message_->setFrame(ui::Rect{kMargin, topConstant_, b.width() - 2 * kMargin, b.height() - topConstant_ - kMargin});
}

void BuddySyncExplanationViewController::dismiss() {
  if (auto* parent = parentViewController()) parent->dismissViewControllerAnimated(true);
  else dismissViewControllerAnimated(true);
}

void showBuddySyncExplanationOnce(ui::ViewController& screen, bool formSheet) {
  auto* delegate = BentharApplicationServices::shared();
  if (!delegate || delegate->informedAboutBuddySync()) return;
  if (formSheet) {
    auto sheet = std::make_shared<BuddySyncExplanationViewController>();
    auto nav = std::make_shared<ui::NavigationController>(sheet);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    screen.presentViewController(nav, true);
  } else {
    auto overlay = BuddySyncExplaination::create();
    const auto& tabs = delegate->tabBarController();
    if (tabs && tabs->isViewLoaded() && !(tabs->selectedViewController() && tabs->selectedViewController()->presentedViewController())) {
      overlay->setFrame(tabs->view()->bounds());
      overlay->showOnView(tabs->view().get());
    } else {
      // Over what the screen shows of its view: a popover or a modal screen may be smaller than
      // the overlay as built, and a table may be scrolled.
      overlay->setFrame(BuddySyncExplaination::visibleRectOf(*screen.view()));
      overlay->showOnView(screen.view().get());
    }
  }
  delegate->setInformedAboutBuddySync(true);
}
