#include "sync/SyncController.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "database/DivesData.h"
#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"
#include "sync/LogbookSwap.h"
#include "sync/SyncPairingStore.h"

namespace {

constexpr const char* kTable = "SyncController";
constexpr double kFadeDuration = 0.3;
constexpr double kFlipDuration = 1.0;
// The first write of a burst waits this long, so the send indicator shows.
constexpr double kFirstWriteDelay = 0.001;
constexpr const char* kWriteSelector = "doOutputWrites";

std::string L(const char* key) { return foundation::localized(key); }
std::string LS(const char* key) { return foundation::localized(key, kTable); }
std::string format(const std::string& f, const std::vector<std::string>& args) { return foundation::formatWithObjects(f, args); }

// A received byte as text: ASCII as it is, the others as the Latin-1 character of that value.
void appendByteAsCharacter(std::string& s, uint8_t b) {
  if (b < 0x80) {
    s += static_cast<char>(b);
    return;
  }
  s += static_cast<char>(0xC0 | (b >> 6));
  s += static_cast<char>(0x80 | (b & 0x3F));
}

// Four code bytes as the log shows them: bytes that are no readable digit text show as '?'.
std::string codeForLog(const uint8_t* bytes) {
  std::string s;
  for (int k = 0; k < 4; ++k) s += (bytes[k] >= 0x20 && bytes[k] < 0x7F) ? static_cast<char>(bytes[k]) : '?';
  return s;
}

bool isCodeText(const uint8_t* bytes) {
  for (int k = 0; k < 4; ++k)
    if (bytes[k] == 0 || bytes[k] >= 0x80) return false;
  return true;
}

std::string bigEndian(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

}  // namespace

SyncController::SyncController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  backgroundSupported_ = ui::Device::currentDevice().isMultitaskingSupported();
  fileStore_ = std::make_shared<SyncFileStore>();
}

SyncController::~SyncController() {
  stopMonitor();
  // Gone without a word: nothing is logged and no alert can reach this object any more.
  for (auto* alert : {&pairingAlert_, &remoteDescriptionAlert_, &restoreAlert_})
    if (*alert) (*alert)->setDelegate(nullptr);
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  closeStreams();
  releaseListener();
  if (fileStore_) fileStore_->discardReceivedFile();
  if (backgroundSyncTask_ != ui::BackgroundTaskInvalid)
    ui::Application::sharedApplication().endBackgroundTask(backgroundSyncTask_);
}

// --- Views ----------------------------------------------------------------------------------------

void SyncController::loadView() {
  ui::ViewController::loadView();
  auto& root = *view();
  root.setBackgroundColor(ui::Color::withWhite(0.94));
  mainView_ = std::make_shared<ui::View>();
  infoView_ = std::make_shared<ui::View>();
  infoView_->setHidden(true);
  root.addSubview(mainView_);
  root.addSubview(infoView_);

  instructionsMessage_ = std::make_shared<SyncTextView>();
  messages_ = std::make_shared<SyncTextView>();
  messages_->setFont(ui::Font::systemFontOfSize(12));
  transferProgress_ = std::make_shared<ui::ProgressView>(ui::ProgressViewStyle::Bar);
  transferProgressLabel_ = std::make_shared<ui::Label>();
  transferProgressLabel_->setFont(ui::Font::systemFontOfSize(14));
  transferProgressLabel_->setTextAlignment(ui::TextAlignment::Center);
  sendingDataIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
  sendingDataIndicator_->setHidesWhenStopped(true);
  switchLogbookButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  switchLogbookButton_->setTitle(L("Switch to New Logbook"));
  restoreLogbookButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
  restoreLogbookButton_->setTitle(L("Restore Previous Logbook"));
  infoButton_ = ui::Button::buttonWithType(ui::ButtonType::InfoDark);
  infoButton_->setAccessibilityLabel(L("About Wi-Fi Sync"));
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{instructionsMessage_, messages_, transferProgress_, transferProgressLabel_,
                                                        sendingDataIndicator_, switchLogbookButton_, restoreLogbookButton_, infoButton_})
    mainView_->addSubview(v);

  infoText_ = std::make_shared<SyncTextView>();
  infoText_->setText(LS("SyncInformation"));
  learnMoreButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
  learnMoreButton_->setTitle(L("Learn More"));
  infoView_->addSubview(infoText_);
  infoView_->addSubview(learnMoreButton_);

  auto self = sharedSelf<SyncController>(this);
  switchLogbookButton_->addTarget(controlAction(self, &SyncController::swapToNewDatabase), ui::ControlEvent::TouchUpInside);
  restoreLogbookButton_->addTarget(controlAction(self, &SyncController::restoreToPreviousDatabase), ui::ControlEvent::TouchUpInside);
  learnMoreButton_->addTarget(controlAction(self, &SyncController::showMoreInformation), ui::ControlEvent::TouchUpInside);
  infoButton_->addTarget(controlAction(self, &SyncController::switchToInfoView), ui::ControlEvent::TouchUpInside);
}

