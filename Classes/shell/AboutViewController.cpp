#include "shell/AboutViewController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "shell/BentharAppDelegate.h"
#include "shell/MailToLink.h"

namespace {

std::string infoString(const char* key) {
  auto value = foundation::Bundle::main().infoValue(key);
  return value ? value->stringValue() : std::string();
}

std::string displayName() { return foundation::localized("CFBundleDisplayName", "InfoPlist"); }

// Text colour of the built-in page.
constexpr const char* kPageColour = "rgb(76, 86, 108)";

}  // namespace

AboutViewController::AboutViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setTitle(foundation::localized("About"));
}

AboutViewController::~AboutViewController() {
  if (webView_) webView_->setDelegate(nullptr);
  // Alerts and the mail sheet may outlive the screen; they must not call back into it.
  for (const auto& choice : ui::ModalChoice::visibleChoices())
    if (auto* alert = dynamic_cast<ui::AlertView*>(choice.get()); alert && alert->delegate() == this) alert->setDelegate(nullptr);
  for (const auto& weak : composers_)
    if (auto mail = weak.lock(); mail && mail->mailComposeDelegate() == this) mail->setMailComposeDelegate(nullptr);
}

std::string AboutViewController::versionText() {
  return foundation::formatWithObjects(foundation::localized("Version Format"),
                                       {infoString("CFBundleShortVersionString"), infoString("CFBundleVersion")});
}

std::string AboutViewController::appNameAndVersion() {
  return foundation::formatWithObjects(foundation::localized("AboutPage AppName and Version"),
                                       {displayName(), infoString("CFBundleShortVersionString")});
}

std::string AboutViewController::builtInPage() {
  std::string head = std::string("<html><head></head><body style=\"margin:0\"><div style=\"width:100%; color:") + kPageColour +
                     "; font-weight:bold; font-size:12px; font-family:Helvetica, sans-serif; text-align:center; "
                     "vertical-align:top\"><p>";
  std::string linkStart = std::string("</p><p><a style=\"color:") + kPageColour + "\" href=\"mailto:" + kSupportEmailAddress +
                          "?subject=" + foundation::percentEncoded("Benthar support request", "") + "\">";
  std::string linkText = foundation::localized("Contact Support") + " (" + kSupportEmailAddress + ")";
  std::string end = "</a></p></div></body></html>";
  return foundation::formatWithObjects("%@%@%@%@%@", {head, appNameAndVersion(), linkStart, linkText, end});
}

std::string AboutViewController::mailBody() { return "\r\n\r\n ----- " + appNameAndVersion() + " -----\r\n\r\n"; }

void AboutViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
  const ui::Rect b = root->bounds();

  backgroundTableView_ = std::make_shared<ui::TableView>(b, ui::TableViewStyle::Grouped);
  backgroundTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(backgroundTableView_);

  infoView_ = std::make_shared<InfoView>();
  infoView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(infoView_);
  webView_ = std::make_shared<ui::WebView>();
  webView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  webView_->setDelegate(this);
  infoView_->addSubview(webView_);

  button_ = ui::Button::buttonWithType(ui::ButtonType::System);
  button_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  // The title is long for a phone's width: it shrinks to fit rather than losing its end.
  button_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  button_->titleLabel()->setMinimumScaleFactor(0.6);
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  button_->addTarget(ui::Control::Action(weakSelf,
                                         [weakSelf](ui::Control&) {
                                           if (auto self = std::static_pointer_cast<AboutViewController>(weakSelf.lock()))
                                             self->showMoreInformation();
                                         }),
                     ui::ControlEvent::TouchUpInside);
  root->addSubview(button_);
  setView(root);
}

void AboutViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  rememberedTopConstant_ = topConstant_;
  rememberedBottomConstant_ = bottomConstant_;
  rememberedContentInset_ = webView_->scrollView()->contentInset();
  rememberedIndicatorInsets_ = webView_->scrollView()->scrollIndicatorInsets();

  // The grouped background belongs to systems before extended layout edges; this one has them.
  backgroundTableView_->removeFromSuperview();
  backgroundTableView_.reset();

  navigationItem()->setTitle(foundation::formatWithObjects("%@ %@", {foundation::localized("About"), versionText()}));
  if (auto page = foundation::Bundle::main().pathForResource("about", "html"))
    webView_->loadRequest(foundation::URL::fileURLWithPath(*page));
  else
    webView_->loadHTMLString(builtInPage());
  webView_->setBackgroundColor(ui::Color::whiteColor());
  button_->setTitle(foundation::localized("Learn More (opens in Safari)"));
}

double AboutViewController::topLayoutGuideLength() {
  double covered = statusBarInset();
  auto* nav = navigationController();
  if (!nav || nav->isNavigationBarHidden() || !view()->window()) return covered;
  // The part of this view under the navigation bar, if the view reaches under it.
  double barBottom = nav->navigationBar()->convertRect(nav->navigationBar()->bounds(), nullptr).maxY();
  double top = view()->convertPoint(ui::Point{}, nullptr).y;
  return std::max(covered, barBottom - top);
}

