// Bars: bar button items, navigation items, tab bar items, and the toolbar, navigation bar
// and tab bar views that show them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Device.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/View.h"

namespace ui {

enum class BarButtonSystemItem {
  Done = 0,
  Cancel = 1,
  Edit = 2,
  Save = 3,
  Add = 4,
  FlexibleSpace = 5,
  FixedSpace = 6,
  Compose = 7,
  Reply = 8,
  Action = 9,
  Organize = 10,
  Bookmarks = 11,
  Search = 12,
  Refresh = 13,
  Stop = 14,
  Camera = 15,
  Trash = 16,
  Play = 17,
  Pause = 18,
  Rewind = 19,
  FastForward = 20,
  Undo = 21,
  Redo = 22,
  PageCurl = 23,
};

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
  using Action = TargetAction<BarButtonItem&>;

  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});
  static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style, Action action = {});
  static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<graphics::Image> image, BarButtonItemStyle style,
                                                  Action action = {});
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
  static std::shared_ptr<BarButtonItem> flexibleSpace() { return withSystemItem(BarButtonSystemItem::FlexibleSpace); }
  static std::shared_ptr<BarButtonItem> fixedSpace(double width);

  const std::optional<BarButtonSystemItem>& systemItem() const { return systemItem_; }
  const std::string& title() const { return title_; }
  // A change of what the button shows lays out again the navigation bars that show it.
  void setTitle(std::string t);
  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<graphics::Image> i);
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle s);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  double width() const { return width_; }
  void setWidth(double w);
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> v);
  const Action& action() const { return action_; }
  void setAction(Action a) { action_ = std::move(a); }
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string l);

  bool isSpace() const;
  // The size its custom view takes in a bar: its frame's, or the size that fits it when the
  // view was given none.
  Size customViewSize() const;
  // The room the item takes in a bar: its own width, else its custom view's, its image's or
  // its title's, with a margin.
  double drawnWidth() const;
  // What a person reads on the button: its title, the system item's word ("+" for Add), the
  // accessibility label or image name of an image button, or the custom view's text.
  std::string displayTitle() const;
  // As a person taps it: nothing happens when it is disabled or a space. Answers whether
  // an action ran.
  bool tap();

private:
  friend class NavigationBar;
  BarButtonItem() = default;
  // The bars that show it lay out and draw again.
  void changed();
  std::optional<BarButtonSystemItem> systemItem_;
  std::string title_;
  std::shared_ptr<graphics::Image> image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  bool enabled_ = true;
  int tag_ = 0;
  double width_ = 0;
  std::shared_ptr<View> customView_;
  Action action_;
  std::string accessibilityLabel_;
  std::vector<std::weak_ptr<View>> shownIn_;  // the navigation bars that laid it out last
};

using BarButtonItems = std::vector<std::shared_ptr<BarButtonItem>>;

class NavigationBar;

// The navigation bar's description of one controller: its title, prompt and buttons.
class NavigationItem {
public:
  NavigationItem() = default;
  explicit NavigationItem(std::string title) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  // The bar lays out again: the title, or the back button that shows it, changes its width.
  void setTitle(std::string t);
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string p);
  // Shown in the bar in place of the title, as the bar's subview while this is its top item.
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v);

  std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const BarButtonItems& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(BarButtonItems items, bool animated = false);
  // Right items run from the right edge inwards: the first is the rightmost.
  const BarButtonItems& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(BarButtonItems items, bool animated = false);
  // The button the next controller's bar shows to come back here (nullptr: this title, or "Back").
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool h, bool animated = false);
  bool leftItemsSupplementBackButton() const { return supplementBack_; }
  void setLeftItemsSupplementBackButton(bool s);

private:
  friend class NavigationBar;
  // What the bar showing this item lays out again when the buttons or the title view change.
  void barNeedsLayout() const;

  std::string title_;
  std::string prompt_;
  std::shared_ptr<View> titleView_;
  BarButtonItems left_;
  BarButtonItems right_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBackButton_ = false;
  bool supplementBack_ = false;
  std::weak_ptr<NavigationBar> bar_;  // the bar that shows this as its top or back item
};

enum class TabBarSystemItem {
  More = 0,
  Favorites = 1,
  Featured = 2,
  TopRated = 3,
  Recents = 4,
  Contacts = 5,
  History = 6,
  Bookmarks = 7,
  Search = 8,
  Downloads = 9,
  MostRecent = 10,
  MostViewed = 11,
};