void SyncController::viewWillLayoutSubviews() {
  const ui::Rect b = view()->bounds();
  const double w = b.width(), h = b.height();
  mainView_->setFrame(ui::Rect{0, 0, w, h});
  infoView_->setFrame(ui::Rect{0, 0, w, h});
  const double inset = 10, inner = w - 2 * inset;
  instructionsMessage_->setFrame(ui::Rect{inset, inset, inner, 90});
  messages_->setFrame(ui::Rect{inset, 110, inner, std::max(60.0, h - 110 - 130)});
  const double bottom = h - 120;
  transferProgressLabel_->setFrame(ui::Rect{inset, bottom, inner, 20});
  transferProgress_->setFrame(ui::Rect{inset, bottom + 24, inner, 9});
  sendingDataIndicator_->setFrame(ui::Rect{w - inset - 20, bottom, 20, 20});
  switchLogbookButton_->setFrame(ui::Rect{inset, bottom + 40, inner, 37});
  restoreLogbookButton_->setFrame(ui::Rect{inset, bottom + 80, inner - 40, 37});
  infoButton_->setFrame(ui::Rect{w - inset - 22, bottom + 87, 22, 22});
  infoText_->setFrame(ui::Rect{inset, inset, inner, h - 80});
  learnMoreButton_->setFrame(ui::Rect{inset, h - 60, inner, 37});
}

const std::shared_ptr<ui::BarButtonItem>& SyncController::enableDisableSyncButton() {
  if (!enableDisableSyncButton_)
    enableDisableSyncButton_ = ui::BarButtonItem::withTitle(L("Enable Sync"), ui::BarButtonItemStyle::Bordered,
                                                            barAction(sharedSelf<SyncController>(this), &SyncController::startOrStopServer));
  return enableDisableSyncButton_;
}

void SyncController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(foundation::localized("Wi-Fi Sync", "MergeDataAndCloud"));
  auto self = sharedSelf<SyncController>(this);
  navigationItem()->setRightBarButtonItem(enableDisableSyncButton());
  if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad && doneAction())
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &SyncController::donePressed)));

  // Both buttons stretch their images from a 12-point left cap.
  struct Look {
    ui::Button* button;
    const char* image;
    double fontSize;
  };
  for (const Look& look : {Look{restoreLogbookButton_.get(), "redButton", 16}, Look{switchLogbookButton_.get(), "greenButton", 18}}) {
    if (auto image = ui::imageNamed(look.image)) {
      auto stretchable = image->stretchableImage(12, 0);
      look.button->setBackgroundImage(stretchable, ui::ControlStates::Normal);
      look.button->setBackgroundImage(stretchable, ui::ControlStates::Highlighted);
    }
    look.button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(look.fontSize));
    look.button->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Normal);
    look.button->setTitleColor(ui::Color::lightGrayColor(), ui::ControlStates::Disabled);
  }
  messages_->setText(log_);
  updateLogbookButtons();
  setTransferVisible(false);
  // A server left from before goes without a word.
  closeStreams();
  releaseListener();
}

void SyncController::appendLog(const std::string& text) {
  log_ += text;
  if (messages_) messages_->setText(log_);
}

void SyncController::setLog(const std::string& text) {
  log_ = text;
  if (messages_) messages_->setText(log_);
}

void SyncController::scrollMessageView() {
  if (messages_) messages_->scrollToEnd();
}

void SyncController::setSendIndicatorRunning(bool running) {
  sendIndicatorRunning_ = running;
  if (!sendingDataIndicator_) return;
  if (running) sendingDataIndicator_->startAnimating();
  else sendingDataIndicator_->stopAnimating();
}

void SyncController::updateLogbookButtons() {
  if (!switchLogbookButton_) return;
  auto& files = foundation::FileManager::defaultManager();
  switchLogbookButton_->setHidden(!files.fileExists(LogbookSwap::receivedPath()));
  restoreLogbookButton_->setHidden(!files.fileExists(LogbookSwap::backupPath()));
}

void SyncController::setTransferVisible(bool visible) {
  if (transferProgress_) transferProgress_->setHidden(!visible);
  if (transferProgressLabel_) transferProgressLabel_->setHidden(!visible);
}

void SyncController::showInstructions(bool fade) {
  if (!instructionsMessage_) return;
  auto instructions = instructionsMessage_;
  ui::View::animateWithDuration(fade ? kFadeDuration : 0, [instructions] { instructions->setAlpha(1); });
}

void SyncController::applyListeningLook() {
  enableDisableSyncButton()->setTitle(L("Disable Sync"));
  setSendIndicatorRunning(true);
  if (instructionsMessage_) {
    auto instructions = instructionsMessage_;
    ui::View::animateWithDuration(kFadeDuration, [instructions] { instructions->setAlpha(0); });
  }
  if (switchLogbookButton_) switchLogbookButton_->setHidden(true);
  if (restoreLogbookButton_) restoreLogbookButton_->setHidden(true);
  setTransferVisible(false);
  if (transferProgress_) transferProgress_->setProgress(0);
}

bool SyncController::fadesInstructionsAtStop() const {
  auto state = ui::Application::sharedApplication().applicationState();
  return !(ui::Device::currentDevice().isMultitaskingSupported() && state != ui::ApplicationState::Active);
}

