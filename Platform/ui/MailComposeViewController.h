// MailComposeViewController: the mail sheet. Nothing is sent: the message that would be sent is
// recorded, and the person (or a test) ends the sheet as cancelled, saved, sent or failed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"
#include "Platform/ui/NavigationController.h"

namespace ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

// Codes of the errors that come with a failed result.
namespace MailComposeErrorCode {
inline constexpr int SaveFailed = 0;
inline constexpr int SendFailed = 1;
}  // namespace MailComposeErrorCode
inline constexpr const char* MailComposeErrorDomain = "MailComposeErrorDomain";

class MailComposeViewControllerDelegate {
public:
  virtual ~MailComposeViewControllerDelegate() = default;
  // The delegate dismisses the sheet.
  virtual void didFinishWithResult(MailComposeViewController& controller, MailComposeResult result,
                                   const std::optional<foundation::Error>& error) = 0;
};

struct MailAttachment {
  foundation::Data data;
  std::string mimeType;
  std::string fileName;
};

struct MailMessage {
  std::string subject;
  std::vector<std::string> toRecipients;
  std::vector<std::string> ccRecipients;
  std::vector<std::string> bccRecipients;
  std::string body;
  bool bodyIsHTML = false;
  std::vector<MailAttachment> attachments;
};

// The sheet is a navigation controller whose one screen shows the message with Cancel and Send.
class MailComposeViewController : public NavigationController {
public:
  // Whether a mail account is set up (test seam: setCanSendMail).
  static bool canSendMail();
  static void setCanSendMail(bool can);
  // Messages sent, saved as drafts, oldest first; and the test hook that forgets them.
  static const std::vector<MailMessage>& sentMessages();
  static const std::vector<MailMessage>& savedMessages();
  static void resetForTesting();

  MailComposeViewController();

  MailComposeViewControllerDelegate* mailComposeDelegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setMailComposeDelegate(MailComposeViewControllerDelegate* d) { delegate_ = d; }

  void setSubject(std::string s);
  void setToRecipients(std::vector<std::string> r);
  void setCcRecipients(std::vector<std::string> r);
  void setBccRecipients(std::vector<std::string> r);
  void setMessageBody(std::string body, bool isHTML);
  void addAttachmentData(foundation::Data data, std::string mimeType, std::string fileName);
  // What would be sent.
  const MailMessage& message() const { return message_; }

  // --- As the person ends the sheet ---
  // Records the message as sent or saved (for those results) and tells the delegate. A failure
  // without an error gets the send-failed error.
  void finishWithResult(MailComposeResult result, std::optional<foundation::Error> error = std::nullopt);
  void cancel() { finishWithResult(MailComposeResult::Cancelled); }
  void send() { finishWithResult(MailComposeResult::Sent); }
  void saveDraft() { finishWithResult(MailComposeResult::Saved); }

  bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) const override { return true; }

private:
  // Shows the message on the sheet's screen.
  void messageChanged();

  MailComposeViewControllerDelegate* delegate_ = nullptr;
  MailMessage message_;
};

}  // namespace ui
