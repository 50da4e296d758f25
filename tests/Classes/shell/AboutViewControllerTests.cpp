#include "shell/AboutViewController.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"
#include "Classes/app/ShellTestSupport.h"

namespace benthar::test {
namespace {

using ui::WebViewNavigationType;
using foundation::URL;

class AboutTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ui::MailComposeViewController::resetForTesting();
    ui::Application::sharedApplication().setDelegate(makePhone());
    about = std::make_shared<AboutViewController>();
    nav = std::make_shared<ui::NavigationController>(about);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    window.reset();
    ShellTest::TearDown();
  }
  bool ask(const std::string& url, WebViewNavigationType type) {
    return about->shouldStartLoadWithRequest(*about->webView(), URL::withString(url), type);
  }
  std::shared_ptr<ui::MailComposeViewController> composer() const {
    return std::dynamic_pointer_cast<ui::MailComposeViewController>(about->presentedViewController());
  }
  static std::shared_ptr<ui::AlertView> topAlert() { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); }
  const std::vector<std::string>& opened() const { return ui::Application::sharedApplication().openedURLs(); }

  std::shared_ptr<AboutViewController> about;
  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<ui::Window> window;
};

TEST_F(AboutTest, ShowsTheVersionTitleAndTheBundledPage) {
  EXPECT_EQ(about->navigationItem()->title(), "About Version 1.0 (1)");
  ASSERT_TRUE(about->webView()->currentURL().isFileURL());
  EXPECT_EQ(about->webView()->currentURL().path().filename(), "about.html");
  EXPECT_NE(about->webView()->text().find("Benthar"), std::string::npos);
  EXPECT_EQ(about->button()->currentTitle(), foundation::localized("Learn More (opens in Safari)"));
  EXPECT_FALSE(about->backgroundTableView());
  // The content keeps its spacing below the navigation bar.
  double viewTop = about->view()->convertPoint(ui::Point{}, nullptr).y;
  double barBottom = nav->navigationBar()->convertRect(nav->navigationBar()->bounds(), nullptr).maxY();
  EXPECT_EQ(viewTop + about->infoView()->frame().y(), std::max(viewTop, barBottom) + AboutViewController::kTopSpacing);
}

TEST_F(AboutTest, BuiltInPageNamesTheApplicationAndLinksToSupport) {
  about->webView()->loadHTMLString(AboutViewController::builtInPage());
  EXPECT_EQ(about->webView()->text(), "Benthar Version 1.0\nContact Support (support@orvanite.example)");
  auto links = about->webView()->links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].href, "mailto:support@orvanite.example?subject=Benthar%20support%20request");
}

TEST_F(AboutTest, LinkPolicyForEachNavigationType) {
  struct Case {
    const char* url;
    WebViewNavigationType type;
    bool allowed;
  } cases[] = {
      {"file:///x/about.html", WebViewNavigationType::Other, true},
      {"about:blank", WebViewNavigationType::Other, true},
      {"https://x.org/", WebViewNavigationType::Other, false},
      {"file:///x/about.html", WebViewNavigationType::LinkClicked, false},
      {"file:///x/about.html", WebViewNavigationType::FormSubmitted, false},
      {"file:///x/about.html", WebViewNavigationType::BackForward, false},
      {"file:///x/about.html", WebViewNavigationType::Reload, false},
      {"file:///x/about.html", WebViewNavigationType::FormResubmitted, false},
      {"about:blank", WebViewNavigationType::Reload, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ask(c.url, c.type), c.allowed) << c.url << " " << static_cast<int>(c.type);
  EXPECT_FALSE(composer());
  EXPECT_TRUE(opened().empty());
}

TEST_F(AboutTest, TappedWebLinkAsksBeforeLeaving) {
  EXPECT_FALSE(ask("https://x.org/page", WebViewNavigationType::LinkClicked));
  auto alert = topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Open External Application?");
  EXPECT_EQ(alert->message(), "Benthar will exit to view the selected link.");
  EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"Cancel", "Okay"}));
  ASSERT_TRUE(alert->tapButtonAtIndex(0));
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(about->pendingExternalURL());

  ask("http://x.org/other", WebViewNavigationType::LinkClicked);
  ASSERT_TRUE(topAlert()->tapButtonAtIndex(1));
  EXPECT_EQ(opened(), std::vector<std::string>{"http://x.org/other"});
  EXPECT_FALSE(about->pendingExternalURL());
}

TEST_F(AboutTest, OtherSchemesDoNothingAndLearnMoreOpensWithoutAsking) {
  EXPECT_FALSE(ask("tel:+123456", WebViewNavigationType::LinkClicked));
  EXPECT_FALSE(ui::ModalChoice::topmost());
  EXPECT_TRUE(opened().empty());

  about->button()->tap();
  EXPECT_FALSE(ui::ModalChoice::topmost());
  EXPECT_EQ(opened(), std::vector<std::string>{"https://www.orvanite.example/benthar/"});
}

