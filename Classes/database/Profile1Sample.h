// Profile1Sample: one record of a dive's first sample block — depth, event flags and two codes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "sample blocks are little-endian byte images of these records");

struct Profile1Sample {
  float depth = 0;       // metres
  uint8_t deco = 0;      // 1 while a decompression obligation was reported
  uint8_t rbt = 0;       // 1 at a remaining-bottom-time alarm
  uint8_t ascent = 0;    // 1 at an ascent-rate warning
  uint8_t error = 0;     // 1 at an error
  uint8_t workload = 0;  // 1 at a breathing or workload alarm
  char code1 = '0';      // a printable character carried through unchanged; '0' for nothing
  char code2 = '0';
  uint8_t filler = 0;    // always 0
};

static_assert(sizeof(Profile1Sample) == 12 && offsetof(Profile1Sample, deco) == 4 &&
                  offsetof(Profile1Sample, code1) == 9 && offsetof(Profile1Sample, filler) == 11,
              "Profile1Sample is an exchange layout");
