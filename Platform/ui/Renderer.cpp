#include "Platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DrawnAreas.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Responder.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

using graphics::Context;
using graphics::ParagraphStyle;

// The platform's greys: bar backgrounds, hairlines, separators, secondary text, highlights.
constexpr Color kBarColor = Color::fromRGB255(247, 247, 247);
constexpr Color kBlackBarColor = Color::fromRGB255(20, 20, 20);
constexpr Color kHairlineColor = Color::fromRGB255(178, 178, 178);
constexpr Color kSeparatorColor = Color::fromRGB255(200, 199, 204);
constexpr Color kChevronColor = Color::fromRGB255(199, 199, 204);
constexpr Color kInactiveTabColor = Color::fromRGB255(146, 146, 146);
constexpr Color kBadgeColor = Color::fromRGB255(255, 59, 48);
// A blue selection band takes white text; a grey one is dark enough for white text as well.
constexpr Color kBlueSelectionColor = Color::fromRGB255(0, 122, 255);
constexpr Color kGraySelectionColor = Color::fromRGB255(142, 142, 147);
constexpr Color kDividerColor = Color::fromRGB255(178, 178, 178);
constexpr double kHairline = 0.5;

void fill(Context& c, const Rect& r, Color color) {
  c.setFillColor(color);
  c.fillRect(r);
}

Size drawLine(Context& c, const std::string& text, const Rect& r, const Font& font, Color color,
              TextAlignment alignment = TextAlignment::Left, LineBreakMode mode = LineBreakMode::TruncateTail) {
  ParagraphStyle style{alignment, mode, 1};
  Size size = graphics::textSize(text, font, r.size, style);
  c.setFillColor(color);
  return c.drawText(text, Rect(r.x(), r.y() + (r.height() - size.height) / 2, r.width(), size.height), font, style);
}

void drawChevron(Context& c, Point at, Color color) {  // `at`: the top left of an 8 × 13 arrow
  c.setStrokeColor(color);
  c.setLineWidth(2);
  c.beginPath();
  c.moveTo({at.x + 1.5, at.y + 1.5});
  c.lineTo({at.x + 6.5, at.y + 6.5});
  c.lineTo({at.x + 1.5, at.y + 11.5});
  c.strokePath();
}

// The back button's arrow, pointing left; `at` is the top left of its 12 × 21 box, the
// platform's size, centred on the bar.
void drawBackChevron(Context& c, Point at, Color color) {
  c.setStrokeColor(color);
  c.setLineWidth(3);
  c.beginPath();
  c.moveTo({at.x + 10.5, at.y + 1.5});
  c.lineTo({at.x + 1.5, at.y + 10.5});
  c.lineTo({at.x + 10.5, at.y + 19.5});
  c.strokePath();
}

// Draws an image into `bounds` as the content mode says; the area outside stays as it is.
void drawImage(Context& c, const graphics::Image& image, const Rect& bounds, ContentMode mode) {
  Size size = image.size();
  if (size.isEmpty() || bounds.isEmpty()) return;
  Rect target = bounds;
  if (mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill) {
    double sx = bounds.width() / size.width, sy = bounds.height() / size.height;
    double f = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
    Size s{size.width * f, size.height * f};
    target = Rect(bounds.midX() - s.width / 2, bounds.midY() - s.height / 2, s.width, s.height);
  } else if (mode != ContentMode::ScaleToFill && mode != ContentMode::Redraw) {
    target = Rect(bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height);
  }
  c.saveGState();
  c.clipToRect(bounds);
  c.drawImage(image, target);
  c.restoreGState();
}

// Bar and tab images are templates: only their coverage counts, painted in the colour of the
// item's state, so one grey glyph serves the tint, the dimmed and the chosen look alike.
std::shared_ptr<graphics::Image> templateImage(const graphics::Image& image, Color color) {
  std::vector<uint32_t> pixels(static_cast<size_t>(image.pixelWidth()) * image.pixelHeight());
  auto channel = [](double component, double alpha) {
    return static_cast<uint32_t>(std::lround(std::clamp(component, 0.0, 1.0) * alpha));
  };
  for (size_t i = 0; i < pixels.size(); ++i) {
    double alpha = (image.pixels()[i] >> 24) * std::clamp(color.alpha, 0.0, 1.0);
    pixels[i] = channel(1, alpha) << 24 | channel(color.red, alpha) << 16 | channel(color.green, alpha) << 8 |
                channel(color.blue, alpha);
  }
  return graphics::Image::imageWithPixels(image.pixelWidth(), image.pixelHeight(), std::move(pixels), image.scale(),
                                          image.imageOrientation());
}

void drawTemplateImage(Context& c, const graphics::Image& image, const Rect& bounds, Color color) {
  if (auto tinted = templateImage(image, color)) drawImage(c, *tinted, bounds, ContentMode::Center);
}

// Draws one bar button in `r`: its custom view, image or title, in the tint unless disabled.
void drawBarItem(Context& c, const BarButtonItem& item, const Rect& r, Color tint) {
  if (item.isSpace()) return;
  Color color = item.isEnabled() ? tint : tint.withAlpha(0.35);
  if (auto& view = item.customView()) {
    const Size size = item.customViewSize();
    c.saveGState();
    c.translateCTM(r.x() + (r.width() - size.width) / 2, r.y() + (r.height() - size.height) / 2);
    Rect saved = view->frame();
    view->setFrame(Rect(Point{}, size));
    Renderer::drawView(*view, c);
    view->setFrame(saved);
    c.restoreGState();
    return;
  }
  if (item.image() && item.title().empty()) {
    drawTemplateImage(c, *item.image(), r, color);
    return;
  }
  bool bold = item.style() == BarButtonItemStyle::Done || item.systemItem() == BarButtonSystemItem::Done;
  drawLine(c, item.displayTitle(), r, bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17), color,
           TextAlignment::Center);
}

