#include "database/ProfileText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile3Sample.h"
#include "database/Profile4Sample.h"
#include "database/Profile5Sample.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BENTHAR_PROFILE_TEXT_VECTORS 1
#endif

namespace {

constexpr int64_t powerOfTen(int exponent) {
  int64_t value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

// Rounds 0 <= x < 2^52 to the nearest integer, ties to even, as printf rounds in the default
// rounding mode: adding 2^52 leaves no room for a fraction (without fast-math the compiler keeps
// both steps). Cheaper than nearbyint, which consults the floating-point environment.
inline double roundToNearestEven(double x) {
  constexpr double kTwoTo52 = 4503599627370496.0;
  return (x + kTwoTo52) - kTwoTo52;
}

// "00" to "99", two characters for each value below 100.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

inline void writePair(char* out, uint32_t value) { std::memcpy(out, &kDigitPairs[2 * value], 2); }

// Writes `magnitude` (below 10^Digits) as exactly `Digits` decimal digits, zero-padded.
template <int Digits>
inline void writeDigits(char* out, int64_t magnitude) {
  static_assert(Digits >= 1 && Digits <= 5);
  const auto n = static_cast<uint32_t>(magnitude);
  if constexpr (Digits == 1) {
    out[0] = static_cast<char>('0' + n);
  } else if constexpr (Digits == 2) {
    writePair(out, n);
  } else if constexpr (Digits == 3) {
    out[0] = static_cast<char>('0' + n / 100);
    writePair(out + 1, n % 100);
  } else if constexpr (Digits == 4) {
    writePair(out, n / 100);
    writePair(out + 2, n % 100);
  } else {
    out[0] = static_cast<char>('0' + n / 10000);
    writePair(out + 1, n / 100 % 100);
    writePair(out + 3, n % 100);
  }
}

// A number written as printf writes it with a zero-padded conversion and the point removed:
// `Chars` characters holding the sign (when negative) and the digits, `Decimals` of them after
// the point that is left out. The value is rounded as printf rounds (to nearest, ties to even,
// on the exact binary value) and then clamped to what the characters can hold.
template <int Chars, int Decimals>
inline void writeNumber(char* out, double value) {
  // A negative number needs its sign plus one digit before the point and every decimal.
  constexpr bool kNegativeFits = Chars >= Decimals + 2;
  constexpr int64_t kLargest = powerOfTen(Chars) - 1;
  constexpr int64_t kLargestNegative = kNegativeFits ? powerOfTen(Chars - 1) - 1 : 0;
  if (std::isnan(value)) value = 0;
  bool negative = std::signbit(value);
  // A float times a power of ten up to 100 is exact in a double, so the rounding sees the same
  // value printf rounds.
  double scaled = std::fabs(value) * static_cast<double>(powerOfTen(Decimals));
  int64_t magnitude = scaled >= static_cast<double>(kLargest) ? kLargest : static_cast<int64_t>(roundToNearestEven(scaled));
  if constexpr (kNegativeFits) {
    if (negative) {
      out[0] = '-';
      writeDigits<Chars - 1>(out + 1, std::min(magnitude, kLargestNegative));
      return;
    }
  } else if (negative) {
    magnitude = 0;
  }
  writeDigits<Chars>(out, std::min(magnitude, kLargest));
}

inline void writeFlag(char* out, uint8_t flag) { *out = (flag & 1) ? '1' : '0'; }

// A code that would not survive as one ASCII character of the text is stored as '0'.
inline void writeCode(char* out, char code) {
  const auto byte = static_cast<unsigned char>(code);
  *out = (byte >= 0x20 && byte <= 0x7e) ? code : '0';
}

// Leading white space, an optional sign, then digits up to the first other character; no digits
// give 0. The fields are at most five characters, so nothing overflows.
int32_t readNumberSlowly(const char* field, int width) {
  int i = 0;
  while (i < width && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < width && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  int32_t value = 0;
  for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

// Every pair of characters, read as a 16-bit little-endian key, to its two-digit value, or to
// kNotDigits when either character is not a digit. A field is read a pair at a time: the table's
// hot entries are ten cache lines, and half the characters need no arithmetic of their own.
constexpr uint8_t kNotDigits = 0x80;
constexpr auto kPairValues = [] {
  std::array<uint8_t, 65536> table{};
  for (size_t key = 0; key < table.size(); ++key) {
    const size_t first = key & 0xff, second = key >> 8;
    const bool digits = first >= '0' && first <= '9' && second >= '0' && second <= '9';
    table[key] = digits ? static_cast<uint8_t>((first - '0') * 10 + (second - '0')) : kNotDigits;
  }
  return table;
}();
constexpr auto kDigitValues = [] {
  std::array<uint8_t, 256> table{};
  for (size_t c = 0; c < table.size(); ++c) table[c] = c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : kNotDigits;
  return table;
}();

inline uint32_t pairAt(const char* p) {
  uint16_t key;
  std::memcpy(&key, p, sizeof key);
  if constexpr (std::endian::native == std::endian::big) key = static_cast<uint16_t>((key << 8) | (key >> 8));
  return kPairValues[key];
}
inline uint32_t digitAt(const char* p) { return kDigitValues[static_cast<unsigned char>(*p)]; }

// The numeric fields of one record read from the tables, on the guess that they are all digits;
// allDigits() tells afterwards whether the guess held. One test a record instead of one a field.
class DigitFields {
public:
  explicit DigitFields(const char* record) : record_(record) {}

  template <int Offset, int Width>
  int32_t number() {
    static_assert(Width >= 1 && Width <= 5);
    const char* field = record_ + Offset;
    if constexpr (Width == 1) {
      return note(digitAt(field));
    } else if constexpr (Width == 2) {
      return note(pairAt(field));
    } else if constexpr (Width == 3) {
      return note(pairAt(field)) * 10 + note(digitAt(field + 2));
    } else if constexpr (Width == 4) {
      return note(pairAt(field)) * 100 + note(pairAt(field + 2));
    } else {
      return note(pairAt(field)) * 1000 + note(pairAt(field + 2)) * 10 + note(digitAt(field + 4));
    }
  }
  bool allDigits() const { return !(notDigits_ & kNotDigits); }
  const char* record() const { return record_; }

private:
  int32_t note(uint32_t value) {
    notDigits_ |= value;
    return static_cast<int32_t>(value);
  }
  const char* record_;
  uint32_t notDigits_ = 0;
};

// The same fields read character by character, for the records that are not all digits.
class AnyFields {
public:
  explicit AnyFields(const char* record) : record_(record) {}
  template <int Offset, int Width>
  int32_t number() const {
    return readNumberSlowly(record_ + Offset, Width);
  }
  const char* record() const { return record_; }

private:
  const char* record_;
};

// n / Scale rounded once to float. Multiplying by the reciprocal in double precision gives the
// very float that a division in 32-bit floating point gives, for every integer a field holds:
// a quotient n / 10 or n / 100 is either a float itself or farther from the midpoint between
// two floats than the reciprocal's error could carry it.
template <int Scale>
constexpr float quotient(int32_t n) {
  return static_cast<float>(static_cast<double>(n) * (1.0 / Scale));
}

// A field of `Width` characters at `Offset` of the record, read as an integer and divided by
// its scale in 32-bit floating point.
template <int Offset, int Width, int Scale, class Fields>
inline float scaled(Fields& fields) {
  static_assert(Width <= 5, "exact only while the integer stays far below 2^24");
  return quotient<Scale>(fields.template number<Offset, Width>());
}

template <int Offset, int Width, class Fields>
inline int32_t number(Fields& fields) {
  return fields.template number<Offset, Width>();
}

inline uint8_t readFlag(const char* field) { return *field == '1' ? 1 : 0; }

// Fields are stored one by one straight into the sample's bytes: building a record first and
// copying it whole would make the copy wait for the narrow stores of its flags.
template <class T>
inline void put(uint8_t* sample, size_t offset, T value) {
  std::memcpy(sample + offset, &value, sizeof(T));
}

void encode1(char* out, const Profile1Sample& s) {
  writeNumber<5, 2>(out, s.depth);
  writeFlag(out + 5, s.deco);
  writeFlag(out + 6, s.rbt);
  writeFlag(out + 7, s.ascent);
  writeFlag(out + 8, s.error);
  writeFlag(out + 9, s.workload);
  writeCode(out + 10, s.code1);
  writeCode(out + 11, s.code2);
}

template <class Fields>
void decode1(Fields& f, uint8_t* out) {
  const char* in = f.record();
  put(out, offsetof(Profile1Sample, depth), scaled<0, 5, 100>(f));
  put(out, offsetof(Profile1Sample, deco), readFlag(in + 5));
  put(out, offsetof(Profile1Sample, rbt), readFlag(in + 6));
  put(out, offsetof(Profile1Sample, ascent), readFlag(in + 7));
  put(out, offsetof(Profile1Sample, error), readFlag(in + 8));
  put(out, offsetof(Profile1Sample, workload), readFlag(in + 9));
  put(out, offsetof(Profile1Sample, code1), in[10]);
  put(out, offsetof(Profile1Sample, code2), in[11]);
  put(out, offsetof(Profile1Sample, filler), uint8_t{0});
}

void encode2(char* out, const Profile2Sample& s) {
  writeNumber<3, 1>(out, s.temperature);
  writeNumber<4, 1>(out + 3, s.tankPressure);
  writeNumber<1, 0>(out + 7, s.tankID);
  writeNumber<3, 0>(out + 8, s.rbt);
}

template <class Fields>
void decode2(Fields& f, uint8_t* out) {
  put(out, offsetof(Profile2Sample, temperature), scaled<0, 3, 10>(f));
  put(out, offsetof(Profile2Sample, tankPressure), scaled<3, 4, 10>(f));
  put(out, offsetof(Profile2Sample, tankID), number<7, 1>(f));
  put(out, offsetof(Profile2Sample, rbt), number<8, 3>(f));
}

void encode3(char* out, const Profile3Sample& s) {
  writeNumber<4, 1>(out, s.value1);
  writeNumber<4, 1>(out + 4, s.value2);
  writeNumber<3, 0>(out + 8, s.int1);
  writeNumber<3, 0>(out + 11, s.int2);
}

template <class Fields>
void decode3(Fields& f, uint8_t* out) {
  put(out, offsetof(Profile3Sample, value1), scaled<0, 4, 10>(f));
  put(out, offsetof(Profile3Sample, value2), scaled<4, 4, 10>(f));
  put(out, offsetof(Profile3Sample, int1), number<8, 3>(f));
  put(out, offsetof(Profile3Sample, int2), number<11, 3>(f));
}

void encode4(char* out, const Profile4Sample& s) {
  writeNumber<3, 0>(out, s.noDecoTime);
  writeNumber<3, 0>(out + 3, s.timeFirstDeco);
  writeNumber<3, 0>(out + 6, s.depthFirstDeco);
}

template <class Fields>
void decode4(Fields& f, uint8_t* out) {
  put(out, offsetof(Profile4Sample, noDecoTime), number<0, 3>(f));
  put(out, offsetof(Profile4Sample, timeFirstDeco), number<3, 3>(f));
  put(out, offsetof(Profile4Sample, depthFirstDeco), number<6, 3>(f));
}

void encode5(char* out, const Profile5Sample& s) {
  writeNumber<3, 2>(out, s.value1);
  writeNumber<3, 2>(out + 3, s.value2);
  writeNumber<3, 2>(out + 6, s.value3);
  writeNumber<4, 1>(out + 9, s.value4);
  writeNumber<4, 1>(out + 13, s.value5);
  writeNumber<2, 1>(out + 17, s.value6);
}

template <class Fields>
void decode5(Fields& f, uint8_t* out) {
  put(out, offsetof(Profile5Sample, value1), scaled<0, 3, 100>(f));
  put(out, offsetof(Profile5Sample, value2), scaled<3, 3, 100>(f));
  put(out, offsetof(Profile5Sample, value3), scaled<6, 3, 100>(f));
  put(out, offsetof(Profile5Sample, value4), scaled<9, 4, 10>(f));
  put(out, offsetof(Profile5Sample, value5), scaled<13, 4, 10>(f));
  put(out, offsetof(Profile5Sample, value6), scaled<17, 2, 10>(f));
}

template <class Sample, size_t Width, void (*EncodeOne)(char*, const Sample&)>
std::string encodeAll(std::span<const uint8_t> samples) {
  const size_t count = samples.size() / sizeof(Sample);
  std::string text(count * Width, '\0');
  char* out = text.data();
  const uint8_t* in = samples.data();
  for (size_t i = 0; i < count; ++i, in += sizeof(Sample), out += Width) {
    Sample sample;
    std::memcpy(&sample, in, sizeof(Sample));
    EncodeOne(out, sample);
  }
  return text;
}

// Decodes every whole record of `text` with `decodeOne(fields, sample)`, first on the guess that
// the record is all digits and again, character by character, when it is not.
// Every byte of each sample is written, so a reused buffer needs no clearing first.
template <class Sample, size_t Width, class DecodeOne>
void decodeAll(std::string_view text, foundation::Data& samples, DecodeOne decodeOne) {
  const size_t count = text.size() / Width;
  samples.resize(count * sizeof(Sample));
  uint8_t* out = samples.data();
  const char* in = text.data();
  for (size_t i = 0; i < count; ++i, in += Width, out += sizeof(Sample)) {
    DigitFields digits(in);
    decodeOne(digits, out);
    if (!digits.allDigits()) [[unlikely]] {
      AnyFields any(in);
      decodeOne(any, out);
    }
  }
}

#if BENTHAR_PROFILE_TEXT_VECTORS

// Up to four numeric fields of at most four characters, read from the 16 characters that start
// `load` characters into the record: one shuffle puts each field's digits, right-aligned, into
// a 4-byte lane, and two multiply-adds make the lanes the fields' values.
struct VectorGroup {
  int load;
  int count;
  std::array<int, 4> offsets;  // in the record
  std::array<int, 4> widths;
};

struct GroupMasks {
  alignas(16) std::array<int8_t, 16> shuffle;
  alignas(16) std::array<int8_t, 16> numeric;  // the characters the fields cover
};

constexpr GroupMasks masksOf(const VectorGroup& g) {
  GroupMasks m{};
  for (int lane = 0; lane < 4; ++lane) {
    for (int j = 0; j < 4; ++j) {
      const int pad = lane < g.count ? 4 - g.widths[static_cast<size_t>(lane)] : 4;
      m.shuffle[static_cast<size_t>(lane * 4 + j)] =
          j < pad ? int8_t(-128) : static_cast<int8_t>(g.offsets[static_cast<size_t>(lane)] - g.load + (j - pad));
    }
  }
  for (int lane = 0; lane < g.count; ++lane)
    for (int j = 0; j < g.widths[static_cast<size_t>(lane)]; ++j)
      m.numeric[static_cast<size_t>(g.offsets[static_cast<size_t>(lane)] - g.load + j)] = -1;
  return m;
}

// The values of a group's fields in the lanes of `lanes`; false when a character a field covers
// is not a digit.
__attribute__((target("ssse3"))) inline bool groupLanes(const char* record, const VectorGroup& g, const GroupMasks& m,
                                                        __m128i& lanes) {
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + g.load));
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(raw, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(raw, _mm_set1_epi8('9' + 1)));
  const __m128i numeric = _mm_load_si128(reinterpret_cast<const __m128i*>(m.numeric.data()));
  if (_mm_movemask_epi8(_mm_andnot_si128(digit, numeric)) != 0) return false;
  const __m128i values = _mm_sub_epi8(raw, _mm_set1_epi8('0'));
  const __m128i arranged = _mm_shuffle_epi8(values, _mm_load_si128(reinterpret_cast<const __m128i*>(m.shuffle.data())));
  const __m128i pairs = _mm_maddubs_epi16(arranged, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
  lanes = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
  return true;
}

// Lanes 0 and 1 divided by their scales as quotient() divides: the integer as a double times
// the reciprocal, rounded once to float (in the low two floats).
inline __m128 scaledPair(__m128i lanes, double reciprocal0, double reciprocal1) {
  return _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(lanes), _mm_setr_pd(reciprocal0, reciprocal1)));
}

// Samples of block 1: the depth of a 1-digit and a 4-digit lane, then the five flags ('1' is set,
// anything else clear) and the two codes as they stand.
__attribute__((target("ssse3"))) inline void writeBlock1(const __m128i* lanes, const char* record, uint8_t* out) {
  // Both lanes fit 16 bits: one more multiply-add joins them into the depth's integer.
  const __m128i whole = _mm_madd_epi16(_mm_packs_epi32(lanes[0], lanes[0]), _mm_setr_epi16(10000, 1, 0, 0, 0, 0, 0, 0));
  const __m128 depth = scaledPair(whole, 1.0 / 100, 1.0 / 100);  // the depth, then zeros
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
  const __m128i flags = _mm_and_si128(_mm_cmpeq_epi8(raw, _mm_set1_epi8('1')),
                                      _mm_setr_epi8(0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0));
  const __m128i codes = _mm_and_si128(raw, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0));
  // Characters 5 to 11 to bytes 4 to 10, and the filler.
  const __m128i tail = _mm_shuffle_epi8(_mm_or_si128(flags, codes), _mm_setr_epi8(-128, -128, -128, -128, 5, 6, 7, 8, 9, 10,
                                                                                  11, -128, -128, -128, -128, -128));
  const __m128i sample = _mm_or_si128(_mm_castps_si128(depth), tail);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), sample);
  const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(sample, 8));
  std::memcpy(out + 8, &last, sizeof last);
}

