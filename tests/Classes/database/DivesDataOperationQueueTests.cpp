#include "database/DivesDataOperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Classes/database/RecordStorageSupport.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "database/EquipmentItem.h"
#include "database/TripItem.h"
#include "support/TestImages.h"

using namespace benthar::test;

namespace {

class DivesDataOperationQueueTest : public RecordStorageTest {
protected:
  // Stores the PNG of `image` into the picture column of one row.
  void storePicture(const std::string& sql, const graphics::Image& image, int64_t id) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    foundation::Data png = image.pngData();
    sqlite3_bind_blob(stmt, 1, png.data(), static_cast<int>(png.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, id);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
  }
  // Holds the queue's one worker until released (or cancelled), so loads queue up behind it.
  void holdWorker(DivesDataOperationQueue& queue) {
    queue.addOperationWithBlock([this](dispatch::Operation& op) {
      while (!released_.load() && !op.isCancelled()) std::this_thread::yield();
    });
  }
  void releaseWorker() { released_.store(true); }

private:
  std::atomic<bool> released_{false};
};

TEST_F(DivesDataOperationQueueTest, ThumbnailsFitFortyPointsAndArriveOnTheMainThread) {
  exec("INSERT INTO Place (ID, Place) VALUES (1, 'Reef'); INSERT INTO Country (ID, Country) VALUES (1, 'Malta');"
       "INSERT INTO Trip (ID, TripName) VALUES (1, 'Gozo')");
  auto tall = makeImage(30, 50, [](int, int) { return opaque(0, 128, 0); });
  auto square = letterGrid(40);  // 120 × 80
  auto fits = makeImage(40, 40, [](int x, int) { return x < 20 ? opaque(255, 0, 0) : opaque(0, 0, 255); });
  storePicture("UPDATE Place SET Map=? WHERE ID=?", *tall, 1);
  storePicture("UPDATE Country SET FlagPic=? WHERE ID=?", *fits, 1);
  storePicture("UPDATE Trip SET Photo=? WHERE ID=?", *square, 1);

  DivesDataOperationQueue queue;
  ASSERT_NE(queue.database(), nullptr);
  auto site = std::make_shared<DiveSiteItem>(1);
  site->setHasPhoto(true);
  auto country = std::make_shared<CountryItem>(1);
  country->setHasPhoto(true);
  auto trip = std::make_shared<TripItem>(1);
  trip->setHasPhoto(true);
  // Held in memory, not stored at all: scaled without a read.
  auto equipment = std::make_shared<EquipmentItem>(77);
  equipment->setPhoto(tall);
  equipment->setHasPhoto(true);
  // Known to have no photo: none at once, without a read (the row does not even exist).
  auto without = std::make_shared<EquipmentItem>(78);
  without->setThumbnail(letterGrid(1));
  without->setCheckedPhoto(true);
  without->setHasPhoto(false);

  queue.loadThumbnailForDiveSiteItem(site);
  queue.loadThumbnailForCountryItem(country);
  queue.loadThumbnailForTripItem(trip);
  queue.loadThumbnailForEquipmentItem(equipment);
  queue.loadThumbnailForEquipmentItem(without);
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_FALSE(site->thumbnail() || country->thumbnail() || trip->thumbnail() || equipment->thumbnail())
      << "only the main thread sets thumbnails";
  runUntilIdle();

  ASSERT_TRUE(site->thumbnail() && country->thumbnail() && trip->thumbnail() && equipment->thumbnail());
  EXPECT_EQ(site->thumbnail()->size(), (graphics::Size{24, 40}));
  EXPECT_EQ(equipment->thumbnail()->size(), (graphics::Size{24, 40}));
  EXPECT_EQ(trip->thumbnail()->size().width, 40);
  EXPECT_NEAR(trip->thumbnail()->size().height, 80.0 / 3, 0.5);
  EXPECT_EQ(readLetterGrid(*trip->thumbnail(), trip->thumbnail()->pixelWidth() / 3), "ABC/DEF");
  // At most 40 × 40 points: handed over as it came.
  EXPECT_EQ(country->thumbnail()->size(), (graphics::Size{40, 40}));
  EXPECT_EQ(country->thumbnail()->scale(), 1.0) << "not redrawn at the screen's scale";
  EXPECT_EQ(wordAt(*country->thumbnail(), 39, 0), opaque(0, 0, 255));
  EXPECT_EQ(without->thumbnail(), nullptr);
}

TEST_F(DivesDataOperationQueueTest, DeletedRowsAndReleasedRecordsGetNoHandOver) {
  DivesDataOperationQueue queue;
  auto gone = std::make_shared<EquipmentItem>(5);
  gone->setHasPhoto(true);
  auto previous = letterGrid(1);
  gone->setThumbnail(previous);
  gone->setCheckedPhoto(false);
  queue.loadThumbnailForEquipmentItem(gone);

  auto released = std::make_shared<EquipmentItem>(6);
  released->setPhoto(letterGrid(2));
  queue.loadThumbnailForEquipmentItem(released);
  std::weak_ptr<EquipmentItem> watch = released;
  released.reset();

  queue.waitUntilAllOperationsAreFinished();
  runUntilIdle();
  EXPECT_EQ(gone->thumbnail(), previous);
  EXPECT_FALSE(gone->checkedPhoto());
  EXPECT_TRUE(watch.expired());
}

TEST_F(DivesDataOperationQueueTest, InvalidateDropsQueuedLoadsAndALaterLoadStillArrives) {
  exec("INSERT INTO Trip (ID, TripName) VALUES (1, 'Gozo')");
  storePicture("UPDATE Trip SET Photo=? WHERE ID=?", *letterGrid(20), 1);
  DivesDataOperationQueue queue;
  auto trip = std::make_shared<TripItem>(1);
  trip->setHasPhoto(true);

  holdWorker(queue);
  queue.loadThumbnailForTripItem(trip);
  queue.invalidate();  // cancels the held worker as well as the queued load
  runUntilIdle();
  EXPECT_EQ(trip->thumbnail(), nullptr);
  EXPECT_FALSE(trip->checkedPhoto()) << "the cancelled load never ran";
  EXPECT_EQ(queue.operationCount(), 0u);

  // The list reloads and asks again.
  holdWorker(queue);
  queue.loadThumbnailForTripItem(trip);
  releaseWorker();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(trip->thumbnail(), nullptr);
  runUntilIdle();
  ASSERT_TRUE(trip->thumbnail());
  EXPECT_EQ(trip->thumbnail()->size().width, 40);
}

}  // namespace
