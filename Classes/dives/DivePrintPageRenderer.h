// DivePrintPageRenderer: lays one or more dives out on printed pages. Each block of a dive is a
// print formatter — HTML markup for the texts, the metrics, tank, profile and signature views
// for the drawn parts — placed by its content insets and start page; a header (from the second
// page on) names the first dive, a footer the owner or the page, and most blocks get a titled,
// rounded, tinted frame. Content areas at least 486 points wide get the two-column layout,
// narrower ones the one-column compact layout. The formatters are rebuilt at every page count,
// so a change of paper takes effect at once.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/print/PrintPageRenderer.h"

class DiveItem;

class DivePrintPageRenderer : public ui::PrintPageRenderer {
public:
  // The two frame styles a formatter carries; only the rounded one is ever tested.
  static constexpr const char* kStyleNone = "PrintFormatterStyleNone";
  static constexpr const char* kStyleRoundedRect = "PrintFormaterStyleRoundedRect";
  // Content areas this wide or wider get the full layout.
  static constexpr double kFullLayoutWidth = 486;
  static constexpr double kHeaderHeight = 20;
  static constexpr double kFooterHeight = 20;

  explicit DivePrintPageRenderer(std::vector<std::shared_ptr<DiveItem>> dives);

  const std::vector<std::shared_ptr<DiveItem>>& dives() const { return dives_; }
  ui::PageRange pageRange() const { return pageRange_; }

  int numberOfPages() override;
  void prepareForDrawingPages(ui::PageRange range) override;
  void drawHeaderForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& headerRect) override;
  void drawFooterForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& footerRect) override;
  void drawPrintFormatter(graphics::Context& context, ui::PrintFormatter& formatter, int pageIndex) override;

  // One frame: kind 0 a whole box, 1 the first page of several (open at the bottom), 2 a middle
  // page (sides only), 3 the last page (open at the top); the title only with kinds 0 and 1.
  void drawBackgroundForRegion(graphics::Context& context, int regionKind, const std::optional<std::string>& title,
                               const graphics::Rect& rect);
  // The title's font size: floor(10 × measured / natural) when the measured width is more than
  // three quarters of the natural one, else 7.
  static double titleFontSize(double measuredWidth, double naturalWidth);

  // Left and right 6 where the content area reaches within 5 points of the paper's edge, else 1.
  graphics::EdgeInsets marginInsets() const;

  // The values a formatter carries for its frame.
  void setContentTitle(const std::optional<std::string>& title, const ui::PrintFormatter& formatter);
  std::optional<std::string> contentTitleForFormatter(const ui::PrintFormatter& formatter) const;
  void setFormatterStyle(const std::string& style, const ui::PrintFormatter& formatter);
  std::string formatterStyleForFormatter(const ui::PrintFormatter& formatter) const;
  // Which block a formatter prints ("number", "location", "buddies", "metrics", "deco", "tank",
  // "profile", "environment", "operator", "signature", "diveTypes", "equipment", "comments").
  std::string blockForFormatter(const ui::PrintFormatter& formatter) const;

  void setupPrintFormatters();
  void setupCompactPagePrintFormatters();

  // The HTML of the text blocks. Every value is escaped, so text prints as typed.
  static std::string htmlForSimpleText(const std::optional<std::string>& text);
  static std::string htmlForNumberDateTimeForDive(const DiveItem& dive);
  static std::string htmlForLocationForDive(const DiveItem& dive);
  static std::optional<std::string> htmlForDiveTypeNamesForDiveTypeString(const std::optional<std::string>& diveTypes);
  static std::optional<std::string> htmlForEquipmentNamesForEquipmentString(const std::optional<std::string>& equipment);
  static std::string htmlForEnvironmentalForDive(const DiveItem& dive);
  static std::string htmlForOperatorAndTripForDive(const DiveItem& dive);
  static std::string buddyStringFromBuddyIDs(const std::optional<std::vector<int64_t>>& ids);
  static std::string shopStringFromShopID(std::optional<int64_t> shopID);
  // "&", "<", ">" and '"' as entities.
  static std::string escapedHTML(const std::string& text);

  // The owner's name as printed: nothing without an owner record, "" when both names are blank.
  static std::optional<std::string> ownerName();
  std::string headerText() const;
  std::string footerTextForPageAtIndex(int pageIndex) const;

  // The frames drawn so far (for tests of the page drawing).
  struct DrawnFrame {
    int page = 0;
    int regionKind = 0;
    std::optional<std::string> title;
    graphics::Rect rect;
    double titleFontSize = 0;
  };
  const std::vector<DrawnFrame>& drawnFrames() const { return drawnFrames_; }

private:
  struct Attachments {
    std::optional<std::string> title;
    std::string style = kStyleNone;
    std::string block;
  };
  struct Placed {
    int startPage = 0;
    int lastPage = 0;
    double bottom = 0;
  };
  // Places a block (see the layout in the source) and answers where it ended.
  Placed place(const std::shared_ptr<ui::PrintFormatter>& formatter, const std::string& block, double y, int page, double left,
               double right, double gap, double newPageGap, double allowance, const std::string& style = kStyleNone,
               const std::optional<std::string>& title = std::nullopt);
  void layoutFull(const std::shared_ptr<DiveItem>& dive, double& y, int& page);
  void layoutCompact(const std::shared_ptr<DiveItem>& dive, double& y, int& page);

  std::vector<std::shared_ptr<DiveItem>> dives_;
  ui::PageRange pageRange_;
  std::map<const ui::PrintFormatter*, Attachments> attachments_;
  std::vector<DrawnFrame> drawnFrames_;
};
