#include "sync/BNiCloudSyncController.h"

#include "Platform/cloud/Downloads.h"
#include "Platform/cloud/FileCoordinator.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/net/Reachability.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Pasteboard.h"
#include "database/LogbookDB.h"
#include "shell/BarTitleItem.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "sync/BNLogbookDocument.h"
#include "sync/CloudStorageManager.h"

namespace {

constexpr const char* kTable = "MergeDataAndCloud";
std::string L(const char* key) { return foundation::localized(key); }
std::string LM(const char* key) { return foundation::localized(key, kTable); }
constexpr int kRestoreAlertTag = 0;
constexpr int kImportAlertTag = 1;
// Remembered counts outside this range make no placeholder rows.
constexpr int64_t kMaxPlaceholders = 19;

std::string timeText(const std::optional<foundation::Date>& date) {
  return date ? BentharDateFormatter::mediumDateAndTimeWithSecondsStringFormatter().stringFromDate(*date) : std::string();
}

BNiCloudLogbookItemRef placeholder() {
  auto item = std::make_shared<BNiCloudLogbookItem>();
  item->loadingPreview = true;
  item->downloaded = true;
  return item;
}

// The screen's table: rows and section texts it adds as it scrolls or updates go below the busy
// overlay, so that the overlay stays on top of everything while it is shown.
class FileListTableView : public ui::TableView {
public:
  using ui::TableView::TableView;
  std::weak_ptr<ui::View> overlay;

protected:
  void didAddSubview(ui::View* subview) override {
    ui::TableView::didAddSubview(subview);
    auto shown = overlay.lock();
    if (shown && shown.get() != subview && shown->superview() == this) bringSubviewToFront(shown.get());
  }
};

}  // namespace

// --- Section list -------------------------------------------------------------------------------

void BNiCloudSyncControllerSectionList::addMasterSection(Items items, std::string title, std::string footer) {
  items_.push_back(std::move(items));
  titles_.push_back(std::move(title));
  footers_.push_back(std::move(footer));
}

int BNiCloudSyncControllerSectionList::masterSectionFromSection(int section) const {
  int counter = -1;
  for (size_t m = 0; m < items_.size(); ++m) {
    if (!items_[m]->empty()) ++counter;
    if (!items_[m]->empty() && counter == section) return static_cast<int>(m);
  }
  return -1;
}

int BNiCloudSyncControllerSectionList::sectionFromMasterSection(int master) const {
  int counter = -1;
  for (int m = 0; m <= master && m < static_cast<int>(items_.size()); ++m)
    if (!items_[static_cast<size_t>(m)]->empty()) ++counter;
  return counter < 0 ? 0 : counter;
}

std::vector<ui::IndexPath> BNiCloudSyncControllerSectionList::indexPathsFromMasterSectionIndexPaths(
    const std::vector<ui::IndexPath>& paths) const {
  std::vector<ui::IndexPath> out;
  for (const auto& p : paths) out.push_back(ui::IndexPath{sectionFromMasterSection(p.section), p.row});
  return out;
}

int BNiCloudSyncControllerSectionList::numberOfSections() const {
  int n = 0;
  for (const auto& i : items_)
    if (!i->empty()) ++n;
  return std::max(n, 1);
}

BNiCloudSyncControllerSectionList::Items BNiCloudSyncControllerSectionList::itemsForMasterSection(int master) const {
  if (master < 0 || master >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(master)];
}

BNiCloudSyncControllerSectionList::Items BNiCloudSyncControllerSectionList::itemsForSection(int section) const {
  return itemsForMasterSection(masterSectionFromSection(section));
}

int BNiCloudSyncControllerSectionList::numberOfRowsInSection(int section) const {
  auto items = itemsForSection(section);
  return items ? static_cast<int>(items->size()) : 0;
}

std::string BNiCloudSyncControllerSectionList::titleForSection(int section) const {
  int m = masterSectionFromSection(section);
  return m < 0 ? std::string() : titles_[static_cast<size_t>(m)];
}

std::string BNiCloudSyncControllerSectionList::footerForSection(int section) const {
  int m = masterSectionFromSection(section);
  return m < 0 ? std::string() : footers_[static_cast<size_t>(m)];
}

// --- Screen -------------------------------------------------------------------------------------

BNiCloudSyncController::BNiCloudSyncController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)),
      matching_(std::make_shared<std::vector<BNiCloudLogbookItemRef>>()),
      all_(std::make_shared<std::vector<BNiCloudLogbookItemRef>>()),
      upload_(std::make_shared<std::vector<BNiCloudLogbookItemRef>>()),
      recovery_(std::make_shared<std::vector<BNiCloudLogbookItemRef>>()) {}


void BNiCloudSyncController::loadView() {
  auto table = std::make_shared<FileListTableView>(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Grouped);
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  setTableView(table);
}

