#include "Platform/ui/LayoutCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DrawnText.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PageControl.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverPlacement.h"
#include "Platform/ui/Responder.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/TextInput.h"

namespace ui {

namespace {

// Frames are placed in fractions of points; half a point either way is not a fault.
constexpr double kTolerance = 0.5;

bool within(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - kTolerance && inner.maxX() <= outer.maxX() + kTolerance &&
         inner.minY() >= outer.minY() - kTolerance && inner.maxY() <= outer.maxY() + kTolerance;
}
bool withinAcross(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - kTolerance && inner.maxX() <= outer.maxX() + kTolerance;
}
bool seen(const Rect& r) { return r.width() > kTolerance && r.height() > kTolerance; }
bool overlapping(const Rect& a, const Rect& b) {
  Rect common = a.intersection(b);
  return common.width() > 1 && common.height() > 1;
}

// A class's own name, without its namespaces (those of template arguments stay).
std::string className(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  std::free(raw);
  const size_t bracket = name.find('<');
  const size_t colons = name.rfind("::", bracket);
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string quoted(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (text.size() > 40) {
    size_t cut = 37;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return "\"" + text + "\"";
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

// The screen a view belongs to: the nearest controller whose view holds it; a navigation
// controller's bars belong to its top controller.
std::string screenOf(const View& view, const std::string& fallback) {
  for (const View* v = &view; v; v = v->superview()) {
    ViewController* vc = v->viewController();
    if (!vc) continue;
    // What a navigation controller's own view holds (its bars) shows its top controller.
    if (auto* nav = dynamic_cast<NavigationController*>(vc); nav && nav->topViewController())
      return className(typeid(*nav->topViewController()));
    return className(typeid(*vc));
  }
  return fallback;
}

std::string textOf(const View& view) {
  if (auto* label = dynamic_cast<const Label*>(&view)) return label->text();
  if (auto* button = dynamic_cast<const Button*>(&view)) return button->currentTitle();
  if (auto* field = dynamic_cast<const TextField*>(&view)) return field->text().empty() ? field->placeholder() : field->text();
  if (auto* segments = dynamic_cast<const SegmentedControl*>(&view)) {
    std::vector<std::string> titles;
    for (size_t i = 0; i < segments->numberOfSegments(); ++i) titles.push_back(segments->titleForSegmentAtIndex(i));
    return joined(titles);
  }
  return "";
}

std::string nameOf(const View& view) {
  std::string name = className(typeid(view));
  if (!view.accessibilityIdentifier().empty()) name += " #" + view.accessibilityIdentifier();
  const std::string text = textOf(view);
  if (!text.empty() && text != "/") name += " " + quoted(text);
  else if (!view.accessibilityLabel().empty()) name += " (" + view.accessibilityLabel() + ")";
  return name;
}

std::string barItemName(const BarButtonItem& item) {
  std::string title = item.displayTitle();
  return "BarButtonItem" + (title.empty() ? std::string() : " " + quoted(title));
}

bool truncates(LineBreakMode mode) {
  return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail || mode == LineBreakMode::TruncateMiddle;
}

double lineHeight(const Font& font) { return graphics::textSize("Xg", font).height; }

// Whether the label's text needs more room than its bounds give it, where the label cuts it
// with an ellipsis.
bool labelTextIsCut(const Label& label, const Rect& b) {
  if (label.text().empty() || !truncates(label.lineBreakMode())) return false;
  const Font font = label.fittedFont(b);
  // One line is measured as it is drawn: a line break shows as a mark within it.
  if (label.numberOfLines() == 1) return graphics::textSize(label.text(), font).width > b.width() + kTolerance;
  const graphics::ParagraphStyle wrapped{label.textAlignment(), LineBreakMode::WordWrap, 0};
  const double needed = graphics::textSize(label.text(), font, Size{b.width(), 1e6}, wrapped).height;
  const double line = lineHeight(font);
  double lines = std::max(1.0, std::floor((b.height() + kTolerance) / line));
  if (label.numberOfLines() > 0) lines = std::min(lines, static_cast<double>(label.numberOfLines()));
  return needed > lines * line + kTolerance;
}

// Where a label that wraps rather than cuts its text has too few lines for it: the lines needed
// and the lines it shows (the text past them is not drawn).
std::optional<std::pair<int, int>> labelLinesShort(const Label& label, const Rect& b) {
  if (label.text().empty() || truncates(label.lineBreakMode())) return std::nullopt;
  const Font font = label.fittedFont(b);
  // One line is measured as it is drawn: a line break shows as a mark within it.
  if (label.numberOfLines() == 1) {
    if (graphics::textSize(label.text(), font).width > b.width() + kTolerance) return std::pair{2, 1};
    return std::nullopt;
  }
  const double line = lineHeight(font);
  const graphics::ParagraphStyle wrapped{label.textAlignment(), label.lineBreakMode(), 0};
  const double needed = graphics::textSize(label.text(), font, Size{b.width(), 1e6}, wrapped).height;
  int allowed = static_cast<int>(std::max(1.0, std::floor((b.height() + kTolerance) / line)));
  if (label.numberOfLines() > 0) allowed = std::min(allowed, label.numberOfLines());
  if (needed <= allowed * line + kTolerance) return std::nullopt;
  return std::pair{std::max(static_cast<int>(std::round(needed / line)), allowed + 1), allowed};
}

// The first control character of `text` that is drawn as a glyph, as "U+XXXX"; line breaks are
// allowed where the text may take several lines, and tabs anywhere.
std::string controlCharacterIn(const std::string& text, bool lineBreaksAllowed) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    unsigned code = 0x110000;
    if (c < 0x20 || c == 0x7F) code = c;
    // The C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
    else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      code = static_cast<unsigned char>(text[i + 1]);
    if (code == 0x110000 || code == '\t') continue;
    if (lineBreaksAllowed && (code == '\n' || code == '\r')) continue;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", code);
    return buffer;
  }
  return "";
}

// Where the label's text is drawn in its bounds: centred vertically, placed by its alignment.
Rect labelTextRect(const Label& label, const Rect& b) {
  if (label.text().empty()) return Rect();
  const Font font = label.fittedFont(b);
  const graphics::ParagraphStyle style{label.textAlignment(), label.lineBreakMode(), label.numberOfLines()};
  Size size = graphics::textSize(label.text(), font, b.size, style);
  size.width = std::min(size.width, b.width());
  double x = b.x();
  // Natural alignment sets the text flush with the side its script starts on.
  const TextAlignment side = graphics::effectiveAlignment(label.text(), label.textAlignment());
  if (side == TextAlignment::Center) x += (b.width() - size.width) / 2;
  else if (side == TextAlignment::Right) x += b.width() - size.width;
  return Rect(x, b.y() + (b.height() - size.height) / 2, size.width, size.height);
}

bool fieldTextIsCut(const TextField& field) {
  if (Responder::currentFirstResponder() == &field) return false;  // the text scrolls while it is edited
  const std::string& text = field.text().empty() ? field.placeholder() : field.text();
  if (text.empty()) return false;
  return graphics::textSize(text, field.fittedFont()).width > field.textRect().width() + kTolerance;
}

bool buttonShowsNothing(const Button& button) {
  if (button.buttonType() == ButtonType::DetailDisclosure || button.buttonType() == ButtonType::InfoLight ||
      button.buttonType() == ButtonType::InfoDark || button.buttonType() == ButtonType::ContactAdd)
    return false;
  // A coloured or bordered box is something to see (a frame behind a text, say).
  if (auto& background = button.backgroundColor(); (background && background->alpha > 0) || button.layer().hasBorder())
    return false;
  const ControlState state = button.state();
  return button.currentTitle().empty() && !button.imageForState(state) && !button.backgroundImageForState(state);
}

// A button that is only its background picture: what stands on it is on it by design.
bool isBackgroundButton(const View& view) {
  auto* button = dynamic_cast<const Button*>(&view);
  return button && button->currentTitle().empty() && !button->imageForState(button->state());
}

// What a person sees that may overlap something else: texts and controls.
struct Item {
  const View* view = nullptr;   // nullptr: a bar's title or button that the bar draws itself
  const View* owner = nullptr;  // the view that draws it (the bar for the bar's own items)
  std::string screen;
  std::string name;
  Rect frame;    // in window coordinates
  Rect content;  // what it covers: a label's drawn text, a control's frame
  int layer = 0;
};

class Checker {
public:
  explicit Checker(Window& window) : window_(window) {}

  std::vector<LayoutFinding> run() {
    const Rect screen = window_.bounds();
    statusBar_ = Application::sharedApplication().isStatusBarHidden()
                     ? Rect()
                     : Rect(screen.x(), screen.y(), screen.width(), Screen::kStatusBarHeight);
    // The window's own views and the popovers, bottom first: a later one (a sheet, a popover)
    // hides what lies wholly under it.
    const auto layers = screenLayers(window_);
    const Rect keyboard = Keyboard::isVisible() ? Keyboard::frame() : Rect();
    size_t roots = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
      layer_ = static_cast<int>(i);
      covers_.clear();
      for (size_t j = i + 1; j < layers.size(); ++j) {
        if (layers[j].popover) covers_.push_back(layers[j].popover->frame());
        else if (!layers[j].view->isHidden() && layers[j].view->alpha() > 0.01) covers_.push_back(layers[j].view->frame());
      }
      if (const auto& root = layers[i].view) {
        layerRect_ = screen;
        layerName_ = "the window";
        bars_.clear();
        findBars(*root, root->frame());
        Scope scope{screen, std::nullopt, "", nullptr, Rect(), true, screenOf(*root, "Window"), {}};
        walk(*root, root->frame(), scope);
        if (roots++ > 0) checkUnderPopovers(*root, layers, i);
        continue;
      }
      PopoverController& popover = *layers[i].popover;
      auto content = popover.displayedViewController();
      if (!content) continue;
      const Rect panel = popover.frame();
      layerRect_ = panel;
      layerName_ = "the popover";
      const std::string name = className(typeid(*content));
      if (!within(panel, screen)) report(name, "Popover", panel, LayoutProblem::OutsideWindow, "the window");
      if (seen(keyboard) && overlapping(panel, keyboard))
        report(name, "Popover", panel, LayoutProblem::UnderKeyboard, "the keyboard covers " + rectText(panel.intersection(keyboard)));
      if (seen(statusBar_) && overlapping(panel, statusBar_))
        report(name, "Popover", panel, LayoutProblem::OverBar, "the status bar " + rectText(statusBar_));
      // The keyboard is drawn only for a text input that is first responder; without one, a
      // panel moved or shortened for it has lost its room to nothing.
      if (Keyboard::isVisible() && !keyboardWanted()) {
        const Rect free = frameWithoutKeyboard(popover);
        if (!(free == panel))
          report(name, "Popover", panel, LayoutProblem::CutForKeyboard, "its place without the keyboard is " + rectText(free));
      }
      const Size wanted = popover.popoverContentSize();
      // Content wider than the window is narrowed to it, as the device does, and lays out in
      // the room it gets; only a panel cut to less than the window could give it is a fault.
      const double widest = screen.width() - 2 * PopoverController::kEdgeMargin;
      if (panel.width() < std::min(wanted.width, widest) - kTolerance)
        report(name, "Popover", panel, LayoutProblem::PopoverCut, "content " + sizeText(wanted));
      View& view = *content->view();
      view.layoutIfNeeded();
      bars_.clear();
      Scope scope{panel, std::nullopt, "", nullptr, Rect(), true, name, {}};
      const Rect f = view.frame();
      walk(view, Rect(panel.x() + f.x(), panel.y() + f.y(), f.width(), f.height()), scope);
    }
    findOverlaps();
    return std::move(findings_);
  }

  static std::string sizeText(const Size& size) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g x %g", std::round(size.width * 10) / 10, std::round(size.height * 10) / 10);
    return buffer;
  }

