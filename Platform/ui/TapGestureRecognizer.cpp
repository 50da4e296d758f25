#include "Platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <map>

#include "Platform/ui/Touch.h"
#include "Platform/ui/View.h"

namespace ui {
namespace {

// The views' recognizers, by view; an entry whose view went away is dropped when met.
template <class R>
struct EntryOf {
  std::weak_ptr<View> view;
  std::vector<std::shared_ptr<R>> recognizers;
};
using Entry = EntryOf<TapGestureRecognizer>;

template <class R = TapGestureRecognizer>
std::map<const View*, EntryOf<R>>& registry() {
  static std::map<const View*, EntryOf<R>> entries;
  return entries;
}

template <class R = TapGestureRecognizer>
EntryOf<R>* entryOf(const View& view) {
  auto& entries = registry<R>();
  auto it = entries.find(&view);
  if (it == entries.end()) return nullptr;
  // Another view at the address of one that went away has none.
  auto alive = it->second.view.lock();
  if (!alive || alive.get() != &view) {
    entries.erase(it);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

void TapGestureRecognizer::addToView(View& view, std::shared_ptr<TapGestureRecognizer> recognizer) {
  if (!recognizer) return;
  recognizer->view_ = view.shared_from_this();
  Entry* entry = entryOf(view);
  if (!entry) {
    entry = &registry()[&view];
    entry->view = view.shared_from_this();
  }
  if (std::find(entry->recognizers.begin(), entry->recognizers.end(), recognizer) == entry->recognizers.end())
    entry->recognizers.push_back(std::move(recognizer));
}

void TapGestureRecognizer::removeFromView(View& view, const TapGestureRecognizer& recognizer) {
  Entry* entry = entryOf(view);
  if (!entry) return;
  auto& list = entry->recognizers;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &recognizer; }), list.end());
}

std::vector<std::shared_ptr<TapGestureRecognizer>> TapGestureRecognizer::recognizersOfView(const View& view) {
  Entry* entry = entryOf(view);
  return entry ? entry->recognizers : std::vector<std::shared_ptr<TapGestureRecognizer>>{};
}

bool TapGestureRecognizer::touchEndedAsTap(View& hit, const Touch* touch) {
  int taps = touch ? touch->tapCount() : 1;
  for (View* v = &hit; v; v = v->superview()) {
    std::vector<std::shared_ptr<TapGestureRecognizer>> enabled;
    for (const auto& r : recognizersOfView(*v))
      if (r->isEnabled() && (r->tapsRequired_ == 1 || r->tapsRequired_ == taps) && (!touch || r->shouldReceiveTouch(*touch)))
        enabled.push_back(r);
    if (enabled.empty()) continue;
    for (const auto& r : enabled) r->fire();
    return true;
  }
  return false;
}

void LongPressGestureRecognizer::addToView(View& view, std::shared_ptr<LongPressGestureRecognizer> recognizer) {
  if (!recognizer) return;
  recognizer->view_ = view.shared_from_this();
  auto* entry = entryOf<LongPressGestureRecognizer>(view);
  if (!entry) {
    entry = &registry<LongPressGestureRecognizer>()[&view];
    entry->view = view.shared_from_this();
  }
  if (std::find(entry->recognizers.begin(), entry->recognizers.end(), recognizer) == entry->recognizers.end())
    entry->recognizers.push_back(std::move(recognizer));
}

std::vector<std::shared_ptr<LongPressGestureRecognizer>> LongPressGestureRecognizer::recognizersOfView(const View& view) {
  auto* entry = entryOf<LongPressGestureRecognizer>(view);
  return entry ? entry->recognizers : std::vector<std::shared_ptr<LongPressGestureRecognizer>>{};
}

Point LongPressGestureRecognizer::locationInView(const View* view) const {
  if (touch_) return touch_->locationInView(view);
  auto own = view_.lock();
  if (!own) return {};
  const Point centre{own->bounds().midX(), own->bounds().midY()};
  return view && view != own.get() ? own->convertPoint(centre, view) : centre;
}

bool LongPressGestureRecognizer::touchHeld(View& hit, const Touch* touch) {
  for (View* v = &hit; v; v = v->superview()) {
    std::vector<std::shared_ptr<LongPressGestureRecognizer>> enabled;
    for (const auto& r : recognizersOfView(*v))
      if (r->isEnabled() && (!touch || r->shouldReceiveTouch(*touch))) enabled.push_back(r);
    if (enabled.empty()) continue;
    for (const auto& r : enabled) {
      r->touch_ = touch;
      r->state_ = GestureRecognizerState::Began;
      r->action_.send(*r);
      r->state_ = GestureRecognizerState::Ended;
      r->action_.send(*r);
      r->state_ = GestureRecognizerState::Possible;
      r->touch_ = nullptr;
    }
    return true;
  }
  return false;
}

}  // namespace ui