void BNiCloudSyncController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  upload_->push_back(std::make_shared<BNiCloudLogbookItem>(LM("Add active Logbook to iCloud")));
  if (previousLogbookAvailable()) recovery_->push_back(std::make_shared<BNiCloudLogbookItem>(LM("Undo Last iCloud Sync/Import")));
  sections_ = BNiCloudSyncControllerSectionList();
  sections_.addMasterSection(matching_, LM("Matching Logbooks Available for Synchronization"),
                             LM("The selected logbook will be synchronized with your currently active logbook on this device and the "
                                "result will become the active logbook and be saved to iCloud."));
  sections_.addMasterSection(all_, LM("Logbooks to Import/Restore"),
                             LM("The selected logbook will be downloaded from iCloud and become your active logbook. Your current "
                                "active logbook will be overwritten."));
  sections_.addMasterSection(upload_, LM("Upload active logbook to iCloud"),
                             LM("Your active logbook will be uploaded as a new logbook in iCloud. The new logbook in iCloud will be "
                                "available for synchronizing with other devices or can be used as a backup."));
  sections_.addMasterSection(recovery_, LM("Recovery"),
                             LM("Recovers the logbook that was in place before your last iCloud import or synchronization operation. "
                                "The current active logbook will be lost. The state of logbooks in iCloud will not be changed."));
  setTitle(LM("iCloud Sync"));
  navigationItem()->setTitle("");
  auto& defaults = foundation::UserDefaults::standard();
  auto placeholders = [&](const char* key, std::vector<BNiCloudLogbookItemRef>& list) {
    auto v = defaults.objectForKey(key);
    if (!v || !v->isNumber()) return;
    int64_t n = v->integerValue();
    if (n < 1 || n > kMaxPlaceholders) return;
    for (int64_t i = 0; i < n; ++i) list.push_back(placeholder());
  };
  placeholders(kLastFileListCountKey, *all_);
  placeholders(kLastMatchingFileListCountKey, *matching_);
  backgroundSupported_ = ui::Device::currentDevice().isMultitaskingSupported();
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr,
                                               [weak](const foundation::Notification&) {
                                                 if (auto self = weak.lock()) {
                                                   self->updateBarTitle();
                                                   self->tableView()->reloadData();
                                                 }
                                               });
}

void BNiCloudSyncController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (backgroundSupported_) observeBackground();
  if (CloudStorageManager::sharedManager().isCloudEnabled()) updateFileList();
  auto& defaults = foundation::UserDefaults::standard();
  auto stored = defaults.objectForKey(kSyncAttemptStatusKey);
  if (stored && stored->isString()) {
    auto cause = defaults.objectForKey(kSyncAttemptCauseKey);
    auto backedUp = defaults.objectForKey(kSyncAttemptBackedUpKey);
    postSyncAttemptAlertForStatus(stored->stringValue(), cause && cause->isString() ? cause->stringValue() : "",
                                  backedUp && backedUp->isBool() ? std::optional<bool>(backedUp->boolValue()) : std::nullopt);
  }
}

void BNiCloudSyncController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  updateBarTitle();
  if (loadingViewShown_) fitLoadingView(animated);
}

void BNiCloudSyncController::observeBackground() {
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  backgroundObserver_ = foundation::ScopedObserver(ui::ApplicationDidEnterBackgroundNotification, nullptr,
                                                   [weak](const foundation::Notification&) {
    auto self = weak.lock();
    if (!self) return;
    self->saveState();
    // In the background the return is watched only to stop watching it again.
    std::weak_ptr<BNiCloudSyncController> again = self;
    self->foregroundObserver_ = foundation::ScopedObserver(ui::ApplicationWillEnterForegroundNotification, nullptr,
                                                           [again](const foundation::Notification&) {
      if (auto me = again.lock()) me->foregroundObserver_.reset();
    });
  });
}

void BNiCloudSyncController::saveState() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger(kLastFileListCountKey, static_cast<int64_t>(all_->size()));
  defaults.setInteger(kLastMatchingFileListCountKey, static_cast<int64_t>(matching_->size()));
}

void BNiCloudSyncController::didReceiveMemoryWarning() {
  saveState();
  ui::TableViewController::didReceiveMemoryWarning();
}

void BNiCloudSyncController::cancelPreviewLoads() {
  for (auto& [url, cancelled] : previewLoadingOperations_) *cancelled = true;
  previewLoadingOperations_.clear();
}

void BNiCloudSyncController::viewDidDisappear(bool animated) {
  ui::TableViewController::viewDidDisappear(animated);
  pendingImport_.reset();
  saveState();
  backgroundObserver_.reset();
  foregroundObserver_.reset();
  hideLoadingView();
  if (listingQuery_) {
    listingQuery_->disableUpdates();
    listingQuery_->stopQuery();
    listingQuery_.reset();
  }
  listingObservers_.clear();
  cancelPreviewLoads();
  matching_->clear();
  all_->clear();
  if (isViewLoaded()) tableView()->reloadData();
}