double AboutViewController::bottomLayoutGuideLength() {
  auto* nav = navigationController();
  if (!nav || nav->isToolbarHidden() || !view()->window()) return 0;
  double barTop = nav->toolbar()->convertRect(nav->toolbar()->bounds(), nullptr).minY();
  double bottom = view()->convertRect(view()->bounds(), nullptr).maxY();
  return std::max(0.0, bottom - barTop);
}

void AboutViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  topConstant_ = rememberedTopConstant_ + topLayoutGuideLength();
  bottomConstant_ = rememberedBottomConstant_ + bottomLayoutGuideLength();
  webView_->scrollView()->setContentInset(rememberedContentInset_);
  webView_->scrollView()->setScrollIndicatorInsets(rememberedIndicatorInsets_);

  const ui::Rect b = view()->bounds();
  constexpr double kSide = 10;
  double buttonY = b.height() - bottomConstant_ - kButtonHeight;
  button_->setFrame(ui::Rect(kSide, buttonY, b.width() - 2 * kSide, kButtonHeight));
  infoView_->setFrame(ui::Rect(kSide, topConstant_, b.width() - 2 * kSide, std::max(0.0, buttonY - kSide - topConstant_)));
  webView_->setFrame(ui::Rect(1, 1, std::max(0.0, infoView_->bounds().width() - 2), std::max(0.0, infoView_->bounds().height() - 2)));
}

bool AboutViewController::shouldStartLoadWithRequest(ui::WebView&, const foundation::URL& request,
                                                     ui::WebViewNavigationType type) {
  std::string scheme = request.scheme();
  if (type == ui::WebViewNavigationType::LinkClicked) {
    if (scheme == "mailto") {
      auto* app = BentharAppDelegate::sharedDelegate();
      bool inApp = app && app->inAppEmailAvailable() && ui::MailComposeViewController::canSendMail();
      if (!inApp || !displayComposerSheetWithMailToURL(request)) launchExternalURL(request);
    } else if (scheme == "http" || scheme == "https") {
      launchExternalURL(request);
    }
    return false;
  }
  if (type == ui::WebViewNavigationType::Other) return scheme == "file" || scheme == "about";
  return false;
}

bool AboutViewController::displayComposerSheetWithMailToURL(const foundation::URL& url) {
  auto link = MailToLink::parse(url.absoluteString());
  if (!link) return false;
  auto composer = std::make_shared<ui::MailComposeViewController>();
  composer->setMailComposeDelegate(this);
  composers_.push_back(composer);
  composer->setSubject(link->subject.value_or(foundation::localized("Benthar support request", "EmailStrings")));
  composer->setToRecipients(link->toRecipients.empty() ? std::vector<std::string>{kSupportEmailAddress} : link->toRecipients);
  if (!link->ccRecipients.empty()) composer->setCcRecipients(link->ccRecipients);
  composer->setMessageBody(mailBody(), false);
  presentViewController(composer, true);
  return true;
}

void AboutViewController::didFinishWithResult(ui::MailComposeViewController& controller, ui::MailComposeResult result,
                                              const std::optional<foundation::Error>& error) {
  if (result == ui::MailComposeResult::Failed) {
    auto joined = [&](const char* message) {
      std::string text = foundation::localized(message, "EmailStrings");
      if (error && !error->failureReason.empty()) return foundation::formatWithObjects("%@: %@", {text, error->failureReason});
      return foundation::formatWithObjects("%@.", {text});
    };
    std::string title = foundation::localized("Could not Send Mail.", "EmailStrings");
    std::string message;
    if (error && error->code == ui::MailComposeErrorCode::SendFailed) {
      message = joined("An error occurred trying to send your support request.");
    } else if (error && error->code == ui::MailComposeErrorCode::SaveFailed) {
      title = foundation::localized("Could not Save Mail.", "EmailStrings");
      message = joined("An error occurred trying to save your support request.");
    } else {
      message = foundation::localized("An unknown error occurred trying to send your support request.", "EmailStrings");
    }
    ui::AlertView::make(title, message, this, foundation::localized("Okay"))->show();
  }
  std::erase_if(composers_, [&](const auto& weak) {
    auto mail = weak.lock();
    return !mail || mail.get() == &controller;
  });
  controller.dismissViewControllerAnimated(true);
}

void AboutViewController::launchExternalURL(const foundation::URL& url) {
  pendingURL_ = url;
  std::string message =
      foundation::formatWithObjects(foundation::localized("%@ will exit to view the selected link.", "EmailStrings"), {displayName()});
  ui::AlertView::make(foundation::localized("Open External Application?", "EmailStrings"), message, this,
                      foundation::localized("Cancel"), {foundation::localized("Okay")})
      ->show();
}

void AboutViewController::didDismissWithButtonIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == 1 && pendingURL_) ui::Application::sharedApplication().openURL(pendingURL_->absoluteString());
  pendingURL_.reset();
}

void AboutViewController::showMoreInformation() {
  ui::Application::sharedApplication().openURL(foundation::localized("MoreInfoURL", "ExternalURLs"));
}
