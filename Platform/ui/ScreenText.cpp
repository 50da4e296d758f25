#include "Platform/ui/ScreenText.h"

#include "Platform/maps/MapView.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <typeinfo>

#include "Platform/ui/Accessibility.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DrawnAreas.h"
#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/AutomationSharing.h"

namespace ui {

namespace {

std::string join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

std::string itemText(const BarButtonItem& item) {
  std::string t = item.displayTitle();
  if (t.empty()) t = "?";
  return item.isEnabled() ? "[" + t + "]" : "[" + t + " (disabled)]";
}

std::string segmentsText(const SegmentedControl& s);

// The items of a bar; with `inSight`, only those whose place in the bar a person sees.
std::string itemsText(const BarButtonItems& items, const std::function<bool(size_t)>& inSight = {}) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    if (item->isSpace() || (inSight && !inSight(i))) continue;
    // A label in a bar is text to read, not a button; an empty one shows nothing.
    if (auto* label = dynamic_cast<Label*>(item->customView().get())) {
      if (label->isHidden() || label->text().empty()) continue;
      if (!out.empty()) out += " ";
      out += label->text();
      continue;
    }
    // A segmented control in a bar shows its segments, each a button of its own.
    if (auto* segments = dynamic_cast<SegmentedControl*>(item->customView().get())) {
      if (!out.empty()) out += " ";
      out += segmentsText(*segments);
      continue;
    }
    if (!out.empty()) out += " ";
    out += itemText(*item);
  }
  return out;
}

std::string switchText(const Switch& s) { return s.isOn() ? "[on]" : "[off]"; }

std::string fieldText(const TextField& f) {
  std::string shown = f.isSecureTextEntry() ? std::string(f.text().size(), '*') : f.text();
  std::string t = shown.empty() ? "<" + f.placeholder() + ">" : shown;
  return "[" + t + (f.isFirstResponder() ? "_" : "") + "]";
}

// The segments by their titles (a picture by what VoiceOver says of it), the selected one
// starred and the disabled ones marked.
std::string segmentsText(const SegmentedControl& s) {
  std::string out = "<";
  for (size_t i = 0; i < s.numberOfSegments(); ++i) {
    out += i ? " | " : " ";
    std::string name = s.titleForSegmentAtIndex(i).empty() ? s.accessibilityLabelForSegmentAtIndex(i) : s.titleForSegmentAtIndex(i);
    if (name.empty()) name = "?";
    bool sel = static_cast<int>(i) == s.selectedSegmentIndex();
    out += sel ? "*" + name + "*" : name;
    if (!s.isEnabled() || !s.isEnabledForSegmentAtIndex(i)) out += " (disabled)";
  }
  return out + " >";
}

// The label laid over `button` that shows its words (drawn after it, inside its frame), when the
// button has no title of its own.
const Label* labelOver(const Button& button) {
  if (!button.currentTitle().empty() || !button.superview()) return nullptr;
  bool after = false;
  for (const auto& sibling : button.superview()->subviews()) {
    if (sibling.get() == &button) {
      after = true;
      continue;
    }
    auto* label = dynamic_cast<const Label*>(sibling.get());
    if (after && label && isDrawn(*label) && !label->text().empty() && button.frame().intersection(label->frame()) == label->frame())
      return label;
  }
  return nullptr;
}

// Whether `label` shows the words of a button under it, and is read as that button.
bool readAsButton(const Label& label) {
  if (!label.superview()) return false;
  for (const auto& sibling : label.superview()->subviews()) {
    if (sibling.get() == &label) return false;
    if (auto* button = dynamic_cast<const Button*>(sibling.get()); button && isDrawn(*button) && labelOver(*button) == &label)
      return true;
  }
  return false;
}

// One short text for a control or label, or "" for views that show no words.
std::string leafText(View& v) {
  // A label reads what it draws, whatever VoiceOver says of it ("2901 psi", not "Starting
  // pressure: 2901 p s i"); commands find it by either.
  if (auto* l = dynamic_cast<Label*>(&v)) return readAsButton(*l) ? "" : l->text();
  // A view that draws itself (a graph) and is made an accessibility element reads as VoiceOver
  // says it; a plain view draws no words, so one marked for VoiceOver alone is not read.
  if (v.isAccessibilityElement() && !dynamic_cast<Control*>(&v))
    return typeid(v) == typeid(View) ? "" : Accessibility::spokenText(v);
  if (auto* f = dynamic_cast<TextField*>(&v)) return fieldText(*f);
  if (auto* s = dynamic_cast<Switch*>(&v)) return (v.accessibilityLabel().empty() ? "" : v.accessibilityLabel() + " ") + switchText(*s);
  if (auto* s = dynamic_cast<SegmentedControl*>(&v)) return segmentsText(*s);
  if (auto* b = dynamic_cast<Button*>(&v)) {
    std::string t = buttonWords(*b);
    if (t.empty()) t = v.accessibilityLabel();
    if (t.empty()) t = b->buttonType() == ButtonType::DetailDisclosure ? "(i)" : "button";
    return b->isEnabled() ? "[" + t + "]" : "[" + t + " (disabled)]";
  }
  if (auto* a = dynamic_cast<ActivityIndicatorView*>(&v)) return a->isAnimating() ? "(busy)" : "";
  // A picture that says something (a mark) reads as what it says; so does an empty frame that
  // takes a tap to be filled.
  if (auto* i = dynamic_cast<ImageView*>(&v);
      i && !v.accessibilityLabel().empty() && (i->image() || !TapGestureRecognizer::recognizersOfView(v).empty()))
    return "(" + v.accessibilityLabel() + ")";
  if (auto* p = dynamic_cast<PickerView*>(&v)) {
    std::vector<std::string> wheels;
    for (int c = 0; c < p->numberOfComponents(); ++c) {
      int row = p->selectedRowInComponent(c);
      wheels.push_back(row < 0 ? "(empty)" : "*" + p->titleForRow(row, c) + "* (row " + std::to_string(row) + " of " +
                                                   std::to_string(p->numberOfRowsInComponent(c)) + ")");
    }
    return "Picker: " + join(wheels, " | ");
  }
  if (auto* d = dynamic_cast<DatePicker*>(&v)) return "Date picker: *" + d->displayText() + "*";
  return Accessibility::elementText(v);
}