// --- Loading view -------------------------------------------------------------------------------

void BNiCloudSyncController::scheduleLoadingView() {
  cancelScheduledLoadingView();
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "displayLoadingView", kLoadingViewDelay, [weak] {
    if (auto self = weak.lock()) self->displayLoadingView();
  });
}

void BNiCloudSyncController::cancelScheduledLoadingView() {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this, "displayLoadingView");
}

void BNiCloudSyncController::displayLoadingView() {
  if (!loadingView_) {
    // A dark rounded panel with a large spinner and a caption, in the middle of the screen.
    loadingView_ = std::make_shared<ui::View>();
    loadingView_->setBackgroundColor(ui::Color::withWhite(0, 0.15));
    loadingView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    auto panel = std::make_shared<ui::View>(ui::Rect(0, 0, 160, 110));
    panel->setBackgroundColor(ui::Color::withWhite(0.15));
    panel->layer().cornerRadius = 10;
    panel->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                               ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->setFrame(ui::Rect(62, 20, 37, 37));
    spinner->startAnimating();
    auto caption = std::make_shared<ui::Label>(ui::Rect(10, 68, 140, 24));
    caption->setText(L("Loading ..."));
    caption->setTextColor(ui::Color::whiteColor());
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(ui::Font::boldSystemFontOfSize(15));
    panel->addSubview(spinner);
    panel->addSubview(caption);
    loadingView_->addSubview(panel);
    if (auto* table = dynamic_cast<FileListTableView*>(tableView().get())) table->overlay = loadingView_;
  }
  if (!loadingViewShown_ && isViewLoaded()) {
    loadingView_->setFrame(view()->bounds());
    layOutLoadingPanel();
    view()->addSubview(loadingView_);
  }
  loadingViewShown_ = true;
  if (hideLoadingViewTimer_) dispatch::RunLoop::main().invalidateTimer(hideLoadingViewTimer_);
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  hideLoadingViewTimer_ = dispatch::RunLoop::main().addTimer(kLoadingViewTimeout, 0, false, [weak] {
    if (auto self = weak.lock()) {
      self->hideLoadingViewTimer_ = 0;
      self->hideLoadingView();
    }
  });
}

void BNiCloudSyncController::layOutLoadingPanel() {
  if (!loadingView_ || loadingView_->subviews().empty()) return;
  const auto& panel = loadingView_->subviews().front();
  ui::Rect b = loadingView_->bounds();
  ui::Size size = panel->frame().size;
  panel->setFrame(ui::Rect(b.x() + (b.width() - size.width) / 2, b.y() + (b.height() - size.height) / 2, size.width, size.height));
}

void BNiCloudSyncController::fitLoadingView(bool animated) {
  if (!loadingView_ || !isViewLoaded()) return;
  auto fit = [this] {
    loadingView_->setFrame(view()->bounds());
    layOutLoadingPanel();
  };
  if (animated) ui::View::animateWithDuration(kLoadingViewFitDuration, fit);
  else fit();
}

void BNiCloudSyncController::hideLoadingView() {
  cancelScheduledLoadingView();
  if (hideLoadingViewTimer_) dispatch::RunLoop::main().invalidateTimer(hideLoadingViewTimer_);
  hideLoadingViewTimer_ = 0;
  if (loadingView_ && loadingView_->superview()) loadingView_->removeFromSuperview();
  loadingViewShown_ = false;
}

// --- Bar title, rows ------------------------------------------------------------------------------

void BNiCloudSyncController::updateBarTitle() {
  const std::string name = activeLogbookDisplayName();
  auto titleView = std::dynamic_pointer_cast<BarTitleItem>(navigationItem()->titleView());
  if (!titleView) {
    // The title view spans the bar it stands in; without a frame it would draw nothing.
    ui::Rect bar{0, 0, 320, ui::kNavigationBarHeight};
    if (auto* nav = navigationController(); nav && nav->navigationBar()) bar = ui::Rect{{0, 0}, nav->navigationBar()->bounds().size};
    titleView = std::make_shared<BarTitleItem>(bar);
    titleView->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                   ui::Autoresizing::FlexibleSize);
    titleView->setAutoresizesSubviews(true);
    navigationItem()->setTitleView(titleView);
  }
  titleView->setTitle(name);
  titleView->setSubTitle(timeText(LogbookDB::getLastSyncTimeStamp()));
}

void BNiCloudSyncController::updateAddLogbookTableViewCell() {
  if (!isViewLoaded()) return;
  tableView()->reloadRowsAtIndexPaths({ui::IndexPath{sections_.sectionFromMasterSection(kUploadSection), 0}},
                                      ui::TableViewRowAnimation::None);
}

