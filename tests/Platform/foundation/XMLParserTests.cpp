#include "Platform/foundation/XMLParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

using foundation::Data;
using foundation::XMLParser;

namespace {

Data bytesOf(const std::string& s) { return Data(s.begin(), s.end()); }

// Records every event as a line of text; character runs are joined, as delegates collect them.
class Recorder : public foundation::XMLParserDelegate {
public:
  std::vector<std::string> events;
  std::string abortAtElement;

  void parserDidStartDocument(XMLParser&) override { events.push_back("begin"); }
  void parserDidEndDocument(XMLParser&) override { events.push_back("end"); }
  void didStartElement(XMLParser& p, const std::string& name, const std::map<std::string, std::string>& attrs) override {
    std::string e = "<" + name;
    for (const auto& [k, v] : attrs) e += " " + k + "=" + v;
    events.push_back(e + ">");
    if (name == abortAtElement) p.abort();
  }
  void didEndElement(XMLParser&, const std::string& name) override { events.push_back("</" + name + ">"); }
  void foundCharacters(XMLParser&, const std::string& text) override {
    if (!events.empty() && events.back().rfind("text:", 0) == 0)
      events.back() += text;
    else
      events.push_back("text:" + text);
  }
  void parseErrorOccurred(XMLParser& p, const std::string& description) override {
    events.push_back("error@" + std::to_string(p.lineNumber()));
  }
};

TEST(XMLParser, ReportsElementsAttributesAndTextInOrder) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<DBUpdate><!-- ignored -->"
      "<Update FromVersion=\"4.1\" ToVersion=\"4.1.1\"><SQL>UPDATE t SET a = 1 &amp; 2 &lt; 3;</SQL></Update>"
      "<ns:Tag xmlns:ns=\"urn:x\" ns:attr=\"v\"><![CDATA[<raw> & \xC3\xA9]]></ns:Tag>"
      "</DBUpdate>";
  XMLParser parser(bytesOf(xml));
  Recorder r;
  parser.setDelegate(&r);
  ASSERT_TRUE(parser.parse()) << parser.errorDescription();
  EXPECT_EQ(r.events, (std::vector<std::string>{
                          "begin", "<DBUpdate>", "<Update FromVersion=4.1 ToVersion=4.1.1>", "<SQL>",
                          "text:UPDATE t SET a = 1 & 2 < 3;", "</SQL>", "</Update>",
                          // No namespace processing: prefixes and xmlns attributes arrive as written.
                          "<ns:Tag ns:attr=v xmlns:ns=urn:x>", "text:<raw> & \xC3\xA9", "</ns:Tag>",
                          "</DBUpdate>", "end"}));
  EXPECT_EQ(parser.errorDescription(), "");
}

TEST(XMLParser, MalformedDocumentsReportTheErrorAndItsLine) {
  struct Case {
    const char* what;
    std::string xml;
    int line;
  };
  const std::vector<Case> cases = {
      {"mismatched tag", "<a>\n<b>\n</a>", 3},
      {"unclosed root", "<a>\n<b/>\n", 3},
      {"bad attribute", "<a x=1/>", 1},
      {"empty document", "", 1},
      {"two roots", "<a/>\n<b/>", 2},
  };
  for (const Case& c : cases) {
    XMLParser parser(bytesOf(c.xml));
    Recorder r;
    parser.setDelegate(&r);
    EXPECT_FALSE(parser.parse()) << c.what;
    EXPECT_FALSE(parser.errorDescription().empty()) << c.what;
    EXPECT_EQ(parser.lineNumber(), c.line) << c.what << ": " << parser.errorDescription();
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back(), "error@" + std::to_string(c.line)) << c.what;
  }
}

TEST(XMLParser, AbortStopsTheEventsAndFailsTheParse) {
  XMLParser parser(bytesOf("<a><b/><c>text</c><d/></a>"));
  Recorder r;
  r.abortAtElement = "b";
  parser.setDelegate(&r);
  EXPECT_FALSE(parser.parse());
  EXPECT_EQ(r.events, (std::vector<std::string>{"begin", "<a>", "<b>"}));
  EXPECT_FALSE(parser.errorDescription().empty());
}

class XMLParserFiles : public benthar::test::BentharTest {};

TEST_F(XMLParserFiles, ExternalEntitiesAreNeverRead) {
  const auto secret = home() / "secret.txt";
  std::ofstream(secret) << "SECRET";
  const std::string xml = "<?xml version=\"1.0\"?>\n"
                          "<!DOCTYPE r [<!ENTITY ext SYSTEM \"file://" + secret.string() + "\">]>\n"
                          "<r>before &ext; after</r>";
  const auto path = home() / "doc.xml";
  std::ofstream(path) << xml;
  std::optional<XMLParser> parser = XMLParser::fromFile(path);
  ASSERT_TRUE(parser);
  Recorder r;
  parser->setDelegate(&r);
  parser->parse();
  for (const std::string& e : r.events) EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
  EXPECT_FALSE(XMLParser::fromFile(home() / "missing.xml"));
}

}  // namespace