  static std::string rectText(const Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g, %g, %g, %g)", std::round(r.x() * 10) / 10, std::round(r.y() * 10) / 10,
                  std::round(r.width() * 10) / 10, std::round(r.height() * 10) / 10);
    return buffer;
  }

private:
  // What the views below a point of the walk stand in.
  struct Scope {
    Rect visible;                    // what the clipping superviews and the window leave in sight
    std::optional<Rect> clip;        // the nearest superview that clips (not scrolling)
    std::string clipName;
    const ScrollView* scroller = nullptr;  // the nearest scrolling superview
    Rect scrollerRect;
    bool scrollerClips = true;       // whether it cuts off what scrolls out of it
    std::string screen;
    std::vector<Rect> covers;        // opaque views drawn later over this part of the tree
  };

  void report(const std::string& screen, const std::string& view, const Rect& frame, LayoutProblem problem,
              std::string detail) {
    findings_.push_back(LayoutFinding{screen, view, frame, problem, std::move(detail)});
  }

  // Whether what is drawn later hides all of `r`: the pieces of it left after taking away
  // each cover in turn.
  bool covered(const Rect& r, const Scope& scope) const {
    std::vector<Rect> left{r};
    auto takeAway = [&](const Rect& c) {
      std::vector<Rect> next;
      for (const Rect& p : left) {
        const Rect common = p.intersection(c);
        if (!seen(common)) {
          next.push_back(p);
          continue;
        }
        next.emplace_back(p.minX(), p.minY(), p.width(), common.minY() - p.minY());
        next.emplace_back(p.minX(), common.maxY(), p.width(), p.maxY() - common.maxY());
        next.emplace_back(p.minX(), common.minY(), common.minX() - p.minX(), common.height());
        next.emplace_back(common.maxX(), common.minY(), p.maxX() - common.maxX(), common.height());
      }
      left.clear();
      for (const Rect& p : next)
        if (seen(p)) left.push_back(p);
    };
    for (const Rect& c : covers_) takeAway(c);
    for (const Rect& c : scope.covers) takeAway(c);
    return left.empty();
  }

  // Checks a view that a person sees as a thing of its own against what holds it.
  void checkPlace(const std::string& screen, const std::string& name, const Rect& rect, const Scope& scope) {
    if (scope.scroller) {
      // Scrolling content may run past the scroll view along the way it scrolls, not across.
      const bool across = scope.scroller->contentSize().width <= scope.scroller->bounds().width() + kTolerance;
      if (across && !withinAcross(rect, scope.scrollerRect))
        report(screen, name, rect, LayoutProblem::OutsideClip, nameOf(*scope.scroller) + " " + rectText(scope.scrollerRect));
    } else if (!within(rect, layerRect_)) {
      report(screen, name, rect, LayoutProblem::OutsideWindow, layerName_ + " " + rectText(layerRect_));
    }
    if (scope.clip && !within(rect, *scope.clip))
      report(screen, name, rect, LayoutProblem::OutsideClip, scope.clipName + " " + rectText(*scope.clip));
    if (scope.scroller && !scope.scrollerClips) checkOverBars(screen, name, rect, scope);
  }

  // What scrolls out of a scroll view that does not clip it, drawn over a bar or the status bar.
  void checkOverBars(const std::string& screen, const std::string& name, const Rect& rect, const Scope& scope) {
    auto over = [&](const Rect& bar) {
      const Rect common = rect.intersection(scope.visible).intersection(bar);
      return seen(common) && !within(common, scope.scrollerRect);
    };
    for (const auto& [bar, barRect] : bars_)
      if (!bar->isDescendantOfView(scope.scroller) && over(barRect)) {
        report(screen, name, rect, LayoutProblem::OverBar, nameOf(*bar) + " " + rectText(barRect));
        return;
      }
    if (layerName_ == "the window" && seen(statusBar_) && over(statusBar_))
      report(screen, name, rect, LayoutProblem::OverBar, "the status bar " + rectText(statusBar_));
  }

  void addItem(const View* view, const View* owner, const std::string& screen, const std::string& name, const Rect& frame,
               const Rect& content, const Scope& scope) {
    const Rect shown = content.intersection(scope.visible);
    if (!seen(shown)) return;
    items_.push_back(Item{view, owner, screen, name, frame, shown, layer_});
  }

  // `rect`: the view's frame in window coordinates.
  void walk(View& view, const Rect& rect, Scope scope) {
    if (view.isHidden() || view.alpha() <= 0.01 || view.layer().opacity <= 0.01) return;
    const std::string screen = screenOf(view, scope.screen);
    scope.screen = screen;
    const Rect shown = rect.intersection(scope.visible);
    const bool inSight = seen(shown) && !covered(shown, scope);
    if (!seen(rect)) checkImageRoom(view, rect, scope);
    if (inSight) checkView(view, rect, scope);
    if (auto* bar = dynamic_cast<NavigationBar*>(&view); bar && inSight) checkNavigationBar(*bar, rect, scope);
    if (auto* bar = dynamic_cast<Toolbar*>(&view); bar && inSight) checkToolbar(*bar, rect, scope);
    if (auto* bar = dynamic_cast<TabBar*>(&view); bar && inSight) checkTabBar(*bar, rect, scope);

    Scope inner = scope;
    if (auto* scroller = dynamic_cast<const ScrollView*>(&view)) {
      // What a scroll view that does not clip holds is drawn wherever it scrolls to.
      if (scroller->clipsToBounds() || scroller->layer().masksToBounds) inner.visible = inner.visible.intersection(rect);
      inner.scroller = scroller;
      inner.scrollerRect = rect;
      inner.scrollerClips = scroller->clipsToBounds() || scroller->layer().masksToBounds;
    } else if (view.clipsToBounds() || view.layer().masksToBounds) {
      inner.visible = inner.visible.intersection(rect);
      inner.clip = inner.clip ? inner.clip->intersection(rect) : rect;
      inner.clipName = nameOf(view);
    }
    if (!seen(inner.visible)) return;
    const Rect b = view.bounds();
    const auto& subs = view.subviews();
    std::vector<Rect> frames;
    for (auto& sub : subs) {
      const Rect f = sub->frame();
      frames.emplace_back(rect.x() + f.x() - b.x(), rect.y() + f.y() - b.y(), f.width(), f.height());
    }
    // The index lies over the table's rows; what is laid over them covers it instead.
    auto* table = dynamic_cast<const TableView*>(&view);
    const std::optional<Rect> index = table ? sectionIndexInWindow(*table, rect) : std::nullopt;
    for (size_t i = 0; i < subs.size(); ++i) {
      const bool underIndex = index && dynamic_cast<const TableViewCell*>(subs[i].get()) && table->laysOut(*subs[i]);
      if (underIndex) indexes_.push_back(*index);
      Scope child = inner;
      // What a later, opaque sibling draws over hides what lies wholly under it.
      for (size_t j = i + 1; j < subs.size(); ++j) {
        if (!drawsOpaque(*subs[j])) continue;
        Rect cover = frames[j];
        // A navigation bar's colour runs up behind the status bar above it.
        if (dynamic_cast<const NavigationBar*>(subs[j].get())) {
          const double above = std::min(subs[j]->frame().y(), Screen::kStatusBarHeight);
          cover = Rect(cover.x(), cover.y() - above, cover.width(), cover.height() + above);
        }
        child.covers.push_back(cover);
      }
      walk(*subs[i], frames[i], child);
      if (underIndex) indexes_.pop_back();
    }
  }

  static bool drawsOpaque(const View& view) {
    if (view.isHidden() || view.alpha() < 0.5 || view.layer().opacity < 0.5) return false;
    // A dimming layer (half dark or more) puts what is behind it out of play as well.
    if (auto& background = view.backgroundColor()) return background->alpha >= 0.5;
    // The views that fill their bounds themselves when given no background.
    return dynamic_cast<const TableView*>(&view) || dynamic_cast<const TableViewCell*>(&view) ||
           dynamic_cast<const NavigationBar*>(&view) || dynamic_cast<const Toolbar*>(&view) || dynamic_cast<const TabBar*>(&view);
  }

  void checkView(View& view, const Rect& rect, const Scope& scope) {
    const std::string name = nameOf(view);
    const Point at = rect.origin;
    auto inWindow = [&](const Rect& own) { return own.offsetBy(at.x - view.bounds().x(), at.y - view.bounds().y()); };
    if (auto* label = dynamic_cast<Label*>(&view)) {
      if (label->text().empty()) return;
      checkPlace(scope.screen, name, rect, scope);
      // Measured in the box the label draws its text in, which may be inset from its bounds.
      const Rect textBox = label->textRectForBounds(label->bounds());
      if (labelTextIsCut(*label, textBox)) report(scope.screen, name, rect, LayoutProblem::TextCut, quoted(label->text()));
      if (auto lines = labelLinesShort(*label, textBox))
        report(scope.screen, name, rect, LayoutProblem::TooManyLines,
               "needs " + std::to_string(lines->first) + " lines, shows " + std::to_string(lines->second));
      checkCharacters(scope.screen, name, rect, label->text(), label->numberOfLines() != 1);
      const Rect drawn = inWindow(labelTextRect(*label, textBox));
      checkUnderIndex(scope.screen, name, rect, drawn.intersection(scope.visible));
      // A button's title is the button's own content, which the button stands for.
      auto* button = dynamic_cast<const Button*>(view.superview());
      if (!button || button->titleLabel().get() != label) addItem(&view, &view, scope.screen, name, rect, drawn, scope);
      return;
    }
    if (dynamic_cast<Control*>(&view)) checkNesting(view, name, rect, scope);
    if (auto* field = dynamic_cast<TextField*>(&view)) {
      checkPlace(scope.screen, name, rect, scope);
      checkCharacters(scope.screen, name, rect, textOf(*field), false);
      if (fieldTextIsCut(*field)) report(scope.screen, name, rect, LayoutProblem::TextCut, quoted(textOf(*field)));
      addItem(&view, &view, scope.screen, name, rect, rect, scope);
      return;
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
      checkPlace(scope.screen, name, rect, scope);
      if (buttonShowsNothing(*button)) {
        report(scope.screen, name, rect, LayoutProblem::NoTitleOrImage, "");
        return;
      }
      if (!isBackgroundButton(*button)) addItem(&view, &view, scope.screen, name, rect, rect, scope);
      return;
    }
    if (auto* segments = dynamic_cast<SegmentedControl*>(&view)) {
      checkPlace(scope.screen, name, rect, scope);
      checkSegments(*segments, rect, scope);
      addItem(&view, &view, scope.screen, name, rect, rect, scope);
      return;
    }
    if (dynamic_cast<Control*>(&view) && !dynamic_cast<PageControl*>(&view)) {
      checkPlace(scope.screen, name, rect, scope);
      addItem(&view, &view, scope.screen, name, rect, rect, scope);
      return;
    }
    if (dynamic_cast<ImageView*>(&view) || dynamic_cast<TextView*>(&view) || dynamic_cast<PageControl*>(&view))
      checkPlace(scope.screen, name, rect, scope);
  }

  // An image view given an image but no room draws nothing of it, which no other check sees:
  // the view is never in sight. It is found where the point it stands at is in sight.
  void checkImageRoom(const View& view, const Rect& rect, const Scope& scope) {
    auto* image = dynamic_cast<const ImageView*>(&view);
    if (!image || !image->image()) return;
    const Size size = image->image()->size();
    if (!(size.width > 0) || !(size.height > 0)) return;
    const Point spot{rect.midX(), rect.midY()};
    if (!scope.visible.contains(spot)) return;
    auto hides = [&](const Rect& cover) { return cover.contains(spot); };
    if (std::any_of(covers_.begin(), covers_.end(), hides) || std::any_of(scope.covers.begin(), scope.covers.end(), hides)) return;
    report(scope.screen, nameOf(view), rect, LayoutProblem::ImageWithoutRoom, "image " + sizeText(size));
  }

  // The index is drawn over the rows of its table: a text of theirs under its titles is hidden.
  void checkUnderIndex(const std::string& screen, const std::string& name, const Rect& rect, const Rect& drawn) {
    for (const Rect& index : indexes_)
      if (overlapping(drawn, index)) {
        report(screen, name, rect, LayoutProblem::UnderIndex, "the section index " + rectText(index));
        return;
      }
  }

  // The index of a table at `rect` (window coordinates) while its titles show.
  static std::optional<Rect> sectionIndexInWindow(const TableView& table, const Rect& rect) {
    const Rect index = table.sectionIndexFrame();
    if (!seen(index)) return std::nullopt;
    return index.offsetBy(rect.x() - table.bounds().x(), rect.y() - table.bounds().y());
  }

  // A title view's own text is drawn where it says; outside its frame it runs under the bar's
  // buttons, which the bar kept clear of the frame only.
  void checkOwnText(const View& view, const Rect& at, const Scope& scope) {
    auto* own = dynamic_cast<const DrawsOwnText*>(&view);
    if (!own) return;
    const Rect b = view.bounds();
    for (const auto& piece : own->drawnTextPieces()) {
      if (!seen(piece.rect) || within(piece.rect, b)) continue;
      const Rect drawn = piece.rect.offsetBy(at.x() - b.x(), at.y() - b.y());
      report(scope.screen, nameOf(view), at, LayoutProblem::TextOutsideView, quoted(piece.text) + " at " + rectText(drawn));
    }
  }

  void checkCharacters(const std::string& screen, const std::string& name, const Rect& rect, const std::string& text,
                       bool lineBreaksAllowed) {
    const std::string found = controlCharacterIn(text, lineBreaksAllowed);
    if (!found.empty()) report(screen, name, rect, LayoutProblem::ControlCharacter, found + " in " + quoted(text));
  }

  // A control inside another one: the outer control takes the touches meant for it. A text
  // field's own side views and clear button are the field's.
  void checkNesting(const View& view, const std::string& name, const Rect& rect, const Scope& scope) {
    for (const View* up = view.superview(); up && !up->viewController(); up = up->superview()) {
      if (dynamic_cast<const TextField*>(up)) return;
      if (dynamic_cast<const Control*>(up)) {
        report(scope.screen, name, rect, LayoutProblem::ControlInControl, nameOf(*up));
        return;
      }
    }
  }

  void checkSegments(const SegmentedControl& control, const Rect& rect, const Scope& scope) {
    const double width = rect.width() / static_cast<double>(std::max<size_t>(1, control.numberOfSegments()));
    for (size_t i = 0; i < control.numberOfSegments(); ++i) {
      // Measured on the frame it is drawn in, which a bar may give it.
      const Rect segment(rect.x() + width * static_cast<double>(i), rect.y(), width, rect.height());
      const std::string title = control.titleForSegmentAtIndex(i);
      const std::string name = nameOf(control) + " segment " + std::to_string(i);
      checkCharacters(scope.screen, name, segment, title, false);
      if (title.empty() && !control.imageForSegmentAtIndex(i)) {
        report(scope.screen, name, segment, LayoutProblem::NoTitleOrImage, "");
      } else if (!title.empty()) {
        // The room the title is drawn in: inside the half-point outline, less the padding.
        const Rect outline = rect.insetBy(0.5, 0.5);
        const double room = segment.intersection(outline).width() - 2 * SegmentedControl::kSegmentPadding;
        if (graphics::textSize(title, SegmentedControl::titleFontForSegmentWidth(title, segment.width())).width > room + kTolerance)
          report(scope.screen, name, segment, LayoutProblem::TextCut, quoted(title));
      }
    }
  }

  // A bar button: its custom view where it has one, else what the bar draws for it.
  void checkBarItem(const BarButtonItem& item, const View& bar, const Rect& slot, const Scope& scope) {
    if (item.isSpace()) return;
    if (auto& custom = item.customView()) {
      const Size size = item.customViewSize();
      walk(*custom, Rect(slot.x() + (slot.width() - size.width) / 2, slot.y() + (slot.height() - size.height) / 2, size.width,
                         size.height),
           scope);
      return;
    }
    const std::string name = barItemName(item);
    checkPlace(scope.screen, name, slot, scope);
    checkCharacters(scope.screen, name, slot, item.title(), false);
    if (item.title().empty() && !item.image() && !item.systemItem()) {
      report(scope.screen, name, slot, LayoutProblem::NoTitleOrImage, "");
      return;
    }
    addItem(nullptr, &bar, scope.screen, name, slot, slot, scope);
  }

  void checkNavigationBar(NavigationBar& bar, const Rect& rect, const Scope& scope) {
    const auto& top = bar.topItem();
    if (!top) return;
    const NavigationBarLayout layout = bar.itemLayout();
    auto place = [&](const Rect& r) { return r.offsetBy(rect.x() - bar.bounds().x(), rect.y() - bar.bounds().y()); };
    if (layout.back) {
      const std::string name = "BackButton" + (layout.backTitle.empty() ? std::string() : " " + quoted(layout.backTitle));
      checkPlace(scope.screen, name, place(*layout.back), scope);
      addItem(nullptr, &bar, scope.screen, name, place(*layout.back), place(*layout.back), scope);
    }
    for (size_t i = 0; i < layout.left.size(); ++i) checkBarItem(*top->leftBarButtonItems()[i], bar, place(layout.left[i]), scope);
    for (size_t i = 0; i < layout.right.size(); ++i) checkBarItem(*top->rightBarButtonItems()[i], bar, place(layout.right[i]), scope);
    const Rect title = place(layout.title);
    if (auto& view = top->titleView()) {
      // The walk reaches it as the bar's subview; one outside the bar, or with its frame
      // elsewhere, is touched where it is not seen.
      const Rect at = view->superview() == &bar ? place(view->frame()) : view->convertRect(view->bounds(), nullptr);
      if (view->superview() != &bar || !(within(at, title) && within(title, at)))
        report(scope.screen, nameOf(*view), at, LayoutProblem::TitleViewMisplaced,
               (view->superview() == &bar ? "the bar puts it at " : "not in the bar, which puts it at ") + rectText(title));
      checkOwnText(*view, at, scope);
      return;
    }
    if (top->title().empty()) return;
    const std::string name = "NavigationTitle " + quoted(top->title());
    checkCharacters(scope.screen, name, title, top->title(), false);
    const double width = graphics::textSize(top->title(), Font::boldSystemFontOfSize(layout.titleFontSize)).width;
    if (width > layout.title.width() + kTolerance) report(scope.screen, name, title, LayoutProblem::TextCut, quoted(top->title()));
    addItem(nullptr, &bar, scope.screen, name, title, title, scope);
  }

  void checkToolbar(Toolbar& bar, const Rect& rect, const Scope& scope) {
    const std::vector<Rect> frames = bar.itemFrames();
    const Rect inBar(rect.x() + 8, rect.y(), std::max(0.0, rect.width() - 16), rect.height());
    for (size_t i = 0; i < frames.size(); ++i) {
      const Rect slot = frames[i].offsetBy(rect.x() - bar.bounds().x(), rect.y() - bar.bounds().y());
      const auto& item = *bar.items()[i];
      if (!item.isSpace() && !within(slot, inBar))
        report(scope.screen, item.customView() ? nameOf(*item.customView()) : barItemName(item), slot,
               LayoutProblem::OutsideClip, nameOf(bar) + " " + rectText(rect));
      checkBarItem(item, bar, slot, scope);
    }
  }

  void checkTabBar(TabBar& bar, const Rect& rect, const Scope& scope) {
    const auto& items = bar.items();
    if (items.empty()) return;
    const double w = rect.width() / static_cast<double>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const Rect cell(rect.x() + w * static_cast<double>(i), rect.y(), w, rect.height());
      const std::string& title = items[i]->title();
      if (graphics::textSize(title, Font::systemFontOfSize(10)).width > w - 4 + kTolerance)
        report(scope.screen, "TabBarItem " + quoted(title), cell, LayoutProblem::TextCut, quoted(title));
    }
  }

  static bool holds(const Item& a, const Item& b) {
    const View* av = a.view ? a.view : a.owner;
    const View* bv = b.view ? b.view : b.owner;
    if (!a.view && !b.view) return false;  // two things a bar draws side by side
    // A button the bar draws and a view in that bar (its title view) lie side by side.
    if (!a.view && b.view->isDescendantOfView(a.owner) && b.view != a.owner) return false;
    if (!b.view && a.view->isDescendantOfView(b.owner) && a.view != b.owner) return false;
    if (av == bv) return a.view && b.view;
    return av->isDescendantOfView(bv) || bv->isDescendantOfView(av);
  }

  void findOverlaps() {
    for (size_t i = 0; i < items_.size(); ++i)
      for (size_t j = i + 1; j < items_.size(); ++j) {
        const Item& a = items_[i];
        const Item& b = items_[j];
        if (a.layer != b.layer || !overlapping(a.content, b.content) || holds(a, b)) continue;
        report(b.screen, b.name, b.frame, LayoutProblem::Overlap,
               a.name + " " + rectText(a.frame) + (a.screen == b.screen ? "" : " of " + a.screen));
      }
  }

  // The bars of the window's view being walked (in window coordinates), which what scrolls
  // must not be drawn over.
  void findBars(const View& view, const Rect& rect) {
    if (view.isHidden() || view.alpha() <= 0.01) return;
    if (dynamic_cast<const NavigationBar*>(&view) || dynamic_cast<const Toolbar*>(&view) || dynamic_cast<const TabBar*>(&view)) {
      bars_.emplace_back(&view, rect);
      return;
    }
    const Rect b = view.bounds();
    for (auto& sub : view.subviews()) {
      const Rect f = sub->frame();
      findBars(*sub, Rect(rect.x() + f.x() - b.x(), rect.y() + f.y() - b.y(), f.width(), f.height()));
    }
  }

  // A sheet or overlay over the screen that a later popover covers, where that popover does
  // not point at something of the sheet: it belongs to the screen below and hides the sheet.
  void checkUnderPopovers(const View& root, const std::vector<ScreenLayer>& layers, size_t at) {
    if (root.isHidden() || root.alpha() <= 0.01) return;
    const Rect frame = root.frame();
    for (size_t j = at + 1; j < layers.size(); ++j) {
      const auto& popover = layers[j].popover;
      if (!popover) continue;
      const Rect panel = popover->frame();
      const Rect anchor = popover->anchorRect();
      if (!overlapping(frame, panel) || overlapping(anchor, frame)) continue;
      auto content = popover->displayedViewController();
      report(screenOf(root, "Window"), nameOf(root), frame, LayoutProblem::UnderPopover,
             "Popover " + (content ? className(typeid(*content)) + " " : std::string()) + rectText(panel));
    }
  }

  Window& window_;
  Rect statusBar_;
  std::vector<std::pair<const View*, Rect>> bars_;
  int layer_ = 0;
  Rect layerRect_;
  std::string layerName_;
  std::vector<Rect> covers_;
  std::vector<Rect> indexes_;  // of the tables whose rows the walk is inside
  std::vector<Item> items_;
  std::vector<LayoutFinding> findings_;
};

}  // namespace

