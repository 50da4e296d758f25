// ProfileText: the stored text of a dive's sample blocks — fixed-width ASCII records without
// separators, decimal points or a count, shared byte for byte with the desktop program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Platform/foundation/Value.h"

class ProfileText {
public:
  // Blocks are numbered 1 to 5, like the columns Profile, Profile2 ... Profile5.
  static constexpr int kBlockCount = 5;
  // Bytes of one in-memory sample record (Profile1Sample ... Profile5Sample), by block.
  static constexpr std::array<size_t, kBlockCount> kSampleSizes = {12, 16, 16, 12, 24};
  // Characters of one stored record, by block.
  static constexpr std::array<size_t, kBlockCount> kRecordWidths = {12, 11, 14, 9, 19};

  static size_t sampleSize(int block) { return kSampleSizes.at(static_cast<size_t>(block - 1)); }
  static size_t recordWidth(int block) { return kRecordWidths.at(static_cast<size_t>(block - 1)); }

  // The text of the whole samples in `samples`; bytes after the last whole sample are not
  // written. A value outside its field's range is written as the nearest value that fits (a
  // value that is not a number as 0), and a code that is not printable ASCII as '0', so every
  // record keeps its width and reads back as close as the field allows.
  static std::string encode(int block, std::span<const uint8_t> samples);
  // The samples of the whole records of `text`; characters after the last whole record are
  // ignored. A field that is not digits reads as the digits before the first other character.
  static foundation::Data decode(int block, std::string_view text);
  // The same into `samples`, which is resized to fit and keeps its room for the next use.
  static void decodeInto(int block, std::string_view text, foundation::Data& samples);

  // Bytes shared by their holders in a buffer that goes back to a small pool when the last one
  // drops it, so that loading dive after dive reuses the same memory.
  using SharedData = std::shared_ptr<const foundation::Data>;
  // The samples of `text`, as decodeInto gives them.
  static SharedData decodeShared(int block, std::string_view text);
  // The characters of `text`.
  static SharedData copyShared(std::string_view text);
};