void SyncController::applyStoppedLook(bool fade) {
  enableDisableSyncButton()->setTitle(L("Enable Sync"));
  setSendIndicatorRunning(false);
  showInstructions(fade);
  updateLogbookButtons();
  setTransferVisible(false);
  ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
}

// --- Starting and stopping ------------------------------------------------------------------------

void SyncController::startOrStopServer() {
  if (!listener_ && !isConnected()) {
    startServer();
    return;
  }
  stopServerAndCloseStreams();
  appendLog("\r\n" + L("Server stopped by user"));
  applyStoppedLook(true);
  scrollMessageView();
}

namespace {
uint16_t& chosenServerPort() {
  static uint16_t port = 0;
  return port;
}
}  // namespace

uint16_t SyncController::serverPort() { return chosenServerPort(); }
void SyncController::setServerPort(uint16_t port) { chosenServerPort() = port; }

void SyncController::startServer() {
  // What a reception cut short by the end of the process left is no logbook and only takes room.
  SyncFileStore::removeUnfinishedReceivedFiles(fileStore_ ? fileStore_->receivingPath() : std::filesystem::path());
  listener_ = std::make_unique<net::TCPListener>();
  std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
  listener_->setAcceptHandler([weak](net::TCPListener& listener, std::shared_ptr<net::InputStream> in,
                                     std::shared_ptr<net::OutputStream> out) {
    auto self = weak.lock();
    // Only the screen's own listener hands over a client, and only while none is connected.
    if (!self || self->isConnected() || self->listener_.get() != &listener) {
      in->close();
      out->close();
      return;
    }
    self->releaseListener();
    self->inStream_ = std::move(in);
    self->outStream_ = std::move(out);
    self->openStreams();
  });
  int error = 0;
  if (!listener_->start(&error, serverPort())) {
    listener_.reset();
    setLog(L("Failed to create server"));
    return;
  }
  setLog(L("Server started"));
  std::string type = format("_%@._tcp.", {kServiceIdentifier});
  type.pop_back();  // the daemon takes the type without the final dot
  publisher_ = net::ServicePublisher::make(type, kServiceDomain, "", listener_->port());
  net::ServicePublisher::Handlers handlers;
  handlers.published = [weak](const std::string& name) {
    if (auto self = weak.lock()) self->serviceDidPublish(name);
  };
  handlers.notPublished = [weak](int code) {
    if (auto self = weak.lock()) self->serviceDidNotPublish(code);
  };
  if (!publisher_->publish(std::move(handlers))) {
    // The listener stays open; the screen keeps its stopped look.
    publisher_.reset();
    appendLog("\r\n" + L("Bonjour service could not be started"));
    return;
  }
  applyListeningLook();
  scrollMessageView();
}

void SyncController::serviceDidPublish(const std::string& name) {
  if (!listener_) return;
  const std::string address = getIPAddress();
  if (address.empty())
    appendLog(format("\r\n%@ %@", {L("Bonjour service published with name:"), name}));
  else
    appendLog(format("\r\n%@ %@ (%@)", {L("Bonjour service published with name:"), name, address}));
  appendLog(format(" %@ %@", {L("on port:"), std::to_string(listener_->port())}));
  scrollMessageView();
}

void SyncController::serviceDidNotPublish(int errorCode) {
  if (!listener_) return;
  appendLog(format("\r\n%@ %@", {L("Bonjour service was not published: Error Code ="), std::to_string(errorCode)}));
  // The client can still be pointed at the port by hand.
  appendLog(format(" %@ %@", {L("on port:"), std::to_string(listener_->port())}));
  scrollMessageView();
}

void SyncController::releaseListener() {
  if (publisher_) publisher_->stop();
  publisher_.reset();
  if (listener_) listener_->stop();
  listener_.reset();
}

void SyncController::openStreams() {
  currentCommand_ = 0;
  needsMatchingPairingCode_ = true;
  expectingPairingCode_.reset();
  remoteDescription_.reset();
  outputBuffer_.reset();
  outputBufferIndex_ = 0;
  inputBuffer_.reset();
  inputBufferIndex_ = 0;
  wrongPairingCodes_ = 0;
  sawNoCodeRequest_ = false;
  for (net::Stream* s : {static_cast<net::Stream*>(inStream_.get()), static_cast<net::Stream*>(outStream_.get())}) {
    s->setDelegate(this);
    s->scheduleInRunLoop();
    s->open();
  }
  auto& app = ui::Application::sharedApplication();
  app.setNetworkActivityIndicatorVisible(true);
  if (backgroundSupported_) {
    std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
    backgroundSyncTask_ = app.beginBackgroundTaskWithExpirationHandler([weak] {
      auto self = weak.lock();
      if (!self) return;
      self->appendLog("\r\n" + LS("Server stopped because the background process ran out of time"));
      self->stopServerAndCloseStreams();
    });
  }
}

void SyncController::closeStreams() {
  for (auto* stream : {static_cast<net::Stream*>(inStream_.get()), static_cast<net::Stream*>(outStream_.get())}) {
    if (!stream) continue;
    stream->setDelegate(nullptr);
    stream->removeFromRunLoop();
    stream->close();
  }
  inStream_.reset();
  outStream_.reset();
  inReady_ = outReady_ = false;
}

