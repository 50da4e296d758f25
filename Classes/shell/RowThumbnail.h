// RowThumbnail: the thumbnail column of a record's list row. It shows the record's thumbnail, or
// the placeholder while the list's thumbnail queue is still making one, and takes the one
// arrival the record announces. The cell keeps its own layout; it calls show() from setItem and
// stop() from prepareForReuse and its destructor.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/ImageView.h"

class RowThumbnail {
public:
  // Shows `item`'s thumbnail in `view`, or `placeholder`; without a thumbnail it waits for
  // `notification` from `sender` (the item as it posts), unless the item is known to have no
  // photo. `shown` runs after an arrival is shown. The cell owns `view` and keeps `item` for as
  // long as this watches.
  template <class Item>
  void show(const std::shared_ptr<Item>& item, const void* sender, const std::string& notification, ui::ImageView& view,
            const std::shared_ptr<graphics::Image>& placeholder, std::function<void()> shown) {
    stop();
    if (item && item->thumbnail()) {
      view.setImage(item->thumbnail());
      return;
    }
    view.setImage(placeholder);
    if (!item || (!item->hasPhoto() && item->checkedPhoto())) return;
    Item* watched = item.get();
    ui::ImageView* target = &view;
    observer_.emplace(notification, sender, [this, watched, target, placeholder, shown](const foundation::Notification&) {
      target->setImage(watched->thumbnail() ? watched->thumbnail() : placeholder);
      // One arrival is enough. Letting the observer go may end this handler, so what runs
      // after it is taken out first.
      const std::function<void()> after = shown;
      observer_.reset();
      if (after) after();
    });
  }
  void stop() { observer_.reset(); }
  bool observing() const { return observer_.has_value(); }

private:
  std::optional<foundation::ScopedObserver> observer_;
};
