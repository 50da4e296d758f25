#include "Platform/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace ui {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void appendUTF8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string decodeEntities(const std::string& s) {
  static const std::pair<const char*, const char*> named[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}, {"copy", "\xC2\xA9"}};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    size_t semi = s[i] == '&' ? s.find(';', i) : std::string::npos;
    if (semi == std::string::npos || semi - i > 10) {
      out += s[i];
      continue;
    }
    std::string name = s.substr(i + 1, semi - i - 1);
    bool done = false;
    if (name.size() > 1 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      std::string digits = name.substr(hex ? 2 : 1);
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
            return hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
          })) {
        appendUTF8(out, static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
        done = true;
      }
    } else {
      for (auto& [n, v] : named)
        if (name == n) {
          out += v;
          done = true;
        }
    }
    if (!done) {
      out += s[i];
      continue;
    }
    i = semi;
  }
  return out;
}

bool isBlockTag(const std::string& name) {
  static const char* blocks[] = {"p", "div", "br", "h1", "h2", "h3", "h4", "h5", "h6", "li", "tr", "table", "ul", "ol", "hr", "body"};
  return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; });
}

// The value of attribute `attr` in the text of a tag.
std::string attribute(const std::string& tag, const std::string& attr) {
  std::string low = lower(tag);
  for (size_t at = low.find(attr); at != std::string::npos; at = low.find(attr, at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(low[at - 1]))) continue;
    size_t i = at + attr.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      size_t end = tag.find(tag[i], i + 1);
      return decodeEntities(tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
    }
    size_t end = i;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
    return decodeEntities(tag.substr(i, end - i));
  }
  return {};
}

// Walks the page: `onText` gets decoded text runs, `onTag` each tag's lower-case name (with
// "/" for closing tags) and its text. The contents of head, style, script and title are left out.
template <class OnText, class OnTag>
void walkHTML(const std::string& html, OnText onText, OnTag onTag) {
  size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      size_t end = html.find('<', i);
      if (end == std::string::npos) end = html.size();
      onText(decodeEntities(html.substr(i, end - i)));
      i = end;
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      size_t end = html.find("-->", i);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    size_t end = html.find('>', i);
    if (end == std::string::npos) break;
    std::string tag = html.substr(i + 1, end - i - 1);
    i = end + 1;
    bool closing = !tag.empty() && tag[0] == '/';
    size_t n = closing ? 1 : 0;
    while (n < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[n])))) ++n;
    std::string name = lower(tag.substr(closing ? 1 : 0, n - (closing ? 1 : 0)));
    if (!closing && (name == "head" || name == "style" || name == "script" || name == "title")) {
      size_t close = lower(html).find("</" + name, i);
      if (close == std::string::npos) break;
      i = html.find('>', close);
      i = i == std::string::npos ? html.size() : i + 1;
      continue;
    }
    onTag(closing ? "/" + name : name, tag);
  }
}

