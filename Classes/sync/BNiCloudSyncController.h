// BNiCloudSyncController: the screen of synchronisation through the cloud. It lists the
// logbook documents of the cloud container (those of the active logbook for two-way
// synchronisation, all of them for import), uploads the active logbook and undoes the last
// synchronisation or import.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/cloud/MetadataQuery.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/TableView.h"
#include "sync/BNMergeLogbookItem.h"
#include "sync/BNiCloudLogbookItem.h"
#include "sync/BNiCloudLogbookItemCell.h"

class BNLogbookDocument;

// The four master sections and the visible sections they map to: a master section is visible
// while its items are not empty.
class BNiCloudSyncControllerSectionList {
public:
  using Items = std::shared_ptr<std::vector<BNiCloudLogbookItemRef>>;
  void addMasterSection(Items items, std::string title, std::string footer);

  int masterSectionFromSection(int section) const;
  int sectionFromMasterSection(int master) const;
  std::vector<ui::IndexPath> indexPathsFromMasterSectionIndexPaths(const std::vector<ui::IndexPath>& paths) const;
  int numberOfSections() const;
  int numberOfRowsInSection(int section) const;
  Items itemsForSection(int section) const;
  Items itemsForMasterSection(int master) const;
  std::string titleForSection(int section) const;
  std::string footerForSection(int section) const;

private:
  std::vector<Items> items_;
  std::vector<std::string> titles_, footers_;
};

