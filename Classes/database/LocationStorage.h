// LocationStorage: what the stores of dive sites, cities and countries share — pictures and
// thumbnails read on demand, the store that inserts or updates and carries a new name into the
// dives, the in-use queries and the removal. `Kind` describes one table (see DivesDataSites.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/ImageEditingExtras.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/SQLStatement.h"
#include "Platform/foundation/UUID.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"

// What a field of `item` binds in a field update: NULL, which the update reads as "keep the
// row's value", when the record's fields were not read and the field still holds the value a
// name-list entry starts with; else the field's value.
template <class T>
std::optional<T> keptUnlessSet(const LocationItem& item, const std::optional<T>& value, const T& unread) {
  if (!item.fieldsRead() && value == unread) return std::nullopt;
  return value;
}
template <class T>
std::optional<T> keptUnlessSet(const LocationItem& item, const T& value, const T& unread) {
  if (!item.fieldsRead() && value == unread) return std::nullopt;
  return value;
}

template <class Kind>
class LocationStorage {
public:
  using Record = typename Kind::Record;

  // Pictures are read at most this large, thumbnails at most kThumbnailSize, in points at the
  // screen's scale, so that large stored pictures never sit in memory at full size.
  static constexpr graphics::Size kPhotoSize{430, 320};
  static constexpr graphics::Size kThumbnailSize{40, 40};

  // The last step of reading a row: the picture test of its "<picture> is NULL" column, and the
  // record is as stored.
  static void finishRead(Record& item, const SQLStatement& row, int pictureIsNullColumn) {
    if (row.columnInt64(pictureIsNullColumn) == 1) {
      item.setPhoto(nullptr);
      item.setHasPhoto(false);
    } else {
      item.setHasPhoto(true);
    }
    item.setCheckedPhoto(true);
    item.setDirty(false);
    item.setImageDataDirty(false);
    item.setNameChanged(false);
    item.setFieldsRead(true);
  }

  // Records with row id and name only, every flag clear, from a (row id, name) statement.
  static std::optional<std::vector<std::shared_ptr<Record>>> nameList(SQLStatement rows) {
    if (!rows) return std::nullopt;
    std::vector<std::shared_ptr<Record>> items;
    while (rows.stepRow()) items.push_back(nameListEntry(rows.columnInt64(0), rows.columnString(1)));
    return items;
  }
  static std::shared_ptr<Record> nameListEntry(int64_t primaryKey, std::string name) {
    auto item = std::make_shared<Record>(primaryKey);
    item->setName(std::move(name));
    item->setExpandedDataLoaded(false);
    item->setDirty(false);
    item->setImageDataDirty(false);
    item->setCheckedPhoto(false);
    item->setNameChanged(false);
    item->setFieldsRead(false);
    return item;
  }

  // The in-use test of a record that dives and trips use: `countSQL` counts both (the row id
  // twice), the other two list the dive numbers and the trip names.
  static bool possibleToRemove(const Record& item, const char* countSQL, const char* numbersSQL, const char* namesSQL,
                               std::optional<std::vector<int64_t>>* diveNumbers,
                               std::optional<std::vector<std::string>>* tripNames) {
    if (diveNumbers) diveNumbers->reset();
    if (tripNames) tripNames->reset();
    if (item.primaryKey() < 0) return true;
    sqlite3* db = DivesData::commonLogbookDatabaseHandle();
    SQLStatement count(db, countSQL);
    if (!count) return false;
    count.bindInt64(1, item.primaryKey());
    count.bindInt64(2, item.primaryKey());
    if (!count.stepRow()) return false;
    const int64_t dives = count.columnInt64(0), trips = count.columnInt64(1);
    if (dives == 0 && trips == 0) return true;
    if (dives > 0 && diveNumbers)
      *diveNumbers = columnValues<int64_t>(db, numbersSQL, item.primaryKey(), [](const SQLStatement& r) { return r.columnInt64(0); });
    if (trips > 0 && tripNames)
      *tripNames = columnValues<std::string>(db, namesSQL, item.primaryKey(), [](const SQLStatement& r) { return r.columnString(0); });
    return false;
  }

