// The profile operations of DivesData: a dive's sample blocks written to and read from the
// fixed-width text of its Logbook row, and the figures derived while reading.
#include "database/DivesData.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "database/DiveItem.h"
#include "database/ProfileFigures.h"
#include "database/ProfileText.h"
#include "database/SQLStatement.h"
#include "database/Savepoint.h"
#include "database/TankItem.h"

namespace {

StatementCache::Slot kProfileUpdate{"UPDATE Logbook SET ProfileInt=?, Profile=?, Updated=? WHERE ROWID=?"};
StatementCache::Slot kProfileSelect{
    "SELECT ProfileInt, Profile, Profile2, Profile3, Profile4, Profile5 FROM Logbook WHERE ID=?"};

StatementCache::Slot kProfile23Update{"UPDATE Logbook SET Profile2=?, Profile3=?, Updated=? WHERE ROWID=?"};
StatementCache::Slot kProfile45Update{"UPDATE Logbook SET Profile4=?, Profile5=?, Updated=? WHERE ROWID=?"};

// The text of block `block`, or NULL when the dive has none.
void bindBlock(SQLStatement& s, int index, const DiveItem& dive, int block) {
  const DiveItem::ProfileBlock& data = dive.profileData(block);
  if (!data) return s.bindNull(index);
  s.bindText(index, ProfileText::encode(block, *data));
}

// Writes one pair of further blocks; a pair of which the dive holds neither is left as stored.
bool updateBlockPair(sqlite3* db, StatementCache::Slot& pair, const DiveItem& dive, int first, const std::string& stamp) {
  if (!dive.profileData(first) && !dive.profileData(first + 1)) return true;
  SQLStatement update = DivesData::statementCache().statement(pair, db);
  if (!update) return false;
  bindBlock(update, 1, dive, first);
  bindBlock(update, 2, dive, first + 1);
  update.bindText(3, stamp);
  update.bindInt64(4, dive.primaryKey());
  return update.stepDone();
}

std::string_view columnTextView(const SQLStatement& row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), column));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(row.get(), column))};
}

}  // namespace

bool DivesData::updateDiveItemProfile(DiveItem& dive) {
  if (!dive.profile1Data()) return false;
  // A dive not stored yet has no row: nothing would be written, so nothing is reported written.
  if (dive.primaryKey() < 0) return false;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  const std::string stamp = timeStampString();
  // The three statements go together or not at all: a profile half written would pair the new
  // depths with the old temperatures and tanks.
  return Savepoint::run(db, "updateDiveItemProfile", [&] {
    SQLStatement update = statementCache().statement(kProfileUpdate, db);
    if (!update) return false;
    update.bindInt64(1, int64_t{dive.profileInterval()});
    update.bindText(2, ProfileText::encode(1, *dive.profile1Data()));
    update.bindText(3, stamp);
    update.bindInt64(4, dive.primaryKey());
    if (!update.stepDone() || sqlite3_changes(db) != 1) return false;
    return updateBlockPair(db, kProfile23Update, dive, 2, stamp) && updateBlockPair(db, kProfile45Update, dive, 4, stamp);
  });
}

bool DivesData::loadProfileDataForItem(DiveItem& dive) {
  if (!dive.hasProfile()) return false;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  SQLStatement row = statementCache().statement(kProfileSelect, db);
  if (!row) return false;
  row.bindInt64(1, dive.primaryKey());
  if (!row.stepRow()) return false;

  const auto interval = static_cast<uint32_t>(row.columnInt64(0));
  if (row.columnIsNull(1)) {
    for (int block = 1; block <= ProfileText::kBlockCount; ++block) dive.setProfileData(block, nullptr);
    return true;
  }
  const std::string_view depths = columnTextView(row, 1);
  // Too short for one record: the stored profile is unusable, so the dive keeps what it holds.
  if (depths.size() < ProfileText::recordWidth(1)) return true;

  // A further column shorter than one record leaves that block as the dive holds it. The figures
  // need only the depths and the tanks; the other blocks are kept as their texts and decoded
  // when first asked for.
  const auto blockText = [&](int block) {
    const std::string_view text = columnTextView(row, block);
    return text.size() >= ProfileText::recordWidth(block) ? text : std::string_view();
  };
  std::array<DiveItem::ProfileBlock, 2> blocks;
  blocks[0] = ProfileText::decodeShared(1, depths);
  if (const std::string_view text = blockText(2); !text.empty()) blocks[1] = ProfileText::decodeShared(2, text);

  const DiveItem::ProfileBlock& tanks = blocks[1];
  const ProfileFigures figures(*blocks[0], tanks ? std::optional<std::span<const uint8_t>>(*tanks) : std::nullopt);
  if (tanks) {
    dive.setProfile2Data(tanks);
    dive.setMaxTemp(figures.maxTemp());
    dive.setMinTemp(figures.minTemp());
  }
  dive.setProfile1Data(blocks[0]);
  dive.setProfileInterval(interval);
  dive.setAvergaeDepth(figures.averageDepth());
  dive.setMaxDepth(figures.maxDepth());

  if (!tanks) {
    dive.setTankAverageDepth(figures.averageDepth());
    dive.setTankDiveTime(static_cast<float>(static_cast<double>(figures.depthSamples()) * interval / 60.0));
  } else {
    dive.setTankAverageDepth(figures.averageDepthOfTank(0).value_or(figures.averageDepth()));
    dive.setTankDiveTime(figures.diveTimeOfTank(0, interval));
    if (dive.tanksUsed()) {
      for (const auto& tank : *dive.tanksUsed()) {
        const int number = static_cast<int>(tank->tankID().value_or(0));
        if (number < 1 || number >= ProfileFigures::kTankCount || figures.samplesOfTank(number) == 0) continue;
        tank->setTankAverageDepth(figures.averageDepthOfTank(number));
        tank->setTankDiveTime(figures.diveTimeOfTank(number, interval));
      }
    }
  }
  for (int block = 3; block <= ProfileText::kBlockCount; ++block)
    if (const std::string_view text = blockText(block); !text.empty()) dive.setProfileText(block, ProfileText::copyShared(text));
  return true;
}