// The texts of the views under `v`; with `readableOnly`, only those a person reads where they are.
void collectTexts(View& v, std::vector<std::string>& out, const View* skipA = nullptr, const View* skipB = nullptr,
                  bool readableOnly = true) {
  if (v.isHidden() || v.alpha() <= 0.01) return;
  for (auto& sub : v.subviews()) {
    if (sub.get() == skipA || sub.get() == skipB || sub->isHidden() || sub->alpha() <= 0.01) continue;
    std::string t = leafText(*sub);
    // Only words a person reads are listed: not those clipped off or cut by a layer over them.
    if (!t.empty() && (!readableOnly || isReadable(*sub))) out.push_back(t);
    // A control's own labels are part of its text.
    if (!dynamic_cast<Control*>(sub.get())) collectTexts(*sub, out, nullptr, nullptr, readableOnly);
  }
}

std::string accessoryText(TableViewCell& cell) {
  if (auto v = cell.currentAccessoryView()) {
    if (v->isHidden()) return "";
    std::string t = leafText(*v);
    if (t.empty()) {
      std::vector<std::string> inner;
      collectTexts(*v, inner);
      for (auto& s : inner) t += (t.empty() ? "" : " ") + s;
    }
    return t;
  }
  switch (cell.currentAccessoryType()) {
    case TableViewCellAccessoryType::DisclosureIndicator: return ">";
    case TableViewCellAccessoryType::DetailDisclosureButton: return "(i) >";
    case TableViewCellAccessoryType::Checkmark: return "[checked]";
    case TableViewCellAccessoryType::DetailButton: return "(i)";
    case TableViewCellAccessoryType::None: return "";
  }
  return "";
}

// Where a view with something to read lies from the scroll view it is scrolled out of.
struct OutOfSight {
  int above = 0, below = 0, left = 0, right = 0;
};

// Counts `v` as scrolled out of `scroll` when it lies beyond the scroll view's edges; answers
// whether it did (a view hidden by something else is not counted).
bool countOutOfSight(const View& v, const ScrollView& scroll, OutOfSight& tally) {
  const Rect at = v.convertRect(v.bounds(), nullptr);
  const Rect shown = scroll.convertRect(scroll.bounds(), nullptr);
  if (at.maxY() <= shown.y()) ++tally.above;
  else if (at.y() >= shown.maxY()) ++tally.below;
  else if (at.maxX() <= shown.x()) ++tally.left;
  else if (at.x() >= shown.maxX()) ++tally.right;
  else return false;
  return true;
}

std::string countText(int n, const std::string& where) { return "(" + std::to_string(n) + " more " + where + ")"; }

class Writer {
public:
  explicit Writer(std::ostringstream& out) : out_(&out) {}

  void controller(ViewController& vc, int depth);
  void content(ViewController& vc, int depth);
  void view(View& v, int depth, ViewController& owner);
  void line(int depth, const std::string& text) {
    *out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << escapedControls(text) << "\n";
  }

private:
  // Views laid over a table that are not its own (a busy box, a message): a line each.
  void overlays(TableView& table, int depth);
  // A scroll view's content: what is in sight, with what is scrolled out counted.
  void scrolled(ScrollView& scroll, int depth, ViewController& owner);
  // Whether `v`, which has something to read, may be listed; a view scrolled out of the
  // innermost scroll view is counted instead.
  bool inSight(const View& v);
  // A toolbar's buttons whose places a person sees.
  void toolbarLine(Toolbar& bar, int depth) {
    const std::vector<Rect> slots = bar.itemFrames();
    const std::string items = itemsText(bar.items(), [&](size_t i) { return i < slots.size() && isReadable(bar, slots[i]); });
    if (!items.empty()) line(depth, "Toolbar: " + items);
  }
  // A text view's lines in sight at its scroll position, with those beyond its edges counted.
  void textViewLines(TextView& text, int depth);
  std::ostringstream* out_;
  std::vector<std::pair<ScrollView*, OutOfSight*>> scrolls_;
};

bool Writer::inSight(const View& v) {
  if (isShownOnScreen(v)) return true;
  if (!scrolls_.empty()) countOutOfSight(v, *scrolls_.back().first, *scrolls_.back().second);
  return false;
}

