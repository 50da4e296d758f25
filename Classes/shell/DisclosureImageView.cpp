#include "Classes/shell/DisclosureImageView.h"

#include "Platform/ui/ImageNamed.h"

void DisclosureImageView::setHighlighted(bool highlighted) {
  if (highlighted == disclosureHighlighted_) return;
  disclosureHighlighted_ = highlighted;
  if (!mainImage_ || !selectedImage_) {
    mainImage_ = image();
    selectedImage_ = ui::imageNamed("disclosureIndicatorWhite.png");
  }
  setImage(highlighted ? selectedImage_ : mainImage_);
}
