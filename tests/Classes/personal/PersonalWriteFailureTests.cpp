#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Classes/personal/PersonalScreenTestSupport.h"
#include "Platform/foundation/Log.h"
#include "personal/CertificationViewer.h"
#include "personal/PersonalContactController.h"

namespace benthar::test {
namespace {

struct Noop {
  void fields(PersonalFieldsController&) {}
  void viewer(CertificationViewer&) {}
};

class PersonalWriteFailureTest : public PersonalScreenTest {
protected:
  void SetUp() override {
    PersonalScreenTest::SetUp();
    foundation::setLogToStderr(false);
    foundation::setLogSink([this](const foundation::LogRecord& r) {
      if (r.level == foundation::LogLevel::Error) errors.push_back(r.message);
    });
  }
  void TearDown() override {
    foundation::setLogSink({});
    foundation::setLogToStderr(true);
    PersonalScreenTest::TearDown();
  }
  static void exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  std::vector<std::string> errors;
  std::shared_ptr<Noop> caller = std::make_shared<Noop>();
};

// A refused write is logged and the change is carried by the next write.
TEST_F(PersonalWriteFailureTest, OwnerAndCertificationKeepTheirChangeForTheNextWrite) {
  auto owner = storeOwner("Ann", "Lee");
  auto cert = storeCertification("Rescue");
  exec("CREATE TRIGGER refuseOwner BEFORE UPDATE ON Personal BEGIN SELECT RAISE(ABORT, 'refused'); END;"
       "CREATE TRIGGER refuseCert BEFORE UPDATE ON Brevets BEGIN SELECT RAISE(ABORT, 'refused'); END;");

  auto contact = std::make_shared<PersonalContactController>(ui::TableViewStyle::Grouped);
  contact->setPersonalItem(owner);
  contact->setTarget(caller, &Noop::fields);
  showInNavigation(contact);
  owner->setPhone("555");
  contact->doneClicked();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(owner->dirty());

  auto viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
  viewer->setCertificationItem(cert);
  viewer->setTarget(caller, &Noop::viewer);
  viewer->setEditMode(true);
  viewer->view();
  cert->setOrganization(std::string("Agency"));
  viewer->doneClicked();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(cert->dirty());

  exec("DROP TRIGGER refuseOwner; DROP TRIGGER refuseCert;");
  contact->doneClicked();
  viewer->doneClicked();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(PersonalData::sharedPersonalData().newPersonalItem()->phone(), "555");
  EXPECT_EQ(storedCertificationNamed("Rescue")->organization(), "Agency");
}

}  // namespace
}  // namespace benthar::test