void Writer::textViewLines(TextView& text, int depth) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text.text() + (text.isEditing() ? "_" : ""));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const EdgeInsets inset = text.textContainerInset();
  const double width = text.bounds().width() - inset.left - inset.right - 2 * TextView::kLineFragmentPadding;
  // What of the view is in sight: a tall text view may be cut by the screen it lies in, and
  // the keyboard hides the lines under it.
  Rect sight = rectUncovered(text);
  if (sight.isEmpty()) sight = text.bounds();
  const double shownTop = sight.y(), shownBottom = sight.maxY();
  // Each line of the text wraps on its own; the heights are then scaled to the text's own
  // layout of the whole, so that the last line ends where the text does. A line is in sight
  // when its middle is.
  std::vector<double> heights;
  double sum = 0;
  for (const auto& l : lines) {
    std::string measured = l;
    if (!measured.empty() && measured.back() == '\r') measured.pop_back();
    heights.push_back(
        std::max(text.font().lineHeight(), sizeOfText(measured.empty() ? " " : measured, text.font(), Size{std::max(width, 1.0), 0}).height));
    sum += heights.back();
  }
  const double laidOut = text.textContentSize().height - inset.top - inset.bottom;
  const double scale = sum > 0 && laidOut > 0 ? laidOut / sum : 1;
  double top = inset.top;
  size_t above = 0;
  std::vector<std::string> shown;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const double height = heights[i] * scale;
    // A line taller than the box is in sight wherever the box shows some of it.
    const double middle = top + height / 2;
    const bool tall = height > (shownBottom - shownTop) / 2;
    if (tall ? top + height <= shownTop : middle < shownTop) ++above;
    else if (tall ? top < shownBottom : middle <= shownBottom) shown.push_back(l);
    else break;
    top += height;
  }
  const size_t below = lines.size() - above - shown.size();
  auto count = [](size_t n, const char* where) { return "(" + std::to_string(n) + " line" + (n > 1 ? "s " : " ") + where + ")"; };
  if (above > 0) line(depth, count(above, "above"));
  for (const auto& l : shown) line(depth, l);
  if (below > 0) line(depth, count(below, "below"));
}

void Writer::scrolled(ScrollView& scroll, int depth, ViewController& owner) {
  // A scroll view out of sight itself is part of what the one around it holds beyond its edges.
  if (!scrolls_.empty() && !isShownOnScreen(scroll)) {
    for (auto& sub : scroll.subviews()) view(*sub, depth, owner);
    return;
  }
  OutOfSight tally;
  std::ostringstream inner;
  std::ostringstream* outer = out_;
  out_ = &inner;
  scrolls_.emplace_back(&scroll, &tally);
  for (auto& sub : scroll.subviews()) view(*sub, depth, owner);
  scrolls_.pop_back();
  out_ = outer;
  if (tally.above) line(depth, countText(tally.above, "above"));
  if (tally.left) line(depth, countText(tally.left, "to the left"));
  *out_ << inner.str();
  if (tally.right) line(depth, countText(tally.right, "to the right"));
  if (tally.below) line(depth, countText(tally.below, "below"));
}

void Writer::overlays(TableView& table, int depth) {
  for (const auto& sub : table.subviews()) {
    if (!isDrawn(*sub) || dynamic_cast<TableViewCell*>(sub.get()) || dynamic_cast<TableView*>(sub.get())) continue;
    if (sub == table.tableHeaderView() || sub == table.tableFooterView() || sub == table.backgroundView()) continue;
    bool sectionView = false;
    for (int s = 0; s < table.numberOfSections() && !sectionView; ++s)
      sectionView = sub == table.headerViewForSection(s) || sub == table.footerViewForSection(s);
    if (sectionView) continue;
    std::vector<std::string> texts;
    if (std::string t = leafText(*sub); !t.empty()) texts.push_back(t);
    if (!dynamic_cast<Control*>(sub.get())) collectTexts(*sub, texts);
    if (!join(texts, " ").empty() && isShownOnScreen(*sub)) line(depth, "Overlay: " + join(texts, " "));
  }
}

