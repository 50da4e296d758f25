#include "Classes/shell/DropShadowImageView.h"

#include "Classes/shell/DecoratedLook.h"

void DropShadowImageView::setEditing(bool editing) {
  if (editing == editing_) return;
  editing_ = editing;
  DecoratedLook::applyEditing(layer(), editing);
  setNeedsDisplay();
}

void DropShadowImageView::setSelected(bool selected) {
  selected_ = selected;
  if (editing_) {
    DecoratedLook::applySelection(layer(), selected);
    setHighlighted(selected);
  }
  setNeedsDisplay();
}
