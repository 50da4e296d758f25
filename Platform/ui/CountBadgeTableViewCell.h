// CountBadgeTableViewCell: a table cell with a rounded count badge beside its accessory.
#pragma once

#include <optional>
#include <string>

#include "Platform/ui/TableViewCell.h"

namespace ui {

// The badge: its text, centred on a rounded fill.
class CountBadgeView : public View {
public:
  // Height, inner padding on each side of the text, and the least width of the badge.
  static constexpr double kHeight = 20;
  static constexpr double kPadding = 8;
  static constexpr double kMinimumWidth = 28;

  CountBadgeView() = default;
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); setNeedsDisplay(); }
  const Font& font() const { return font_; }
  const Color& fillColor() const { return fillColor_; }
  void setFillColor(Color c) { fillColor_ = c; setNeedsDisplay(); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color c) { textColor_ = c; setNeedsDisplay(); }
  // The size the text needs in the badge.
  Size sizeThatFits(Size) const override;
  // The fill, rounded to a pill, and the text centred on it.
  void draw(graphics::Context& context) override;

private:
  std::string text_;
  Font font_ = Font::boldSystemFontOfSize(13);
  Color fillColor_ = Color::fromRGB255(140, 150, 170);
  Color textColor_ = Color::whiteColor();
};

class CountBadgeTableViewCell : public TableViewCell {
public:
  // Space between the badge and the content's right edge.
  static constexpr double kBadgeRightMargin = 10;

  CountBadgeTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

  // The badge's text; nullopt or empty shows no badge.
  const std::optional<std::string>& badgeString() const { return badgeString_; }
  void setBadgeString(std::optional<std::string> s);
  const Color& badgeColor() const { return badgeColor_; }
  void setBadgeColor(Color c);
  // The fill while the cell is selected or highlighted (white unless set).
  const Color& badgeColorHighlighted() const { return badgeColorHighlighted_; }
  void setBadgeColorHighlighted(Color c) { badgeColorHighlighted_ = c; updateBadgeLook(); }
  const std::shared_ptr<CountBadgeView>& badge() const { return badge_; }
  bool isBadgeShown() const { return !badge_->isHidden(); }

  void setSelected(bool selected, bool animated) override;
  void setHighlighted(bool highlighted, bool animated) override;
  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  void updateBadgeLook();

  std::optional<std::string> badgeString_;
  Color badgeColor_ = Color::fromRGB255(140, 150, 170);
  Color badgeColorHighlighted_ = Color::whiteColor();
  std::shared_ptr<CountBadgeView> badge_;
};

}  // namespace ui
