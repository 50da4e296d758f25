#include "personal/PersonalWrites.h"

#include "Platform/foundation/Log.h"
#include "database/PersonalData.h"

bool writeOwner(const std::shared_ptr<PersonalItem>& item) {
  if (!item) return false;
  if (PersonalData::sharedPersonalData().updatePersonalItem(item)) return true;
  BN_LOG_ERROR("The owner's record could not be written; the change is kept for the next write");
  return false;
}

bool writeCertification(const std::shared_ptr<CertificationItem>& item) {
  if (!item) return false;
  if (PersonalData::sharedPersonalData().updateCertificationItem(item)) return true;
  BN_LOG_ERROR("The certification could not be written; the change is kept for the next write");
  return false;
}