void Writer::controller(ViewController& vc, int depth) {
  if (auto* tab = dynamic_cast<TabBarController*>(&vc)) {
    if (auto shown = tab->displayedViewController()) controller(*shown, depth);
    // Views laid over the tabs (an explanation sliding up over the bar) show above them.
    if (tab->isViewLoaded())
      for (auto& sub : tab->view()->subviews())
        if (!sub->viewController() && !dynamic_cast<TabBar*>(sub.get()) && !sub->subviews().empty()) view(*sub, depth, vc);
    // A pushed controller that hides the bar leaves no tabs to tap; the keyboard may cover it.
    if (tab->isViewLoaded() && !isShownOnScreen(*tab->tabBar())) return;
    std::vector<std::string> tabs;
    auto bar = tab->barViewControllers();
    size_t selected = tab->selectedBarIndex();
    // The bar shares its width among its items; a layer over some of them leaves the others.
    const Rect strip = tab->isViewLoaded() ? tab->tabBar()->bounds() : Rect{};
    const double slot = bar.empty() ? 0 : strip.width() / static_cast<double>(bar.size());
    for (size_t i = 0; i < bar.size(); ++i) {
      if (tab->isViewLoaded() &&
          !isReadable(*tab->tabBar(), Rect(strip.x() + slot * static_cast<double>(i), strip.y(), slot, strip.height())))
        continue;
      std::string t = tab->titleForViewController(*bar[i]);
      if (auto& badge = bar[i]->tabBarItem()->badgeValue(); badge && !badge->empty()) t += " (" + *badge + ")";
      tabs.push_back(i == selected ? "*" + t + "*" : t);
    }
    if (!tabs.empty()) line(depth, "Tabs: " + join(tabs, " | "));
    return;
  }
  if (auto* nav = dynamic_cast<NavigationController*>(&vc)) {
    auto top = nav->topViewController();
    if (!nav->isNavigationBarHidden() && top && isShownOnScreen(*nav->navigationBar())) {
      auto& item = top->navigationItem();
      NavigationBar& bar = *nav->navigationBar();
      const NavigationBarLayout layout = bar.itemLayout();
      // What of the bar a layer over it (a sheet, a popover) leaves in sight.
      auto slotInSight = [&](const std::vector<Rect>& slots) {
        return [&bar, &slots](size_t i) { return i < slots.size() && isReadable(bar, slots[i]); };
      };
      std::vector<std::string> parts;
      // The back button as the bar draws it: its title, "Back", or only its arrow.
      if (!nav->backButtonTitle().empty() && layout.back && isReadable(bar, *layout.back))
        parts.push_back(layout.backTitle.empty() ? "[<]" : "[< " + layout.backTitle + "]");
      parts.push_back(itemsText(item->leftBarButtonItems(), slotInSight(layout.left)));
      std::string title = item->title();
      if (item->titleView()) {
        std::vector<std::string> texts;
        if (std::string t = leafText(*item->titleView()); !t.empty()) texts.push_back(t);
        collectTexts(*item->titleView(), texts);
        // A title view that draws its lines itself (a title over a subtitle) reads them out.
        if (texts.empty() && isDrawn(*item->titleView())) texts.push_back(item->titleView()->accessibilityLabel());
        if (!join(texts, " ").empty()) title = join(texts, " ");
      }
      if (!layout.title.isEmpty() && !isReadable(bar, layout.title)) title.clear();
      parts.push_back(title.empty() ? "" : "\"" + title + "\"");
      BarButtonItems right(item->rightBarButtonItems().rbegin(), item->rightBarButtonItems().rend());
      const size_t rights = right.size();
      parts.push_back(itemsText(right, [&](size_t i) { return slotInSight(layout.right)(rights - 1 - i); }));
      // A bar that shows nothing still reads as a bar; one whose words all lie under a layer does not.
      const bool hidden = !layout.row.isEmpty() && !isReadable(bar, layout.row);
      if (!join(parts, "").empty() || !hidden) line(depth, "Nav: " + join(parts, " "));
      if (!item->prompt().empty() && (!layout.prompt || isReadable(bar, *layout.prompt))) line(depth, "Prompt: " + item->prompt());
    }
    if (top) controller(*top, depth);
    if (!nav->isToolbarHidden() && top && isShownOnScreen(*nav->toolbar())) {
      nav->view()->layoutIfNeeded();
      toolbarLine(*nav->toolbar(), depth);
    }
    return;
  }
  if (auto* split = dynamic_cast<SplitViewController*>(&vc)) {
    if (auto master = split->masterViewController(); master && split->isMasterShown() && isShownOnScreen(*master->view())) {
      line(depth, "Master:");
      controller(*master, depth + 1);
    }
    if (auto detail = split->detailViewController(); detail && isShownOnScreen(*detail->view())) {
      line(depth, "Detail:");
      controller(*detail, depth + 1);
    }
    return;
  }
  content(vc, depth);
}

void Writer::content(ViewController& vc, int depth) {
  if (!vc.isViewLoaded()) return;
  view(*vc.view(), depth, vc);
}

