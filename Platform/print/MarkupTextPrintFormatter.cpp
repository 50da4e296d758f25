#include "Platform/print/MarkupTextPrintFormatter.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "Platform/graphics/Context.h"

namespace ui {

namespace {

// Browsers' defaults for a table without a style of its own, in points.
constexpr double kCellPadding = 1;
constexpr double kCellSpacing = 2;
constexpr double kDefaultFontSize = 12;

using Declarations = std::map<std::string, std::string>;
using StyleSheet = std::map<std::string, Declarations>;

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f");
  return s.substr(first, last - first + 1);
}

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "sel{name:value;…}…": enough of the style language for the printed documents. Quoted values
// keep their semicolons and braces.
StyleSheet parseStyleSheet(const std::string& css) {
  StyleSheet sheet;
  size_t at = 0;
  while (at < css.size()) {
    const size_t open = css.find('{', at);
    if (open == std::string::npos) break;
    const std::string selectors = css.substr(at, open - at);
    size_t close = open + 1;
    char quote = 0;
    for (; close < css.size(); ++close) {
      const char c = css[close];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '}') {
        break;
      }
    }
    const std::string body = css.substr(open + 1, close - open - 1);
    Declarations declarations;
    size_t start = 0;
    quote = 0;
    for (size_t i = 0; i <= body.size(); ++i) {
      const char c = i < body.size() ? body[i] : ';';
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
        continue;
      }
      if (c != ';') continue;
      const std::string declaration = body.substr(start, i - start);
      start = i + 1;
      const auto colon = declaration.find(':');
      if (colon == std::string::npos) continue;
      declarations[lowered(trimmed(declaration.substr(0, colon)))] = trimmed(declaration.substr(colon + 1));
    }
    size_t from = 0;
    while (from <= selectors.size()) {
      size_t comma = selectors.find(',', from);
      if (comma == std::string::npos) comma = selectors.size();
      const std::string selector = lowered(trimmed(selectors.substr(from, comma - from)));
      if (!selector.empty())
        for (const auto& [name, value] : declarations) sheet[selector][name] = value;
      from = comma + 1;
    }
    at = close + 1;
  }
  return sheet;
}

std::string property(const StyleSheet& sheet, const std::string& selector, const std::string& name) {
  auto rule = sheet.find(selector);
  if (rule == sheet.end()) return {};
  auto value = rule->second.find(name);
  return value == rule->second.end() ? std::string() : value->second;
}