void BNiCloudSyncController::updateRecoverySection(bool hadBackup) {
  const bool has = previousLogbookAvailable();
  if (has == hadBackup && has == !recovery_->empty()) return;
  if (!isViewLoaded()) {
    recovery_->clear();
    if (has) recovery_->push_back(std::make_shared<BNiCloudLogbookItem>(LM("Undo Last iCloud Sync/Import")));
    return;
  }
  auto table = tableView();
  table->beginUpdates();
  if (has && recovery_->empty()) {
    recovery_->push_back(std::make_shared<BNiCloudLogbookItem>(LM("Undo Last iCloud Sync/Import")));
    table->insertSections(ui::IndexSet{sections_.sectionFromMasterSection(kRecoverySection)}, ui::TableViewRowAnimation::Automatic);
  } else if (!has && !recovery_->empty()) {
    int section = sections_.sectionFromMasterSection(kRecoverySection);
    recovery_->clear();
    table->deleteSections(ui::IndexSet{section}, ui::TableViewRowAnimation::Automatic);
  }
  table->endUpdates();
}

int BNiCloudSyncController::numberOfSectionsInTableView(ui::TableView&) { return sections_.numberOfSections(); }
int BNiCloudSyncController::numberOfRowsInSection(ui::TableView&, int section) { return sections_.numberOfRowsInSection(section); }
std::optional<std::string> BNiCloudSyncController::titleForHeaderInSection(ui::TableView&, int section) {
  return sections_.titleForSection(section);
}
std::optional<std::string> BNiCloudSyncController::titleForFooterInSection(ui::TableView&, int section) {
  return sections_.footerForSection(section);
}

std::shared_ptr<ui::TableViewCell> BNiCloudSyncController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  const int master = sections_.masterSectionFromSection(indexPath.section);
  auto items = sections_.itemsForMasterSection(master);
  BNiCloudLogbookItemRef item;
  if (items && indexPath.row >= 0 && indexPath.row < static_cast<int>(items->size())) item = (*items)[static_cast<size_t>(indexPath.row)];
  if (master == kRecoverySection) {
    auto cell = table.dequeueReusableCellWithIdentifier("BNiCloudSyncRecoveryTableViewCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "BNiCloudSyncRecoveryTableViewCell");
    auto& label = *cell->textLabel();
    label.setTextColor(graphics::Color::whiteColor());
    label.setAdjustsFontSizeToFitWidth(true);
    label.setNumberOfLines(2);
    label.setText(item ? item->fileName() : std::string());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    return cell;
  }
  if (master < kMatchingSection || master > kUploadSection || !item) {
    auto cell = table.dequeueReusableCellWithIdentifier("BNiCloudSyncBasicTableViewCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "BNiCloudSyncBasicTableViewCell");
    cell->textLabel()->setText("");
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<BNiCloudLogbookItemCell>(table.dequeueReusableCellWithIdentifier("BNiCloudSyncFileTableViewCell"));
  if (!cell) cell = std::make_shared<BNiCloudLogbookItemCell>("BNiCloudSyncFileTableViewCell");
  configureDocumentCell(*cell, master, item);
  return cell;
}

void BNiCloudSyncController::configureDocumentCell(BNiCloudLogbookItemCell& cell, int master, const BNiCloudLogbookItemRef& item) {
  using Style = ui::TableViewCellSelectionStyle;
  auto& progress = *cell.downloadProgressView();
  auto& button = *cell.downloadFileButton();
  auto symbol = [&](const char* name) {
    cell.syncSymbolImageView()->setImage(ui::imageNamed(std::string(name) + ".png"));
    cell.syncSymbolImageView()->setHighlightedImage(ui::imageNamed(std::string(name) + "-white.png"));
  };
  cell.setLogbookItem(item);
  if (master == kUploadSection) {
    cell.displayNameLabel()->setText(activeLogbookDisplayName());
    cell.lastSyncTimeLabel()->setText(timeText(LogbookDB::getLastSyncTimeStamp()));
    cell.setLoadingPreview(false);
    progress.setHidden(true);
    button.setHidden(true);
    cell.setDisabled(false);
    cell.setSelectionStyle(Style::Blue);
    cell.setCellDelegate(nullptr);
    symbol("sync-up");
    cell.setNeedsLayout();
    return;
  }
  cell.displayNameLabel()->setText(item->displayName.value_or(item->previewUnreadable ? LM("Its details could not be read.") : L("Loading ...")));
  cell.lastSyncTimeLabel()->setText(timeText(item->lastSyncTimeStamp));
  if (master == kMatchingSection) {
    button.setHidden(true);
    cell.setCellDelegate(nullptr);
    symbol("sync-two-way");
    if (item->disabled || item->loadingPreview) {
      cell.setLoadingPreview(item->loadingPreview && !item->disabled);
      progress.setHidden(true);
      cell.setDisabled(true);
      cell.setSelectionStyle(Style::None);
    } else if (item->downloading) {
      cell.setLoadingPreview(false);
      progress.setProgress(item->downloadProgress);
      progress.setHidden(false);
      cell.setDisabled(false);
      cell.setSelectionStyle(Style::None);
    } else {
      cell.setLoadingPreview(false);
      progress.setHidden(true);
      cell.setDisabled(false);
      cell.setSelectionStyle(item->downloaded ? Style::Blue : Style::None);
    }
  } else {
    cell.setCellDelegate(this);
    symbol("sync-down");
    cell.setLoadingPreview(item->loadingPreview);
    if (item->loadingPreview) {
      button.setHidden(true);
      progress.setHidden(true);
      cell.setDisabled(true);
      cell.setSelectionStyle(Style::None);
    } else if (item->downloading) {
      button.setHidden(true);
      progress.setProgress(item->downloadProgress);
      progress.setHidden(false);
      cell.setDisabled(false);
      cell.setSelectionStyle(Style::None);
    } else if (item->downloaded) {
      button.setHidden(true);
      progress.setHidden(true);
      cell.setDisabled(false);
      cell.setSelectionStyle(Style::Blue);
    } else {
      progress.setHidden(true);
      button.setHidden(false);
      cell.setDisabled(false);
      cell.setSelectionStyle(Style::None);
    }
  }
  cell.setNeedsLayout();
}

double BNiCloudSyncController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  const int master = sections_.masterSectionFromSection(indexPath.section);
  if (master == kRecoverySection) return ui::TableViewCell::kDefaultRowHeight;
  auto items = sections_.itemsForMasterSection(master);
  if (master < kMatchingSection || master > kUploadSection || !items || indexPath.row < 0 ||
      indexPath.row >= static_cast<int>(items->size()))
    return BNiCloudLogbookItemCell::kRowHeight;
  // A long logbook name wraps and grows its row, at the width the row's button and spinner leave.
  const auto& item = (*items)[static_cast<size_t>(indexPath.row)];
  if (!item) return BNiCloudLogbookItemCell::kRowHeight;
  auto sizing = std::make_shared<BNiCloudLogbookItemCell>();
  configureDocumentCell(*sizing, master, item);
  return sizing->heightForWidth(table.bounds().width());
}

void BNiCloudSyncController::downloadiCloudLogbookItem(BNiCloudLogbookItemCell& cell, const BNiCloudLogbookItemRef& item) {
  if (!item || !item->url()) return;
  foundation::Error error;
  if (!cloud::Downloads::startDownloading(*item->url(), &error)) {
    BN_LOG_ERROR("The download of %s was refused: %s", item->fileName().c_str(), error.description.c_str());
    return;
  }
  cell.downloadProgressView()->setProgress(0);
  cell.downloadProgressView()->setHidden(false);
  cell.downloadFileButton()->setHidden(true);
  cell.setNeedsLayout();
}

void BNiCloudSyncController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath) {
  const bool recovery = sections_.masterSectionFromSection(indexPath.section) == kRecoverySection;
  cell.setBackgroundColor(recovery ? graphics::Color::redColor() : graphics::Color::whiteColor());
}

