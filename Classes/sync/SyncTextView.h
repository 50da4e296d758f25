// SyncTextView: a read-only text of many lines that grows at its end and scrolls to show it —
// the sync screen's message log and its instructions.
#pragma once

#include <string>

#include "Platform/ui/Label.h"

class SyncTextView : public ui::Label {
public:
  SyncTextView() {
    setNumberOfLines(0);
    setFont(ui::Font::systemFontOfSize(14));
  }
  void appendText(const std::string& more) { setText(text() + more); }
  // Shows the last character (nothing when the text is empty).
  void scrollToEnd() {
    if (!text().empty()) scrolledTo_ = text().size();
  }
  // How far the text was last scrolled: the number of characters up to the one made visible.
  size_t scrolledToCharacter() const { return scrolledTo_; }

private:
  size_t scrolledTo_ = 0;
};
