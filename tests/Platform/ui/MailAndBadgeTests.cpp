#include <gtest/gtest.h>

#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/MailComposeViewController.h"
#include "UITestSupport.h"

namespace benthar::test {
namespace {

class Finish : public ui::MailComposeViewControllerDelegate {
public:
  std::vector<std::pair<ui::MailComposeResult, std::optional<foundation::Error>>> calls;
  void didFinishWithResult(ui::MailComposeViewController&, ui::MailComposeResult r, const std::optional<foundation::Error>& e) override {
    calls.emplace_back(r, e);
  }
};

class MailComposeTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::MailComposeViewController::resetForTesting();
  }
};

TEST_F(MailComposeTest, RecordsWhatWouldBeSentForEachResult) {
  struct Case {
    ui::MailComposeResult result;
    size_t sent, saved;
    bool error;
  } cases[] = {
      {ui::MailComposeResult::Cancelled, 0, 0, false},
      {ui::MailComposeResult::Saved, 0, 1, false},
      {ui::MailComposeResult::Sent, 1, 0, false},
      {ui::MailComposeResult::Failed, 0, 0, true},
  };
  for (const auto& c : cases) {
    ui::MailComposeViewController::resetForTesting();
    auto mail = std::make_shared<ui::MailComposeViewController>();
    Finish d;
    mail->setMailComposeDelegate(&d);
    mail->setSubject("S");
    mail->setToRecipients({"a@x.org"});
    mail->setCcRecipients({"b@x.org", "c@x.org"});
    mail->setMessageBody("Body", false);
    mail->finishWithResult(c.result);
    ASSERT_EQ(d.calls.size(), 1u);
    EXPECT_EQ(d.calls[0].first, c.result);
    EXPECT_EQ(d.calls[0].second.has_value(), c.error);
    if (c.error) {
      EXPECT_EQ(d.calls[0].second->code, ui::MailComposeErrorCode::SendFailed);
    }
    EXPECT_EQ(ui::MailComposeViewController::sentMessages().size(), c.sent);
    EXPECT_EQ(ui::MailComposeViewController::savedMessages().size(), c.saved);
  }
  ASSERT_TRUE(ui::MailComposeViewController::canSendMail());
  ui::MailComposeViewController::setCanSendMail(false);
  EXPECT_FALSE(ui::MailComposeViewController::canSendMail());
}

TEST_F(MailComposeTest, SentMessageKeepsEveryField) {
  auto mail = std::make_shared<ui::MailComposeViewController>();
  mail->setSubject("Log");
  mail->setToRecipients({"a@x.org"});
  mail->setCcRecipients({"b@x.org"});
  mail->setBccRecipients({"c@x.org"});
  mail->setMessageBody("<b>x</b>", true);
  mail->addAttachmentData({1, 2, 3}, "text/plain", "log.txt");
  mail->send();
  ASSERT_EQ(ui::MailComposeViewController::sentMessages().size(), 1u);
  const auto& m = ui::MailComposeViewController::sentMessages()[0];
  EXPECT_EQ(m.subject, "Log");
  EXPECT_EQ(m.bccRecipients, std::vector<std::string>{"c@x.org"});
  EXPECT_TRUE(m.bodyIsHTML);
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(m.attachments[0].fileName, "log.txt");
}

TEST_F(UITest, CountBadgeShowsBesideTheAccessoryAndShortensTheTitle) {
  auto cellPtr = std::make_shared<ui::CountBadgeTableViewCell>(ui::TableViewCellStyle::Default, "B");
  auto& cell = *cellPtr;
  cell.setFrame(ui::Rect(0, 0, 320, 44));
  cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell.textLabel()->setText("Equipment with a rather long name that needs the whole row");
  cell.layoutIfNeeded();
  double fullWidth = cell.textLabel()->frame().width();
  EXPECT_FALSE(cell.isBadgeShown());

  cell.setBadgeString("3");
  cell.setBadgeColor(ui::Color::fromRGB255(231, 58, 39));
  cell.layoutIfNeeded();
  ASSERT_TRUE(cell.isBadgeShown());
  ui::Rect badge = cell.badge()->frame();
  EXPECT_EQ(badge.maxX(), cell.contentView()->bounds().width() - ui::CountBadgeTableViewCell::kBadgeRightMargin);
  EXPECT_GE(badge.width(), ui::CountBadgeView::kMinimumWidth);
  EXPECT_LE(cell.textLabel()->frame().maxX(), badge.x());
  EXPECT_LT(cell.textLabel()->frame().width(), fullWidth);
  EXPECT_EQ(cell.badge()->fillColor(), ui::Color::fromRGB255(231, 58, 39));

  // Selected, the badge turns to its highlighted look.
  cell.setSelected(true, false);
  EXPECT_EQ(cell.badge()->fillColor(), ui::Color::whiteColor());
  cell.setSelected(false, false);

  // A wider count makes a wider badge; an empty one shows none.
  cell.setBadgeString("1234");
  cell.layoutIfNeeded();
  EXPECT_GT(cell.badge()->frame().width(), badge.width());
  cell.setBadgeString(std::string());
  EXPECT_FALSE(cell.isBadgeShown());
  EXPECT_FALSE(cell.badgeString());
}

}  // namespace
}  // namespace benthar::test