std::vector<LayoutFinding> checkLayout(Window& window) {
  window.layoutIfNeeded();
  return Checker(window).run();
}

std::string layoutProblemName(LayoutProblem problem) {
  switch (problem) {
    case LayoutProblem::OutsideWindow: return "outside window";
    case LayoutProblem::OutsideClip: return "outside clip";
    case LayoutProblem::Overlap: return "overlap";
    case LayoutProblem::TextCut: return "text cut";
    case LayoutProblem::NoTitleOrImage: return "no title or image";
    case LayoutProblem::UnderKeyboard: return "under keyboard";
    case LayoutProblem::OverBar: return "over bar";
    case LayoutProblem::UnderPopover: return "under popover";
    case LayoutProblem::PopoverCut: return "popover cut";
    case LayoutProblem::TooManyLines: return "too many lines";
    case LayoutProblem::ControlInControl: return "control in control";
    case LayoutProblem::ControlCharacter: return "control character";
    case LayoutProblem::CutForKeyboard: return "cut for keyboard";
    case LayoutProblem::TitleViewMisplaced: return "title view misplaced";
    case LayoutProblem::ImageWithoutRoom: return "image without room";
    case LayoutProblem::TextOutsideView: return "text outside view";
    case LayoutProblem::UnderIndex: return "under index";
  }
  return "";
}

std::string layoutFindingLine(const LayoutFinding& finding) {
  return finding.screen + " | " + finding.view + " | " + Checker::rectText(finding.frame) + " | " +
         layoutProblemName(finding.problem) + (finding.detail.empty() ? "" : ": " + finding.detail);
}

}  // namespace ui