// Samples of blocks 2 and 3: two one-decimal floats, then two integers.
inline void writeTwoTenthsTwoIntegers(const __m128i* lanes, const char*, uint8_t* out) {
  const __m128 floats = scaledPair(lanes[0], 1.0 / 10, 1.0 / 10);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_unpacklo_epi64(_mm_castps_si128(floats), _mm_unpackhi_epi64(lanes[0], lanes[0])));
}

// Samples of block 4: three integers.
inline void writeThreeIntegers(const __m128i* lanes, const char*, uint8_t* out) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), lanes[0]);
  const int32_t third = _mm_cvtsi128_si32(_mm_srli_si128(lanes[0], 8));
  std::memcpy(out + 8, &third, sizeof third);
}

// Samples of block 5: three two-decimal floats, then three one-decimal ones.
inline void writeBlock5(const __m128i* lanes, const char*, uint8_t* out) {
  const __m128 low = scaledPair(lanes[0], 1.0 / 100, 1.0 / 100);
  const __m128 high = scaledPair(_mm_srli_si128(lanes[0], 8), 1.0 / 100, 1.0 / 10);
  _mm_storeu_ps(reinterpret_cast<float*>(out), _mm_movelh_ps(low, high));
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 16), scaledPair(lanes[1], 1.0 / 10, 1.0 / 10));
}

