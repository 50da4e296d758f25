#include "Platform/ui/MailComposeViewController.h"

#include "Platform/ui/Label.h"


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

// The sheet's screen: the message's fields as labels, Cancel and Send in the bar.
class MailComposeScreen : public ViewController {
public:
  MailComposeScreen() : ViewController("MailCompose") {}

  void viewDidLoad() override {
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto finish = [weak](MailComposeResult result) {
      return BarButtonItem::Action(weak, [weak, result](BarButtonItem&) {
        auto self = weak.lock();
        if (auto* mail = self ? dynamic_cast<MailComposeViewController*>(self->navigationController()) : nullptr)
          mail->finishWithResult(result);
      });
    };
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withSystemItem(BarButtonSystemItem::Cancel, finish(MailComposeResult::Cancelled)));
    navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle("Send", BarButtonItemStyle::Done, finish(MailComposeResult::Sent)));
  }

  void loadView() override {
    auto root = std::make_shared<View>(Screen::mainScreen().bounds());
    root->setAutoresizingMask(Autoresizing::FlexibleSize);
    root->setBackgroundColor(Color::whiteColor());
    for (int i = 0; i < 4; ++i) {
      auto label = std::make_shared<Label>(Rect(10, 10 + 30 * i, root->bounds().width() - 20, i == 3 ? 200 : 30));
      label->setAutoresizingMask(Autoresizing::FlexibleWidth);
      label->setNumberOfLines(i == 3 ? 0 : 1);
      root->addSubview(label);
      labels_.push_back(label);
    }
    setView(root);
  }

  void show(const MailMessage& m) {
    view();
    auto join = [](const std::vector<std::string>& list) {
      std::string out;
      for (const auto& s : list) out += (out.empty() ? "" : ", ") + s;
      return out;
    };
    labels_[0]->setText("To: " + join(m.toRecipients));
    labels_[1]->setText(m.ccRecipients.empty() ? std::string() : "Cc: " + join(m.ccRecipients));
    labels_[2]->setText("Subject: " + m.subject);
    labels_[3]->setText(m.body);
    setTitle(m.subject);
  }

private:
  std::vector<std::shared_ptr<Label>> labels_;
};

MailComposeViewController::MailComposeViewController()
    : NavigationController(std::make_shared<MailComposeScreen>(), "MailCompose") {
  setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

void MailComposeViewController::messageChanged() {
  if (auto* screen = dynamic_cast<MailComposeScreen*>(topViewController().get())) screen->show(message_);
}

void MailComposeViewController::setSubject(std::string s) {
  message_.subject = std::move(s);
  messageChanged();
}

void MailComposeViewController::setToRecipients(std::vector<std::string> r) {
  message_.toRecipients = std::move(r);
  messageChanged();
}

void MailComposeViewController::setCcRecipients(std::vector<std::string> r) {
  message_.ccRecipients = std::move(r);
  messageChanged();
}

void MailComposeViewController::setBccRecipients(std::vector<std::string> r) { message_.bccRecipients = std::move(r); }

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
  message_.body = std::move(body);
  message_.bodyIsHTML = isHTML;
  messageChanged();
}

void MailComposeViewController::addAttachmentData(foundation::Data data, std::string mimeType, std::string fileName) {
  message_.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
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