void BNiCloudSyncController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  const int master = sections_.masterSectionFromSection(indexPath.section);
  auto items = sections_.itemsForMasterSection(master);
  BNiCloudLogbookItemRef item;
  if (items && indexPath.row >= 0 && indexPath.row < static_cast<int>(items->size())) item = (*items)[static_cast<size_t>(indexPath.row)];
  // As the row's download button does, so that its cell shows the progress.
  auto startDownload = [&](const BNiCloudLogbookItemRef& i) {
    if (i->downloaded || i->downloading || !i->url()) return;
    if (auto cell = std::dynamic_pointer_cast<BNiCloudLogbookItemCell>(table.cellForRowAtIndexPath(indexPath)))
      downloadiCloudLogbookItem(*cell, i);
    else
      cloud::Downloads::startDownloading(*i->url());
  };
  switch (master) {
    case kMatchingSection:
      // The tapped row's own item decides: a placeholder or a loading row does nothing.
      if (item && item->url() && !item->loadingPreview && !item->disabled) {
        startDownload(item);
        syncActiveLogbookWithCloudLogbook(item);
      }
      break;
    case kImportSection:
      if (item && item->url() && !item->loadingPreview) {
        pendingImport_ = item;
        startDownload(item);
        importAlert_ = ui::AlertView::make(
            LM("Import/Restore Logbook from iCloud?"),
            LM("You will loose all the data in your currently active Logbook if you proceed. This action is appropriate if you "
               "want to start using a Logbook added to iCloud on another device or one that was previously added as a backup"),
            this, L("Cancel"), {LM("Import/Restore")});
        importAlert_->setTag(kImportAlertTag);
        importAlert_->show();
      }
      break;
    case kUploadSection:
      uploadActiveLogbookToCloud();
      break;
    case kRecoverySection:
      if (indexPath.row == 0) {
        restoreAlert_ = ui::AlertView::make(
            L("Restore previous Logbook?"),
            L("You will loose all the data in your existing Logbook if you restore your previous Logbook. You can cancel and use "
              "your desktop software to take a backup of the current Logbook if you'd like to keep it's contents."),
            this, L("Cancel"), {L("Restore")});
        restoreAlert_->setTag(kRestoreAlertTag);
        restoreAlert_->show();
      }
      break;
    default:
      break;
  }
  table.deselectRowAtIndexPath(indexPath, true);
}

