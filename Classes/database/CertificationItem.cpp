#include "database/CertificationItem.h"

void CertificationItem::purgeImages() {
  if (imageDataDirty()) return;
  image1_.reset();
  image2_.reset();
}