template <size_t N>
struct VectorLayout {
  std::array<VectorGroup, N> groups;
  // Characters read from the start of a record: a record nearer the end of the text than this
  // is read without the vector.
  constexpr size_t reach() const {
    size_t r = 0;
    for (const VectorGroup& g : groups) r = std::max(r, static_cast<size_t>(g.load + 16));
    return r;
  }
};

constexpr VectorLayout<1> kLayout1{{{{0, 2, {0, 1, 0, 0}, {1, 4, 0, 0}}}}};
constexpr VectorLayout<1> kLayout2{{{{0, 4, {0, 3, 7, 8}, {3, 4, 1, 3}}}}};
constexpr VectorLayout<1> kLayout3{{{{0, 4, {0, 4, 8, 11}, {4, 4, 3, 3}}}}};
constexpr VectorLayout<1> kLayout4{{{{0, 3, {0, 3, 6, 0}, {3, 3, 3, 0}}}}};
constexpr VectorLayout<2> kLayout5{{{{0, 4, {0, 3, 6, 9}, {3, 3, 3, 4}}, {3, 2, {13, 17, 0, 0}, {4, 2, 0, 0}}}}};

template <size_t N, const VectorLayout<N>& Layout>
struct LayoutMasks {
  static constexpr auto masks = [] {
    std::array<GroupMasks, N> m{};
    for (size_t i = 0; i < N; ++i) m[i] = masksOf(Layout.groups[i]);
    return m;
  }();
};