void drawNavigationBar(NavigationBar& bar, Context& c) {
  Rect b = bar.bounds();
  bool black = bar.barStyle() != BarStyle::Default;
  // The bar's colour runs up behind the status bar above it.
  double above = std::min(bar.frame().y(), Screen::kStatusBarHeight);
  fill(c, Rect(b.x(), b.y() - above, b.width(), b.height() + above), black ? kBlackBarColor : kBarColor);
  fill(c, Rect(b.x(), b.maxY() - kHairline, b.width(), kHairline), black ? Color::blackColor() : kHairlineColor);
  auto top = bar.topItem();
  if (!top) return;
  Color tint = black ? Color::whiteColor() : Color::systemBlue();
  const NavigationBarLayout layout = bar.itemLayout();
  // A prompt takes a line of its own above the title and the buttons.
  if (layout.prompt)
    drawLine(c, top->prompt(), *layout.prompt, Font::systemFontOfSize(13), black ? Color::whiteColor() : Color::blackColor(),
             TextAlignment::Center);
  if (layout.back) {
    const Rect& r = *layout.back;
    drawBackChevron(c, {r.x(), r.midY() - 10.5}, tint);
    drawLine(c, layout.backTitle, Rect(r.x() + 18, r.y(), r.width() - 18, r.height()), Font::systemFontOfSize(17), tint);
  }
  for (size_t i = 0; i < layout.left.size(); ++i) drawBarItem(c, *top->leftBarButtonItems()[i], layout.left[i], tint);
  for (size_t i = 0; i < layout.right.size(); ++i) drawBarItem(c, *top->rightBarButtonItems()[i], layout.right[i], tint);
  // A title view is the bar's subview, drawn after the bar in its own frame.
  if (top->titleView()) return;
  Color titleColor = bar.titleTextColor().value_or(black ? Color::whiteColor() : Color::blackColor());
  drawLine(c, top->title(), layout.title, Font::boldSystemFontOfSize(layout.titleFontSize), titleColor, TextAlignment::Center);
}

void drawToolbar(Toolbar& bar, Context& c) {
  Rect b = bar.bounds();
  bool black = bar.barStyle() != BarStyle::Default;
  fill(c, b, black ? kBlackBarColor : kBarColor);
  fill(c, Rect(b.x(), b.y(), b.width(), kHairline), kHairlineColor);
  Color tint = black ? Color::whiteColor() : Color::systemBlue();
  const std::vector<Rect> frames = bar.itemFrames();
  for (size_t i = 0; i < frames.size(); ++i) drawBarItem(c, *bar.items()[i], frames[i], tint);
}

void drawBadge(Context& c, const std::string& text, Point topLeft) {
  Font font = Font::systemFontOfSize(13);
  Size s = graphics::textSize(text, font);
  double h = 18, w = std::max(h, s.width + 10);
  Rect r(topLeft.x, topLeft.y, w, h);
  c.setFillColor(kBadgeColor);
  c.beginPath();
  c.addRoundedRect(r, h / 2);
  c.fillPath();
  drawLine(c, text, r, font, Color::whiteColor(), TextAlignment::Center, LineBreakMode::Clip);
}

void drawTabBar(TabBar& bar, Context& c) {
  Rect b = bar.bounds();
  fill(c, b, kBarColor);
  fill(c, Rect(b.x(), b.y(), b.width(), kHairline), kHairlineColor);
  const auto& items = bar.items();
  if (items.empty()) return;
  double w = b.width() / items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& item = *items[i];
    bool selected = items[i] == bar.selectedItem();
    Color color = selected ? Color::systemBlue() : kInactiveTabColor;
    Rect cell(b.x() + i * w, b.y(), w, b.height());
    auto image = selected && item.selectedImage() ? item.selectedImage() : item.image();
    Rect icon(cell.midX() - 15, cell.y() + 4, 30, 30);
    if (image) {
      drawTemplateImage(c, *image, icon, color);
    } else if (item.systemItem() == TabBarSystemItem::More) {
      c.setFillColor(color);
      for (int dot = -1; dot <= 1; ++dot) {
        c.beginPath();
        c.addArc({icon.midX() + dot * 8, icon.midY()}, 2.5, 0, 2 * M_PI, true);
        c.fillPath();
      }
    } else {
      // Without an icon a rounded outline stands in, so the tabs still read as tabs.
      c.setStrokeColor(color);
      c.setLineWidth(1.5);
      c.beginPath();
      c.addRoundedRect(icon.insetBy(5, 4), 4);
      c.strokePath();
    }
    drawLine(c, item.title(), Rect(cell.x() + 2, cell.maxY() - 16, cell.width() - 4, 14), Font::systemFontOfSize(10),
             color, TextAlignment::Center);
    if (item.badgeValue()) drawBadge(c, *item.badgeValue(), {icon.midX() + 6, cell.y() + 2});
  }
}

void drawAccessory(TableViewCell& cell, Context& c) {
  if (cell.currentAccessoryView()) return;  // a view of its own, drawn as a subview
  Rect b = cell.bounds();
  double x = b.maxX() - TableViewCell::kMargin;
  switch (cell.currentAccessoryType()) {
    case TableViewCellAccessoryType::DisclosureIndicator:
      drawChevron(c, {x - 8, b.midY() - 6.5}, kChevronColor);
      break;
    case TableViewCellAccessoryType::Checkmark:
      c.setStrokeColor(Color::systemBlue());
      c.setLineWidth(2);
      c.beginPath();
      c.moveTo({x - 14, b.midY()});
      c.lineTo({x - 9, b.midY() + 5});
      c.lineTo({x, b.midY() - 6});
      c.strokePath();
      break;
    case TableViewCellAccessoryType::DetailDisclosureButton:
    case TableViewCellAccessoryType::DetailButton: {
      bool chevron = cell.currentAccessoryType() == TableViewCellAccessoryType::DetailDisclosureButton;
      double right = chevron ? x - 20 : x;
      c.setStrokeColor(Color::systemBlue());
      c.setLineWidth(1);
      c.beginPath();
      c.addArc({right - 11, b.midY()}, 10.5, 0, 2 * M_PI, true);
      c.strokePath();
      drawLine(c, "i", Rect(right - 22, b.midY() - 11, 22, 22), Font::boldSystemFontOfSize(14), Color::systemBlue(),
               TextAlignment::Center);
      if (chevron) drawChevron(c, {x - 8, b.midY() - 6.5}, kChevronColor);
      break;
    }
    case TableViewCellAccessoryType::None:
      break;
  }
}

// While editing: the round delete (red, minus) or insert (green, plus) control in the inset on
// the left, and the reorder grip on the right.
void drawEditingControls(TableViewCell& cell, Context& c) {
  Rect b = cell.bounds();
  TableViewCellEditingStyle style = cell.editingStyle();
  if (style != TableViewCellEditingStyle::None) {
    Point centre{TableViewCell::kEditingInset / 2 + 2, b.midY()};
    bool insert = style == TableViewCellEditingStyle::Insert;
    c.setFillColor(insert ? Color::fromRGB255(76, 217, 100) : kBadgeColor);
    c.beginPath();
    c.addArc(centre, 11, 0, 2 * M_PI, true);
    c.fillPath();
    fill(c, Rect(centre.x - 6, centre.y - 1, 12, 2), Color::whiteColor());
    if (insert) fill(c, Rect(centre.x - 1, centre.y - 6, 2, 12), Color::whiteColor());
  }
  if (cell.showsReorderControl()) {
    double x = b.maxX() - TableViewCell::kReorderWidth + (TableViewCell::kReorderWidth - 18) / 2;
    for (double dy : {-5.0, 0.0, 5.0}) fill(c, Rect(x, b.midY() + dy - 0.5, 18, 1), kChevronColor);
  }
}

