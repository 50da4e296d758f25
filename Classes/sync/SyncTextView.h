// SyncTextView: the sync screen's read-only texts — the message log, which grows at its end and
// follows it, and the instructions.
#pragma once

#include <string>

#include "Platform/ui/TextView.h"

class SyncTextView : public ui::TextView {
public:
  SyncTextView() {
    setEditable(false);
    setFont(ui::Font::systemFontOfSize(14));
  }
  void appendText(const std::string& more) { setText(text() + more); }
  // Shows the last character (nothing when the text is empty).
  void scrollToEnd() {
    if (text().empty()) return;
    scrollRangeToVisible(ui::TextRange{text().size(), 0});
    scrolledTo_ = text().size();
  }
  // How far the text was last scrolled: the number of characters up to the one made visible.
  size_t scrolledToCharacter() const { return scrolledTo_; }

private:
  size_t scrolledTo_ = 0;
};
