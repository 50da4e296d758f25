#include "database/DiveItem.h"

#include <cassert>
#include <mutex>
#include <string_view>

#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "database/ProfileText.h"
#include "database/TankItem.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageNamed.h"

const DiveItem::Expanded DiveItem::kNoExpanded{};
const DiveItem::Base DiveItem::kNoBase{};
const DiveItem::Detail DiveItem::kNoDetail{};

DiveItem::DiveItem() : DiveItem(-1) {}

DiveItem::DiveItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

DiveItem::DiveItem(int64_t primaryKey, int64_t diveNumber) : DiveItem(primaryKey) {
  diveNumber_ = diveNumber;
  setHas(kHasDiveNumber, true);
}

DiveItem::DiveItem(int64_t primaryKey, int64_t diveNumber, std::optional<foundation::Date> diveDate,
                   std::optional<foundation::Date> entryTime)
    : DiveItem(primaryKey, diveNumber) {
  setHas(kHasDiveDate, diveDate.has_value());
  diveDate_ = diveDate.value_or(foundation::Date{});
  setHas(kHasEntryTime, entryTime.has_value());
  entryTime_ = entryTime.value_or(foundation::Date{});
}

DiveItem::~DiveItem() { delete heldBase(); }

DiveItem::Base::~Base() { delete detail.load(std::memory_order_acquire); }

DiveItem::Base& DiveItem::mb() {
  uintptr_t word = base_.load(std::memory_order_acquire);
  if (word & ~kPresenceBits) return *reinterpret_cast<Base*>(word & ~kPresenceBits);
  auto made = std::make_unique<Base>();
  // The presence bits may change meanwhile; the base is set once, whatever they are.
  while (!base_.compare_exchange_weak(word, word | reinterpret_cast<uintptr_t>(made.get()), std::memory_order_acq_rel,
                                      std::memory_order_acquire))
    if (word & ~kPresenceBits) return *reinterpret_cast<Base*>(word & ~kPresenceBits);
  return *made.release();
}

DiveItem::Detail& DiveItem::md() {
  std::atomic<Detail*>& held = mb().detail;
  Detail* detail = held.load(std::memory_order_acquire);
  if (detail) return *detail;
  auto made = std::make_unique<Detail>();
  if (held.compare_exchange_strong(detail, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *detail;
}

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
  const char* name = code == SupplyTypeSCR        ? "SCR_upright.png"
                     : code == SupplyTypeCCR      ? "CCR_upright.png"
                                                  : "tank_upright_single.png";
  return ui::imageNamed(name);
}

namespace {

uint8_t profileTextBit(int block) { return static_cast<uint8_t>(1u << (block - 1)); }

// A kept text is decoded at most once per load, so one lock serves every dive.
std::mutex& profileTextMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

const DiveItem::ProfileBlock& DiveItem::profileData(int block) const {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  Detail* detail = heldDetail();
  if (!detail) return kNoDetail.profileBlocks[block - 1];
  // Readers touch the slot only once its bit is clear, and it is cleared only after the samples
  // are in, so a reader never sees the text.
  if (detail->profileTexts.load(std::memory_order_acquire) & profileTextBit(block)) decodeProfileText(*detail, block);
  return detail->profileBlocks[block - 1];
}

void DiveItem::decodeProfileText(Detail& detail, int block) const {
  std::lock_guard<std::mutex> lock(profileTextMutex());
  if (!(detail.profileTexts.load(std::memory_order_acquire) & profileTextBit(block))) return;
  ProfileBlock& slot = detail.profileBlocks[block - 1];
  slot = ProfileText::decodeShared(block, std::string_view(reinterpret_cast<const char*>(slot->data()), slot->size()));
  detail.profileTexts.fetch_and(static_cast<uint8_t>(~profileTextBit(block)), std::memory_order_release);
}

uint32_t DiveItem::profilePoints(int block) const {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  return d().profilePoints[block - 1].load();
}

void DiveItem::setProfileData(int block, ProfileBlock data) {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  const Detail& held = d();
  const ProfileBlock& current = held.profileBlocks[block - 1];
  // A kept text is no sample block to compare with.
  if (!(held.profileTexts.load(std::memory_order_acquire) & profileTextBit(block))) {
    if (current == data) return;
    if (current && data && *current == *data) return;
  }
  uint32_t points = data ? static_cast<uint32_t>(data->size() / kProfileSampleSizes[block - 1]) : 0;
  Detail& detail = md();
  // Writers never run beside readers, so plain stores do; the bit still goes before the slot.
  if (const uint8_t texts = detail.profileTexts.load(std::memory_order_relaxed); texts & profileTextBit(block))
    detail.profileTexts.store(static_cast<uint8_t>(texts & ~profileTextBit(block)), std::memory_order_release);
  detail.profileBlocks[block - 1] = std::move(data);
  detail.profilePoints[block - 1].store(points);
}

void DiveItem::setProfileText(int block, ProfileBlock text) {
  assert(block >= 1 && block <= 5 && "profile blocks are numbered 1 to 5");
  if (!text) return setProfileData(block, nullptr);
  const auto points = static_cast<uint32_t>(text->size() / ProfileText::recordWidth(block));
  Detail& detail = md();
  detail.profileBlocks[block - 1] = std::move(text);
  detail.profilePoints[block - 1].store(points);
  detail.profileTexts.store(static_cast<uint8_t>(detail.profileTexts.load(std::memory_order_relaxed) | profileTextBit(block)),
                           std::memory_order_release);
}

void DiveItem::purgeExpandedLocationData() {
  if (holdCount() > 0 || !expandedLocationData()) return;
  setExpandedLocationData(false);
  if (Detail* detail = heldDetail()) {
    detail->diveSiteItem.reset();
    detail->cityItem.reset();
    detail->countryItem.reset();
  }
}

void DiveItem::purgeAdditionalData() {
  if (holdCount() > 0) return;
  purgeExpandedLocationData();
  // Fields never set are held nowhere, so there is nothing of theirs to drop.
  Detail* detail = heldDetail();
  if (detail) {
    detail->profileTexts.store(0, std::memory_order_release);
    for (int block = 1; block <= 5; ++block) {
      detail->profileBlocks[block - 1].reset();
      detail->profilePoints[block - 1].store(0);
    }
  }
  // The location fields are read by both loads (site with the base group, city and country with
  // the expanded one), so an unsaved location edit keeps both groups in memory.
  if (expanded() && !expandedDataDirty() && !locationDataDirty()) {
    setExpanded(false);
    if (detail) {
      detail->expanded.reset();
      detail->city.reset();
      detail->cityID.reset();
      detail->country.reset();
      detail->countryID.reset();
    }
  }
  if (baseDataLoaded() && !baseDiveDataDirty() && !locationDataDirty()) {
    setBaseDataLoaded(false);
    // The site becomes none, not the empty text of a record never read.
    Base& b = mb();
    b.diveSite.reset();
    b.diveTime.reset();
    b.diveDepth.reset();
    b.diveSiteID.reset();
  }
}