void drawCell(TableViewCell& cell, Context& c) {
  Rect b = cell.bounds();
  if (!cell.backgroundColor()) fill(c, b, Color::whiteColor());
  bool lit = (cell.isSelected() || cell.isHighlighted()) && cell.selectionStyle() != TableViewCellSelectionStyle::None;
  // The selected cell's labels turn to their highlighted colour (white for the standard ones),
  // so the band under them must carry white text.
  if (lit)
    fill(c, b, cell.selectionStyle() == TableViewCellSelectionStyle::Blue ? kBlueSelectionColor : kGraySelectionColor);
  fill(c, Rect(b.x() + TableViewCell::kMargin, b.maxY() - kHairline, b.width() - TableViewCell::kMargin, kHairline),
       kSeparatorColor);
  drawAccessory(cell, c);
  if (cell.isEditing()) drawEditingControls(cell, c);
}

// A grouped section's rows sit between two full-width hairlines; the rows' own separators
// are inset.
void drawSectionEdges(TableView& table, Context& c) {
  Rect visible = table.bounds();
  for (int section = 0; section < table.numberOfSections(); ++section) {
    int rows = table.numberOfRowsInSection(section);
    if (rows <= 0) continue;
    Rect first = table.rectForRowAtIndexPath(IndexPath{section, 0});
    Rect last = table.rectForRowAtIndexPath(IndexPath{section, rows - 1});
    if (last.maxY() < visible.y() || first.y() > visible.maxY()) continue;
    fill(c, Rect(visible.x(), first.y() - kHairline, visible.width(), kHairline), kSeparatorColor);
    fill(c, Rect(visible.x(), last.maxY(), visible.width(), kHairline), kSeparatorColor);
  }
}

// The index of an indexed table, over its right edge: one short title a line, centred on the
// visible part of the table; the search symbol is a magnifying glass, "•" a dot.
void drawSectionIndex(TableView& table, Context& c) {
  // As on the platform, a table with fewer rows than its minimum shows no index.
  const std::vector<std::string>& titles = table.shownSectionIndexTitles();
  const std::vector<Rect> places = sectionIndexTitleRects(table);
  const Font font = TableView::sectionIndexFont();
  for (size_t i = 0; i < titles.size() && i < places.size(); ++i) {
    const std::string& title = titles[i];
    const Rect r = places[i];
    if (title == "{search}") {
      c.setStrokeColor(Color::systemBlue());
      c.setLineWidth(1.2);
      c.beginPath();
      c.addArc({r.midX() - 1, r.midY() - 1}, 3.5, 0, 2 * M_PI, true);
      c.strokePath();
      c.beginPath();
      c.moveTo({r.midX() + 1.5, r.midY() + 1.5});
      c.lineTo({r.midX() + 4, r.midY() + 4});
      c.strokePath();
    } else if (title == "\u2022") {
      c.setFillColor(Color::systemBlue());
      c.beginPath();
      c.addArc({r.midX(), r.midY()}, 1.5, 0, 2 * M_PI, true);
      c.fillPath();
    } else {
      drawLine(c, title, r, font, Color::systemBlue(), TextAlignment::Center, LineBreakMode::Clip);
    }
  }
}

void drawSwitch(Switch& control, Context& c) {
  Rect b = control.bounds();
  Rect track(b.x(), b.y(), 51, 31);
  c.beginPath();
  c.addRoundedRect(track, 15.5);
  if (control.isOn()) {
    c.setFillColor(control.onTintColor().value_or(Color::fromRGB255(76, 217, 100)));
    c.fillPath();
  } else {
    c.setFillColor(Color::whiteColor());
    c.fillPath();
    c.setStrokeColor(Color::fromRGB255(229, 229, 229));
    c.setLineWidth(1.5);
    c.beginPath();
    c.addRoundedRect(track.insetBy(0.75, 0.75), 14.75);
    c.strokePath();
  }
  double knobX = control.isOn() ? track.maxX() - 29.5 : track.x() + 1.5;
  c.setFillColor(Color::blackColor().withAlpha(0.15));
  c.beginPath();
  c.addArc({knobX + 14, track.midY() + 1.5}, 14, 0, 2 * M_PI, true);
  c.fillPath();
  c.setFillColor(Color::whiteColor());
  c.beginPath();
  c.addArc({knobX + 14, track.midY()}, 14, 0, 2 * M_PI, true);
  c.fillPath();
}

void drawSpinner(ActivityIndicatorView& spinner, Context& c) {
  Rect b = spinner.bounds();
  bool gray = spinner.activityIndicatorViewStyle() == ActivityIndicatorViewStyle::Gray;
  Color color = spinner.color().value_or(gray ? Color::grayColor() : Color::whiteColor());
  double r = std::min(b.width(), b.height()) / 2;
  c.setLineWidth(std::max(2.0, r / 5));
  for (int i = 0; i < 12; ++i) {
    double angle = i * M_PI / 6;
    c.setStrokeColor(color.withAlpha(0.25 + 0.75 * i / 11.0));
    c.beginPath();
    c.moveTo({b.midX() + std::cos(angle) * r * 0.5, b.midY() + std::sin(angle) * r * 0.5});
    c.lineTo({b.midX() + std::cos(angle) * r * 0.95, b.midY() + std::sin(angle) * r * 0.95});
    c.strokePath();
  }
}