void Writer::view(View& v, int depth, ViewController& owner) {
  if (v.isHidden() || v.alpha() <= 0.01) return;
  // A child controller's container describes itself.
  if (ViewController* vc = v.viewController(); vc && vc != &owner) {
    if (dynamic_cast<NavigationController*>(vc) || dynamic_cast<TabBarController*>(vc) || dynamic_cast<SplitViewController*>(vc)) {
      controller(*vc, depth);
      return;
    }
  }
  if (auto* table = dynamic_cast<TableView*>(&v)) {
    if (!inSight(*table)) return;
    std::istringstream lines(tableText(*table));
    for (std::string l; std::getline(lines, l);) line(depth, l);
    overlays(*table, depth);
    return;
  }
  if (auto* toolbar = dynamic_cast<Toolbar*>(&v)) {
    if (!inSight(v)) return;
    toolbarLine(*toolbar, depth);
    return;
  }
  if (auto* page = dynamic_cast<WebView*>(&v)) {
    if (!inSight(v)) return;
    line(depth, "Page:");
    // What the view shows at its scroll position, with what lies beyond its edges counted.
    const std::vector<WebView::Paragraph> all = page->laidOutParagraphs();
    const std::vector<WebView::Paragraph> shown = paragraphsInSight(*page);
    if (all.empty()) {
      std::istringstream lines(page->text());
      for (std::string l; std::getline(lines, l);) line(depth + 1, l);
    } else if (!shown.empty()) {
      size_t first = 0;
      while (first < all.size() && all[first].frame.y() != shown.front().frame.y()) ++first;
      const size_t after = all.size() - first - shown.size();
      if (first > 0) line(depth + 1, "(" + std::to_string(first) + " line" + (first > 1 ? "s" : "") + " above)");
      for (const auto& p : shown) line(depth + 1, p.text);
      if (after > 0) line(depth + 1, "(" + std::to_string(after) + " line" + (after > 1 ? "s" : "") + " below)");
    }
    std::vector<std::string> links;
    for (const auto& link : linksInSight(*page)) links.push_back("<" + link.first.text + ">");
    if (!links.empty()) line(depth + 1, "Links: " + join(links, " "));
    return;
  }
  if (auto* text = dynamic_cast<TextView*>(&v)) {
    if (!inSight(v)) return;
    line(depth, text->isEditing() ? "Text view (editing):" : text->isEditable() ? "Text view:" : "Text view (read-only):");
    if (text->text().empty()) line(depth + 1, text->isEditing() ? "_" : "(empty)");
    textViewLines(*text, depth + 1);
    return;
  }
  if (auto* map = dynamic_cast<maps::MapView*>(&v)) {
    if (!inSight(v)) return;
    for (const auto& l : map->screenLines()) line(depth, l);
    return;
  }
  if (dynamic_cast<NavigationBar*>(&v) || dynamic_cast<TabBar*>(&v)) return;
  std::string t = leafText(v);
  if (!t.empty() && inSight(v) && isReadable(v)) line(depth, t);
  if (dynamic_cast<Control*>(&v) || dynamic_cast<PickerView*>(&v)) return;
  if (auto* scroll = dynamic_cast<ScrollView*>(&v)) {
    scrolled(*scroll, depth, owner);
    return;
  }
  for (auto& sub : v.subviews()) view(*sub, depth, owner);
}

void choiceText(Writer& w, ModalChoice& choice) {
  std::vector<std::string> buttons;
  for (int i = 0; i < choice.numberOfButtons(); ++i)
    if (choice.isButtonShown(i)) buttons.push_back("[" + std::to_string(i) + "] " + choice.buttonTitleAtIndex(i));
  // On the pad a sheet from a button or a place floats beside it; a tap outside cancels it.
  if (auto* sheet = dynamic_cast<ActionSheet*>(&choice); sheet && sheet->isPopover()) {
    w.line(0, "--- popover ---");
    w.line(0, "Action sheet: " + choice.title());
    w.line(1, join(buttons, "  "));
    w.line(1, "(tap outside to cancel)");
    return;
  }
  if (auto* alert = dynamic_cast<AlertView*>(&choice)) {
    w.line(0, "Alert: " + alert->title());
    // A message's own line breaks are lines of the alert.
    std::istringstream message(alert->message());
    for (std::string l; std::getline(message, l);) w.line(1, l);
    for (int i = 0; alert->textFieldAtIndex(i); ++i) w.line(1, fieldText(*alert->textFieldAtIndex(i)));
  } else {
    w.line(0, "Action sheet: " + choice.title());
  }
  w.line(1, join(buttons, "  "));
}

}  // namespace

std::string buttonWords(const Button& button) {
  if (!button.currentTitle().empty()) return button.currentTitle();
  const Label* over = labelOver(button);
  return over ? over->text() : "";
}

// A stray continuation byte, a cut or overlong sequence, a surrogate or past U+10FFFF starts none.
size_t utf8LengthAt(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t length = 0;
  unsigned code = 0;
  if (c >= 0xC2 && c <= 0xDF) length = 2, code = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) length = 3, code = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) length = 4, code = c & 0x07;
  else return 0;
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
    return 0;
  return length;
}

// Text from the logbook or a script may hold control characters; raw, they would act on the
// terminal (an escape sequence clears it) or split a row in two. They show as escapes instead:
// "\n", "\t", "\r", and "\u001B" for the rest of C0, DEL and the C1 controls. A byte that is no
// part of a UTF-8 character shows as "\xFF", so that the terminal never has to guess at it.
std::string escapedControls(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = utf8LengthAt(text, i);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (length == 0) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
      continue;
    }
    unsigned code = c;
    // C1 controls, U+0080 to U+009F, are 0xC2 0x80-0x9F in UTF-8.
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) code = static_cast<unsigned char>(text[i + 1]);
    else if (length > 1) code = 0x100;  // any other character stands as it is
    if (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code <= 0x9F)) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    switch (code) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += kHex[(code >> 4) & 0xF];
        out += kHex[code & 0xF];
    }
    i += length;
  }
  return out;
}

std::string echoedInput(const std::string& text, size_t limit) {
  std::string shown = escapedControls(text);
  if (shown.size() <= limit) return shown;
  // Cut between characters, never inside one.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "... (" + std::to_string(text.size()) + " characters in all)";
}

