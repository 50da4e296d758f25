#include "database/DiveItem.h"

#include <cassert>

#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "database/TankItem.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"

const DiveItem::Expanded DiveItem::kNoExpanded{};

DiveItem::DiveItem() : DiveItem(-1) {}

DiveItem::DiveItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

DiveItem::DiveItem(int64_t primaryKey, int64_t diveNumber) : DiveItem(primaryKey) {
  diveNumber_ = diveNumber;
}

DiveItem::DiveItem(int64_t primaryKey, int64_t diveNumber, std::optional<foundation::Date> diveDate,
                   std::optional<foundation::Date> entryTime)
    : DiveItem(primaryKey, diveNumber) {
  diveDate_ = diveDate;
  entryTime_ = entryTime;
}

DiveItem::~DiveItem() = default;

namespace {

// The display text of `code` among `keys` (index = code), from string table `table`.
template <size_t N>
std::string textForCode(int32_t code, const std::array<const char*, N>& keys, const std::string& table = "") {
  if (code < 0 || static_cast<size_t>(code) >= N || keys[code] == nullptr) return "";
  return foundation::Bundle::main().localizedString(keys[code], table, "");
}

}  // namespace

std::string DiveItem::stringForWaterType(int32_t code) {
  return textForCode(code, std::array<const char*, 4>{nullptr, "Salt", "Fresh", "Brackish"});
}

std::string DiveItem::stringForEntryType(int32_t code) {
  return textForCode(code, std::array<const char*, 3>{nullptr, "Shore", "Boat"});
}

std::string DiveItem::stringForTankType(int32_t code) {
  return textForCode(code, std::array<const char*, 4>{nullptr, "Aluminum", "Steel", "Carbon"});
}

std::string DiveItem::stringForVisibilityType(int32_t code) {
  return textForCode(code, std::array<const char*, 4>{nullptr, "Good", "Average", "Bad"});
}

std::string DiveItem::stringForSupplyType(int32_t code) {
  return textForCode(code, std::array<const char*, 3>{"Open Circuit", "SCR", "CCR"}, "AdditionalStrings");
}

std::shared_ptr<graphics::Image> DiveItem::imageForSupplyType(int32_t code) {
  const char* name = code == SupplyTypeSCR ? "SCR_upright" : code == SupplyTypeCCR ? "CCR_upright" : "tank_upright_single";
  std::optional<std::filesystem::path> path = foundation::Bundle::main().pathForResource(name, "png");
  if (!path) return nullptr;
  return graphics::Image::imageWithContentsOfFile(path->string());
}

const DiveItem::ProfileBlock& DiveItem::profileData(int block) const {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  return profileBlocks_[block - 1];
}

uint32_t DiveItem::profilePoints(int block) const {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  return profilePoints_[block - 1].load();
}

void DiveItem::setProfileData(int block, ProfileBlock data) {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  ProfileBlock& slot = profileBlocks_[block - 1];
  if (slot == data) return;
  if (slot && data && *slot == *data) return;
  uint32_t points = data ? static_cast<uint32_t>(data->size() / kProfileSampleSizes[block - 1]) : 0;
  slot = std::move(data);
  profilePoints_[block - 1].store(points);
}

void DiveItem::purgeExpandedLocationData() {
  if (holdCount_ > 0 || !expandedLocationData_) return;
  expandedLocationData_ = false;
  diveSiteItem_.reset();
  cityItem_.reset();
  countryItem_.reset();
}

void DiveItem::purgeAdditionalData() {
  if (holdCount_ > 0) return;
  for (int block = 1; block <= 5; ++block) {
    profileBlocks_[block - 1].reset();
    profilePoints_[block - 1].store(0);
  }
  purgeExpandedLocationData();
  // The location fields are read by both loads (site with the base group, city and country with
  // the expanded one), so an unsaved location edit keeps both groups in memory.
  if (expanded_ && !expandedDataDirty_ && !locationDataDirty_) {
    expanded_ = false;
    expandedFields_.reset();
    city_.reset();
    cityID_.reset();
    country_.reset();
    countryID_.reset();
  }
  if (baseDataLoaded_ && !baseDiveDataDirty_ && !locationDataDirty_) {
    baseDataLoaded_ = false;
    diveSite_.reset();
    diveTime_.reset();
    diveDepth_.reset();
    diveSiteID_.reset();
  }
}