void drawTextField(TextField& field, Context& c) {
  Rect b = field.bounds();
  // A rounded field is white inside whatever it stands on.
  if (field.borderStyle() == TextBorderStyle::RoundedRect && !field.backgroundColor()) {
    c.setFillColor(Color::whiteColor());
    c.beginPath();
    c.addRoundedRect(b, 5);
    c.fillPath();
  }
  if (field.borderStyle() == TextBorderStyle::RoundedRect || field.borderStyle() == TextBorderStyle::Bezel ||
      field.borderStyle() == TextBorderStyle::Line) {
    c.setStrokeColor(kSeparatorColor);
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect(b.insetBy(0.5, 0.5), field.borderStyle() == TextBorderStyle::RoundedRect ? 5 : 0);
    c.strokePath();
  }
  bool empty = field.text().empty();
  const Rect caret = field.caretRect();
  if (!caret.isEmpty()) {
    // Being edited: the text on one line where the caret keeps it, cut at the room's edges.
    c.saveGState();
    c.clipToRect(field.textRect());
    if (empty) {
      drawLine(c, field.placeholder(), field.textRect(), field.fittedFont(), Color::fromRGB255(199, 199, 205),
               field.textAlignment());
    } else {
      const Rect text = field.editingTextRect();
      c.setFillColor(field.textColor());
      c.drawText(field.text(), Rect(text.x(), text.y(), INFINITY, text.height()), field.fittedFont(),
                 ParagraphStyle{TextAlignment::Left, LineBreakMode::Clip, 1});
    }
    fill(c, caret, Color::systemBlue());
    c.restoreGState();
    return;
  }
  drawLine(c, empty ? field.placeholder() : field.text(), field.textRect(), field.fittedFont(),
           empty ? Color::fromRGB255(199, 199, 205) : field.textColor(), field.textAlignment());
}

// An image with a left cap keeps its ends and repeats the column after the cap across the
// middle; its height scales (a top cap of 0).
void drawStretchableImage(Context& c, const graphics::Image& image, const Rect& b) {
  const double scale = image.scale();
  const double capLeft = image.leftCapWidth();
  const double width = image.size().width, height = image.size().height;
  const double capRight = width - capLeft - 1;
  if (capLeft <= 0 || capRight < 0 || b.width() < capLeft + capRight) {
    drawImage(c, image, b, ContentMode::ScaleToFill);
    return;
  }
  struct Slice {
    double from, length, to, toLength;
  };
  for (const Slice& s : {Slice{0, capLeft, b.x(), capLeft}, Slice{capLeft, 1, b.x() + capLeft, b.width() - capLeft - capRight},
                         Slice{capLeft + 1, capRight, b.maxX() - capRight, capRight}}) {
    if (s.length <= 0 || s.toLength <= 0) continue;
    auto part = graphics::Image::imageWithImageInRect(image, Rect{s.from * scale, 0, s.length * scale, height * scale});
    if (part) drawImage(c, *part, Rect{s.to, b.y(), s.toLength, b.height()}, ContentMode::ScaleToFill);
  }
}

// A rounded outline in the tint split into equal segments, the selected one filled; titles (or,
// without one, images) centred in their own segment in the tint (white on the fill), disabled
// segments faded.
void drawSegmentedControl(SegmentedControl& control, Context& c) {
  const size_t n = control.numberOfSegments();
  if (n == 0) return;
  const Rect b = control.bounds().insetBy(0.5, 0.5);
  const Color tint = Color::systemBlue();
  for (size_t i = 0; i < n; ++i) {
    const Rect segment = control.rectForSegmentAtIndex(i).intersection(b);
    const bool selected = static_cast<int>(i) == control.selectedSegmentIndex();
    const bool enabled = control.isEnabled() && control.isEnabledForSegmentAtIndex(i);
    if (selected) {
      c.saveGState();
      c.beginPath();
      c.addRoundedRect(b, 4);
      c.clip();
      fill(c, segment, tint);
      c.restoreGState();
    }
    Color ink = selected ? Color::whiteColor() : tint;
    if (!enabled) ink = ink.withAlpha(0.35);
    const Rect content = segment.insetBy(SegmentedControl::kSegmentPadding, 0);
    const std::string title = control.titleForSegmentAtIndex(i);
    if (auto image = control.imageForSegmentAtIndex(i); image && title.empty()) {
      c.saveGState();
      c.clipToRect(content);
      drawTemplateImage(c, *image, content, ink);
      c.restoreGState();
    } else {
      // Fitted to the segment's own width, as the layout measures it (the outline's half point aside).
      const Font font = SegmentedControl::titleFontForSegmentWidth(title, control.rectForSegmentAtIndex(i).width());
      drawLine(c, title, content, font, ink, TextAlignment::Center);
    }
    if (i > 0) fill(c, Rect(segment.x(), b.y(), 1, b.height()), tint);
  }
  c.setStrokeColor(tint);
  c.setLineWidth(1);
  c.beginPath();
  c.addRoundedRect(b, 4);
  c.strokePath();
}

void drawButton(Button& button, Context& c) {
  Rect b = button.bounds();
  ControlState state = button.state();
  if (auto background = button.backgroundImageForState(state)) drawStretchableImage(c, *background, b);
  auto image = button.imageForState(state);
  if (image && button.currentTitle().empty()) {
    drawImage(c, *image, b, ContentMode::Center);
    return;
  }
  if (button.buttonType() == ButtonType::DetailDisclosure || button.buttonType() == ButtonType::InfoLight ||
      button.buttonType() == ButtonType::InfoDark) {
    c.setStrokeColor(Color::systemBlue());
    c.setLineWidth(1);
    c.beginPath();
    c.addArc({b.midX(), b.midY()}, std::min(b.width(), b.height()) / 2 - 0.5, 0, 2 * M_PI, true);
    c.strokePath();
    drawLine(c, "i", b, Font::boldSystemFontOfSize(14), Color::systemBlue(), TextAlignment::Center);
  }
}

void drawAlert(const AlertView& alert, Context& c, Size screen) {
  const double width = kAlertWidth;
  Font titleFont = Font::boldSystemFontOfSize(17), messageFont = Font::systemFontOfSize(13);
  ParagraphStyle centred{TextAlignment::Center, LineBreakMode::WordWrap, 0};
  Size title = graphics::textSize(alert.title(), titleFont, {width - 32, 1e6}, centred);
  Size message = graphics::textSize(alert.message(), messageFont, {width - 32, 1e6}, centred);
  const auto& buttons = alert.buttonTitles();
  bool sideBySide = buttons.size() == 2;
  double textHeight = 20 + title.height + (message.height > 0 ? 4 + message.height : 0) + 20;
  Rect box = choiceFrameOnScreen(alert, screen);
  c.setFillColor(Color::withWhite(0.97));
  c.beginPath();
  c.addRoundedRect(box, 7);
  c.fillPath();
  c.setFillColor(Color::blackColor());
  c.drawText(alert.title(), Rect(box.x() + 16, box.y() + 20, width - 32, title.height), titleFont, centred);
  c.drawText(alert.message(), Rect(box.x() + 16, box.y() + 24 + title.height, width - 32, message.height), messageFont,
             centred);
  double y = box.y() + textHeight;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Rect r = sideBySide ? Rect(box.x() + i * width / 2, y, width / 2, 44) : Rect(box.x(), y + i * 44.0, width, 44);
    fill(c, Rect(r.x(), r.y(), r.width(), kHairline), kSeparatorColor);
    if (sideBySide && i == 1) fill(c, Rect(r.x(), r.y(), kHairline, r.height()), kSeparatorColor);
    bool cancel = int(i) == alert.cancelButtonIndex();
    drawLine(c, buttons[i], r, cancel ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17), Color::systemBlue(),
             TextAlignment::Center);
  }
}

