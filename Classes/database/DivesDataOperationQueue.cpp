#include "database/DivesDataOperationQueue.h"

#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "database/EquipmentItem.h"
#include "database/LogbookDB.h"
#include "database/SQLStatement.h"
#include "database/StoredImage.h"
#include "database/TripItem.h"
#include "Platform/dispatch/RunLoop.h"

DivesDataOperationQueue::DivesDataOperationQueue() : dispatch::OperationQueue("DivesDataOperationQueue") {
  setMaxConcurrentOperationCount(1);
  database_ = LogbookDB::newLogbookDatabaseHandle();
}

DivesDataOperationQueue::~DivesDataOperationQueue() {
  // The workers must be done with the connection before it closes.
  invalidate();
}

void DivesDataOperationQueue::invalidate() {
  cancelAllOperations();
  waitUntilAllOperationsAreFinished();
}

template <class Record>
void DivesDataOperationQueue::enqueue(const std::shared_ptr<Record>& record, const char* statementSQL) {
  Request request{record->primaryKey(), record->checkedPhoto(), record->hasPhoto(), record->photo(), statementSQL};
  std::weak_ptr<Record> target = record;
  addOperationWithBlock([this, request = std::move(request), target](dispatch::Operation& op) {
    if (op.isCancelled()) return;
    Image thumbnail;
    if (!makeThumbnail(request, thumbnail)) return;
    dispatch::RunLoop::main().perform([target, thumbnail] {
      if (std::shared_ptr<Record> record = target.lock()) record->setThumbnail(thumbnail);
    });
  });
}

bool DivesDataOperationQueue::makeThumbnail(const Request& request, Image& thumbnail) const {
  if (request.checkedPhoto && !request.hasPhoto) {
    thumbnail = nullptr;
    return true;
  }
  Image image = request.photo;
  if (!image) {
    SQLStatement row(database_.get(), request.statementSQL);
    if (!row) return false;
    row.bindInt64(1, request.primaryKey);
    if (!row.stepRow()) return false;
    image = StoredImage::imageWithColumnData(row.columnBlob(0));
  }
  thumbnail = StoredImage::imageFittingMaxSize(image, StoredImage::kThumbnailMaxSize);
  return true;
}

void DivesDataOperationQueue::loadThumbnailForDiveSiteItem(const std::shared_ptr<DiveSiteItem>& site) {
  enqueue(site, "SELECT Map FROM Place WHERE ID=?");
}

void DivesDataOperationQueue::loadThumbnailForCityItem(const std::shared_ptr<CityItem>& city) {
  enqueue(city, "SELECT Map FROM City WHERE ID=?");
}

void DivesDataOperationQueue::loadThumbnailForCountryItem(const std::shared_ptr<CountryItem>& country) {
  enqueue(country, "SELECT FlagPic FROM Country WHERE ID=?");
}

void DivesDataOperationQueue::loadThumbnailForEquipmentItem(const std::shared_ptr<EquipmentItem>& item) {
  enqueue(item, "SELECT Photo FROM Equipment WHERE ID=?");
}

void DivesDataOperationQueue::loadThumbnailForTripItem(const std::shared_ptr<TripItem>& trip) {
  enqueue(trip, "SELECT Photo FROM Trip WHERE ID=?");
}
