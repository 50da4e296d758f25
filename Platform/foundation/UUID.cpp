#include "Platform/foundation/UUID.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>

namespace foundation {

std::string newUUIDString() {
  static std::mutex m;
  static std::mt19937_64 engine = [] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }();
  uint8_t b[16];
  {
    std::lock_guard<std::mutex> l(m);
    uint64_t hi = engine(), lo = engine();
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(hi >> (8 * i));
    for (int i = 0; i < 8; ++i) b[8 + i] = uint8_t(lo >> (8 * i));
  }
  b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = uint8_t((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char out[37];
  std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

bool isUUIDString(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

}  // namespace foundation