void drawSheet(const ActionSheet& sheet, Context& c, Size screen) {
  const auto& buttons = sheet.buttonTitles();
  double titleHeight = sheet.title().empty() ? 0 : 44;
  double width = screen.width - 16;
  int cancel = sheet.cancelButtonIndex();
  Rect group = actionSheetGroupFrame(sheet, screen);
  c.setFillColor(Color::withWhite(0.97));
  c.beginPath();
  c.addRoundedRect(group, 4);
  c.fillPath();
  if (titleHeight > 0)
    drawLine(c, sheet.title(), Rect(group.x(), group.y(), width, 44), Font::systemFontOfSize(13), kInactiveTabColor,
             TextAlignment::Center);
  double y = group.y() + titleHeight;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (int(i) == cancel) continue;
    Rect r(group.x(), y, width, 44);
    if (y > group.y()) fill(c, Rect(r.x(), r.y(), r.width(), kHairline), kSeparatorColor);
    Color color = int(i) == sheet.destructiveButtonIndex() ? kBadgeColor : Color::systemBlue();
    drawLine(c, buttons[i], r, Font::systemFontOfSize(20), color, TextAlignment::Center);
    y += 44;
  }
  if (cancel < 0) return;
  Rect r(8, screen.height - 52, width, 44);
  c.setFillColor(Color::whiteColor());
  c.beginPath();
  c.addRoundedRect(r, 4);
  c.fillPath();
  drawLine(c, buttons[size_t(cancel)], r, Font::boldSystemFontOfSize(20), Color::systemBlue(), TextAlignment::Center);
}

// A popover's panel: its shadow, then its arrow towards `anchor` in the panel's white.
void drawPopoverFrame(Context& c, const Rect& panel, const Rect& anchor, PopoverArrowDirection direction) {
  for (int ring = 6; ring >= 1; ring -= 2) {
    c.setFillColor(Color::blackColor().withAlpha(0.08));
    c.beginPath();
    c.addRoundedRect(panel.insetBy(-ring, -ring), 8 + ring);
    c.fillPath();
  }
  const auto arrow = popoverArrowShape(panel, anchor, direction);
  if (!arrow) return;
  c.setFillColor(Color::whiteColor());
  c.beginPath();
  c.moveTo(arrow->baseStart);
  c.lineTo(arrow->tip);
  c.lineTo(arrow->baseEnd);
  c.closePath();
  c.fillPath();
}

// On the pad: a panel beside what it was shown from, with an arrow pointing at it, its title
// and buttons in rows and no cancel button.
void drawSheetPopover(const ActionSheet& sheet, Context& c) {
  const Rect panel = sheet.popoverFrame();
  if (panel.isEmpty()) return;
  drawPopoverFrame(c, panel, sheet.anchorRect(), sheet.popoverPointsUp() ? PopoverArrow::Up : PopoverArrow::Down);
  c.saveGState();
  c.beginPath();
  c.addRoundedRect(panel, 8);
  c.clip();
  fill(c, panel, Color::whiteColor());
  double y = panel.y();
  if (!sheet.title().empty()) {
    drawLine(c, sheet.title(), Rect(panel.x() + 8, y, panel.width() - 16, ActionSheet::kRowHeight), Font::systemFontOfSize(13),
             kInactiveTabColor, TextAlignment::Center);
    y += ActionSheet::kRowHeight;
  }
  for (int i = 0; i < sheet.numberOfButtons(); ++i) {
    if (!sheet.isButtonShown(i)) continue;
    const Rect r(panel.x(), y, panel.width(), ActionSheet::kRowHeight);
    if (y > panel.y()) fill(c, Rect(r.x(), r.y(), r.width(), kHairline), kSeparatorColor);
    Color color = i == sheet.destructiveButtonIndex() ? kBadgeColor : Color::systemBlue();
    drawLine(c, sheet.buttonTitleAtIndex(i), r.insetBy(8, 0), Font::systemFontOfSize(20), color, TextAlignment::Center);
    y += ActionSheet::kRowHeight;
  }
  c.restoreGState();
}

// The keyboard over the bottom of the screen while a text field is being edited: letter keys
// in three rows above the space bar and the return key, or the digit pad for numbers.
void drawKeyboard(KeyboardType type, ReturnKeyType returnKey, Context& c, Size screen) {
  bool pad = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
  bool landscape = screen.width > screen.height;
  double height = pad ? (landscape ? 352 : 264) : (landscape ? 162 : 216);
  Rect board(0, screen.height - height, screen.width, height);
  fill(c, board, Color::fromRGB255(209, 213, 219));
  fill(c, Rect(board.x(), board.y(), board.width(), kHairline), kHairlineColor);
  auto key = [&](const Rect& r, const std::string& label, bool dark) {
    c.setFillColor(Color::blackColor().withAlpha(0.3));
    c.beginPath();
    c.addRoundedRect(Rect(r.x(), r.y() + 1, r.width(), r.height()), 5);
    c.fillPath();
    c.setFillColor(dark ? Color::fromRGB255(172, 179, 190) : Color::whiteColor());
    c.beginPath();
    c.addRoundedRect(r, 5);
    c.fillPath();
    drawLine(c, label, r, Font::systemFontOfSize(label.size() > 1 ? 15 : 22), Color::blackColor(), TextAlignment::Center,
             LineBreakMode::Clip);
  };
  const double gap = 6, margin = 3;
  if (type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad || type == KeyboardType::PhonePad) {
    static const char* const kDigits[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"", "0", "\u232B"}};
    double w = (board.width() - 2 * margin - 2 * gap) / 3, h = (height - 2 * margin - 3 * gap) / 4;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) {
        std::string label = kDigits[row][col];
        if (row == 3 && col == 0 && type == KeyboardType::DecimalPad) label = ".";
        if (label.empty()) continue;
        key(Rect(margin + col * (w + gap), board.y() + margin + row * (h + gap), w, h), label, row == 3 && col == 2);
      }
    return;
  }
  static const char* const kRows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  double keyWidth = (board.width() - 2 * margin - 9 * gap) / 10;
  const double rowGap = 12;
  double rowHeight = (height - 5 * rowGap) / 4;
  for (int row = 0; row < 3; ++row) {
    std::string letters = kRows[row];
    double width = letters.size() * keyWidth + (letters.size() - 1) * gap;
    double x = (board.width() - width) / 2, y = board.y() + rowGap + row * (rowHeight + rowGap);
    for (char letter : letters) {
      key(Rect(x, y, keyWidth, rowHeight), std::string(1, letter), false);
      x += keyWidth + gap;
    }
    if (row == 2) {
      double side = std::max(keyWidth, (board.width() - width) / 2 - 2 * gap);
      key(Rect(margin, y, side - margin, rowHeight), "\u21E7", true);
      key(Rect(board.width() - side, y, side - margin, rowHeight), "\u232B", true);
    }
  }
  double y = board.y() + rowGap + 3 * (rowHeight + rowGap);
  static const std::pair<ReturnKeyType, const char*> kReturnTitles[] = {
      {ReturnKeyType::Go, "Go"}, {ReturnKeyType::Join, "Join"}, {ReturnKeyType::Next, "Next"},
      {ReturnKeyType::Route, "Route"}, {ReturnKeyType::Search, "Search"}, {ReturnKeyType::Send, "Send"},
      {ReturnKeyType::Done, "Done"}};
  std::string returnTitle = "return";
  for (const auto& [kind, title] : kReturnTitles)
    if (kind == returnKey) returnTitle = title;
  double side = 2 * keyWidth + gap;
  key(Rect(margin, y, side, rowHeight), "123", true);
  double returnWidth = 1.5 * side;
  key(Rect(margin + side + gap, y, board.width() - 2 * margin - side - returnWidth - 2 * gap, rowHeight), "space", false);
  key(Rect(board.width() - margin - returnWidth, y, returnWidth, rowHeight), returnTitle, true);
}

