// Writes of the owner and of a certification for the personal screens. A failed write is
// logged; the record keeps its dirty flags, so the next write carries the change.
#pragma once

#include <memory>

class PersonalItem;
class CertificationItem;

bool writeOwner(const std::shared_ptr<PersonalItem>& item);
bool writeCertification(const std::shared_ptr<CertificationItem>& item);