void SyncController::stopServerAndCloseStreams() {
  if (listener_ || isConnected()) {
    releaseListener();
    closeStreams();
    outputBuffer_.reset();
    outputBufferIndex_ = 0;
    inputBuffer_.reset();
    inputBufferIndex_ = 0;
    dispatch::RunLoop::main().cancelPreviousPerformRequests(this, kWriteSelector);
    // A partial upload does not survive the connection.
    discardUpload();
    expectingFileOfSize_ = 0;
    currentCommand_ = 0;
    if (pairingAlert_) pairingAlert_->dismissWithClickedButtonIndex(0, true);
    if (remoteDescriptionAlert_) remoteDescriptionAlert_->dismissWithClickedButtonIndex(remoteDescriptionAlert_->cancelButtonIndex(), true);
    expectingPairingCode_.reset();
    remoteDescription_.reset();
    applyStoppedLook(fadesInstructionsAtStop());
  }
  if (backgroundSupported_ && backgroundSyncTask_ != ui::BackgroundTaskInvalid) {
    ui::Application::sharedApplication().endBackgroundTask(backgroundSyncTask_);
    backgroundSyncTask_ = ui::BackgroundTaskInvalid;
  }
}

// --- Stream events --------------------------------------------------------------------------------

void SyncController::handleEvent(net::Stream& stream, net::StreamEvent event) {
  const bool input = &stream == inStream_.get();
  if (!input && &stream != outStream_.get()) return;
  switch (event) {
    case net::StreamEvent::OpenCompleted:
      releaseListener();
      (input ? inReady_ : outReady_) = true;
      if (inReady_ && outReady_) appendLog("\r\n" + L("Connection made"));
      bytesReceived_ = 0;
      expectingFileOfSize_ = 0;
      discardUpload();
      break;
    case net::StreamEvent::HasBytesAvailable: {
      if (!input) break;
      uint8_t buffer[kTransferChunk];
      ssize_t n = inStream_->read(buffer, sizeof buffer);
      if (n > 0) {
        if (!inputBuffer_) {
          inputBuffer_.emplace();
          inputBuffer_->reserve(static_cast<size_t>(n));
          inputBufferIndex_ = 0;
        }
        inputBuffer_->insert(inputBuffer_->end(), buffer, buffer + n);
        processInputData();
        break;
      }
      if (inStream_->streamStatus() == net::StreamStatus::AtEnd) break;
      appendLog(format("\r\n%@ %@", {L("A communication error occured with status:"),
                                     std::to_string(static_cast<unsigned long>(inStream_->streamStatus()))}));
      stopServerAndCloseStreams();
      scrollMessageView();
      break;
    }
    case net::StreamEvent::HasSpaceAvailable:
      if (!input) processOutputData();
      break;
    case net::StreamEvent::ErrorOccurred:
      appendLog("\r\n" + L("Stream Error Occured, server stopped"));
      stopServerAndCloseStreams();
      scrollMessageView();
      break;
    case net::StreamEvent::EndEncountered:
      appendLog("\r\n" + L("End of Stream, server stopped"));
      stopServerAndCloseStreams();
      scrollMessageView();
      break;
  }
}

// --- The command interpreter ----------------------------------------------------------------------

void SyncController::processInputData() {
  if (!outputBuffer_) {
    outputBuffer_.emplace();
    outputBufferIndex_ = 0;
  }
  if (!inputBuffer_) inputBuffer_.emplace();
  size_t i = inputBufferIndex_;
  const size_t length = inputBuffer_->size();
  for (;;) {
    if (currentCommand_ == 0) {
      if (i >= length) break;
      const uint8_t command = (*inputBuffer_)[i++];
      // Zero marks "no command" here, so a zero byte is answered at once as an unknown command.
      if (command == 0) {
        unrecognisedCommand(i, length);
        break;
      }
      currentCommand_ = command;
      if (currentCommand_ == 'h') {
        remoteDescription_ = std::string();
        descriptionBytes_ = 0;
      }
    }
    Step step = runCommand(currentCommand_, i, length);
    if (step == Step::Stopped) return;  // the server stopped: the buffers are gone
    if (step == Step::Completed) currentCommand_ = 0;
    if (i >= length || step == Step::InProgress) break;
  }
  if (i >= length) {
    inputBuffer_.reset();
    inputBufferIndex_ = 0;
  } else {
    inputBufferIndex_ = static_cast<uint32_t>(i);
  }
  processOutputData();
}

SyncController::Step SyncController::runCommand(uint8_t command, size_t& i, size_t length) {
  const bool servedUnpaired = command == 'h' || command == 'k' || command == 'm' || command == 'v';
  if (needsMatchingPairingCode_ && !servedUnpaired) {
    unrecognisedCommand(i, length);
    return Step::Completed;
  }
  switch (command) {
    case 'v':
      appendReply(kVersionReply);
      return Step::Completed;
    case 'k': {
      // The kind replies are 17 bytes: K, the kind, blanks.
      const auto idiom = ui::Device::currentDevice().userInterfaceIdiom();
      appendReply(idiom == ui::UserInterfaceIdiom::Pad ? "Kios pad         " : "Kios phone       ");
      return Step::Completed;
    }
    case 'h':
      return helloStep(i, length);
    case 'm':
      return matchStep(i, length);
    case 'p':
      return prepareStep(i, length);
    case 'd':
      return dataStep(i, length);
    case 'g':
      getStep(i, length);
      return Step::Completed;
    default:
      unrecognisedCommand(i, length);
      return Step::Completed;
  }
}

