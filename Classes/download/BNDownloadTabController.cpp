#include "download/BNDownloadTabController.h"

#include "Platform/foundation/Bundle.h"

BNDownloadTabController::BNDownloadTabController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Downloads", "DownloadAndImport"));
}
