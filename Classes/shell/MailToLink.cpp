#include "shell/MailToLink.h"

#include <strings.h>

#include "Platform/foundation/URL.h"

namespace {

// Reads the text from `pos` on, consuming what it recognises.
class Scanner {
public:
  explicit Scanner(const std::string& text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  // Consumes `word` when the text continues with it (letters compared without case).
  bool scan(const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (text_.size() - pos_ < n || strncasecmp(text_.c_str() + pos_, word, n) != 0) return false;
    pos_ += n;
    return true;
  }
  // The text up to the next `stop` or the end.
  std::string scanUpTo(char stop) {
    size_t end = text_.find(stop, pos_);
    if (end == std::string::npos) end = text_.size();
    std::string s = text_.substr(pos_, end - pos_);
    pos_ = end;
    return s;
  }

private:
  const std::string& text_;
  size_t pos_ = 0;
};

void appendToList(std::string& list, const std::string& value) {
  if (!list.empty()) list += ", ";
  list += value;
}

// A link's text stays as written when its escapes cannot be decoded, so nothing is lost.
std::string decodedOrRaw(const std::string& text) { return foundation::percentDecoded(text).value_or(text); }

std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> out;
  if (list.empty()) return out;
  size_t start = 0;
  for (size_t at; (at = list.find(", ", start)) != std::string::npos; start = at + 2) out.push_back(list.substr(start, at - start));
  out.push_back(list.substr(start));
  return out;
}

}  // namespace

std::optional<MailToLink> MailToLink::parse(const std::string& url) {
  Scanner scanner(url);
  if (!scanner.scan("mailto:")) return std::nullopt;

  std::optional<std::string> subject;
  std::string to, cc;
  if (!scanner.atEnd()) {
    std::string address = scanner.scanUpTo('?');
    if (!address.empty()) appendToList(to, address);
    scanner.scan("?");
  }
  while (!scanner.atEnd()) {
    std::string* list = nullptr;
    bool isSubject = false;
    if (scanner.scan("subject=")) isSubject = true;
    else if (scanner.scan("to=")) list = &to;
    else if (scanner.scan("cc=")) list = &cc;

    if (isSubject || list) {
      if (scanner.atEnd()) break;  // a name with nothing after it adds nothing
      std::string value = scanner.scanUpTo('&');
      if (value.empty()) break;  // an empty value ends the scan; what was read is kept
      if (isSubject) subject = value;
      else appendToList(*list, value);
    } else {
      scanner.scanUpTo('&');  // "body=" and unknown parameters
    }
    // Links written into HTML may separate parameters with the entity "&amp;"; only the whole
    // entity counts, so a parameter that merely begins with "amp" is still read.
    if (scanner.scan("&")) scanner.scan("amp;");
  }

  MailToLink link;
  if (subject) link.subject = decodedOrRaw(*subject);
  link.toRecipients = splitList(decodedOrRaw(to));
  link.ccRecipients = splitList(decodedOrRaw(cc));
  return link;
}