void SyncController::unrecognisedCommand(size_t& i, size_t length) {
  i = length;
  bytesReceived_ = 0;
  discardUpload();
  remoteDescription_.reset();
  appendReply("B");
}

void SyncController::discardUpload() {
  if (fileStore_) fileStore_->discardReceivedFile();
  uploadFailed_ = false;
}

SyncController::Step SyncController::helloStep(size_t& i, size_t length) {
  if (!remoteDescription_) remoteDescription_ = std::string();
  const size_t start = i;
  while (i < length) {
    const uint8_t b = (*inputBuffer_)[i++];
    if (b == 0) {
      appendLog(format("\r\n... %@ '%@'", {LS("got remote sync client description of"), *remoteDescription_}));
      if (SyncPairingStore::isRememberedClient(*remoteDescription_)) {
        remoteDescription_.reset();
        needsMatchingPairingCode_ = false;
        appendReply("H");
      } else {
        showConnectionRequest();
      }
      return Step::Completed;
    }
    appendByteAsCharacter(*remoteDescription_, b);
    // A description without end is no description: the rest is not waited for.
    if (++descriptionBytes_ > kMaximumDescriptionLength) {
      unrecognisedCommand(i, length);
      return Step::Completed;
    }
  }
  if (i > start)
    appendLog(format("\r\n... %@ '%@'", {LS("got part of remote sync client description, waiting for more"), *remoteDescription_}));
  return Step::InProgress;
}

void SyncController::showConnectionRequest() {
  // An earlier request may stay shown; its buttons no longer act.
  remoteDescriptionAlert_ = ui::AlertView::make(LS("Sync Connection Requested"),
                                                format(LS("%@\n\nwould like to sync with Benthar."), {*remoteDescription_}), this,
                                                LS("Reject"), {LS("Accept Once"), LS("Accept & Remember")});
  remoteDescriptionAlert_->show();
}

void SyncController::showPairingCode() {
  pairingAlert_ = ui::AlertView::make(
      L("Please enter the code:"),
      format(L("%@\n\nwhen promoted by the application on the computer that you selected to synchronize with your Benthar."),
             {*expectingPairingCode_}),
      this, L("Okay"));
  pairingAlert_->show();
}

SyncController::Step SyncController::matchStep(size_t& i, size_t length) {
  if (length - i < 4) {
    appendLog(format("\r\n... %@", {L("still waiting for data for cmd 'm'")}));
    return Step::InProgress;
  }
  const uint8_t* bytes = inputBuffer_->data() + i;
  i += 4;
  const bool readable = isCodeText(bytes);
  const std::string code(reinterpret_cast<const char*>(bytes), 4);
  appendLog(format("\r\n... %@ '%@'", {L("got pairing code of"), codeForLog(bytes)}));
  const bool havePairedCodes = SyncPairingStore::hasPairedCodes();
  if (pairingAlert_ && pairingAlert_->isVisible()) pairingAlert_->dismissWithClickedButtonIndex(0, true);

  bool matched = false;
  if (readable && (expectingPairingCode_ || (code != "0000" && havePairedCodes))) {
    if (expectingPairingCode_ && sodium_memcmp(expectingPairingCode_->data(), code.data(), 4) == 0) {
      needsMatchingPairingCode_ = false;
      SyncPairingStore::rememberPairedCode(*expectingPairingCode_);
      expectingPairingCode_.reset();
      matched = true;
    } else if (SyncPairingStore::isPairedCode(code)) {
      expectingPairingCode_.reset();
      needsMatchingPairingCode_ = false;
      matched = true;
    }
  }
  if (matched) {
    appendReply("M");
    return Step::Completed;
  }
  // Asking for a code first is no guess; every other miss counts against the connection.
  if (code == "0000" && !sawNoCodeRequest_) sawNoCodeRequest_ = true;
  else ++wrongPairingCodes_;
  if (wrongPairingCodes_ >= kWrongPairingCodesAllowed) {
    appendLog("\r\n" + L("Server stopped after too many wrong pairing codes"));
    stopServerAndCloseStreams();
    scrollMessageView();
    return Step::Stopped;
  }
  if (needsMatchingPairingCode_) {
    expectingPairingCode_ = SyncPairingStore::newPairingCode();
    appendLog(format("\r\n%@ %@", {L("pair using code:"), *expectingPairingCode_}));
    showPairingCode();
    appendReply("C");
  } else {
    i = length;
    appendReply("B");
  }
  return Step::Completed;
}

bool SyncController::canSaveFileOfSize(uint64_t size) const {
  // Every size the four bytes carry is taken when the disk has room for it.
  return fileStore_ && size <= SyncFileStore::kLargestTransferSize && fileStore_->freeSpace() > size;
}