// A controller presented as a sheet that leaves its presenter on screen, or presented in the
// place of such a sheet (a second screen the sheet brought up over itself).
bool isSheetOverScreen(const ViewController* controller) {
  if (!controller || !controller->presentingViewController()) return false;
  ModalPresentationStyle style = controller->modalPresentationStyle();
  if (style == ModalPresentationStyle::CurrentContext || style == ModalPresentationStyle::OverCurrentContext)
    return isSheetOverScreen(controller->presentingViewController());
  return (style == ModalPresentationStyle::FormSheet || style == ModalPresentationStyle::PageSheet) &&
         Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
}
bool isSheetOverScreen(const View& view) { return isSheetOverScreen(view.viewController()); }

// The window's views that the window's own drawing leaves out: screens presented over a popover,
// drawn after it.
std::vector<const View*>& viewsOverPopovers() {
  static std::vector<const View*> views;
  return views;
}

// Master and detail side by side are parted by a one-point line, the gap the split view leaves
// between them.
void drawSplitDivider(SplitViewController& split, Context& c) {
  auto master = split.masterViewController();
  if (!master || !split.isMasterShown() || !master->isViewLoaded()) return;
  const Rect m = master->view()->frame();
  fill(c, Rect(m.maxX(), m.y(), 1, m.height()), kDividerColor);
}

TabBarController* customizingTabs(ViewController* vc) {
  if (!vc) return nullptr;
  if (auto* tabs = dynamic_cast<TabBarController*>(vc); tabs && tabs->isCustomizing()) return tabs;
  for (auto& child : vc->childViewControllers())
    if (auto* tabs = customizingTabs(child.get())) return tabs;
  return nullptr;
}

// The tab customising sheet over the tab controller's screen: a bar with its title and Done,
// a grid of every tab with its icon and title, and the tab bar as the arrangement leaves it.
void drawCustomizingSheet(TabBarController& tabs, Window& window, Context& c) {
  if (!tabs.isViewLoaded()) return;
  View& root = *tabs.view();
  TabBar& bar = *tabs.tabBar();
  const Rect area = root.convertRect(root.bounds(), &window);
  const Rect barFrame = bar.convertRect(bar.bounds(), &window);
  const Rect sheet(area.x(), area.y(), area.width(), std::max(0.0, barFrame.y() - area.y()));
  fill(c, sheet, Color::whiteColor());

  // The bar, below the status bar when the sheet starts under it.
  const double top = sheet.y() + std::max(0.0, Screen::kStatusBarHeight - sheet.y());
  const Rect navigation(sheet.x(), top, sheet.width(), kNavigationBarHeight);
  fill(c, Rect(sheet.x(), sheet.y(), sheet.width(), navigation.maxY() - sheet.y()), kBarColor);
  fill(c, Rect(navigation.x(), navigation.maxY() - kHairline, navigation.width(), kHairline), kHairlineColor);
  const Font bold = Font::boldSystemFontOfSize(17);
  drawLine(c, "Configure", navigation, bold, Color::blackColor(), TextAlignment::Center);
  const double doneWidth = graphics::textSize("Done", bold).width;
  drawLine(c, "Done", Rect(navigation.maxX() - 8 - doneWidth, navigation.y(), doneWidth, navigation.height()), bold,
           Color::systemBlue(), TextAlignment::Right);

  const ViewControllers& order = tabs.customizingViewControllers();
  constexpr int kColumns = 4;
  constexpr double kTileHeight = 80;
  const double tileWidth = sheet.width() / kColumns;
  for (size_t i = 0; i < order.size(); ++i) {
    const Rect tile(sheet.x() + double(i % kColumns) * tileWidth, navigation.maxY() + 16 + double(i / kColumns) * kTileHeight,
                    tileWidth, kTileHeight);
    if (tile.y() >= sheet.maxY()) break;
    const Rect icon(tile.midX() - 15, tile.y() + 8, 30, 30);
    if (auto& image = order[i]->tabBarItem()->image()) {
      drawTemplateImage(c, *image, icon, Color::systemBlue());
    } else {
      c.setStrokeColor(Color::systemBlue());
      c.setLineWidth(1.5);
      c.beginPath();
      c.addRoundedRect(icon.insetBy(5, 4), 4);
      c.strokePath();
    }
    drawLine(c, tabs.titleForViewController(*order[i]), Rect(tile.x() + 2, icon.maxY() + 4, tile.width() - 4, 16),
             Font::systemFontOfSize(12), Color::darkGrayColor(), TextAlignment::Center);
  }

  // The bar shows the tabs as they stand in the arrangement, More last.
  TabBar preview(Rect(Point{}, barFrame.size));
  std::vector<std::shared_ptr<TabBarItem>> items;
  const bool more = tabs.showsMoreTab();
  const size_t onBar = more ? TabBarController::kMoreIndex : order.size();
  for (size_t i = 0; i < onBar && i < order.size(); ++i) items.push_back(order[i]->tabBarItem());
  if (more && !bar.items().empty()) items.push_back(bar.items().back());
  preview.setItems(items);
  preview.setSelectedItem(bar.selectedItem());
  c.saveGState();
  c.translateCTM(barFrame.x(), barFrame.y());
  drawTabBar(preview, c);
  c.restoreGState();
}

