// The order in which the owner's certifications are listed: dated ones first, earliest first,
// then by name.
#pragma once

#include <memory>
#include <vector>

class CertificationItem;

// Negative when `a` goes before `b`, positive when after, 0 when they count as equal (also when
// either is missing). Among equal dates, a certification with a name goes before one without;
// names compare as the current locale orders them.
int compareCertificationItems(const CertificationItem* a, const CertificationItem* b);

// Sorts the list in place, keeping the relative order of equal ones.
void sortCertificationItems(std::vector<std::shared_ptr<CertificationItem>>& items);