bool haveVectors() {
  static const bool have = __builtin_cpu_supports("ssse3");
  return have;
}

// decodeAll with each record read by the vector and written whole by `Write`; a record with a
// character that is not a digit, and the records near the end, as decodeAll reads them.
template <class Sample, size_t Width, size_t N, const VectorLayout<N>& Layout,
          void (*Write)(const __m128i*, const char*, uint8_t*),
          class DecodeOne>
__attribute__((target("ssse3"))) void decodeAllWithVectors(std::string_view text, foundation::Data& samples,
                                                           DecodeOne decodeOne) {
  const size_t count = text.size() / Width;
  samples.resize(count * sizeof(Sample));
  uint8_t* out = samples.data();
  const char* in = text.data();
  const auto& masks = LayoutMasks<N, Layout>::masks;
  size_t i = 0;
  for (; i < count && i * Width + Layout.reach() <= text.size(); ++i, in += Width, out += sizeof(Sample)) {
    static_assert(N == 1 || N == 2);
    __m128i lanes[N];
    bool read = groupLanes(in, Layout.groups[0], masks[0], lanes[0]);
    if constexpr (N == 2) read = read && groupLanes(in, Layout.groups[1], masks[1], lanes[1]);
    if (read) [[likely]] {
      Write(lanes, in, out);
    } else {
      AnyFields any(in);
      decodeOne(any, out);
    }
  }
  for (; i < count; ++i, in += Width, out += sizeof(Sample)) {
    DigitFields digits(in);
    decodeOne(digits, out);
    if (!digits.allDigits()) {
      AnyFields any(in);
      decodeOne(any, out);
    }
  }
}