TEST_F(AboutTest, MailLinkOpensTheComposer) {
  // A bare link goes to support with the default subject.
  EXPECT_FALSE(ask("mailto:", WebViewNavigationType::LinkClicked));
  auto mail = composer();
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->message().toRecipients, std::vector<std::string>{"support@orvanite.example"});
  EXPECT_EQ(mail->message().subject, "Benthar support request");
  EXPECT_TRUE(mail->message().ccRecipients.empty());
  EXPECT_EQ(mail->message().body, "\r\n\r\n ----- Benthar Version 1.0 -----\r\n\r\n");
  EXPECT_FALSE(mail->message().bodyIsHTML);
  mail->send();
  EXPECT_FALSE(composer());
  EXPECT_FALSE(ui::ModalChoice::topmost());
  ASSERT_EQ(ui::MailComposeViewController::sentMessages().size(), 1u);

  // One recipient, an encoded subject, two cc values (the second after an HTML entity).
  ask("mailto:diver@x.org?subject=Log%20question&cc=a@x.org&amp;cc=b@x.org", WebViewNavigationType::LinkClicked);
  mail = composer();
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->message().subject, "Log question");
  EXPECT_EQ(mail->message().toRecipients, std::vector<std::string>{"diver@x.org"});
  EXPECT_EQ(mail->message().ccRecipients, (std::vector<std::string>{"a@x.org", "b@x.org"}));
  mail->cancel();
  EXPECT_FALSE(composer());
}

TEST_F(AboutTest, MailLinkWithoutMailGoesThroughTheConfirmation) {
  ui::MailComposeViewController::setCanSendMail(false);
  ask("mailto:a@x.org", WebViewNavigationType::LinkClicked);
  EXPECT_FALSE(composer());
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->title(), "Open External Application?");
  topAlert()->tapButtonAtIndex(1);
  EXPECT_EQ(opened(), std::vector<std::string>{"mailto:a@x.org"});
  EXPECT_FALSE(about->displayComposerSheetWithMailToURL(URL::withString("https://x.org")));
}

TEST_F(AboutTest, ComposerFailuresAreReported) {
  struct Case {
    std::optional<foundation::Error> error;
    const char* title;
    const char* message;
  } cases[] = {
      {foundation::Error{"Mail", ui::MailComposeErrorCode::SendFailed, "x", "No network"}, "Could not Send Mail.",
       "An error occurred trying to send your support request.: No network"},
      {foundation::Error{"Mail", ui::MailComposeErrorCode::SendFailed, "x"}, "Could not Send Mail.",
       "An error occurred trying to send your support request.."},
      {foundation::Error{"Mail", ui::MailComposeErrorCode::SaveFailed, "x", "Disk full"}, "Could not Save Mail.",
       "An error occurred trying to save your support request.: Disk full"},
      {foundation::Error{"Mail", 7, "x", "Odd"}, "Could not Send Mail.",
       "An unknown error occurred trying to send your support request."},
  };
  for (const auto& c : cases) {
    ui::ModalChoice::clearPresentedForTesting();
    ASSERT_TRUE(about->displayComposerSheetWithMailToURL(URL::withString("mailto:")));
    composer()->finishWithResult(ui::MailComposeResult::Failed, c.error);
    EXPECT_FALSE(composer());
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), c.title);
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"Okay"});
    alert->tapButtonAtIndex(0);
    EXPECT_TRUE(opened().empty());
  }
  // Saved and cancelled close quietly.
  for (auto result : {ui::MailComposeResult::Saved, ui::MailComposeResult::Cancelled}) {
    ui::ModalChoice::clearPresentedForTesting();
    about->displayComposerSheetWithMailToURL(URL::withString("mailto:"));
    composer()->finishWithResult(result);
    EXPECT_FALSE(composer());
    EXPECT_FALSE(ui::ModalChoice::topmost());
  }
}

TEST_F(AboutTest, AlertsAndTheMailSheetOutliveTheScreenSafely) {
  ask("https://x.org/", WebViewNavigationType::LinkClicked);
  auto alert = topAlert();
  ASSERT_TRUE(about->displayComposerSheetWithMailToURL(URL::withString("mailto:")));
  auto mail = composer();
  ASSERT_TRUE(mail);
  nav->dismissViewControllerAnimated(false);
  window.reset();
  nav.reset();
  about.reset();
  EXPECT_EQ(alert->delegate(), nullptr);
  EXPECT_EQ(mail->mailComposeDelegate(), nullptr);
  alert->tapButtonAtIndex(1);
  mail->send();
  EXPECT_TRUE(opened().empty());
}

}  // namespace
}  // namespace benthar::test