SyncController::Step SyncController::prepareStep(size_t& i, size_t length) {
  if (length - i < 4) {
    appendLog(format("\r\n... %@", {L("still waiting for data for cmd 'p'")}));
    return Step::InProgress;
  }
  const uint8_t* b = inputBuffer_->data() + i;
  const uint32_t size = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
  i += 4;
  appendLog(format("\r\n... %@ '%@'", {L("size of file remote wants to send is:"), std::to_string(size)}));
  if (canSaveFileOfSize(size)) {
    expectingFileOfSize_ = size;
    discardUpload();
    appendReply("P");
  } else {
    expectingFileOfSize_ = 0;
    appendReply("N");
  }
  if (transferProgress_) transferProgress_->setProgress(0);
  setTransferVisible(true);
  if (transferProgressLabel_) transferProgressLabel_->setText(L("Expecting New Logbook"));
  return Step::Completed;
}

SyncController::Step SyncController::dataStep(size_t& i, size_t length) {
  if (expectingFileOfSize_ == 0) {
    i = length;
    bytesReceived_ = 0;
    discardUpload();
    appendReply("B");
    return Step::Completed;
  }
  if (bytesReceived_ == 0 && !fileStore_->isReceiving() && !uploadFailed_) {
    if (transferProgressLabel_) transferProgressLabel_->setText(L("Receiving New Logbook"));
    if (!fileStore_->beginReceivedFile()) uploadFailed_ = true;
  }
  const size_t wanted = expectingFileOfSize_ - bytesReceived_;
  const size_t n = std::min(wanted, length - i);
  // The file goes to disk as it comes; after a failed write the rest is still taken as file.
  if (n > 0 && !uploadFailed_ && !fileStore_->appendToReceivedFile(inputBuffer_->data() + i, n)) {
    uploadFailed_ = true;
    fileStore_->discardReceivedFile();
  }
  if (transferProgress_)
    transferProgress_->setProgress(static_cast<float>(bytesReceived_) / static_cast<float>(expectingFileOfSize_));
  i += n;
  bytesReceived_ += static_cast<uint32_t>(n);
  if (bytesReceived_ < expectingFileOfSize_) return Step::InProgress;

  bytesReceived_ = 0;
  expectingFileOfSize_ = 0;
  if (transferProgressLabel_) transferProgressLabel_->setText(L("Received New Logbook"));
  bool stored = !uploadFailed_ && fileStore_->finishReceivedFile();
  if (!stored) {
    // As after a failed write of the whole file: no received logbook is left.
    auto& files = foundation::FileManager::defaultManager();
    if (files.fileExists(SyncFileStore::receivedLogbookPath())) files.removeItem(SyncFileStore::receivedLogbookPath());
  }
  uploadFailed_ = false;
  appendLog("\r\n" + L(stored ? "file data recieved successfully" : "file data NOT successfully received"));
  appendReply(stored ? "D" : "E");
  return Step::Completed;
}

void SyncController::getStep(size_t& i, size_t length) {
  if (auto* delegate = BentharApplicationServices::shared()) {
    DivesData::sharedLogbook().fixTimeStamps();
    DivesData::sharedLogbook().fixEntrytimes();
    delegate->databaseWillBeSynced();
  }
  const uint64_t fileSize = fileStore_->currentFileSize();
  if (fileSize > SyncFileStore::kLargestTransferSize) {
    // The reply's four-byte size cannot carry it: the fetch is refused, never sent in part.
    appendLog(format("\r\n%@ '%@' %@", {L("logbook too large to send, nothing was sent:"), std::to_string(fileSize), L("bytes")}));
    i = length;
    appendReply("B");
    return;
  }
  appendReply("G" + bigEndian(0));
  const size_t sizeAt = outputBuffer_->size() - 4;
  // The size sent is that of the bytes sent, so a file that changed in between cannot break
  // the reply; one that cannot be read whole is sent as none.
  const uint32_t size = static_cast<uint32_t>(fileStore_->appendCurrentFileData(*outputBuffer_, SyncFileStore::kLargestTransferSize).value_or(0));
  const std::string sizeBytes = bigEndian(size);
  std::copy(sizeBytes.begin(), sizeBytes.end(), outputBuffer_->begin() + static_cast<std::ptrdiff_t>(sizeAt));
  appendLog(format("\r\n%@ '%@' %@", {L("sending"), std::to_string(outputBuffer_->size()), L("bytes")}));
}

// --- Sending --------------------------------------------------------------------------------------

void SyncController::appendReply(const std::string& bytes) {
  if (!outputBuffer_) {
    outputBuffer_.emplace();
    outputBufferIndex_ = 0;
  }
  outputBuffer_->insert(outputBuffer_->end(), bytes.begin(), bytes.end());
}

void SyncController::processOutputData() {
  if (!outStream_ || !outputBuffer_ || outputBuffer_->size() <= outputBufferIndex_) return;
  if (!outStream_->hasSpaceAvailable()) return;
  if (sendIndicatorRunning_) {
    doOutputWrites();
    return;
  }
  setSendIndicatorRunning(true);
  std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, kWriteSelector, kFirstWriteDelay, [weak] {
    if (auto self = weak.lock()) self->doOutputWrites();
  });
}