#endif

// The buffers of blocks and kept texts no dive holds any more, kept for the next loads: a profile
// screen going from dive to dive would otherwise give a few hundred kilobytes back to the system
// and fault them in again for every dive.
class BlockBuffers {
public:
  std::unique_ptr<foundation::Data> take(size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The smallest that fits, else the largest (it grows once).
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (best == kept_.end()) {
        best = it;
        continue;
      }
      const size_t room = (*it)->capacity(), bestRoom = (*best)->capacity();
      if (room >= size ? (bestRoom < size || room < bestRoom) : (bestRoom < size && room > bestRoom)) best = it;
    }
    if (best == kept_.end()) return std::make_unique<foundation::Data>();
    std::unique_ptr<foundation::Data> buffer = std::move(*best);
    kept_.erase(best);
    keptBytes_ -= buffer->capacity();
    return buffer;
  }

  void give(foundation::Data* buffer) {
    std::unique_ptr<foundation::Data> owned(buffer);
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.size() >= kMaxBuffers || keptBytes_ + owned->capacity() > kMaxBytes) return;
    keptBytes_ += owned->capacity();
    kept_.push_back(std::move(owned));
  }

private:
  // Two dives' worth of long profiles.
  static constexpr size_t kMaxBuffers = 2 * ProfileText::kBlockCount;
  static constexpr size_t kMaxBytes = 2 << 20;
  std::mutex mutex_;
  std::vector<std::unique_ptr<foundation::Data>> kept_;
  size_t keptBytes_ = 0;
};