void drawStatusBar(Context& c, Size screen) {
  Font font = Font::boldSystemFontOfSize(12);
  const Color ink = Application::sharedApplication().statusBarStyle() == StatusBarStyle::LightContent
                        ? Color::whiteColor()
                        : Color::blackColor();
  drawLine(c, "12:00", Rect(0, 0, screen.width, 20), font, ink, TextAlignment::Center);
  drawLine(c, "Carrier", Rect(6, 0, 100, 20), Font::systemFontOfSize(12), ink);
  Rect battery(screen.width - 32, 6, 24, 9);
  c.setStrokeColor(ink);
  c.setLineWidth(1);
  c.strokeRect(battery);
  fill(c, battery.insetBy(2, 2), ink);
}

}  // namespace

void View::draw(graphics::Context& context) {
  if (auto* label = dynamic_cast<Label*>(this)) return label->Label::draw(context);
  if (auto* bar = dynamic_cast<NavigationBar*>(this)) return drawNavigationBar(*bar, context);
  if (auto* bar = dynamic_cast<Toolbar*>(this)) return drawToolbar(*bar, context);
  if (auto* bar = dynamic_cast<TabBar*>(this)) return drawTabBar(*bar, context);
  if (auto* cell = dynamic_cast<TableViewCell*>(this)) return drawCell(*cell, context);
  if (auto* table = dynamic_cast<TableView*>(this)) {
    if (!backgroundColor())
      fill(context, bounds(),
           table->style() == TableViewStyle::Grouped ? Color::groupTableViewBackground() : Color::whiteColor());
    if (table->style() == TableViewStyle::Grouped) drawSectionEdges(*table, context);
    return;
  }
  if (auto* control = dynamic_cast<Switch*>(this)) return drawSwitch(*control, context);
  if (auto* control = dynamic_cast<SegmentedControl*>(this)) return drawSegmentedControl(*control, context);
  if (auto* field = dynamic_cast<TextField*>(this)) return drawTextField(*field, context);
  if (auto* button = dynamic_cast<Button*>(this)) return drawButton(*button, context);
  if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(this)) return drawSpinner(*spinner, context);
  if (auto* imageView = dynamic_cast<ImageView*>(this)) {
    auto& image = imageView->isHighlighted() && imageView->highlightedImage() ? imageView->highlightedImage()
                                                                              : imageView->image();
    if (image) drawImage(context, *image, bounds(), contentMode());
  }
}

void Renderer::drawView(View& view, Context& c, double inheritedAlpha) {
  if (view.isHidden()) return;
  const graphics::Layer& layer = view.layer();
  double alpha = inheritedAlpha * view.alpha() * layer.opacity;
  if (!(alpha > 0.001)) return;
  Rect frame = view.frame(), bounds = view.bounds();
  c.saveGState();
  c.translateCTM(frame.x() - bounds.x(), frame.y() - bounds.y());
  c.setAlpha(alpha);
  auto outline = [&] {
    c.beginPath();
    if (layer.cornerRadius > 0) c.addRoundedRect(bounds, layer.cornerRadius);
    else c.addRect(bounds);
  };
  if (layer.hasShadow()) {
    // A soft shadow: a few widening rings of the outline, faintest outermost.
    c.saveGState();
    c.translateCTM(layer.shadowOffset.width, layer.shadowOffset.height);
    for (int ring = 3; ring >= 0; --ring) {
      c.setFillColor(layer.shadowColor.withAlpha(layer.shadowColor.alpha * layer.shadowOpacity * (ring == 0 ? 0.6 : 0.15)));
      c.beginPath();
      if (layer.shadowPath) c.addPath(*layer.shadowPath);
      else c.addRoundedRect(bounds.insetBy(-ring, -ring), layer.cornerRadius + ring);
      c.fillPath();
    }
    c.restoreGState();
  }
  c.saveGState();
  if (view.clipsToBounds() || layer.masksToBounds) {
    outline();
    c.clip();
  }
  if (auto& background = view.backgroundColor(); background && background->alpha > 0) {
    c.setFillColor(*background);
    outline();
    c.fillPath();
  }
  view.draw(c);
  auto subviews = view.subviews();  // a view's drawing may not change the tree, but be safe
  bool window = dynamic_cast<Window*>(&view) != nullptr;
  bool dimmed = false;
  // A table's index lies over its rows and under what is laid over them (a search's results).
  auto* table = dynamic_cast<TableView*>(&view);
  bool indexDrawn = table == nullptr;
  for (auto& subview : subviews) {
    if (!indexDrawn && !table->laysOut(*subview)) {
      drawSectionIndex(*table, c);
      indexDrawn = true;
    }
    if (window && std::find(viewsOverPopovers().begin(), viewsOverPopovers().end(), subview.get()) != viewsOverPopovers().end())
      continue;
    // A sheet presented over the screen, which stays in place behind it, dims what it covers;
    // a screen the sheet brings up in its place keeps that one dimming, not a second.
    if (window && !dimmed && isSheetOverScreen(*subview)) {
      fill(c, bounds, Color::blackColor().withAlpha(0.4));
      dimmed = true;
    }
    drawView(*subview, c, alpha);
  }
  if (!indexDrawn) drawSectionIndex(*table, c);
  if (auto* split = dynamic_cast<SplitViewController*>(view.viewController()); split && split->view().get() == &view)
    drawSplitDivider(*split, c);
  c.restoreGState();
  if (layer.hasBorder()) {
    c.setStrokeColor(layer.borderColor);
    c.setLineWidth(layer.borderWidth);
    c.beginPath();
    Rect inner = bounds.insetBy(layer.borderWidth / 2, layer.borderWidth / 2);
    if (layer.cornerRadius > 0) c.addRoundedRect(inner, std::max(0.0, layer.cornerRadius - layer.borderWidth / 2));
    else c.addRect(inner);
    c.strokePath();
  }
  c.restoreGState();
}