void BNiCloudSyncController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const bool other = buttonIndex == alert.firstOtherButtonIndex();
  switch (alert.tag()) {
    case kRestoreAlertTag:
      restoreAlert_.reset();
      if (other) restorePreviousLogbook();
      break;
    case kImportAlertTag: {
      auto item = pendingImport_;
      pendingImport_.reset();
      importAlert_.reset();
      if (other && item) replaceActiveLogbookWithCloudLogbook(item);
      break;
    }
    default:
      if (alert.tag() >= 2 && alert.tag() <= 7) {
        for (const char* key : {kSyncAttemptStatusKey, kSyncAttemptCauseKey, kSyncAttemptBackedUpKey})
          foundation::UserDefaults::standard().removeObjectForKey(key);
        if (statusAlert_.get() == &alert) statusAlert_.reset();
      }
      break;
  }
}

// --- Listing ------------------------------------------------------------------------------------

void BNiCloudSyncController::updateFileList() {
  if (!CloudStorageManager::sharedManager().isCloudEnabled()) return;
  if (listingQuery_) {
    listingQuery_->stopQuery();
  } else {
    listingQuery_ = cloud::MetadataQuery::make();
    listingQuery_->setSearchScopes({cloud::MetadataQuery::UbiquitousDocumentsScope, cloud::MetadataQuery::UbiquitousDataScope});
    listingQuery_->setNamePattern("*.benthar*");
    std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
    auto received = [weak](const foundation::Notification&) {
      if (auto self = weak.lock()) self->fileListReceived();
    };
    listingObservers_.emplace_back(cloud::MetadataQuery::DidFinishGatheringNotification, listingQuery_.get(), received);
    listingObservers_.emplace_back(cloud::MetadataQuery::DidUpdateNotification, listingQuery_.get(), received);
  }
  listingQuery_->startQuery();
  scheduleLoadingView();
}

void BNiCloudSyncController::hideLoadingViewAfter(double seconds) {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this, "hideLoadingView");
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "hideLoadingView", seconds, [weak] {
    if (auto self = weak.lock()) self->hideLoadingView();
  });
}

