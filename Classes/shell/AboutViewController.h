// AboutViewController: the about screen — the about page under the version title. Links never
// navigate inside the screen: mail links open the mail sheet addressed to support, web links
// leave the application after a confirmation.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/URL.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "shell/InfoView.h"

class AboutViewController : public ui::ViewController,
                            public ui::WebViewShouldStartLoad,
                            public ui::MailComposeViewControllerDelegate,
                            public ui::AlertViewDidDismiss {
public:
  // The maker's fixed support address: the mail sheet's default recipient.
  static constexpr const char* kSupportEmailAddress = "support@orvanite.example";
  // Spacing of the content from the top and bottom of the view, as laid out before the bars.
  static constexpr double kTopSpacing = 10;
  static constexpr double kBottomSpacing = 10;
  static constexpr double kButtonHeight = 44;

  explicit AboutViewController(std::string nibName = "AboutView");
  ~AboutViewController() override;

  // --- Outlets ---
  const std::shared_ptr<ui::TableView>& backgroundTableView() const { return backgroundTableView_; }
  const std::shared_ptr<InfoView>& infoView() const { return infoView_; }
  const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
  const std::shared_ptr<ui::Button>& button() const { return button_; }
  // The top and bottom spacing of the content (the anchors' constants).
  double topToAnchorViewConstraint() const { return topConstant_; }
  double bottomToAnchorViewConstraint() const { return bottomConstant_; }
  // The link that waits for the user's confirmation.
  const std::optional<foundation::URL>& pendingExternalURL() const { return pendingURL_; }

  // The application's name and version as the page and the mail body show them.
  static std::string appNameAndVersion();
  // "Version 1.0 (1)" and the like.
  static std::string versionText();
  // The page shown when the bundle has no about page.
  static std::string builtInPage();
  // The mail body: room to write, then the name and version between two rules.
  static std::string mailBody();

  // Presents the mail sheet for a "mailto:" link; false for anything else.
  bool displayComposerSheetWithMailToURL(const foundation::URL& url);
  // Asks before the application leaves to show `url`.
  void launchExternalURL(const foundation::URL& url);
  // The "Learn More" button: opens the information page without asking.
  void showMoreInformation();

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  bool shouldStartLoadWithRequest(ui::WebView& webView, const foundation::URL& request,
                                  ui::WebViewNavigationType type) override;
  void didFinishWithResult(ui::MailComposeViewController& controller, ui::MailComposeResult result,
                           const std::optional<foundation::Error>& error) override;
  void didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;

private:
  // Points the bars cover at the top and the bottom of the view.
  double topLayoutGuideLength();
  double bottomLayoutGuideLength();

  std::shared_ptr<ui::TableView> backgroundTableView_;
  std::shared_ptr<InfoView> infoView_;
  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::Button> button_;
  double topConstant_ = kTopSpacing;
  double bottomConstant_ = kBottomSpacing;
  // As the interface file set them, kept when the view loads.
  double rememberedTopConstant_ = kTopSpacing;
  double rememberedBottomConstant_ = kBottomSpacing;
  ui::EdgeInsets rememberedContentInset_;
  ui::EdgeInsets rememberedIndicatorInsets_;
  std::optional<foundation::URL> pendingURL_;
  // Mail sheets shown and not yet finished (they call back through a plain pointer).
  std::vector<std::weak_ptr<ui::MailComposeViewController>> composers_;
};
