// FieldRowStyle: the look shared by the title/value rows of grouped tables, and the rule that
// lets a too-narrow value column borrow room from its title column while the table edits.
#pragma once

#include <string>

#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"

namespace FieldRowStyle {

// Titles are drawn in this blue, values in black.
inline constexpr ui::Color kTitleColor = ui::Color::fromRGB255(50, 79, 133);
// A title column this wide unless the screen sets its own width.
inline constexpr double kDefaultTitleWidth = 80;

// A field label's text shrinks to this part of its size at most to stay whole.
inline constexpr double kMinimumScaleFactor = 0.7;

inline ui::Font titleFont() { return ui::Font::systemFontOfSize(14); }
inline ui::Font valueFont() { return ui::Font::boldSystemFontOfSize(14); }

// A label as the field rows build theirs: clear background, white while highlighted.
std::shared_ptr<ui::Label> newFieldLabel(const ui::Font& font, ui::Color color, int lines);

// Restyles a platform cell's own title and detail labels as a field row.
void styleTitleAndDetail(ui::Label& title, ui::Label* detail);

// How far the contents frame must widen leftwards while editing: when `contentsFrame` is
// narrower than `contents` needs in a 40-point column and the text does not already fit the
// frame's height at its width, the difference; otherwise 0.
double editingWidening(const std::string& contents, const ui::Label& contentsLabel, const ui::Rect& contentsFrame);

// Moves a title frame left by `shift`, keeping it at least 10 points from the left edge (it
// loses the width that would have gone past that edge).
ui::Rect shiftTitleLeft(ui::Rect title, double shift);

// The height of `contents` wrapped by words in the bold value font within `width`, at most
// `maxHeight` high (0 for no text).
double wrappedValueHeight(const std::optional<std::string>& contents, double width, double maxHeight);

// Keeps the image view that shows a contents image in step with the image: made and added for
// the first image, given later ones at its own origin, removed and dropped for none.
void updateContentsImageView(ui::View& contentView, std::shared_ptr<ui::ImageView>& imageView,
                             const std::shared_ptr<graphics::Image>& image);

// A contents image at its own size, starting at `x` and centred in a row `rowHeight` high.
ui::Rect contentsImageFrame(double x, double rowHeight, const graphics::Image& image);

}  // namespace FieldRowStyle