class TabBarItem {
public:
  TabBarItem() = default;
  TabBarItem(std::string title, std::shared_ptr<graphics::Image> image, int tag = 0)
      : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}
  static std::shared_ptr<TabBarItem> withSystemItem(TabBarSystemItem item, int tag = 0);

  const std::optional<TabBarSystemItem>& systemItem() const { return systemItem_; }
  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<graphics::Image> i) { image_ = std::move(i); }
  const std::shared_ptr<graphics::Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<graphics::Image> i) { selectedImage_ = std::move(i); }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // The text in the red badge; nullopt shows none.
  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::optional<std::string> b) { badgeValue_ = std::move(b); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }

private:
  std::optional<TabBarSystemItem> systemItem_;
  std::string title_;
  std::shared_ptr<graphics::Image> image_;
  std::shared_ptr<graphics::Image> selectedImage_;
  int tag_ = 0;
  std::optional<std::string> badgeValue_;
  bool enabled_ = true;
};

class Toolbar : public View {
public:
  explicit Toolbar(Rect frame = {}) : View(frame) {}
  const BarButtonItems& items() const { return items_; }
  void setItems(BarButtonItems items, bool animated = false);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s) { barStyle_ = s; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  // Where each item sits in the bar's bounds, in the order of items(): from the left margin at
  // their widths, the flexible spaces sharing the room the others leave.
  std::vector<Rect> itemFrames() const;

private:
  BarButtonItems items_;
  BarStyle barStyle_ = BarStyle::Default;
  bool translucent_ = true;
};

// Where a navigation bar puts what it shows, in its bounds.
struct NavigationBarLayout {
  Rect row;                    // the row of the title and the buttons (below the prompt's line)
  std::optional<Rect> prompt;  // the prompt's line
  std::optional<Rect> back;    // the back button, its arrow and title
  std::string backTitle;       // the back button's title ("Back" when the item's is too long)
  std::vector<Rect> left;      // in the order of leftBarButtonItems()
  std::vector<Rect> right;     // in the order of rightBarButtonItems(), from the right edge in
  // The title's box, or the title view's frame: centred on the bar where that clears the
  // buttons, else centred in the room between them, shrunk to that room when wider.
  Rect title;
  // A plain title's size: the bar's 17 points, set smaller (down to kSmallestTitleSize) where
  // the room between the buttons is narrower than the title.
  double titleFontSize = kTitleSize;
  static constexpr double kTitleSize = 17;
  static constexpr double kSmallestTitleSize = 12;
};

// The bar of a navigation controller; it shows the top item and the back item.
class NavigationBar : public View {
public:
  // Empty without a top item.
  NavigationBarLayout itemLayout() const;
  explicit NavigationBar(Rect frame = {}) : View(frame) {}
  const std::shared_ptr<NavigationItem>& topItem() const { return topItem_; }
  const std::shared_ptr<NavigationItem>& backItem() const { return backItem_; }
  // The top item's title view becomes the bar's subview, the one before gives its place up.
  void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back);
  // The top item's title view goes where itemLayout() puts the title.
  void layoutSubviews() override;
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s) { barStyle_ = s; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }
  // The colour of the title; nullopt: the bar style's own.
  const std::optional<Color>& titleTextColor() const { return titleTextColor_; }
  void setTitleTextColor(std::optional<Color> c) { titleTextColor_ = c; setNeedsDisplay(); }

protected:
  void subviewFrameDidChange(View& subview) override;

private:
  friend class NavigationItem;
  // Makes the top item's title view, and no other, the bar's own.
  void adoptTitleView();
  // The size the title view asks for: the one it was given before the bar placed it, else what
  // it needs in `room`.
  Size titleViewWantedSize(Size room) const;

  std::shared_ptr<NavigationItem> topItem_;
  std::shared_ptr<NavigationItem> backItem_;
  // The title view the bar holds, the frame it gave it, and the size that view had asked for
  // (none: it had no size of its own).
  std::weak_ptr<View> titleView_;
  std::optional<Rect> placedTitleFrame_;
  std::optional<Size> askedTitleSize_;
  // The buttons laid out last, which tell the bar when they change.
  std::vector<std::weak_ptr<BarButtonItem>> watchedItems_;
  void watchItems();
  BarStyle barStyle_ = BarStyle::Default;
  bool translucent_ = true;
  std::optional<Color> titleTextColor_;
};

class TabBar : public View {
public:
  explicit TabBar(Rect frame = {}) : View(frame) {}
  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items) { items_ = std::move(items); }
  const std::shared_ptr<TabBarItem>& selectedItem() const { return selected_; }
  void setSelectedItem(std::shared_ptr<TabBarItem> i) { selected_ = std::move(i); }

private:
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::shared_ptr<TabBarItem> selected_;
};

}  // namespace ui