class BNiCloudSyncController : public ui::TableViewController,
                               public ui::TableViewNumberOfSections,
                               public ui::TableViewTitleForHeader,
                               public ui::TableViewTitleForFooter,
                               public ui::TableViewDidSelectRow,
                               public ui::TableViewCopyMenu,
                               public ui::TableViewCanEditRow,
                               public ui::TableViewWillDisplayCell,
                               public ui::TableViewCommitEditingStyle,
                               public ui::TableViewHeightForRow,
                               public ui::AlertViewClickedButton,
                               public BNiCloudLogbookItemCellDownload {
public:
  enum MasterSection { kMatchingSection = 0, kImportSection = 1, kUploadSection = 2, kRecoverySection = 3 };
  static constexpr const char* kSyncAttemptStatusKey = "BNiCloudSyncControllerSyncAttemptStatus";
  // Beside the outcome: what failed (for a success, why its result is not in the cloud), and
  // whether the attempt changed the active logbook after its backup.
  static constexpr const char* kSyncAttemptCauseKey = "BNiCloudSyncControllerSyncAttemptCause";
  static constexpr const char* kSyncAttemptBackedUpKey = "BNiCloudSyncControllerSyncAttemptBackedUp";
  static constexpr const char* kLastFileListCountKey = "BNiCloudSyncControllerLastFileListCount";
  static constexpr const char* kLastMatchingFileListCountKey = "BNiCloudSyncControllerLastMatchingFileListCount";
  static constexpr const char* kMergedErrorStatus = "BNiCloudSyncMergedLogbookAttemptErrorStatus";
  static constexpr const char* kMergedSuccessStatus = "BNiCloudSyncMergedLogbookAttemptSuccessStatus";
  static constexpr const char* kReplaceErrorStatus = "BNiCloudSyncReplaceLogbookAttemptErrorStatus";
  static constexpr const char* kReplaceSuccessStatus = "BNiCloudSyncReplaceLogbookAttemptSuccessStatus";
  static constexpr const char* kInvalidLogbookStatus = "BNiCloudSyncInvalidLogbookStatus";
  static constexpr const char* kFailedToBackupStatus = "BNiCloudSyncFailedToBackupStatus";
  static constexpr double kLoadingViewDelay = 0.15;
  static constexpr double kLoadingViewTimeout = 10;
  // How long a shown overlay takes to fit the view again when the screen appears animated.
  static constexpr double kLoadingViewFitDuration = 0.3;

  explicit BNiCloudSyncController(std::string nibName = "iCloudSync");
  ~BNiCloudSyncController() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  // Remembers the two list counts, for the placeholders of the next opening.
  void saveState();

  // --- The operations ---
  void uploadActiveLogbookToCloud();
  void syncActiveLogbookWithCloudLogbook(const BNiCloudLogbookItemRef& item);
  void replaceActiveLogbookWithCloudLogbook(const BNiCloudLogbookItemRef& item);
  void syncActiveLogbookWithCloudLogbookDocument(BNLogbookDocument& document);
  void replaceActiveLogbookWithCloudLogbookDocument(BNLogbookDocument& document);
  void restorePreviousLogbook();
  // The alert of an attempt's outcome. `cause` says what failed, when known ("The disk is
  // full."), and for a success why its result could not be written back to the cloud; `changed`
  // whether the attempt changed the active logbook after its backup, so that undoing it is
  // offered (unknown for an attempt that did not end: then whether a backup is there). An
  // attempt that changed nothing says the existing logbook goes on being used.
  void postSyncAttemptAlertForStatus(const std::string& status, const std::string& cause = "",
                                     std::optional<bool> changed = std::nullopt);
  bool previousLogbookAvailable() const;

  // A merge item for a logbook file: nothing when it has no last synchronisation time.
  static std::shared_ptr<BNMergeLogbookItem> newMergeLogbookItemForPath(const std::filesystem::path& path);
  bool mergeIntoActiveLogbookFileAtPath(const std::filesystem::path& path);
  // Each item in turn becomes the active logbook with the one before merged into it. Stops
  // at the first failure; `merged` learns the items merged, `cause` what failed when known.
  bool mergeLogbookItems(const std::vector<std::shared_ptr<BNMergeLogbookItem>>& items, const std::filesystem::path& activePath,
                         const std::filesystem::path& folder, std::vector<std::shared_ptr<BNMergeLogbookItem>>* merged = nullptr,
                         std::string* cause = nullptr);

  // Finishes a merge step that did not end (the process was killed, the device lost power):
  // the work file "Tmp_iCloud_Logbook.sql" it left holds the logbook that was to become the
  // active one, perhaps merged already; the active logbook is merged into it and it takes the
  // active file's place. Runs at launch before the logbook is used, and before each operation
  // that changes the active file. False when the work file could not be dealt with now (it
  // stays), with `cause` saying why when known: a full disk, or another process's merge under
  // way in the same home.
  static bool finishInterruptedMerge(std::string* cause = nullptr);
  // Test seam: called with the name of each moment of a synchronisation or import after which a
  // crash leaves the files in a new state ("taken-in", "backed-up", "listed", "imported",
  // "work-named", "merged", "in-place").
  static void setStepObserver(std::function<void(const std::string&)> observer);

  // The owner's name as documents carry it: empty when there is none.
  static std::string ownersName();
  // The owner's name as the screen shows it: "Unknown Name" for an owner row without a name,
  // empty when the logbook has no owner row.
  static std::string activeLogbookDisplayName();
  static std::filesystem::path documentsFolder();

  // --- The screen's parts the operations use ---
  void displayLoadingView();
  void hideLoadingView();
  bool loadingViewShown() const { return loadingViewShown_; }
  // The busy overlay laid over the table while shown.
  const std::shared_ptr<ui::View>& loadingView() const { return loadingView_; }
  size_t pendingPreviewLoads() const { return previewLoadingOperations_.size(); }
  void updateBarTitle();
  void updateAddLogbookTableViewCell();
  void updateFileList();
  void updateRecoverySection(bool hadBackup);

  BNiCloudSyncControllerSectionList& masterSectionList() { return sections_; }
  const std::vector<BNiCloudLogbookItemRef>& matchingItems() const { return *matching_; }
  const std::vector<BNiCloudLogbookItemRef>& importItems() const { return *all_; }

  // Table.
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  std::optional<std::string> titleForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // The recovery row is red, every other row white.
  void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
  // Swipe deletion of a listed document, not while its preview loads.
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void removeCloudLogbook(const BNiCloudLogbookItemRef& item);
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  // Shows `item` in `cell` as a row of the master section (matching, import or upload).
  void configureDocumentCell(BNiCloudLogbookItemCell& cell, int master, const BNiCloudLogbookItemRef& item);
  // The cell's download button: asks for the document and shows the progress once accepted.
  void downloadiCloudLogbookItem(BNiCloudLogbookItemCell& cell, const BNiCloudLogbookItemRef& item) override;
  // The copy menu: a row of a listed document, while the internet is reachable; copies its link.
  bool shouldShowMenuForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canPerformCopyForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void performCopyForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  // The owner's name from the owner row's first and last name.
  static std::string ownersName(const std::optional<std::vector<std::string>>& names);
  enum class Kind { Sync, Replace };
  struct Operation;
  void lookUpAndOpen(Kind kind, const BNiCloudLogbookItemRef& item);
  void endOperation(const std::shared_ptr<Operation>& op);
  // The cloud copy as "New_iCloud_Logbook.sql", checked; false when the operation ends here.
  bool takeInCloudCopy(BNLogbookDocument& document, Kind kind);
  struct MergeList {
    std::vector<std::shared_ptr<BNMergeLogbookItem>> items;
    bool clearConflicts = false;
    bool cloudCopyHasSyncTime = false;
  };
  MergeList buildMergeList(BNLogbookDocument& document);
  // Leaves the attempt's error status until it ends, finishes an interrupted merge and backs up
  // the active logbook; false (the status posted) when the attempt ends here.
  bool prepareToChangeActiveLogbook(Kind kind, bool* hadBackup);
  std::optional<std::vector<std::shared_ptr<BNMergeLogbookItem>>> conflictVersionsPreparedToResolve(BNLogbookDocument& document,
                                                                                                    const std::filesystem::path& folder);
  // Writes the active logbook back into `document`; `done` gets why it could not be (empty when
  // it was), once the save ended.
  void updateCloudLogbook(const std::shared_ptr<BNLogbookDocument>& document, bool clearingConflicts,
                          const std::vector<std::shared_ptr<BNMergeLogbookItem>>& merged, const std::filesystem::path& activePath,
                          std::function<void(const std::string& notSaved)> done);
  // The write-back of a successful attempt, then its alert (`successStatus`), which names a
  // write-back that failed.
  void writeBackAndTell(const std::shared_ptr<BNLogbookDocument>& document, bool clearingConflicts,
                        const std::vector<std::shared_ptr<BNMergeLogbookItem>>& merged, const char* successStatus);
  void showOkayAlert(const std::string& title, const std::string& message);
  void fileListReceived();
  BNiCloudLogbookItemRef documentItemAt(const ui::IndexPath& indexPath) const;
  void loadPreviewURL(const std::filesystem::path& url);
  // `readable` false: the preview could not be reached (no grant to read it).
  void previewLoaded(const std::filesystem::path& url, bool readable);
  void hideLoadingViewAfter(double seconds);
  std::map<std::filesystem::path, std::shared_ptr<bool>> previewLoadingOperations_;
  void scheduleLoadingView();
  void cancelScheduledLoadingView();
  void cancelPreviewLoads();
  void observeBackground();
  void fitLoadingView(bool animated);
  void layOutLoadingPanel();

  BNiCloudSyncControllerSectionList sections_;
  BNiCloudSyncControllerSectionList::Items matching_, all_, upload_, recovery_;
  std::vector<std::shared_ptr<Operation>> operations_;
  std::shared_ptr<cloud::MetadataQuery> listingQuery_;
  std::vector<foundation::ScopedObserver> listingObservers_;
  std::shared_ptr<BNLogbookDocument> currentDocument_;
  bool loadingViewShown_ = false;
  std::shared_ptr<ui::View> loadingView_;
  bool backgroundSupported_ = false;
  foundation::ScopedObserver localeObserver_, backgroundObserver_, foregroundObserver_;
  dispatch::TimerId hideLoadingViewTimer_ = 0;
  BNiCloudLogbookItemRef pendingImport_;
  std::shared_ptr<ui::AlertView> statusAlert_, importAlert_, restoreAlert_;
};