void SyncController::doOutputWrites() {
  if (!outStream_ || !outputBuffer_) return;
  const size_t remaining = outputBuffer_->size() - outputBufferIndex_;
  const size_t n = std::min(kTransferChunk, remaining);
  auto keep = outStream_;
  ssize_t written = n ? keep->write(outputBuffer_->data() + outputBufferIndex_, n) : 0;
  if (!outputBuffer_) return;
  if (written > 0) outputBufferIndex_ += static_cast<size_t>(written);
  if (outputBufferIndex_ >= outputBuffer_->size()) {
    setSendIndicatorRunning(false);
    outputBuffer_.reset();
    outputBufferIndex_ = 0;
  }
}

// --- Alerts ---------------------------------------------------------------------------------------

void SyncController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (restoreAlert_.get() == &alert) {
    if (buttonIndex != alert.cancelButtonIndex()) {
      sendDatabaseWillBeSynced();
      auto r = LogbookSwap::restorePreviousLogbook();
      switch (r.outcome) {
        case LogbookSwap::Outcome::NoFile:
          showOkayAlert(L("No previous Logbook to load."),
                        L("You need to sync a new Logbook and switch to it before a previous Logbook will be available."));
          break;
        case LogbookSwap::Outcome::NotValid:
          if (restoreLogbookButton_) restoreLogbookButton_->setHidden(true);
          showOkayAlert(L("The previous Logbook is not valid."),
                        L("There appears to be a problem with the previous Logbook. Your current Logbook will continue to be used."));
          break;
        case LogbookSwap::Outcome::Failed:
          BN_LOG_ERROR("The previous logbook was not restored: %s", r.failure.c_str());
          showOkayAlert(L("Failed to switch to previous Logbook."), L("Your existing Logbook will continue to be used."));
          break;
        case LogbookSwap::Outcome::Succeeded:
          if (restoreLogbookButton_) restoreLogbookButton_->setHidden(true);
          showOkayAlert(L("Previous Logbook successfully restored."), L("You are now using your previous Logbook."));
          break;
      }
      updateLogbookButtons();
      if (r.activeFileReplaced) sendDatabaseWasSynced();
    }
    return;
  }
  if (remoteDescriptionAlert_.get() == &alert) answerConnectionRequest(buttonIndex);
}

void SyncController::answerConnectionRequest(int buttonIndex) {
  const std::string title = remoteDescriptionAlert_->buttonTitleAtIndex(buttonIndex);
  std::string reply = "B";
  if (buttonIndex != remoteDescriptionAlert_->cancelButtonIndex()) {
    needsMatchingPairingCode_ = false;
    if (title == LS("Accept & Remember") && remoteDescription_) SyncPairingStore::rememberClient(*remoteDescription_);
    reply = "H";
  }
  appendReply(reply);
  remoteDescription_.reset();
  processOutputData();
}

void SyncController::didDismissWithButtonIndex(ui::AlertView& alert, int) { alertViewCancel(alert); }

void SyncController::alertViewCancel(ui::AlertView& alert) {
  if (pairingAlert_.get() == &alert) pairingAlert_.reset();
  if (remoteDescriptionAlert_.get() == &alert) {
    remoteDescriptionAlert_.reset();
    remoteDescription_.reset();
  }
  if (restoreAlert_.get() == &alert) restoreAlert_.reset();
}

void SyncController::showOkayAlert(const std::string& title, const std::string& message) {
  ui::AlertView::make(title, message, nullptr, L("Okay"))->show();
}

// --- The logbook swap -----------------------------------------------------------------------------

void SyncController::sendDatabaseWillBeSynced() {
  if (auto* delegate = BentharApplicationServices::shared()) delegate->databaseWillBeSynced();
}

void SyncController::sendDatabaseWasSynced() {
  if (auto* delegate = BentharApplicationServices::shared()) delegate->databaseWasSynced();
}

void SyncController::swapToNewDatabase() {
  sendDatabaseWillBeSynced();
  auto r = LogbookSwap::switchToReceivedLogbook();
  switch (r.outcome) {
    case LogbookSwap::Outcome::NoFile:
      showOkayAlert(L("No new Logbook to load."),
                    L("You must sync with your computer to get a new Logbook before you can switch to it."));
      break;
    case LogbookSwap::Outcome::NotValid:
      if (switchLogbookButton_) switchLogbookButton_->setHidden(true);
      showOkayAlert(L("The new Logbook is not valid."), L("Your existing Logbook will continue to be used."));
      break;
    case LogbookSwap::Outcome::Failed:
      BN_LOG_ERROR("The received logbook was not switched to: %s", r.failure.c_str());
      showOkayAlert(L("Failed to switch to new Logbook."), L("Your existing Logbook will continue to be used."));
      break;
    case LogbookSwap::Outcome::Succeeded:
      showOkayAlert(L("Success."), L("You are now using your new Logbook."));
      break;
  }
  updateLogbookButtons();
  if (r.activeFileReplaced) sendDatabaseWasSynced();
}

void SyncController::restoreToPreviousDatabase() { confirmRestore(); }

void SyncController::confirmRestore() {
  restoreAlert_ = ui::AlertView::make(
      L("Restore previous Logbook?"),
      L("You will loose all the data in your existing Logbook if you restore your previous Logbook. You can cancel and use your "
        "desktop software to take a backup of the current Logbook if you'd like to keep it's contents."),
      this, L("Cancel"), {L("Restore")});
  restoreAlert_->show();
}

