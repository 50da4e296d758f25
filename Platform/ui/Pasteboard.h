// Pasteboard: the general pasteboard that copy and paste share, holding data under types.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Value.h"

namespace ui {

// Posted with the pasteboard as object whenever its contents change.
inline constexpr const char* PasteboardChangedNotification = "PasteboardChangedNotification";

class Pasteboard {
public:
  // The type plain text is kept under.
  static constexpr const char* kPlainTextType = "public.utf8-plain-text";

  static Pasteboard& generalPasteboard();
  // Empties the general pasteboard (each test starts with an empty one).
  static void resetForTesting();

  // The text, when the pasteboard holds plain text.
  std::optional<std::string> string() const;
  // Replaces everything on the pasteboard with the text.
  void setString(const std::string& text);
  std::optional<foundation::Data> dataForPasteboardType(const std::string& type) const;
  // Replaces everything on the pasteboard with the data under `type`.
  void setData(const foundation::Data& data, const std::string& type);
  std::vector<std::string> pasteboardTypes() const;
  bool containsPasteboardTypes(const std::vector<std::string>& types) const;
  // Counts up with every change, so a reader can tell it has seen the contents.
  long changeCount() const { return changeCount_; }

private:
  std::map<std::string, foundation::Data> items_;
  long changeCount_ = 0;
};

}  // namespace ui
