// The location row: when it waits for a thumbnail, what one arrival does, and its layout.
#include <gtest/gtest.h>

#include "Platform/ui/Application.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Window.h"
#include "browsing/LocationItemWithPhotoCell.h"
#include "database/CityItem.h"
#include "database/DiveSiteItem.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

using Cell = LocationItemWithPhotoCell;

class LocationCellTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
  }
  static std::shared_ptr<graphics::Image> square(int side) {
    return makeImage(side, side, [](int, int) { return opaque(10, 120, 200); });
  }
  static std::shared_ptr<DiveSiteItem> site(const std::string& name, bool checked, bool hasPhoto) {
    auto s = std::make_shared<DiveSiteItem>(7);
    s->setName(name);
    s->setCheckedPhoto(checked);
    s->setHasPhoto(hasPhoto);
    return s;
  }
};

TEST_F(LocationCellTest, ARecordKnownToHaveNoPhotoIsNotWatched) {
  Cell cell(ui::TableViewCellStyle::Default, "DiveSitesCell");
  auto plain = site("Blue Hole", true, false);
  cell.setItem(plain);
  EXPECT_EQ(cell.textLabel()->text(), "Blue Hole");
  EXPECT_EQ(cell.imageView()->image(), Cell::defaultImage());
  EXPECT_FALSE(cell.observingThumbnail());
  plain->setThumbnail(square(40));
  EXPECT_EQ(cell.imageView()->image(), Cell::defaultImage()) << "an unwatched record's thumbnail is not taken";

  auto withPhoto = site("Canyon", true, true);
  auto thumb = square(40);
  withPhoto->setThumbnail(thumb);
  cell.setItem(withPhoto);
  EXPECT_EQ(cell.imageView()->image(), thumb) << "a thumbnail already there shows at once";
  EXPECT_FALSE(cell.observingThumbnail());
}

TEST_F(LocationCellTest, OneThumbnailChangeEndsTheWaitAndANullOneKeepsThePlaceholder) {
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "has a photo" : "not looked up yet");
    Cell cell(ui::TableViewCellStyle::Default, "DiveSitesCell");
    auto s = site("Wall", checked, checked);
    cell.setItem(s);
    ASSERT_TRUE(cell.observingThumbnail());
    auto first = square(40);
    s->setThumbnail(first);
    EXPECT_EQ(cell.imageView()->image(), first);
    EXPECT_FALSE(cell.observingThumbnail());
    s->setThumbnail(square(20));
    EXPECT_EQ(cell.imageView()->image(), first) << "a second change is not seen";
  }
  Cell cell(ui::TableViewCellStyle::Default, "CityCell");
  auto city = std::make_shared<CityItem>(3);
  cell.setItem(city);
  ASSERT_TRUE(cell.observingThumbnail());
  city->setThumbnail(nullptr);
  EXPECT_EQ(cell.imageView()->image(), Cell::defaultImage());
  EXPECT_FALSE(cell.observingThumbnail());
}

TEST_F(LocationCellTest, AReusedCellIgnoresTheFirstRecordsLateThumbnail) {
  Cell cell(ui::TableViewCellStyle::Default, "DiveSitesCell");
  auto loading = site("Reef", false, false);
  cell.setItem(loading);
  cell.prepareForReuse();
  EXPECT_FALSE(cell.observingThumbnail()) << "reuse drops the wait";
  auto other = site("Drop-off", true, false);
  cell.setItem(other);
  loading->setThumbnail(square(40));
  EXPECT_EQ(cell.imageView()->image(), Cell::defaultImage());
  EXPECT_EQ(cell.textLabel()->text(), "Drop-off");

  // Without reuse, a new record also ends the wait for the old one.
  auto third = site("Pinnacle", false, false);
  cell.setItem(third);
  cell.setItem(other);
  third->setThumbnail(square(40));
  EXPECT_EQ(cell.imageView()->image(), Cell::defaultImage());
}

TEST_F(LocationCellTest, TheImageIsCentredInItsColumnAndTheNameBesideIt) {
  auto shared = std::make_shared<Cell>(ui::TableViewCellStyle::Default, "DiveSitesCell");
  Cell& cell = *shared;
  cell.setFrame(ui::Rect{0, 0, 320, 44});
  auto s = site("Blue Hole", true, true);
  s->setThumbnail(makeImage(30, 20, [](int, int) { return opaque(0, 0, 0); }));
  cell.setItem(s);
  cell.layoutIfNeeded();
  const ui::Rect image = cell.locationItemCellImageViewFrame();
  EXPECT_DOUBLE_EQ(image.x(), 10);  // (40 - 30) / 2 + 5
  EXPECT_DOUBLE_EQ(image.y(), 12);
  EXPECT_EQ(cell.imageView()->frame(), image);

  s->setThumbnail(nullptr);
  auto wide = std::make_shared<DiveSiteItem>(8);
  wide->setThumbnail(makeImage(60, 20, [](int, int) { return opaque(0, 0, 0); }));
  cell.setItem(wide);
  cell.layoutIfNeeded();
  EXPECT_DOUBLE_EQ(cell.locationItemCellImageViewFrame().x(), -5) << "a wider image starts left of 5";
  const ui::Rect text = cell.locationItemCellTextLabelFrame();
  EXPECT_DOUBLE_EQ(text.x(), 55);
  EXPECT_DOUBLE_EQ(text.width(), cell.contentView()->bounds().width() - 65);
}

TEST_F(LocationCellTest, ALongNameWrapsOntoTwoLinesUncut) {
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  for (const char* name : {"Blue Hole", "Shark and Yolanda Reef, Ras Mohamed Park"}) {
    SCOPED_TRACE(name);
    auto cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, "DiveSitesCell");
    cell->setFrame(ui::Rect{0, 100, 320, 44});
    cell->setItem(site(name, true, false));
    window->addSubview(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->text(), name);
    for (const auto& finding : ui::checkLayout(*window)) ADD_FAILURE() << ui::layoutFindingLine(finding);
    cell->removeFromSuperview();
  }
}

}  // namespace
}  // namespace benthar::test