std::shared_ptr<graphics::Image> Renderer::renderView(View& view, double scale) {
  view.layoutIfNeeded();
  auto context = Context::newBitmapContext(view.bounds().size, scale);
  if (!context) return nullptr;
  Rect saved = view.frame();
  view.setFrame(Rect(Point{}, saved.size));
  drawView(view, *context);
  view.setFrame(saved);
  return context->makeImage();
}

std::optional<PopoverArrowShape> popoverArrowShape(const Rect& panel, const Rect& anchor, PopoverArrowDirection direction) {
  constexpr double kLength = PopoverController::kArrowLength, kCornerRoom = 20, kSlack = 0.5;
  // Along the edge: at the anchor's middle, kept off the rounded corners.
  auto along = [](double at, double from, double to) {
    const double low = from + kCornerRoom, high = to - kCornerRoom;
    return low > high ? (from + to) / 2 : std::clamp(at, low, high);
  };
  switch (direction) {
    case PopoverArrow::Up: {
      if (anchor.maxY() > panel.minY() - kLength + kSlack) return std::nullopt;
      const double x = along(anchor.midX(), panel.minX(), panel.maxX()), y = panel.minY();
      return PopoverArrowShape{{x - kLength, y}, {x, y - kLength}, {x + kLength, y}};
    }
    case PopoverArrow::Down: {
      if (anchor.minY() < panel.maxY() + kLength - kSlack) return std::nullopt;
      const double x = along(anchor.midX(), panel.minX(), panel.maxX()), y = panel.maxY();
      return PopoverArrowShape{{x + kLength, y}, {x, y + kLength}, {x - kLength, y}};
    }
    case PopoverArrow::Left: {
      if (anchor.maxX() > panel.minX() - kLength + kSlack) return std::nullopt;
      const double y = along(anchor.midY(), panel.minY(), panel.maxY()), x = panel.minX();
      return PopoverArrowShape{{x, y + kLength}, {x - kLength, y}, {x, y - kLength}};
    }
    case PopoverArrow::Right: {
      if (anchor.minX() < panel.maxX() + kLength - kSlack) return std::nullopt;
      const double y = along(anchor.midY(), panel.minY(), panel.maxY()), x = panel.maxX();
      return PopoverArrowShape{{x, y - kLength}, {x + kLength, y}, {x, y + kLength}};
    }
    default: return std::nullopt;
  }
}

// A popover floats over the window: its content in a rounded panel with a shadow and an arrow
// pointing at its anchor.
void Renderer::drawPopover(PopoverController& popover, Context& c) {
  const auto content = popover.displayedViewController();
  if (!content) return;
  const Rect frame = popover.frame();
  View& view = *content->view();
  view.layoutIfNeeded();
  drawPopoverFrame(c, frame, popover.anchorRect(), popover.popoverArrowDirection());
  c.saveGState();
  c.translateCTM(frame.x(), frame.y());
  const Rect panel(Point{}, frame.size);
  c.beginPath();
  c.addRoundedRect(panel, 8);
  c.clip();
  fill(c, panel, Color::whiteColor());
  drawView(view, c);
  c.restoreGState();
}

std::shared_ptr<graphics::Image> Renderer::renderWindow(Window& window, double scale) {
  if (!(scale > 0)) scale = Screen::mainScreen().scale();
  window.layoutIfNeeded();
  Size screen = window.bounds().size;
  auto context = Context::newBitmapContext(screen, scale);
  if (!context) return nullptr;
  fill(*context, Rect(Point{}, screen), Color::whiteColor());
  // What comes after the first popover: popovers, and the screens presented over them.
  const auto allLayers = screenLayers(window);
  const auto firstPopover = std::find_if(allLayers.begin(), allLayers.end(), [](const auto& l) { return l.popover != nullptr; });
  const std::vector<ScreenLayer> later(firstPopover, allLayers.end());
  viewsOverPopovers().clear();
  for (const auto& layer : later)
    if (layer.view) viewsOverPopovers().push_back(layer.view.get());
  drawView(window, *context);
  viewsOverPopovers().clear();
  if (auto* tabs = customizingTabs(window.rootViewController().get())) drawCustomizingSheet(*tabs, window, *context);
  if (!Application::sharedApplication().isStatusBarHidden()) drawStatusBar(*context, screen);
  auto drawKeyboardShown = [&] {
    if (auto* field = dynamic_cast<TextField*>(Responder::currentFirstResponder()))
      drawKeyboard(field->keyboardType(), field->returnKeyType(), *context, screen);
    else if (auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder()))
      drawKeyboard(text->keyboardType(), text->returnKeyType(), *context, screen);
  };
  // The keyboard belongs to the topmost screen; popovers shown over that screen float above it.
  size_t keyboardAt = 0;
  for (size_t i = 0; i < later.size(); ++i)
    if (later[i].view) keyboardAt = i + 1;
  bool dimmed = false;
  for (size_t i = 0; i <= later.size(); ++i) {
    if (i == keyboardAt) drawKeyboardShown();
    if (i == later.size()) break;
    if (later[i].popover) {
      drawPopover(*later[i].popover, *context);
      continue;
    }
    View& view = *later[i].view;
    // A sheet over a popover dims the popover with the screen behind it.
    if (!dimmed && isSheetOverScreen(view)) {
      fill(*context, Rect(Point{}, screen), Color::blackColor().withAlpha(0.4));
      dimmed = true;
    }
    context->saveGState();
    context->translateCTM(window.frame().x() - window.bounds().x(), window.frame().y() - window.bounds().y());
    drawView(view, *context);
    context->restoreGState();
  }
  auto choices = ModalChoice::visibleChoices();
  // A popover does not dim the screen it floats over.
  auto inPopover = [](const std::shared_ptr<ModalChoice>& choice) {
    auto* sheet = dynamic_cast<ActionSheet*>(choice.get());
    return sheet && sheet->isPopover();
  };
  if (!std::all_of(choices.begin(), choices.end(), inPopover)) fill(*context, Rect(Point{}, screen), Color::blackColor().withAlpha(0.4));
  for (auto& choice : choices) {
    if (auto* alert = dynamic_cast<AlertView*>(choice.get())) drawAlert(*alert, *context, screen);
    else if (auto* sheet = dynamic_cast<ActionSheet*>(choice.get())) {
      if (sheet->isPopover()) drawSheetPopover(*sheet, *context);
      else drawSheet(*sheet, *context, screen);
    }
  }
  return context->makeImage();
}

bool Renderer::saveScreenshot(Window& window, const std::string& path, std::string* error, double scale) {
  auto image = renderWindow(window, scale);
  foundation::Data png = image ? image->pngData() : foundation::Data{};
  if (png.empty()) {
    if (error) *error = "the screen could not be drawn";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace ui