std::string collapse(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

std::string textOfHTML(const std::string& html) {
  std::vector<std::string> lines(1);
  walkHTML(
      html, [&](const std::string& t) { lines.back() += t; },
      [&](const std::string& name, const std::string&) {
        std::string bare = name[0] == '/' ? name.substr(1) : name;
        // Inline tags (links, emphasis) are no gap in the text: "<a>support</a>." reads "support.".
        if (isBlockTag(bare)) lines.emplace_back();
      });
  std::string out;
  for (auto& l : lines) {
    std::string c = collapse(l);
    if (c.empty()) continue;
    if (!out.empty()) out += '\n';
    out += c;
  }
  return out;
}

std::vector<WebView::Link> linksOfHTML(const std::string& html) {
  std::vector<WebView::Link> links;
  bool inLink = false;
  walkHTML(
      html,
      [&](const std::string& t) {
        if (inLink) links.back().text += t;
      },
      [&](const std::string& name, const std::string& tag) {
        if (name == "a") {
          std::string href = attribute(tag, "href");
          inLink = !href.empty();
          if (inLink) links.push_back({href, {}});
        } else if (name == "/a") {
          inLink = false;
        }
      });
  for (auto& l : links) l.text = collapse(l.text);
  return links;
}

WebView::WebView(Rect frame) : View(frame), scrollView_(std::make_shared<ScrollView>(Rect(Point{}, frame.size))) {
  scrollView_->setAutoresizingMask(Autoresizing::FlexibleSize);
  scrollView_->setClipsToBounds(true);
  addSubview(scrollView_);
}

bool WebView::ask(const foundation::URL& url, WebViewNavigationType type) {
  bool allowed = true;
  if (auto* d = dynamic_cast<WebViewShouldStartLoad*>(delegate_)) allowed = d->shouldStartLoadWithRequest(*this, url, type);
  requests_.push_back({url, type, allowed});
  return allowed;
}

bool WebView::fetch(const foundation::URL& url, std::string& html) {
  if (auto* d = dynamic_cast<WebViewDidStartLoad*>(delegate_)) d->webViewDidStartLoad(*this);
  if (url.scheme() == "about") {
    html.clear();
    return true;
  }
  std::ifstream in;
  if (url.isFileURL()) in.open(url.path(), std::ios::binary);
  if (!in) {
    // Only pages on this device can be read; other addresses fail as if offline.
    foundation::Error error{url.isFileURL() ? "POSIX" : "URL", url.isFileURL() ? 2 : -1009,
                            url.isFileURL() ? "The page " + url.path().string() + " could not be read."
                                            : "The page " + url.absoluteString() + " is not on this device."};
    if (auto* d = dynamic_cast<WebViewDidFailLoad*>(delegate_)) d->didFailLoadWithError(*this, error);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  html = ss.str();
  return true;
}

void WebView::show(const Entry& entry) {
  currentURL_ = entry.url;
  html_ = entry.html;
  // A new page opens at its top, laid out anew for its own length.
  scrollView_->setContentOffset(Point{});
  setNeedsLayout();
  setNeedsDisplay();
  if (auto* d = dynamic_cast<WebViewDidFinishLoad*>(delegate_)) d->webViewDidFinishLoad(*this);
}

bool WebView::navigate(const foundation::URL& url, WebViewNavigationType type) {
  if (!ask(url, type)) return false;
  Entry entry{url, {}, false};
  if (!fetch(url, entry.html)) return false;
  if (!history_.empty()) history_.resize(historyIndex_ + 1);
  history_.push_back(entry);
  historyIndex_ = history_.size() - 1;
  show(entry);
  return true;
}

bool WebView::loadRequest(const foundation::URL& url) { return navigate(url, WebViewNavigationType::Other); }

bool WebView::loadHTMLString(const std::string& html, const std::optional<foundation::URL>& baseURL) {
  foundation::URL url = baseURL ? *baseURL : foundation::URL::withString(kBlankURL);
  if (!ask(url, WebViewNavigationType::Other)) return false;
  if (auto* d = dynamic_cast<WebViewDidStartLoad*>(delegate_)) d->webViewDidStartLoad(*this);
  Entry entry{url, html, true};
  if (!history_.empty()) history_.resize(historyIndex_ + 1);
  history_.push_back(entry);
  historyIndex_ = history_.size() - 1;
  show(entry);
  return true;
}

foundation::URL WebView::resolve(const std::string& href) const {
  if (!foundation::URL::withString(href).scheme().empty()) return foundation::URL::withString(href);
  if (currentURL_.isFileURL() && !href.empty() && href[0] != '#')
    return foundation::URL::fileURLWithPath(currentURL_.path().parent_path() / href);
  return foundation::URL::withString(currentURL_.absoluteString() + href);
}

bool WebView::tapLink(const std::string& textOrHref) {
  for (const Link& link : links())
    if (link.text == textOrHref || link.href == textOrHref) return navigate(resolve(link.href), WebViewNavigationType::LinkClicked);
  return false;
}

bool WebView::goBack() {
  if (!canGoBack()) return false;
  const Entry& entry = history_[historyIndex_ - 1];
  if (!ask(entry.url, WebViewNavigationType::BackForward)) return false;
  --historyIndex_;
  show(history_[historyIndex_]);
  return true;
}

bool WebView::goForward() {
  if (!canGoForward()) return false;
  const Entry& entry = history_[historyIndex_ + 1];
  if (!ask(entry.url, WebViewNavigationType::BackForward)) return false;
  ++historyIndex_;
  show(history_[historyIndex_]);
  return true;
}

bool WebView::reload() {
  if (history_.empty()) return false;
  Entry& entry = history_[historyIndex_];
  if (!ask(entry.url, WebViewNavigationType::Reload)) return false;
  if (!entry.fromString && !fetch(entry.url, entry.html)) return false;
  show(entry);
  return true;
}

std::string WebView::text() const { return textOfHTML(html_); }

std::vector<WebView::Link> WebView::links() const { return linksOfHTML(html_); }

}  // namespace ui
