// WebView: shows a page from a file or from HTML text, and asks its delegate before every
// navigation. Pages are read, not rendered: the view offers their text and their links.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/URL.h"
#include "Platform/ui/ScrollView.h"

namespace ui {

class WebView;

enum class WebViewNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };

// The delegate's hooks are optional.
class WebViewDelegate {
public:
  virtual ~WebViewDelegate() = default;
};
// Answers whether the view may load the request.
class WebViewShouldStartLoad : public virtual WebViewDelegate {
public:
  virtual bool shouldStartLoadWithRequest(WebView& webView, const foundation::URL& request, WebViewNavigationType type) = 0;
};
class WebViewDidStartLoad : public virtual WebViewDelegate {
public:
  virtual void webViewDidStartLoad(WebView& webView) = 0;
};
class WebViewDidFinishLoad : public virtual WebViewDelegate {
public:
  virtual void webViewDidFinishLoad(WebView& webView) = 0;
};
class WebViewDidFailLoad : public virtual WebViewDelegate {
public:
  virtual void didFailLoadWithError(WebView& webView, const foundation::Error& error) = 0;
};

class WebView : public View {
public:
  // The address of a page loaded from text without a base address.
  static constexpr const char* kBlankURL = "about:blank";

  struct Link {
    std::string href;  // as written in the page
    std::string text;  // the link's readable text
  };

  explicit WebView(Rect frame = {});

  WebViewDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(WebViewDelegate* d) { delegate_ = d; }
  const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

  // Loads the page at `url` (a file URL is read from disk). Answers whether it loaded.
  bool loadRequest(const foundation::URL& url);
  // Shows `html`; its address is `baseURL`, or "about:blank" without one.
  bool loadHTMLString(const std::string& html, const std::optional<foundation::URL>& baseURL = std::nullopt);

  // --- As a person uses the page ---
  // Follows a link of the page, the first whose text or address is `textOrHref`.
  bool tapLink(const std::string& textOrHref);
  // A navigation of any kind to `url`, as the page would start it (a link, a form, a script).
  bool navigate(const foundation::URL& url, WebViewNavigationType type);
  bool canGoBack() const { return historyIndex_ > 0; }
  bool canGoForward() const { return historyIndex_ + 1 < history_.size(); }
  bool goBack();
  bool goForward();
  bool reload();

  // --- What is shown ---
  const foundation::URL& currentURL() const { return currentURL_; }
  const std::string& html() const { return html_; }
  bool isLoading() const { return false; }
  // The page's text in reading order: one line per paragraph, heading or line break.
  std::string text() const;
  // The page's paragraphs laid out across the view's width, each with its frame in the scroll
  // view's content; the content size is their extent.
  struct Paragraph {
    std::string text;
    Rect frame;
  };
  std::vector<Paragraph> laidOutParagraphs() const;
  // The paragraphs at least partly inside the view at the current scroll position.
  std::vector<Paragraph> visibleParagraphs() const;
  std::vector<Link> links() const;
  // Every request the delegate was asked about, with its type and answer, oldest first.
  struct Request {
    foundation::URL url;
    WebViewNavigationType type;
    bool allowed;
  };
  const std::vector<Request>& requests() const { return requests_; }

  void layoutSubviews() override;
  void draw(graphics::Context& context) override;

private:
  struct Entry {
    foundation::URL url;
    std::string html;
    bool fromString = false;
  };
  bool ask(const foundation::URL& url, WebViewNavigationType type);
  // Reads the page at `url`; false (and the delegate hears) when it cannot.
  bool fetch(const foundation::URL& url, std::string& html);
  void show(const Entry& entry);
  foundation::URL resolve(const std::string& href) const;

  WebViewDelegate* delegate_ = nullptr;
  std::shared_ptr<ScrollView> scrollView_;
  foundation::URL currentURL_;
  std::string html_;
  std::vector<Entry> history_;
  size_t historyIndex_ = 0;
  std::vector<Request> requests_;
};

// The readable text of an HTML page (head, style and script left out; entities decoded).
std::string textOfHTML(const std::string& html);
// The links (<a href>) of an HTML page in their order.
std::vector<WebView::Link> linksOfHTML(const std::string& html);

}  // namespace ui