BlockBuffers& blockBuffers() {
  // Never destroyed: dives dropped while the process ends still hand their blocks back.
  static BlockBuffers* buffers = new BlockBuffers;
  return *buffers;
}

// A buffer of the pool that goes back to it when its last holder drops it.
ProfileText::SharedData sharedFromPool(std::unique_ptr<foundation::Data> buffer) {
  return ProfileText::SharedData(buffer.release(),
                                 [](const foundation::Data* d) { blockBuffers().give(const_cast<foundation::Data*>(d)); });
}

static_assert(sizeof(Profile1Sample) == ProfileText::kSampleSizes[0] && sizeof(Profile2Sample) == ProfileText::kSampleSizes[1] &&
              sizeof(Profile3Sample) == ProfileText::kSampleSizes[2] && sizeof(Profile4Sample) == ProfileText::kSampleSizes[3] &&
              sizeof(Profile5Sample) == ProfileText::kSampleSizes[4]);

}  // namespace

std::string ProfileText::encode(int block, std::span<const uint8_t> samples) {
  switch (block) {
    case 1: return encodeAll<Profile1Sample, kRecordWidths[0], encode1>(samples);
    case 2: return encodeAll<Profile2Sample, kRecordWidths[1], encode2>(samples);
    case 3: return encodeAll<Profile3Sample, kRecordWidths[2], encode3>(samples);
    case 4: return encodeAll<Profile4Sample, kRecordWidths[3], encode4>(samples);
    case 5: return encodeAll<Profile5Sample, kRecordWidths[4], encode5>(samples);
    default: throw std::out_of_range("profile block " + std::to_string(block));
  }
}