void BNiCloudSyncController::fileListReceived() {
  if (!listingQuery_) return;
  auto results = listingQuery_->results();
  // Previews first, so that they are asked for before the rows they fill are shown.
  std::stable_sort(results.begin(), results.end(), [](const auto& a, const auto& b) {
    return std::filesystem::path(a.fsName).extension().string() > std::filesystem::path(b.fsName).extension().string();
  });
  std::vector<BNiCloudLogbookItemRef> items;
  std::vector<std::filesystem::path> previews;
  for (const auto& r : results) {
    auto listed = BNiCloudLogbookItem::fromListing(r);
    if (listed.item) items.push_back(listed.item);
    if (listed.previewURL) previews.push_back(*listed.previewURL);
  }
  // The changes, collected as rows of master sections; deleted sections by their visible numbers
  // before any change.
  std::vector<ui::IndexPath> reloads, deletes, inserts;
  std::vector<int> insertedMasters, deletedSections;
  const int oldMatchingSection = sections_.sectionFromMasterSection(kMatchingSection);
  const int oldImportSection = sections_.sectionFromMasterSection(kImportSection);
  if (all_->empty() && !items.empty()) {
    *all_ = std::move(items);
    insertedMasters.push_back(kImportSection);
    if (!matching_->empty()) {
      deletedSections.push_back(oldMatchingSection);
      matching_->clear();
    }
  } else {
    const size_t oldCount = all_->size();
    for (size_t i = 0; i < items.size(); ++i) {
      const ui::IndexPath row{kImportSection, static_cast<int>(i)};
      if (i >= oldCount) {
        inserts.push_back(row);
        continue;
      }
      const auto& before = (*all_)[i];
      const bool same = before->url() && items[i]->url() && before->url()->filename() == items[i]->url()->filename();
      if (!same) reloads.push_back(row);
    }
    if (!items.empty() && items.size() < oldCount) {
      for (size_t r = items.size(); r < oldCount; ++r) deletes.push_back(ui::IndexPath{kImportSection, static_cast<int>(r)});
    } else if (items.empty() && oldCount > 0) {
      deletedSections.push_back(oldImportSection);
    }
    *all_ = std::move(items);
  }
  if (!all_->empty() && !matching_->empty()) {
    // Every matching row waits, greyed, for its preview to be read again.
    for (size_t i = 0; i < matching_->size(); ++i) {
      auto& entry = (*matching_)[i];
      auto p = std::make_shared<BNiCloudLogbookItem>();
      p->displayName = entry->displayName;
      p->lastSyncTimeStamp = entry->lastSyncTimeStamp;
      p->disabled = true;
      entry = p;
      reloads.push_back(ui::IndexPath{kMatchingSection, static_cast<int>(i)});
    }
  } else if (all_->empty() && !matching_->empty()) {
    const std::string deleting = LM("Deleting ...");
    std::vector<ui::IndexPath> removed;
    std::vector<BNiCloudLogbookItemRef> kept;
    for (size_t i = 0; i < matching_->size(); ++i) {
      const auto& e = (*matching_)[i];
      if (e->loadingPreview || e->displayName == deleting) removed.push_back(ui::IndexPath{kMatchingSection, static_cast<int>(i)});
      else kept.push_back(e);
    }
    *matching_ = std::move(kept);
    if (!matching_->empty()) deletes.insert(deletes.end(), removed.begin(), removed.end());
    else if (!removed.empty()) deletedSections.push_back(oldMatchingSection);
  }
  if (isViewLoaded()) {
    auto table = tableView();
    if ((!all_->empty() || !matching_->empty()) && !navigationItem()->rightBarButtonItem()) {
      setEditing(false, false);
      navigationItem()->setRightBarButtonItem(editButtonItem());
    } else if (all_->empty() && matching_->empty()) {
      setEditing(false, false);
    }
    ui::IndexSet sectionsIn, sectionsOut;
    for (int m : insertedMasters) sectionsIn.insert(sections_.sectionFromMasterSection(m));
    for (int s : deletedSections) sectionsOut.insert(s);
    table->beginUpdates();
    if (!sectionsIn.empty()) table->insertSections(sectionsIn, ui::TableViewRowAnimation::Automatic);
    if (!sectionsOut.empty()) table->deleteSections(sectionsOut, ui::TableViewRowAnimation::Automatic);
    if (!inserts.empty()) table->insertRowsAtIndexPaths(sections_.indexPathsFromMasterSectionIndexPaths(inserts), ui::TableViewRowAnimation::Automatic);
    if (!deletes.empty()) table->deleteRowsAtIndexPaths(sections_.indexPathsFromMasterSectionIndexPaths(deletes), ui::TableViewRowAnimation::Automatic);
    if (!reloads.empty()) table->reloadRowsAtIndexPaths(sections_.indexPathsFromMasterSectionIndexPaths(reloads), ui::TableViewRowAnimation::None);
    table->endUpdates();
  }
  for (const auto& url : previews) {
    if (auto it = previewLoadingOperations_.find(url); it != previewLoadingOperations_.end()) {
      *it->second = true;
      previewLoadingOperations_.erase(it);
    }
    loadPreviewURL(url);
  }
  if (previews.empty()) hideLoadingViewAfter(1.5);
}

void BNiCloudSyncController::loadPreviewURL(const std::filesystem::path& url) {
  auto cancelled = std::make_shared<bool>(false);
  previewLoadingOperations_[url] = cancelled;
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  dispatch::Queue::global()->async([weak, url, cancelled] {
    // The wait ends whether or not the preview can be reached: a row never waits for ever.
    const bool granted = cloud::FileCoordinator().coordinateReading(url, 0, [](const std::filesystem::path&) {});
    dispatch::Queue::mainQueue()->async([weak, url, cancelled, granted] {
      if (*cancelled) return;
      if (auto self = weak.lock()) self->previewLoaded(url, granted);
    });
  });
}