// "9.000000pt", "12px" (taken as points), "12".
double fontSizeValue(const std::string& value) {
  if (value.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  return end != value.c_str() && v > 0 && v < 1000 ? v : 0;
}

double percentValue(const std::string& value) {
  if (value.empty() || value.back() != '%') return 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  return end != value.c_str() && v > 0 ? v : 0;
}

std::optional<graphics::TextAlignment> alignmentValue(const std::string& value) {
  const std::string v = lowered(value);
  if (v == "left") return graphics::TextAlignment::Left;
  if (v == "center") return graphics::TextAlignment::Center;
  if (v == "right") return graphics::TextAlignment::Right;
  if (v == "justify") return graphics::TextAlignment::Justified;
  return std::nullopt;
}

bool isNamed(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string s(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return s;
}

void collectStyles(const xmlNode* node, std::string& css) {
  for (; node; node = node->next) {
    if (isNamed(node, "style")) {
      xmlChar* content = xmlNodeGetContent(node);
      if (content) {
        css += reinterpret_cast<const char*>(content);
        css += '\n';
        xmlFree(content);
      }
      continue;
    }
    collectStyles(node->children, css);
  }
}

const xmlNode* findElement(const xmlNode* node, const char* name) {
  for (; node; node = node->next) {
    if (isNamed(node, name)) return node;
    if (const xmlNode* inner = findElement(node->children, name)) return inner;
  }
  return nullptr;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void appendInline(const xmlNode* node, MarkupTextPrintFormatter::Run& run);

// Appends one node's inline content: runs of white space fold into one blank, none at a line's
// start.
void appendNode(const xmlNode* node, MarkupTextPrintFormatter::Run& run) {
  {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      const char* text = reinterpret_cast<const char*>(node->content);
      for (const char* p = text; p && *p; ++p) {
        if (isSpace(*p)) {
          if (!run.text.empty() && run.text.back() != ' ' && run.text.back() != '\n') run.text += ' ';
        } else {
          run.text += *p;
        }
      }
    } else if (isNamed(node, "br")) {
      while (!run.text.empty() && run.text.back() == ' ') run.text.pop_back();
      run.text += '\n';
    } else if (isNamed(node, "b") || isNamed(node, "strong") || isNamed(node, "th")) {
      const size_t start = run.text.size();
      appendInline(node->children, run);
      if (run.text.size() > start) run.bold.push_back({start, run.text.size() - start});
    } else if (node->type == XML_ELEMENT_NODE && !isNamed(node, "style") && !isNamed(node, "script")) {
      appendInline(node->children, run);
    }
  }
}

void appendInline(const xmlNode* node, MarkupTextPrintFormatter::Run& run) {
  for (; node; node = node->next) appendNode(node, run);
}

// A run as it is laid out: no blank before a line break or at the end, and the last line break
// ends the last line rather than opening another.
void finish(MarkupTextPrintFormatter::Run& run) {
  while (!run.text.empty() && run.text.back() == ' ') run.text.pop_back();
  for (auto& range : run.bold) range.length = std::min(range.length, run.text.size() - std::min(run.text.size(), range.location));
}

}  // namespace

MarkupTextPrintFormatter::MarkupTextPrintFormatter(std::string markupText) : markup_(std::move(markupText)) {
  htmlDocPtr document = htmlReadMemory(markup_.data(), static_cast<int>(markup_.size()), "about:blank", "UTF-8",
                                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!document) return;
  const xmlNode* root = xmlDocGetRootElement(document);
  std::string css;
  collectStyles(root, css);
  const StyleSheet sheet = parseStyleSheet(css);

  std::string family = property(sheet, "body", "font-family");
  double size = fontSizeValue(property(sheet, "body", "font-size"));
  if (!size) {
    size = fontSizeValue(property(sheet, "table", "font-size"));
    if (family.empty()) family = property(sheet, "table", "font-family");
  }
  font_ = graphics::Font{size ? size : kDefaultFontSize, family.find("Bold") != std::string::npos};

  auto cellStyle = [&sheet](const xmlNode* cell, const std::string& name) {
    std::string value;
    const std::string classes = attribute(cell, "class");
    size_t from = 0;
    while (from < classes.size()) {
      size_t end = classes.find(' ', from);
      if (end == std::string::npos) end = classes.size();
      if (end > from) {
        std::string v = property(sheet, "." + lowered(classes.substr(from, end - from)), name);
        if (!v.empty()) value = v;
      }
      from = end + 1;
    }
    if (value.empty()) value = property(sheet, lowered(reinterpret_cast<const char*>(cell->name)), name);
    return value;
  };

  const xmlNode* body = findElement(root, "body");
  Block paragraph;
  auto flushParagraph = [this, &paragraph] {
    finish(paragraph.text);
    if (!paragraph.text.text.empty()) blocks_.push_back(paragraph);
    paragraph = Block{};
  };
  auto addTable = [&](const xmlNode* table) {
    Block block;
    block.isTable = true;
    std::vector<const xmlNode*> rows;
    std::function<void(const xmlNode*)> findRows = [&](const xmlNode* n) {
      for (; n; n = n->next) {
        if (isNamed(n, "tr")) rows.push_back(n);
        else if (isNamed(n, "tbody") || isNamed(n, "thead") || isNamed(n, "tfoot")) findRows(n->children);
      }
    };
    findRows(table->children);
    for (const xmlNode* tr : rows) {
      std::vector<Cell> cells;
      for (const xmlNode* td = tr->children; td; td = td->next) {
        if (!isNamed(td, "td") && !isNamed(td, "th")) continue;
        Cell cell;
        if (isNamed(td, "th")) cell.run.alignment = graphics::TextAlignment::Center;
        appendInline(td->children, cell.run);
        finish(cell.run);
        cell.widthPercent = percentValue(cellStyle(td, "width"));
        if (auto align = alignmentValue(cellStyle(td, "text-align"))) cell.run.alignment = *align;
        cells.push_back(std::move(cell));
      }
      if (!cells.empty()) block.rows.push_back(std::move(cells));
    }
    if (!block.rows.empty()) blocks_.push_back(std::move(block));
  };
  std::function<void(const xmlNode*)> walk = [&](const xmlNode* n) {
    for (; n; n = n->next) {
      if (isNamed(n, "table")) {
        flushParagraph();
        addTable(n);
      } else if (isNamed(n, "p") || isNamed(n, "div")) {
        flushParagraph();
        walk(n->children);
        flushParagraph();
      } else if (n->type == XML_ELEMENT_NODE && !isNamed(n, "b") && !isNamed(n, "strong") && !isNamed(n, "br") &&
                 findElement(n->children, "table")) {
        walk(n->children);
      } else if (!isNamed(n, "style") && !isNamed(n, "head") && !isNamed(n, "script")) {
        appendNode(n, paragraph.text);
      }
    }
  };
  if (body) walk(body->children);
  flushParagraph();
  xmlFreeDoc(document);
}

void MarkupTextPrintFormatter::layoutForWidth(double fullWidth) const {
  if (laidOutWidth_ == fullWidth) return;
  laidOutWidth_ = fullWidth;
  placed_.clear();
  pieces_.clear();
  const double width = std::max(0.0, fullWidth - margins_.left - margins_.right);
  const double lineHeight = font_.lineHeight();
  // The height a run takes: its lines, one line for a run that is only a line break.
  auto runHeight = [&](const Run& run, double w, std::vector<double>* lines) {
    std::string text = run.text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) {
      if (lines) lines->push_back(run.text.empty() ? 0 : lineHeight);
      return run.text.empty() ? 0.0 : lineHeight;
    }
    std::vector<double> bottoms = graphics::textLineBottoms(text, font_, std::max(0.0, w), run.alignment, run.bold);
    if (lines) *lines = bottoms;
    return bottoms.empty() ? 0.0 : bottoms.back();
  };

  double y = 0;
  for (const Block& block : blocks_) {
    if (!block.isTable) {
      std::vector<double> lines;
      const double height = runHeight(block.text, width, &lines);
      placed_.push_back({&block.text, graphics::Rect(0, y, width, height)});
      double top = 0;
      for (double bottom : lines) {
        pieces_.push_back({y + top, bottom - top});
        top = bottom;
      }
      y += height;
      continue;
    }
    size_t columns = 0;
    for (const auto& row : block.rows) columns = std::max(columns, row.size());
    const double available = std::max(0.0, width - kCellSpacing * static_cast<double>(columns + 1));
    for (const auto& row : block.rows) {
      double given = 0;
      int unsized = 0;
      for (const Cell& cell : row) {
        given += cell.widthPercent;
        if (cell.widthPercent <= 0) ++unsized;
      }
      const double share = unsized ? std::max(0.0, 100 - given) / unsized : 0;
      std::vector<double> percents;
      double total = 0;
      for (const Cell& cell : row) {
        percents.push_back(cell.widthPercent > 0 ? cell.widthPercent : share);
        total += percents.back();
      }
      if (total <= 0) total = 1;
      const double rowTop = y + kCellSpacing;
      std::vector<double> contentHeights;
      double rowHeight = 0;
      for (size_t i = 0; i < row.size(); ++i) {
        const double cellWidth = available * percents[i] / total;
        double h = runHeight(row[i].run, cellWidth - 2 * kCellPadding, nullptr);
        if (h <= 0) h = lineHeight;
        contentHeights.push_back(h);
        rowHeight = std::max(rowHeight, h + 2 * kCellPadding);
      }
      double x = kCellSpacing;
      for (size_t i = 0; i < row.size(); ++i) {
        const double cellWidth = available * percents[i] / total;
        const double offset = (rowHeight - 2 * kCellPadding - contentHeights[i]) / 2;
        placed_.push_back({&row[i].run, graphics::Rect(x + kCellPadding, rowTop + kCellPadding + offset,
                                                        std::max(0.0, cellWidth - 2 * kCellPadding), contentHeights[i])});
        x += cellWidth + kCellSpacing;
      }
      pieces_.push_back({y, kCellSpacing + rowHeight});
      y = rowTop + rowHeight;
    }
    y += kCellSpacing;
    if (!pieces_.empty()) pieces_.back().height += kCellSpacing;
  }
  // The margins: the content moves in by them; the first piece takes the top margin, the last
  // one the bottom margin.
  if (margins_.top == 0 && margins_.left == 0 && margins_.bottom == 0 && margins_.right == 0) return;
  for (PlacedRun& placed : placed_) placed.rect = placed.rect.offsetBy(margins_.left, margins_.top);
  if (pieces_.empty()) {
    pieces_.push_back({0, margins_.top + margins_.bottom});
    return;
  }
  for (Piece& piece : pieces_) piece.top += margins_.top;
  pieces_.front().height += pieces_.front().top;
  pieces_.front().top = 0;
  pieces_.back().height += margins_.bottom;
}