// --- Network, background, faces -------------------------------------------------------------------

void SyncController::startMonitor() {
  if (wifiMonitor_) return;
  wifiMonitor_ = net::Reachability::reachabilityForLocalWiFi();
  std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
  wifiObserver_ = foundation::ScopedObserver(net::Reachability::ReachabilityChangedNotification, wifiMonitor_.get(),
                                             [weak](const foundation::Notification&) {
                                               if (auto self = weak.lock()) self->updateNetworkStatus(true);
                                             });
  wifiMonitor_->startNotifier();
}

void SyncController::stopMonitor() {
  wifiObserver_.reset();
  if (wifiMonitor_) wifiMonitor_->stopNotifier();
  wifiMonitor_.reset();
}

void SyncController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  startMonitor();
  if (ui::Device::currentDevice().isMultitaskingSupported()) {
    std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
    backgroundObserver_ = foundation::ScopedObserver(ui::ApplicationDidEnterBackgroundNotification, nullptr,
                                                     [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->didEnterBackground();
                                                     });
  }
  updateNetworkStatus(animated);
}

void SyncController::updateNetworkStatus(bool animated) {
  startMonitor();
  if (wifiMonitor_->currentReachabilityStatus() == net::NetworkStatus::ReachableViaWiFi) {
    navigationItem()->setRightBarButtonItem(enableDisableSyncButton(), animated);
    if (instructionsMessage_) instructionsMessage_->setText(LS("NetworkAvailable"));
    return;
  }
  navigationItem()->setRightBarButtonItem(nullptr, animated);
  if (instructionsMessage_) instructionsMessage_->setText(LS("NetworkNotAvailable"));
  if (listener_ || isConnected()) {
    stopServerAndCloseStreams();
    appendLog("\r\n" + LS("Server stopped because the device is no longer connected to a local WiFi network"));
    enableDisableSyncButton()->setTitle(L("Enable Sync"));
    showInstructions(animated);
    scrollMessageView();
  }
}

void SyncController::didEnterBackground() {
  if (listener_ && !isConnected()) {
    releaseListener();
    applyStoppedLook(fadesInstructionsAtStop());
    appendLog("\r\n" + L("Server stopped by user"));
  } else if (isConnected() && (!backgroundSupported_ || backgroundSyncTask_ == ui::BackgroundTaskInvalid)) {
    stopServerAndCloseStreams();
    appendLog("\r\n" + LS("Server stopped because background processing is not possible"));
  }
  if (ui::Device::currentDevice().isMultitaskingSupported()) {
    std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
    foregroundObserver_ = foundation::ScopedObserver(ui::ApplicationWillEnterForegroundNotification, nullptr,
                                                     [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->willEnterForeground();
                                                     });
  }
}

void SyncController::willEnterForeground() {
  if (isConnected()) {
    enableDisableSyncButton()->setTitle(L("Disable Sync"));
  } else {
    showInstructions(false);
    updateLogbookButtons();
    setTransferVisible(false);
    enableDisableSyncButton()->setTitle(L("Enable Sync"));
  }
  updateNetworkStatus(false);
  foregroundObserver_.reset();
}

void SyncController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  stopMonitor();
  backgroundObserver_.reset();
  foregroundObserver_.reset();
  if (listener_ || isConnected()) {
    stopServerAndCloseStreams();
    appendLog("\r\n" + L("Server stopped because user switched to a new tab"));
    enableDisableSyncButton()->setTitle(L("Enable Sync"));
    showInstructions(animated);
  }
}

void SyncController::switchToInfoView() {
  if (!mainView_) return;
  std::weak_ptr<SyncController> weak = sharedSelf<SyncController>(this);
  ui::View::recordAnimation("flip from right", kFlipDuration);
  mainView_->setHidden(true);
  infoView_->setHidden(false);
  if (auto self = weak.lock())
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &SyncController::switchToMainView)), true);
}

void SyncController::switchToMainView() {
  if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad && doneAction())
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done,
                                          barAction(sharedSelf<SyncController>(this), &SyncController::donePressed)));
  else
    navigationItem()->setLeftBarButtonItem(nullptr, true);
  if (!mainView_) return;
  ui::View::recordAnimation("flip from left", kFlipDuration);
  infoView_->setHidden(true);
  mainView_->setHidden(false);
}

void SyncController::showMoreInformation() {
  ui::Application::sharedApplication().openURL(foundation::localized("SyncInfoURL", "ExternalURLs"));
}

void SyncController::donePressed() { performDoneAction(*this); }

std::string SyncController::getIPAddress() {
  auto interfaces = net::localIPv4Interfaces();
  if (!interfaces) return "";
  std::string out;
  bool wirelessNamed = false;
  for (const auto& i : *interfaces) {
    std::string entry;
    // The first wireless interface is the one the desktop program reaches over Wi-Fi.
    if (i.wireless && !wirelessNamed) {
      wirelessNamed = true;
      entry = format(LS("WiFi - %@"), {i.address});
    } else if (i.name == "ppp0") {
      entry = format(LS("VPN - %@"), {i.address});
    } else {
      continue;
    }
    out = out.empty() ? entry : out + format(", %@", {entry});
  }
  return out;
}