std::string terminalMessage(const std::string& message) {
  std::string shown = escapedControls(message);
  if (shown.size() <= kLongestMessage) return shown;
  // What was typed sits inside the message; its start and its end say what went wrong.
  auto boundary = [&](size_t at) {
    while (at > 0 && (static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) --at;
    return at;
  };
  const size_t head = boundary(kLongestMessage / 2), tail = boundary(shown.size() - kLongestMessage / 4);
  return shown.substr(0, head) + " ... " + shown.substr(tail);
}

std::string escapedLines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += escapedControls(text.substr(start, end - start));
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::string cellText(TableViewCell& cell, bool readableOnly) {
  std::vector<std::string> parts;
  auto& content = *cell.contentView();
  auto read = [&](const Label& label) { return !label.isHidden() && (!readableOnly || isReadable(label)); };
  if (read(*cell.textLabel())) parts.push_back(cell.textLabel()->text());
  if (cell.detailTextLabel() && read(*cell.detailTextLabel())) parts.push_back(cell.detailTextLabel()->text());
  collectTexts(content, parts, cell.textLabel().get(), cell.detailTextLabel().get(), readableOnly);
  // A row that draws its words itself reads as what it tells VoiceOver.
  if (join(parts, "").empty()) {
    std::vector<std::string> drawn;
    if (readableOnly) collectTexts(content, drawn, nullptr, nullptr, false);
    const bool labelled = !cell.textLabel()->text().empty() || (cell.detailTextLabel() && !cell.detailTextLabel()->text().empty());
    if (!labelled && join(drawn, "").empty() && (!readableOnly || isReadable(cell)))
      parts = {cell.accessibilityLabel(), cell.accessibilityValue()};
  }
  std::string text = join(parts, " | ");
  // A count badge reads as the count after the row's text, as a person says it.
  if (auto* badged = dynamic_cast<CountBadgeTableViewCell*>(&cell); badged && badged->isBadgeShown())
    text += (text.empty() ? "(" : " (") + badged->badge()->text() + ")";
  return escapedControls(text);
}

std::string tableText(TableView& table) {
  std::ostringstream out;
  out << "Table" << (table.style() == TableViewStyle::Grouped ? " (grouped)" : "") << (table.isEditing() ? " (editing)" : "")
      << ":\n";
  if (auto* bar = dynamic_cast<SearchBar*>(table.tableHeaderView().get()); bar && !bar->isHidden()) {
    // A search bar scrolled away with the rows is no longer seen; under a layer it is not read.
    if (isReadable(*bar)) out << "  " << bar->screenText() << "\n";
    else if (!isShownOnScreen(*bar) && bar->frame().maxY() <= table.contentOffset().y) out << "  (the search bar above)\n";
    // A search under way covers the rows with its results.
    if (TableView* results = SearchDisplayController::resultsTableShownOver(table)) {
      std::istringstream lines(tableText(*results));
      std::string l;
      std::getline(lines, l);
      out << "  Search results:\n";
      while (std::getline(lines, l)) out << "  " << l << "\n";
      return out.str();
    }
  }
  // The table's own header and foot views scroll with its rows: listed while in sight.
  auto endViewText = [](const std::shared_ptr<View>& v, bool readableOnly) -> std::string {
    if (!v || !isDrawn(*v) || dynamic_cast<SearchBar*>(v.get())) return "";
    std::vector<std::string> texts;
    if (std::string t = leafText(*v); !t.empty() && (!readableOnly || isReadable(*v))) texts.push_back(t);
    if (!dynamic_cast<Control*>(v.get())) collectTexts(*v, texts, nullptr, nullptr, readableOnly);
    return join(texts, " ");
  };
  const std::string headerText = endViewText(table.tableHeaderView(), false), footText = endViewText(table.tableFooterView(), false);
  const std::string headerRead = endViewText(table.tableHeaderView(), true), footRead = endViewText(table.tableFooterView(), true);
  const bool headerInSight = !headerText.empty() && isShownOnScreen(*table.tableHeaderView());
  const bool footInSight = !footText.empty() && isShownOnScreen(*table.tableFooterView());
  if (!headerText.empty() && !(headerInSight && headerRead.empty()))
    out << "  " << (headerInSight ? escapedControls(headerRead) : "(the table's header above)") << "\n";
  // The rows in the table's band on screen; a row a layer hides (all of it, or all its words)
  // is not read but said to lie under that layer.
  std::vector<IndexPath> visible;
  std::map<IndexPath, std::string> under;
  const Rect band = rectInSight(table);
  for (const IndexPath& p : table.indexPathsForVisibleRows()) {
    auto cell = table.cellForRowAtIndexPath(p);
    if (!cell || !cell->frame().intersects(band)) continue;
    const bool shown = isShownOnScreen(*cell);
    if (shown && !(cellText(*cell).empty() && !cellText(*cell, false).empty())) {
      visible.push_back(p);
      continue;
    }
    // Cut off by the table's edge, or under a view of the table's own, it is out of sight.
    const std::string cover = shown ? coverOver(*cell) : coverOver(table, cell->frame());
    if (cover.empty()) continue;
    visible.push_back(p);
    under[p] = cover;
  }
  int sections = table.numberOfSections();
  bool any = false;
  // Sections with rows but none on screen lie above the first shown row or below it.
  int firstShownSection = sections;
  for (auto& p : visible) firstShownSection = std::min(firstShownSection, p.section);
  int sectionsAbove = 0, sectionsBelow = 0;
  for (int s = 0; s < sections; ++s) {
    bool seen = false;
    for (auto& p : visible) seen |= p.section == s;
    if (seen || table.numberOfRowsInSection(s) <= 0) continue;
    if (s < firstShownSection && !visible.empty()) ++sectionsAbove;
    else ++sectionsBelow;
  }
  auto sectionsText = [](int n) { return std::to_string(n) + " section" + (n > 1 ? "s" : ""); };
  // A section's header or footer view, as much of it as a person reads.
  auto supplementaryText = [](const std::shared_ptr<View>& v) -> std::string {
    if (!v || !isDrawn(*v)) return "";
    std::vector<std::string> texts;
    if (std::string t = leafText(*v); !t.empty() && isReadable(*v)) texts.push_back(t);
    if (!dynamic_cast<Control*>(v.get())) collectTexts(*v, texts);
    return join(texts, " ");
  };
  if (sectionsAbove > 0) out << "  (" << sectionsText(sectionsAbove) << " above)\n";
  for (int s = 0; s < sections; ++s) {
    int rows = table.numberOfRowsInSection(s);
    auto header = table.titleForHeaderInSection(s);
    auto footer = table.titleForFooterInSection(s);
    std::vector<IndexPath> shown;
    for (auto& p : visible)
      if (p.section == s) shown.push_back(p);
    // A titled header reads as its title (a grouped table draws it in capitals).
    if (std::string drawn = supplementaryText(table.headerViewForSection(s)); !drawn.empty())
      out << "  == " << escapedControls(header && !header->empty() ? *header : drawn) << " ==\n";
    if (!shown.empty() && shown.front().row > 0) out << "  (rows " << s << ".0-" << s << "." << shown.front().row - 1 << " above)\n";
    for (size_t i = 0; i < shown.size(); ++i) {
      const IndexPath& p = shown[i];
      auto cell = table.cellForRowAtIndexPath(p);
      if (!cell) continue;
      any = true;
      if (auto cover = under.find(p); cover != under.end()) {
        // A run of rows under the same layer is said once.
        size_t last = i;
        while (last + 1 < shown.size() && under.count(shown[last + 1]) && under[shown[last + 1]] == cover->second &&
               shown[last + 1].row == shown[last].row + 1)
          ++last;
        if (last == i) out << "  (row " << p.toString() << " under " << cover->second << ")\n";
        else out << "  (rows " << p.toString() << "-" << shown[last].toString() << " under " << cover->second << ")\n";
        i = last;
        continue;
      }
      std::string marker = cell->isSelected() ? "*" : "";
      std::string editing;
      if (table.isEditing()) {
        if (cell->editingStyle() == TableViewCellEditingStyle::Delete) editing = "(-) ";
        else if (cell->editingStyle() == TableViewCellEditingStyle::Insert) editing = "(+) ";
      }
      std::string text = cellText(*cell);
      std::string accessory = accessoryText(*cell);
      out << "  " << p.section << "." << p.row << marker << " " << editing << text << (accessory.empty() ? "" : "  " + accessory)
          << "\n";
    }
    if (!shown.empty() && shown.back().row < rows - 1)
      out << "  (rows " << s << "." << shown.back().row + 1 << "-" << s << "." << rows - 1 << " below)\n";
    if (std::string drawn = supplementaryText(table.footerViewForSection(s)); !drawn.empty())
      out << "  -- " << escapedControls(footer && !footer->empty() ? *footer : drawn) << "\n";
  }
  if (sectionsBelow > 0) out << "  (" << sectionsText(sectionsBelow) << " below)\n";
  if (!any && sectionsAbove + sectionsBelow == 0) out << "  (no rows)\n";
  // The index over the table's right edge, as far as a person sees it.
  {
    const auto titles = table.sectionIndexTitles();
    const auto places = sectionIndexTitleRects(table);
    std::vector<std::string> shown;
    for (size_t i = 0; i < titles.size() && i < places.size(); ++i)
      if (isReadable(table, places[i])) shown.push_back(titles[i] == "{search}" ? "(search)" : titles[i]);
    if (!shown.empty()) out << "  Index: " << escapedControls(join(shown, " ")) << "\n";
  }
  if (!footText.empty() && !(footInSight && footRead.empty()))
    out << "  " << (footInSight ? escapedControls(footRead) : "(the table's foot below)") << "\n";
  return out.str();
}

std::vector<WebView::Paragraph> paragraphsInSight(WebView& page) {
  const Rect sight = rectUncovered(page);
  std::vector<WebView::Paragraph> shown;
  if (sight.isEmpty()) return shown;
  const Point offset = page.scrollView()->contentOffset();
  for (auto& p : page.laidOutParagraphs()) {
    const Rect inView = p.frame.offsetBy(-offset.x, -offset.y);
    if (inView.maxY() > sight.y() && inView.y() < sight.maxY()) shown.push_back(std::move(p));
  }
  return shown;
}

std::vector<std::pair<WebView::Link, Rect>> linksInSight(WebView& page) {
  std::vector<std::pair<WebView::Link, Rect>> out;
  const auto shown = paragraphsInSight(page);
  const Rect sight = rectUncovered(page);
  for (const auto& link : page.links())
    for (const auto& p : shown)
      if (!link.text.empty() && p.text.find(link.text) != std::string::npos) {
        const Point offset = page.scrollView()->contentOffset();
        out.emplace_back(link, p.frame.offsetBy(-offset.x, -offset.y).intersection(sight));
        break;
      }
  return out;
}

std::vector<ViewController*> visibleContentControllers(Window& window) {
  std::vector<ViewController*> out;
  auto root = window.rootViewController();
  if (!root) return out;
  // The lowest controller still seen: the last full-screen presentation, or the root.
  std::vector<ViewController*> layers{root.get()};
  for (auto vc = root->presentedViewController(); vc; vc = vc->presentedViewController()) {
    if (vc->isBeingDismissed()) break;
    if (vc->view()->frame() == window.bounds()) layers.clear();
    layers.push_back(vc.get());
  }
  std::function<void(ViewController*)> leaves = [&](ViewController* vc) {
    if (auto* tab = dynamic_cast<TabBarController*>(vc)) {
      if (auto shown = tab->displayedViewController()) leaves(shown.get());
      return;
    }
    if (auto* nav = dynamic_cast<NavigationController*>(vc)) {
      if (auto top = nav->topViewController()) leaves(top.get());
      return;
    }
    if (auto* split = dynamic_cast<SplitViewController*>(vc)) {
      if (auto m = split->masterViewController(); m && split->isMasterShown()) leaves(m.get());
      if (auto d = split->detailViewController()) leaves(d.get());
      return;
    }
    out.push_back(vc);
  };
  // A screen a later one covers whole (a sheet over a sheet) is no longer seen.
  for (ViewController* layer : layers)
    if (isShownOnScreen(*layer->view())) leaves(layer);
  for (auto& popover : PopoverController::visiblePopovers()) {
    if (auto shown = popover->displayedViewController(); shown && isShownOnScreen(*shown->view())) leaves(shown.get());
    for (auto& sheet : popover->sheetsOverWindow())
      if (isShownOnScreen(*sheet->view())) leaves(sheet.get());
  }
  return out;
}

NavigationController* barNavigationController(ViewController& vc) {
  auto* nav = vc.navigationController();
  if (!nav || nav->isNavigationBarHidden() || nav->topViewController().get() != &vc) return nullptr;
  return nav;
}

std::string screenText(Window& window) {
  window.layoutIfNeeded();
  std::ostringstream out;
  Writer w(out);
  auto root = window.rootViewController();
  std::function<TabBarController*(ViewController*)> findTabs = [&](ViewController* vc) -> TabBarController* {
    if (auto* t = dynamic_cast<TabBarController*>(vc)) return t;
    for (auto& c : vc->childViewControllers())
      if (auto* t = findTabs(c.get())) return t;
    return nullptr;
  };
  auto* customizing = root ? findTabs(root.get()) : nullptr;
  if (customizing && !customizing->isCustomizing()) customizing = nullptr;
  if (!root) {
    w.line(0, "(empty screen)");
  } else if (!customizing) {
    std::vector<ViewController*> layers{root.get()};
    for (auto vc = root->presentedViewController(); vc; vc = vc->presentedViewController()) {
      if (vc->view()->frame() == window.bounds()) layers.clear();
      layers.push_back(vc.get());
    }
    // A screen a later one covers whole (a sheet over a sheet) is no longer seen.
    for (size_t i = 0; i < layers.size(); ++i) {
      if (!isShownOnScreen(*layers[i]->view())) continue;
      if (i > 0) w.line(0, "--- sheet ---");
      w.controller(*layers[i], 0);
    }
    for (auto& popover : PopoverController::visiblePopovers()) {
      auto shown = popover->displayedViewController();
      if (shown && isShownOnScreen(*shown->view())) {
        w.line(0, "--- popover ---");
        w.controller(*shown, 0);
      }
      for (auto& sheet : popover->sheetsOverWindow()) {
        if (!isShownOnScreen(*sheet->view())) continue;
        w.line(0, "--- sheet ---");
        w.controller(*sheet, 0);
      }
    }
  }
  // The tab customising sheet covers the screen while it is open.
  if (auto* tabs = customizing) {
    w.line(0, "--- Configure: move tabs onto the bar (positions 0-" + std::to_string(TabBarController::kMoreIndex - 1) + ") ---");
    std::vector<std::string> entries;
    auto& order = tabs->customizingViewControllers();
    for (size_t i = 0; i < order.size(); ++i) entries.push_back(std::to_string(i) + " " + tabs->titleForViewController(*order[i]));
    w.line(1, join(entries, " | "));
    w.line(1, "[Done]");
  }
  if (auto top = ModalChoice::topmost()) choiceText(w, *top);
  out << escapedLines(sharingScreenLines());
  if (Responder* r = Responder::currentFirstResponder()) {
    if (auto* f = dynamic_cast<TextField*>(r)) w.line(0, "Keyboard: typing into " + fieldText(*f));
    else if (dynamic_cast<TextView*>(r)) w.line(0, "Keyboard: typing into the text view");
  }
  out << escapedLines(Accessibility::screenLines());
  return out.str();
}

}  // namespace ui
