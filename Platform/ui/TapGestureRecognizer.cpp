#include "Platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <map>

#include "Platform/ui/View.h"

namespace ui {
namespace {

// The views' recognizers, by view; an entry whose view went away is dropped when met.
struct Entry {
  std::weak_ptr<View> view;
  std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers;
};

std::map<const View*, Entry>& registry() {
  static std::map<const View*, Entry> entries;
  return entries;
}

Entry* entryOf(const View& view) {
  auto& entries = registry();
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

bool TapGestureRecognizer::touchEndedAsTap(View& hit) {
  for (View* v = &hit; v; v = v->superview()) {
    std::vector<std::shared_ptr<TapGestureRecognizer>> enabled;
    for (const auto& r : recognizersOfView(*v))
      if (r->isEnabled()) enabled.push_back(r);
    if (enabled.empty()) continue;
    for (const auto& r : enabled) r->fire();
    return true;
  }
  return false;
}

}  // namespace ui
