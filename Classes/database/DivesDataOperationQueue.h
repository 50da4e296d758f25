// DivesDataOperationQueue: the thumbnail loader a list screen owns. It reads the pictures of
// dive sites, cities, countries, equipment and trips one at a time on a worker thread, through
// a connection of its own, shrinks them to 40 × 40 points and hands each to its record on the
// main thread.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>

#include "database/DatabaseHandle.h"
#include "Platform/dispatch/OperationQueue.h"

namespace graphics {
class Image;
}

class CityItem;
class CountryItem;
class DiveSiteItem;
class EquipmentItem;
class TripItem;

class DivesDataOperationQueue : public dispatch::OperationQueue {
public:
  using Image = std::shared_ptr<graphics::Image>;

  // On the main thread: one operation at a time, and a connection to the active logbook (none
  // when it cannot be opened; loads that need the file then give nothing).
  DivesDataOperationQueue();
  // Invalidates, then closes the connection.
  ~DivesDataOperationQueue();

  // Each queues one load and returns at once. What the worker needs of the record (row id,
  // photo flags, a held photo) is copied here, on the main thread; the record itself is only
  // touched again on the main thread, to set its thumbnail, and only while it still exists.
  void loadThumbnailForDiveSiteItem(const std::shared_ptr<DiveSiteItem>& site);
  void loadThumbnailForCityItem(const std::shared_ptr<CityItem>& city);
  void loadThumbnailForCountryItem(const std::shared_ptr<CountryItem>& country);
  void loadThumbnailForEquipmentItem(const std::shared_ptr<EquipmentItem>& item);
  void loadThumbnailForTripItem(const std::shared_ptr<TripItem>& trip);

  // Cancels every queued load and waits for the running one.
  void invalidate();

  sqlite3* database() const { return database_.get(); }

private:
  // What one load works from, taken on the main thread when it is queued.
  struct Request {
    int64_t primaryKey;
    bool checkedPhoto;
    bool hasPhoto;
    Image photo;
    const char* statementSQL;  // the record kind's picture column by row id
  };
  template <class Record>
  void enqueue(const std::shared_ptr<Record>& record, const char* statementSQL);
  // On the worker: true with the thumbnail (maybe none) to hand over, false for no hand-over.
  bool makeThumbnail(const Request& request, Image& thumbnail) const;

  DatabaseHandle database_;
};
