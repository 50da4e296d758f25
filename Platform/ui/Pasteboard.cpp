#include "Platform/ui/Pasteboard.h"

#include <algorithm>

#include "Platform/foundation/NotificationCenter.h"

namespace ui {

Pasteboard& Pasteboard::generalPasteboard() {
  static Pasteboard pasteboard;
  return pasteboard;
}

void Pasteboard::resetForTesting() {
  auto& board = generalPasteboard();
  board.items_.clear();
  ++board.changeCount_;
}

std::optional<std::string> Pasteboard::string() const {
  auto data = dataForPasteboardType(kPlainTextType);
  if (!data) return std::nullopt;
  return std::string(data->begin(), data->end());
}

void Pasteboard::setString(const std::string& text) {
  setData(foundation::Data(text.begin(), text.end()), kPlainTextType);
}

std::optional<foundation::Data> Pasteboard::dataForPasteboardType(const std::string& type) const {
  auto it = items_.find(type);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

void Pasteboard::setData(const foundation::Data& data, const std::string& type) {
  items_.clear();
  items_[type] = data;
  ++changeCount_;
  foundation::NotificationCenter::defaultCenter().post(PasteboardChangedNotification, this);
}

std::vector<std::string> Pasteboard::pasteboardTypes() const {
  std::vector<std::string> types;
  for (auto& [type, data] : items_) types.push_back(type);
  return types;
}

bool Pasteboard::containsPasteboardTypes(const std::vector<std::string>& types) const {
  return std::any_of(types.begin(), types.end(), [&](const std::string& t) { return items_.count(t) > 0; });
}

}  // namespace ui