  static bool loadImageData(Record& item) {
    SQLStatement row(DivesData::commonLogbookDatabaseHandle(),
                     std::string("SELECT ") + Kind::kPictureColumn + ", " + Kind::kPathColumn + " FROM " + Kind::kTable +
                         " WHERE ID=?");
    if (!row) return false;
    row.bindInt64(1, item.primaryKey());
    if (!row.stepRow()) return false;
    if (row.columnIsNull(0)) {
      item.setPhoto(nullptr);
      item.setHasPhoto(false);
    } else {
      LocationItem::Image photo = decoded(row.columnBlob(0), kPhotoSize);
      LocationItem::Image thumbnail = item.thumbnail();
      item.setPhoto(photo);
      if (item.photo()) item.setThumbnail(thumbnail);
      item.setHasPhoto(item.photo() != nullptr);
    }
    item.setPhotoURL(row.columnText(1));
    // What was read is what is stored: neither the path nor this (perhaps reduced) picture is
    // to be written back.
    item.setImageDataDirty(false);
    return true;
  }

  static bool loadThumbnail(Record& item) {
    if (!item.hasPhoto()) {
      item.setThumbnail(nullptr);
      return true;
    }
    LocationItem::Image source = item.photo();
    if (!source) {
      SQLStatement row(DivesData::commonLogbookDatabaseHandle(),
                       std::string("SELECT ") + Kind::kPictureColumn + " FROM " + Kind::kTable + " WHERE ID=?");
      if (!row) return false;
      row.bindInt64(1, item.primaryKey());
      if (!row.stepRow()) return false;
      source = decoded(row.columnBlob(0), std::nullopt);
    }
    item.setThumbnail(source ? fitted(source, kThumbnailSize) : nullptr);
    return true;
  }

  // Inserts a new record or writes what changed of a stored one, then carries a changed name
  // into the dives. `setLogbookUpdated` stamps the dives whose copy of the name is rewritten.
  static bool update(DivesData& data, const std::shared_ptr<Record>& itemPtr, bool setLogbookUpdated) {
    Record& item = *itemPtr;
    if (!item.dirty() && !item.imageDataDirty()) return true;
    sqlite3* db = DivesData::commonLogbookDatabaseHandle();
    if (!db) return false;
    if (item.primaryKey() < 0) return insert(item, itemPtr, db);

    const bool fields = item.dirty();
    const bool path = item.imageDataDirty();
    // Only a picture that itself changed is written: a path edited alone, or a picture read
    // for display, leaves the stored picture as it is.
    const bool picture = path && item.photoChanged();
    std::optional<foundation::Data> png;
    if (picture && !encodedPhoto(item, png)) return false;

    std::string sql = std::string("UPDATE ") + Kind::kTable + " SET ";
    if (fields) sql += std::string(Kind::kFieldsSet) + ", ";
    if (path) sql += std::string(Kind::kPathColumn) + "=?, ";
    if (picture) sql += std::string(Kind::kPictureColumn) + "=?, ";
    sql += "Updated=? WHERE ROWID=?";
    {
      SQLStatement update(db, sql);
      if (!update) return false;
      int index = 1;
      if (fields) index = Kind::bindFields(update, item);
      if (path) update.bindText(index++, item.photoURL());
      if (picture) update.bindBlob(index++, png);
      update.bindText(index++, DivesData::timeStampString());
      update.bindInt64(index, item.primaryKey());
      if (!update.stepDone()) return false;
    }
    if (picture) item.setHasPhoto(png.has_value());
    Kind::afterUpdate(item);
    item.setDirty(false);
    item.setImageDataDirty(false);

    // The dives hear of the new name once every statement of this store is done.
    std::vector<std::shared_ptr<DiveItem>> renamedDives = copyNameIntoLoadedDives(data, item);
    bool outcome = true;
    if (item.nameChanged()) {
      const std::string set = std::string("UPDATE Logbook SET ") + Kind::kDiveNameColumn + "=?";
      const std::string where = std::string(" WHERE ") + Kind::kDiveIDColumn + "=?";
      SQLStatement names(db, setLogbookUpdated ? set + ", Updated=?" + where : set + where);
      if (!names) {
        postDivesChanged(renamedDives);
        return false;
      }
      names.bindText(1, item.name());
      if (setLogbookUpdated) names.bindText(2, DivesData::timeStampString());
      names.bindInt64(setLogbookUpdated ? 3 : 2, item.primaryKey());
      outcome = names.stepDone();
      if (outcome) item.setNameChanged(false);
    }
    postDivesChanged(renamedDives);
    DivesData::postOnMainThread(Kind::kChangedNotification, itemPtr);
    return outcome;
  }