std::vector<PrintFormatter::Piece> MarkupTextPrintFormatter::piecesForWidth(double width) const {
  layoutForWidth(width);
  return pieces_;
}

void MarkupTextPrintFormatter::drawInRect(graphics::Context& context, const graphics::Rect& rect, int pageIndex) const {
  auto part = partForPage(pageIndex);
  if (!part) return;
  layoutForWidth(part->rect.width());
  const double shift = rect.y() - part->contentTop;
  // The page shows the content from contentTop on, as tall as the rectangle; a hair more keeps
  // the last line's antialiased edge.
  const graphics::Rect shown(rect.x(), rect.y() - 0.01, rect.width(), rect.height() + 0.02);
  context.setFillColor(graphics::Color::blackColor());
  for (const PlacedRun& placed : placed_) {
    const graphics::Rect box = placed.rect.offsetBy(rect.x(), shift);
    if (box.maxY() <= shown.minY() || box.minY() >= shown.maxY()) continue;
    std::string text = placed.run->text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) continue;
    const graphics::Rect clip(box.x(), std::max(box.minY(), shown.minY()), box.width(),
                              std::min(box.maxY(), shown.maxY()) - std::max(box.minY(), shown.minY()));
    context.drawText(text, clip, box.y(), font_, placed.run->alignment, placed.run->bold);
  }
}

}  // namespace ui
