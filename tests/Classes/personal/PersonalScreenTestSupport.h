// Shared fixture of the personal screen tests: a fresh logbook and screen, certifications and
// the owner written through the data layer, and the device's picture sources.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/editors/EditorSupport.h"
#include "Platform/capabilities/Capabilities.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "database/CertificationItem.h"
#include "database/PersonalData.h"
#include "database/PersonalItem.h"

namespace benthar::test {

class PersonalScreenTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    ui::ModalChoice::clearPresentedForTesting();
  }
  void TearDown() override {
    capabilities::Capabilities::setForTesting(std::nullopt);
    ui::ModalChoice::clearPresentedForTesting();
    PersonalData::finalizeStatements();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    EditorTest::TearDown();
  }
  static void sources(bool camera, bool library) {
    capabilities::Capabilities caps;
    caps.camera = camera;
    caps.photoLibrary = library;
    capabilities::Capabilities::setForTesting(caps);
  }
  static std::shared_ptr<CertificationItem> storeCertification(const std::string& name, const std::string& agency = "",
                                                               std::optional<double> day = std::nullopt) {
    auto c = std::make_shared<CertificationItem>();
    c->setCertification(name);
    c->setOrganization(agency);
    if (day) c->setDate(foundation::Date::fromTimeIntervalSince1970(*day * 86400 + 12 * 3600));
    EXPECT_TRUE(PersonalData::sharedPersonalData().updateCertificationItem(c));
    return c;
  }
  static std::shared_ptr<PersonalItem> storeOwner(std::optional<std::string> first, std::optional<std::string> last) {
    auto owner = PersonalData::sharedPersonalData().newPersonalItem();
    if (!owner) owner = std::make_shared<PersonalItem>();
    owner->setFirstName(std::move(first));
    owner->setLastName(std::move(last));
    EXPECT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(owner));
    return owner;
  }
  static std::shared_ptr<CertificationItem> storedCertificationNamed(const std::string& name) {
    auto list = PersonalData::sharedPersonalData().certificationItems();
    if (!list) return nullptr;
    for (const auto& c : *list)
      if (c->certification() == name) return c;
    return nullptr;
  }
  static std::shared_ptr<ui::ActionSheet> topSheet() {
    auto shown = ui::ModalChoice::visibleChoices();
    if (shown.empty()) return nullptr;
    return std::dynamic_pointer_cast<ui::ActionSheet>(shown.back());
  }
};

}  // namespace benthar::test
