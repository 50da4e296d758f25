#include "database/PictureItem.h"

void PictureItem::setGraphic(Graphic graphic) {
  const bool same = graphic_ && graphic ? *graphic_ == *graphic : graphic_ == graphic;
  if (same) return;
  graphic_ = std::move(graphic);
  dirty_ = true;
}