  // The values of the single column of `sql` (one row-id parameter), in the order it yields them.
  template <class Value, class Read>
  static std::vector<Value> columnValues(sqlite3* db, const char* sql, int64_t id, Read read) {
    std::vector<Value> values;
    SQLStatement rows(db, sql);
    if (!rows) return values;
    rows.bindInt64(1, id);
    while (rows.stepRow()) values.push_back(read(rows));
    return values;
  }

  static bool forciblyRemove(DivesData& data, const Record& item) {
    sqlite3* db = DivesData::commonLogbookDatabaseHandle();
    if (!db) return false;
    std::optional<std::string> uuid;
    if (!DivesData::deleteRowReadingUUID(db, Kind::kTable, item.primaryKey(), uuid)) return false;
    return data.addToDeletedRecordsUUID(uuid);
  }

private:
  static bool insert(Record& item, const std::shared_ptr<Record>& itemPtr, sqlite3* db) {
    std::optional<foundation::Data> png;
    if (!encodedPhoto(item, png)) return false;
    {
      // The kept statement goes back (reset, unbound) before any observer hears of the record:
      // an observer may well store another one.
      SQLStatement insert = DivesData::statementCache().statement(Kind::insertSlot(), db);
      if (!insert) return false;
      Kind::bindInsert(insert, item, png, foundation::newUUIDString(), DivesData::timeStampString());
      item.setHasPhoto(png.has_value());
      if (!insert.stepDone()) return false;
    }
    item.setPrimaryKey(sqlite3_last_insert_rowid(db));
    Kind::afterInsert(item);
    item.setDirty(false);
    DivesData::postOnMainThread(Kind::kAddedNotification, itemPtr);
    return true;
  }

  // The PNG of the record's photo, none without one. False when a photo cannot be encoded: the
  // store then fails rather than write the picture away.
  static bool encodedPhoto(const Record& item, std::optional<foundation::Data>& png) {
    png.reset();
    if (!item.photo()) return true;
    foundation::Data data = item.photo()->pngData();
    if (data.empty()) return false;
    png = std::move(data);
    return true;
  }

  // Stored bytes as an image; larger than `limit` (when given) it is scaled down to fit.
  static LocationItem::Image decoded(const std::optional<foundation::Data>& bytes, std::optional<graphics::Size> limit) {
    if (!bytes || bytes->empty()) return nullptr;
    std::shared_ptr<graphics::Image> image = graphics::Image::imageWithData(*bytes);
    if (!image || !limit) return image;
    return fitted(image, *limit);
  }

  static LocationItem::Image fitted(const LocationItem::Image& image, graphics::Size limit) {
    const graphics::Size size = image->size();
    if (size.width <= limit.width && size.height <= limit.height) return image;
    return ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, limit, ui::Screen::mainScreen().scale());
  }

  // Loaded dives linked to the record take its new name, their own location edits kept as they
  // were, and are told to read their location records again. Answers the dives whose name was
  // rewritten, in list order, for their notifications.
  static std::vector<std::shared_ptr<DiveItem>> copyNameIntoLoadedDives(DivesData& data, const Record& item) {
    std::vector<std::shared_ptr<DiveItem>> renamed;
    if (!data.diveList_) return renamed;
    for (const std::shared_ptr<DiveItem>& dive : *data.diveList_) {
      if (!Kind::links(*dive, item.primaryKey())) continue;
      if (Kind::diveName(*dive) != item.name()) {
        const bool locationDirty = dive->locationDataDirty();
        Kind::setDiveName(*dive, item.name());
        dive->setLocationDataDirty(locationDirty);
        renamed.push_back(dive);
      }
      dive->purgeExpandedLocationData();
    }
    return renamed;
  }
  static void postDivesChanged(const std::vector<std::shared_ptr<DiveItem>>& dives) {
    for (const std::shared_ptr<DiveItem>& dive : dives) DivesData::postOnMainThread(DiveItemChangedNotification, dive);
  }
};
