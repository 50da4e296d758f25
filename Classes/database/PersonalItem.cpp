#include "database/PersonalItem.h"

void PersonalItem::purgeImages() {
  if (imageDataDirty()) return;
  photo_.reset();
}
