// XMLParser: an event-driven XML parser (expat) that reports to a delegate.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "Platform/foundation/Value.h"

namespace foundation {

class XMLParser;

// Every event has an empty default, so a delegate overrides what it needs.
class XMLParserDelegate {
public:
  virtual ~XMLParserDelegate() = default;
  virtual void parserDidStartDocument(XMLParser&) {}
  virtual void parserDidEndDocument(XMLParser&) {}
  virtual void didStartElement(XMLParser&, const std::string& name,
                               const std::map<std::string, std::string>& attributes) {}
  virtual void didEndElement(XMLParser&, const std::string& name) {}
  virtual void foundCharacters(XMLParser&, const std::string& text) {}
  virtual void parseErrorOccurred(XMLParser&, const std::string& description) {}
};

class XMLParser {
public:
  // External entities are never resolved; namespaces are not processed.
  explicit XMLParser(Data bytes);
  static std::optional<XMLParser> fromFile(const std::filesystem::path& p);

  void setDelegate(XMLParserDelegate* d) { delegate_ = d; }
  // Parses the whole document; false when the document is malformed or abort() was called.
  bool parse();
  // Stops parsing from inside a delegate event; parse() then answers false.
  void abort();

  // The parser's description of the error that ended parsing, or empty.
  const std::string& errorDescription() const { return error_; }
  int lineNumber() const { return line_; }

private:
  Data bytes_;
  XMLParserDelegate* delegate_ = nullptr;
  std::string error_;
  int line_ = 0;
  bool aborted_ = false;
  void* impl_ = nullptr;
  friend struct XMLParserCallbacks;
};

}  // namespace foundation
