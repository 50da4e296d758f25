// SyncController: Wi-Fi synchronisation with the desktop program — the sync server (listener,
// connection, commands, pairing, both transfers) and its screen, from which the user switches
// to a received logbook or goes back to the previous one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/net/Reachability.h"
#include "Platform/net/ServicePublisher.h"
#include "Platform/net/Stream.h"
#include "Platform/net/TCPListener.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/ViewController.h"
#include "sync/BNSynchronizeTabControllerProtocol.h"
#include "sync/SyncFileStore.h"
#include "sync/SyncTextView.h"

class SyncController : public ui::ViewController,
                       public BNSynchronizeTabControllerState,
                       public net::StreamDelegate,
                       public ui::AlertViewClickedButton,
                       public ui::AlertViewDidDismiss,
                       public ui::AlertViewCancel {
public:
  // The protocol's version reply and the service it is published as.
  static constexpr const char* kVersionReply = "Vbentharsync 1.02";
  static constexpr const char* kServiceIdentifier = "bentharsync";
  static constexpr const char* kServiceDomain = "local";
  // An "h" description longer than this is not taken as one.
  static constexpr size_t kMaximumDescriptionLength = 1024;
  // Bytes read per bytes-available event and written per space-available event.
  static constexpr size_t kTransferChunk = 1024;
  // Pairing codes matching nothing that one connection may send before it is stopped.
  static constexpr int kWrongPairingCodesAllowed = 3;

  explicit SyncController(std::string nibName = "Sync");
  ~SyncController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // --- The server ---
  // The enable button: starts and publishes a listener, or stops the server by user request.
  void startOrStopServer();
  // Ends synchronisation from any state; harmless when nothing is open.
  void stopServerAndCloseStreams();
  void handleEvent(net::Stream& stream, net::StreamEvent event) override;

  // --- The screen's actions ---
  void swapToNewDatabase();
  void restoreToPreviousDatabase();
  void showMoreInformation();
  void switchToInfoView();
  void switchToMainView();
  void donePressed();
  void updateNetworkStatus(bool animated);
  void didEnterBackground();
  void willEnterForeground();
  void scrollMessageView();

  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;
  void alertViewCancel(ui::AlertView& alert) override;

  // The device's addresses as the log names them: the wireless interface as "WiFi - a.b.c.d",
  // a VPN as "VPN - a.b.c.d", joined by ", "; empty when there are none.
  static std::string getIPAddress();
  // The port Wi-Fi synchronisation listens on: 0 (a free port the system picks each time) unless
  // the executable was told one (`--sync-port`), so that a desktop program set to it, and a
  // script's screen text, find the same port on every run.
  static uint16_t serverPort();
  static void setServerPort(uint16_t port);

  // --- What tests and the screen text look at ---
  bool isListening() const { return listener_ != nullptr; }
  bool isConnected() const { return inStream_ != nullptr || outStream_ != nullptr; }
  uint16_t listeningPort() const { return listener_ ? listener_->port() : 0; }
  const std::string& messageLog() const { return log_; }
  const std::optional<std::string>& expectingPairingCode() const { return expectingPairingCode_; }
  bool needsMatchingPairingCode() const { return needsMatchingPairingCode_; }
  const std::shared_ptr<ui::AlertView>& pairingAlert() const { return pairingAlert_; }
  const std::shared_ptr<ui::AlertView>& remoteDescriptionAlert() const { return remoteDescriptionAlert_; }
  ui::BackgroundTaskIdentifier backgroundSyncTask() const { return backgroundSyncTask_; }
  const std::shared_ptr<ui::BarButtonItem>& enableDisableSyncButton();
  const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
  const std::shared_ptr<ui::View>& infoView() const { return infoView_; }
  const std::shared_ptr<SyncTextView>& instructionsMessage() const { return instructionsMessage_; }
  const std::shared_ptr<SyncTextView>& messages() const { return messages_; }
  const std::shared_ptr<ui::ProgressView>& transferProgress() const { return transferProgress_; }
  const std::shared_ptr<ui::Label>& transferProgressLabel() const { return transferProgressLabel_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& sendingDataIndicator() const { return sendingDataIndicator_; }
  const std::shared_ptr<ui::Button>& switchLogbookButton() const { return switchLogbookButton_; }
  const std::shared_ptr<ui::Button>& restoreLogbookButton() const { return restoreLogbookButton_; }
  const std::shared_ptr<ui::Button>& learnMoreButton() const { return learnMoreButton_; }
  const std::shared_ptr<net::Reachability>& wifiMonitor() const { return wifiMonitor_; }

  // Seam: where the server's files come from (free space, faults).
  void setFileStore(std::shared_ptr<SyncFileStore> store) { fileStore_ = std::move(store); }

private:
  enum class Step { Completed, InProgress, Stopped };

  // --- Server parts ---
  void startServer();
  void releaseListener();
  void openStreams();
  void closeStreams();
  void serviceDidPublish(const std::string& name);
  void serviceDidNotPublish(int errorCode);
  void processInputData();
  Step runCommand(uint8_t command, size_t& i, size_t length);
  Step helloStep(size_t& i, size_t length);
  Step matchStep(size_t& i, size_t length);
  Step prepareStep(size_t& i, size_t length);
  Step dataStep(size_t& i, size_t length);
  void getStep(size_t& i, size_t length);
  void unrecognisedCommand(size_t& i, size_t length);
  void discardUpload();
  void processOutputData();
  void doOutputWrites();
  void appendReply(const std::string& bytes);
  bool canSaveFileOfSize(uint64_t size) const;
  void showConnectionRequest();
  void showPairingCode();
  void answerConnectionRequest(int buttonIndex);

  // --- Screen parts ---
  void appendLog(const std::string& text);
  void setLog(const std::string& text);
  void applyListeningLook();
  // `fade`: the instructions fade in over 0.3 seconds rather than at once.
  void applyStoppedLook(bool fade);
  void showInstructions(bool fade);
  void setSendIndicatorRunning(bool running);
  void updateLogbookButtons();
  void setTransferVisible(bool visible);
  void sendDatabaseWillBeSynced();
  void sendDatabaseWasSynced();
  void showOkayAlert(const std::string& title, const std::string& message);
  void confirmRestore();
  void startMonitor();
  void stopMonitor();
  bool fadesInstructionsAtStop() const;

  // --- Connection fields ---
  std::unique_ptr<net::TCPListener> listener_;
  std::unique_ptr<net::ServicePublisher> publisher_;
  std::shared_ptr<net::InputStream> inStream_;
  std::shared_ptr<net::OutputStream> outStream_;
  bool inReady_ = false;
  bool outReady_ = false;
  std::optional<std::vector<uint8_t>> inputBuffer_;
  uint32_t inputBufferIndex_ = 0;
  std::optional<std::vector<uint8_t>> outputBuffer_;
  size_t outputBufferIndex_ = 0;  // a logbook of up to 4 GiB follows its header
  uint8_t currentCommand_ = 0;
  bool needsMatchingPairingCode_ = true;
  std::optional<std::string> expectingPairingCode_;
  std::optional<std::string> remoteDescription_;
  size_t descriptionBytes_ = 0;  // bytes of the description being read
  // Every size the protocol carries, up to 2^32 - 1.
  uint32_t expectingFileOfSize_ = 0;
  uint32_t bytesReceived_ = 0;
  bool uploadFailed_ = false;
  int wrongPairingCodes_ = 0;
  bool sawNoCodeRequest_ = false;
  std::shared_ptr<ui::AlertView> pairingAlert_;
  std::shared_ptr<ui::AlertView> remoteDescriptionAlert_;
  std::shared_ptr<ui::AlertView> restoreAlert_;
  bool backgroundSupported_ = false;
  ui::BackgroundTaskIdentifier backgroundSyncTask_ = ui::BackgroundTaskInvalid;
  bool sendIndicatorRunning_ = false;
  std::shared_ptr<SyncFileStore> fileStore_;
  std::string log_;

  // --- Views ---
  std::shared_ptr<ui::View> mainView_;
  std::shared_ptr<ui::View> infoView_;
  std::shared_ptr<SyncTextView> instructionsMessage_;
  std::shared_ptr<SyncTextView> messages_;
  std::shared_ptr<ui::ProgressView> transferProgress_;
  std::shared_ptr<ui::Label> transferProgressLabel_;
  std::shared_ptr<ui::ActivityIndicatorView> sendingDataIndicator_;
  std::shared_ptr<ui::Button> switchLogbookButton_;
  std::shared_ptr<ui::Button> restoreLogbookButton_;
  std::shared_ptr<ui::Button> learnMoreButton_;
  std::shared_ptr<ui::Button> infoButton_;
  std::shared_ptr<SyncTextView> infoText_;
  std::shared_ptr<ui::BarButtonItem> enableDisableSyncButton_;

  std::shared_ptr<net::Reachability> wifiMonitor_;
  foundation::ScopedObserver wifiObserver_;
  foundation::ScopedObserver backgroundObserver_;
  foundation::ScopedObserver foregroundObserver_;
};
