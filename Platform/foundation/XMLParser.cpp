#include "Platform/foundation/XMLParser.h"

#include <expat.h>
#include <limits>

#include "Platform/foundation/FileManager.h"

namespace foundation {

// The expat callbacks, a friend so they reach the parser's state.
struct XMLParserCallbacks {
  static XMLParser& self(void* userData) { return *static_cast<XMLParser*>(userData); }
  // Expat may still report the rest of the token it stopped in (the end of an empty element).
  static bool silenced(const XMLParser& p) { return p.aborted_ || !p.delegate_; }
  static XML_Parser expat(XMLParser& p) { return static_cast<XML_Parser>(p.impl_); }
  static void noteLine(XMLParser& p) { p.line_ = static_cast<int>(XML_GetCurrentLineNumber(expat(p))); }

  static void startElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    XMLParser& p = self(userData);
    if (silenced(p)) return;
    noteLine(p);
    std::map<std::string, std::string> attrs;
    for (const XML_Char** a = attributes; a && a[0] && a[1]; a += 2) attrs[a[0]] = a[1];
    p.delegate_->didStartElement(p, name, attrs);
  }

  static void endElement(void* userData, const XML_Char* name) {
    XMLParser& p = self(userData);
    if (silenced(p)) return;
    noteLine(p);
    p.delegate_->didEndElement(p, name);
  }

  static void characters(void* userData, const XML_Char* text, int length) {
    XMLParser& p = self(userData);
    if (silenced(p)) return;
    noteLine(p);
    if (length > 0) p.delegate_->foundCharacters(p, std::string(text, static_cast<size_t>(length)));
  }

  // Declining every external entity keeps a document from reaching outside its own bytes.
  static int externalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    return XML_STATUS_OK;
  }
};

XMLParser::XMLParser(Data bytes) : bytes_(std::move(bytes)) {}

std::optional<XMLParser> XMLParser::fromFile(const std::filesystem::path& p) {
  std::optional<Data> bytes = FileManager::defaultManager().readFile(p);
  if (!bytes) return std::nullopt;
  return XMLParser(std::move(*bytes));
}

void XMLParser::abort() {
  aborted_ = true;
  if (impl_) XML_StopParser(static_cast<XML_Parser>(impl_), XML_FALSE);
}

bool XMLParser::parse() {
  error_.clear();
  line_ = 0;
  aborted_ = false;
  if (bytes_.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error_ = "document too large";
    if (delegate_) delegate_->parseErrorOccurred(*this, error_);
    return false;
  }
  // No namespace processing: names arrive exactly as written, prefixes included.
  XML_Parser expat = XML_ParserCreate(nullptr);
  if (!expat) {
    error_ = "out of memory";
    return false;
  }
  impl_ = expat;
  XML_SetUserData(expat, this);
  XML_SetElementHandler(expat, &XMLParserCallbacks::startElement, &XMLParserCallbacks::endElement);
  XML_SetCharacterDataHandler(expat, &XMLParserCallbacks::characters);
  XML_SetParamEntityParsing(expat, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetExternalEntityRefHandler(expat, &XMLParserCallbacks::externalEntity);

  if (delegate_) delegate_->parserDidStartDocument(*this);
  const XML_Status status = aborted_ ? XML_STATUS_ERROR
                                     : XML_Parse(expat, reinterpret_cast<const char*>(bytes_.data()),
                                                 static_cast<int>(bytes_.size()), XML_TRUE);
  bool ok = status == XML_STATUS_OK && !aborted_;
  if (aborted_) {
    error_ = "parsing aborted";
  } else if (!ok) {
    error_ = XML_ErrorString(XML_GetErrorCode(expat));
    line_ = static_cast<int>(XML_GetCurrentLineNumber(expat));
    if (delegate_) delegate_->parseErrorOccurred(*this, error_);
  }
  XML_ParserFree(expat);
  impl_ = nullptr;
  if (ok && delegate_) delegate_->parserDidEndDocument(*this);
  return ok;
}

}  // namespace foundation