foundation::Data ProfileText::decode(int block, std::string_view text) {
  foundation::Data samples;
  decodeInto(block, text, samples);
  return samples;
}

void ProfileText::decodeInto(int block, std::string_view text, foundation::Data& samples) {
#if BENTHAR_PROFILE_TEXT_VECTORS
  if (haveVectors()) {
    switch (block) {
      case 1:
        return decodeAllWithVectors<Profile1Sample, kRecordWidths[0], 1, kLayout1, writeBlock1>(
            text, samples, [](auto& f, uint8_t* out) { decode1(f, out); });
      case 2:
        return decodeAllWithVectors<Profile2Sample, kRecordWidths[1], 1, kLayout2, writeTwoTenthsTwoIntegers>(
            text, samples, [](auto& f, uint8_t* out) { decode2(f, out); });
      case 3:
        return decodeAllWithVectors<Profile3Sample, kRecordWidths[2], 1, kLayout3, writeTwoTenthsTwoIntegers>(
            text, samples, [](auto& f, uint8_t* out) { decode3(f, out); });
      case 4:
        return decodeAllWithVectors<Profile4Sample, kRecordWidths[3], 1, kLayout4, writeThreeIntegers>(
            text, samples, [](auto& f, uint8_t* out) { decode4(f, out); });
      case 5:
        return decodeAllWithVectors<Profile5Sample, kRecordWidths[4], 2, kLayout5, writeBlock5>(
            text, samples, [](auto& f, uint8_t* out) { decode5(f, out); });
      default: break;
    }
  }
#endif
  switch (block) {
    case 1: return decodeAll<Profile1Sample, kRecordWidths[0]>(text, samples, [](auto& f, uint8_t* out) { decode1(f, out); });
    case 2: return decodeAll<Profile2Sample, kRecordWidths[1]>(text, samples, [](auto& f, uint8_t* out) { decode2(f, out); });
    case 3: return decodeAll<Profile3Sample, kRecordWidths[2]>(text, samples, [](auto& f, uint8_t* out) { decode3(f, out); });
    case 4: return decodeAll<Profile4Sample, kRecordWidths[3]>(text, samples, [](auto& f, uint8_t* out) { decode4(f, out); });
    case 5: return decodeAll<Profile5Sample, kRecordWidths[4]>(text, samples, [](auto& f, uint8_t* out) { decode5(f, out); });
    default: throw std::out_of_range("profile block " + std::to_string(block));
  }
}

ProfileText::SharedData ProfileText::decodeShared(int block, std::string_view text) {
  std::unique_ptr<foundation::Data> samples = blockBuffers().take(text.size() / recordWidth(block) * sampleSize(block));
  decodeInto(block, text, *samples);
  return sharedFromPool(std::move(samples));
}

ProfileText::SharedData ProfileText::copyShared(std::string_view text) {
  std::unique_ptr<foundation::Data> copy = blockBuffers().take(text.size());
  const auto* characters = reinterpret_cast<const uint8_t*>(text.data());
  copy->assign(characters, characters + text.size());
  return sharedFromPool(std::move(copy));
}
