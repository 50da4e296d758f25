#include "Platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using ui::WebViewNavigationType;

// Refuses the schemes it is told to and logs every question.
class Policy : public ui::WebViewShouldStartLoad, public ui::WebViewDidFinishLoad, public ui::WebViewDidFailLoad {
public:
  std::vector<std::string> refused;
  int finished = 0;
  std::vector<foundation::Error> failures;
  bool shouldStartLoadWithRequest(ui::WebView&, const foundation::URL& url, WebViewNavigationType) override {
    return std::find(refused.begin(), refused.end(), url.scheme()) == refused.end();
  }
  void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
  void didFailLoadWithError(ui::WebView&, const foundation::Error& e) override { failures.push_back(e); }
};

class WebViewTest : public BentharTest {
protected:
  std::filesystem::path write(const std::string& name, const std::string& html) {
    auto path = home() / name;
    std::filesystem::create_directories(home());
    std::ofstream(path) << html;
    return path;
  }
  std::shared_ptr<ui::WebView> webPtr = std::make_shared<ui::WebView>(ui::Rect(0, 0, 300, 400));
  ui::WebView& web = *webPtr;
  Policy policy;
};

TEST_F(WebViewTest, LoadsAFileAndAStringAskingTheDelegateFirst) {
  web.setDelegate(&policy);
  auto page = write("page.html", "<html><head><title>T</title><style>p{}</style></head><body><h1>Hello</h1>"
                                 "<p>One &amp; two&nbsp;three &#233;</p><p><a href=\"next.html\">Next  page</a></p>"
                                 "<p>Write to <a href=\"mailto:x@y\">support</a>, <b>today</b>.</p></body></html>");
  ASSERT_TRUE(web.loadRequest(foundation::URL::fileURLWithPath(page)));
  EXPECT_EQ(web.text(), "Hello\nOne & two three \xC3\xA9\nNext page\nWrite to support, today.");
  EXPECT_EQ(web.currentURL(), foundation::URL::fileURLWithPath(page));
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.requests()[0].type, WebViewNavigationType::Other);

  ASSERT_TRUE(web.loadHTMLString("<p>Built</p>"));
  EXPECT_EQ(web.currentURL().absoluteString(), "about:blank");
  EXPECT_EQ(web.text(), "Built");
  EXPECT_EQ(policy.finished, 2);

  // A refused load leaves the page as it was.
  policy.refused = {"about"};
  EXPECT_FALSE(web.loadHTMLString("<p>Other</p>"));
  EXPECT_EQ(web.text(), "Built");
}

TEST_F(WebViewTest, NavigationsCarryTheirTypes) {
  web.setDelegate(&policy);
  auto next = write("next.html", "<p>Second</p>");
  auto page = write("page.html", "<p><a href='next.html'>Next</a> <a href=\"mailto:a@x.org?subject=A&amp;cc=b@x.org\">Mail</a></p>");
  web.loadRequest(foundation::URL::fileURLWithPath(page));
  ASSERT_EQ(web.links().size(), 2u);
  EXPECT_EQ(web.links()[1].href, "mailto:a@x.org?subject=A&cc=b@x.org");

  ASSERT_TRUE(web.tapLink("Next"));
  EXPECT_EQ(web.text(), "Second");
  EXPECT_EQ(web.requests().back().type, WebViewNavigationType::LinkClicked);
  EXPECT_EQ(web.requests().back().url, foundation::URL::fileURLWithPath(next));
  ASSERT_TRUE(web.goBack());
  EXPECT_EQ(web.requests().back().type, WebViewNavigationType::BackForward);
  ASSERT_TRUE(web.reload());
  EXPECT_EQ(web.requests().back().type, WebViewNavigationType::Reload);
  web.navigate(foundation::URL::withString("file:///nowhere/form"), WebViewNavigationType::FormSubmitted);
  EXPECT_EQ(web.requests().back().type, WebViewNavigationType::FormSubmitted);
  // The missing page fails and the shown page stays.
  ASSERT_EQ(policy.failures.size(), 1u);
  EXPECT_NE(web.text().find("Next"), std::string::npos);

  policy.refused = {"mailto"};
  EXPECT_FALSE(web.tapLink("Mail"));
  EXPECT_FALSE(web.requests().back().allowed);
  EXPECT_EQ(web.requests().back().url.scheme(), "mailto");
}

}  // namespace
}  // namespace benthar::test
