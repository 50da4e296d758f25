// DropShadowImageView: the photo field of the iPad detail panes, framed while the pane edits
// and marked by a blue frame and a drop shadow when selected, like the field labels.
#pragma once

#include "Platform/ui/ImageView.h"

class DropShadowImageView : public ui::ImageView {
public:
  explicit DropShadowImageView(ui::Rect frame = {}) : ui::ImageView(frame) {}

  bool editing() const { return editing_; }
  void setEditing(bool editing);
  bool selected() const { return selected_; }
  // Changes the look only while editing.
  void setSelected(bool selected);

private:
  bool editing_ = false;
  bool selected_ = false;
};