void BNiCloudSyncController::previewLoaded(const std::filesystem::path& url, bool readable) {
  auto item = BNiCloudLogbookItem::applyPreview(url, *all_, readable);
  std::optional<ui::IndexPath> replaced, insertedRow;
  bool insertedSection = false;
  if (item && item->matchesLogbookUUID(LogbookDB::getLogbookUUID())) {
    if (!item->downloaded && !item->downloading && item->url()) cloud::Downloads::startDownloading(*item->url());
    auto slot = std::find_if(matching_->begin(), matching_->end(), [](const auto& e) { return !e->url(); });
    if (slot != matching_->end()) {
      *slot = item;
      replaced = ui::IndexPath{kMatchingSection, static_cast<int>(slot - matching_->begin())};
    } else {
      insertedSection = matching_->empty();
      matching_->push_back(item);
      if (!insertedSection) insertedRow = ui::IndexPath{kMatchingSection, static_cast<int>(matching_->size() - 1)};
    }
  }
  previewLoadingOperations_.erase(url);
  const bool viewLoaded = isViewLoaded();
  auto table = viewLoaded ? tableView() : nullptr;
  if (previewLoadingOperations_.empty()) {
    // The last preview is in: placeholders still waiting had no logbook behind them.
    auto first = std::find_if(matching_->begin(), matching_->end(), [](const auto& e) { return !e->url(); });
    if (first != matching_->end()) {
      const int section = sections_.sectionFromMasterSection(kMatchingSection);
      std::vector<ui::IndexPath> rows;
      for (auto it = first; it != matching_->end(); ++it) rows.push_back(ui::IndexPath{section, static_cast<int>(it - matching_->begin())});
      matching_->erase(first, matching_->end());
      if (table) {
        table->beginUpdates();
        if (matching_->empty()) table->deleteSections(ui::IndexSet{section}, ui::TableViewRowAnimation::None);
        else table->deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::None);
        table->endUpdates();
      }
    }
    if (item) hideLoadingViewAfter(0.6);
  }
  if (!table) return;
  if (insertedSection)
    table->insertSections(ui::IndexSet{sections_.sectionFromMasterSection(kMatchingSection)}, ui::TableViewRowAnimation::Automatic);
  else if (insertedRow)
    table->insertRowsAtIndexPaths(sections_.indexPathsFromMasterSectionIndexPaths({*insertedRow}), ui::TableViewRowAnimation::Automatic);
  if (replaced) table->reloadRowsAtIndexPaths(sections_.indexPathsFromMasterSectionIndexPaths({*replaced}), ui::TableViewRowAnimation::None);
  if (item) {
    auto it = std::find(all_->begin(), all_->end(), item);
    if (it != all_->end())
      table->reloadRowsAtIndexPaths({ui::IndexPath{sections_.sectionFromMasterSection(kImportSection), static_cast<int>(it - all_->begin())}},
                                    ui::TableViewRowAnimation::None);
  }
}

// --- Copy menu ----------------------------------------------------------------------------------

BNiCloudLogbookItemRef BNiCloudSyncController::documentItemAt(const ui::IndexPath& indexPath) const {
  const int master = sections_.masterSectionFromSection(indexPath.section);
  if (master != kMatchingSection && master != kImportSection) return nullptr;
  auto items = sections_.itemsForMasterSection(master);
  if (!items || indexPath.row < 0 || indexPath.row >= static_cast<int>(items->size())) return nullptr;
  auto item = (*items)[static_cast<size_t>(indexPath.row)];
  return item->url() ? item : nullptr;
}

bool BNiCloudSyncController::shouldShowMenuForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  if (!documentItemAt(indexPath)) return false;
  return net::Reachability::reachabilityForLocalWiFi()->currentReachabilityStatus() != net::NetworkStatus::NotReachable;
}

bool BNiCloudSyncController::canPerformCopyForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  return shouldShowMenuForRowAtIndexPath(table, indexPath);
}

void BNiCloudSyncController::performCopyForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto item = documentItemAt(indexPath);
  if (!item) return;
  if (auto link = cloud::Downloads::URLForPublishing(*item->url())) ui::Pasteboard::generalPasteboard().setString(*link);
}

// --- Deletion -----------------------------------------------------------------------------------

bool BNiCloudSyncController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto item = documentItemAt(indexPath);
  return item && !item->loadingPreview && !item->disabled;
}

void BNiCloudSyncController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  auto item = documentItemAt(indexPath);
  if (!item || item->loadingPreview || item->disabled) return;
  item->loadingPreview = true;
  item->displayName = LM("Deleting ...");
  item->lastSyncTimeStamp.reset();
  std::vector<ui::IndexPath> rows{indexPath};
  // The same document in the other section shows the same.
  const int master = sections_.masterSectionFromSection(indexPath.section);
  const auto& other = master == kMatchingSection ? *all_ : *matching_;
  const int otherSection = sections_.sectionFromMasterSection(master == kMatchingSection ? kImportSection : kMatchingSection);
  for (size_t i = 0; i < other.size(); ++i) {
    if (!(*other[i] == *item)) continue;
    other[i]->loadingPreview = true;
    other[i]->displayName = item->displayName;
    other[i]->lastSyncTimeStamp.reset();
    rows.push_back(ui::IndexPath{otherSection, static_cast<int>(i)});
  }
  table.reloadRowsAtIndexPaths(rows, ui::TableViewRowAnimation::None);
  removeCloudLogbook(item);
}

void BNiCloudSyncController::removeCloudLogbook(const BNiCloudLogbookItemRef& item) {
  if (!item->url()) return;
  auto query = listingQuery_;
  if (query) query->disableUpdates();
  const std::filesystem::path url = *item->url();
  dispatch::Queue::global()->async([query, url] {
    if (!BNLogbookDocument::removeLogbookWithFileURL(url)) BN_LOG_ERROR("The cloud logbook %s was not removed.", url.filename().string().c_str());
    dispatch::Queue::mainQueue()->async([query] {
      if (query) query->enableUpdates();
      cloud::MetadataQuery::containerDidChange();
    });
  });
}
