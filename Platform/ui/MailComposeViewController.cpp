#include "Platform/ui/MailComposeViewController.h"

namespace ui {

namespace {
struct MailState {
  bool canSend = true;
  std::vector<MailMessage> sent;
  std::vector<MailMessage> saved;
};
MailState& state() {
  static MailState s;
  return s;
}
}  // namespace

bool MailComposeViewController::canSendMail() { return state().canSend; }
void MailComposeViewController::setCanSendMail(bool can) { state().canSend = can; }
const std::vector<MailMessage>& MailComposeViewController::sentMessages() { return state().sent; }
const std::vector<MailMessage>& MailComposeViewController::savedMessages() { return state().saved; }
void MailComposeViewController::resetForTesting() { state() = MailState{}; }

MailComposeViewController::MailComposeViewController() : ViewController("MailCompose") {
  setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

void MailComposeViewController::finishWithResult(MailComposeResult result, std::optional<foundation::Error> error) {
  auto keep = shared_from_this();
  if (result == MailComposeResult::Sent) state().sent.push_back(message_);
  if (result == MailComposeResult::Saved) state().saved.push_back(message_);
  if (result == MailComposeResult::Failed && !error)
    error = foundation::Error{MailComposeErrorDomain, MailComposeErrorCode::SendFailed, "The message could not be sent."};
  if (delegate_) delegate_->didFinishWithResult(*this, result, error);
}

}  // namespace ui
