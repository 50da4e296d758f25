#include "personal/CertificationOrder.h"

#include <algorithm>

#include "Platform/foundation/Locale.h"
#include "database/CertificationItem.h"

int compareCertificationItems(const CertificationItem* a, const CertificationItem* b) {
  if (!a || !b) return 0;
  const auto& da = a->date();
  const auto& db = b->date();
  if (da || db) {
    if (!db) return -1;
    if (!da) return 1;
    if (*da < *db) return -1;
    if (*db < *da) return 1;
  }
  const auto& na = a->certification();
  const auto& nb = b->certification();
  if (!na && !nb) return 0;
  if (!nb) return -1;
  if (!na) return 1;
  int c = foundation::localizedCompare(*na, *nb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void sortCertificationItems(std::vector<std::shared_ptr<CertificationItem>>& items) {
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return compareCertificationItems(a.get(), b.get()) < 0;
  });
}
