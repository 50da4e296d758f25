// Decoding and encoding the profile text of a large logbook, measured against reading the same
// text out of SQLite in the same run: decoding a profile must cost less than reading its text.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile3Sample.h"
#include "database/Profile4Sample.h"
#include "database/Profile5Sample.h"
#include "database/ProfileFigures.h"
#include "database/ProfileText.h"

namespace {

constexpr int kDives = 1000;
constexpr size_t kSamplesPerDive = 3600;

using Texts = std::array<std::string, ProfileText::kBlockCount>;

template <class Sample>
void append(foundation::Data& bytes, const Sample& sample) {
  const size_t at = bytes.size();
  bytes.resize(at + sizeof(Sample));
  std::memcpy(bytes.data() + at, &sample, sizeof(Sample));
}

// One dive of an hour at one sample a second: a random walk down and back up on two tanks.
Texts makeDive(std::mt19937& random) {
  std::array<foundation::Data, ProfileText::kBlockCount> blocks;
  std::uniform_real_distribution<float> step(-0.3f, 0.3f);
  float depth = 0, temperature = 24, pressure = 210;
  for (size_t i = 0; i < kSamplesPerDive; ++i) {
    const float target = i < kSamplesPerDive / 2 ? 35.0f : 0.0f;
    depth = std::clamp(depth + step(random) + (target - depth) * 0.01f, 0.0f, 60.0f);
    temperature = std::clamp(temperature + step(random) * 0.1f, -2.0f, 30.0f);
    pressure = std::max(pressure - 0.05f, 20.0f);
    Profile1Sample s1;
    s1.depth = depth;
    s1.deco = (i % 97) == 0;
    s1.code1 = static_cast<char>('A' + i % 26);
    append(blocks[0], s1);
    append(blocks[1], Profile2Sample{temperature, pressure, i < kSamplesPerDive / 3 ? 0 : 1, static_cast<int32_t>(i % 200)});
    append(blocks[2], Profile3Sample{depth * 2, pressure, static_cast<int32_t>(i % 1000), 12});
    append(blocks[3], Profile4Sample{static_cast<int32_t>(i % 99), 3, 6});
    append(blocks[4], Profile5Sample{1.21f, 0.5f, 0.79f, depth, pressure, 1.4f});
  }
  Texts texts;
  for (int b = 0; b < ProfileText::kBlockCount; ++b) texts[static_cast<size_t>(b)] = ProfileText::encode(b + 1, blocks[static_cast<size_t>(b)]);
  return texts;
}

class Logbook {
public:
  Logbook() {
    folder_ = std::filesystem::temp_directory_path() / ("benthar-profile-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    sqlite3_open((folder_ / "Logbook.sql").c_str(), &db_);
    sqlite3_exec(db_,
                 "CREATE TABLE Logbook (ID INTEGER PRIMARY KEY, ProfileInt INTEGER, Profile TEXT, Profile2 TEXT, "
                 "Profile3 TEXT, Profile4 TEXT, Profile5 TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO Logbook (ID, ProfileInt, Profile, Profile2, Profile3, Profile4, Profile5) "
                            "VALUES (?, 1, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    std::mt19937 random(1);
    texts_.reserve(kDives);
    for (int dive = 1; dive <= kDives; ++dive) {
      texts_.push_back(makeDive(random));
      sqlite3_bind_int64(insert, 1, dive);
      for (int b = 0; b < ProfileText::kBlockCount; ++b) {
        const std::string& text = texts_.back()[static_cast<size_t>(b)];
        sqlite3_bind_text(insert, b + 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "SELECT ProfileInt, Profile, Profile2, Profile3, Profile4, Profile5 FROM Logbook WHERE ID=?",
                       -1, &select_, nullptr);
  }
  ~Logbook() {
    sqlite3_finalize(select_);
    sqlite3_close(db_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  const std::vector<Texts>& texts() const { return texts_; }

  // The bare read of one dive's profile columns, as the loader does before decoding.
  size_t read(int dive) {
    size_t bytes = 0;
    sqlite3_bind_int64(select_, 1, dive);
    if (sqlite3_step(select_) == SQLITE_ROW) {
      for (int column = 1; column <= ProfileText::kBlockCount; ++column) {
        const unsigned char* text = sqlite3_column_text(select_, column);
        const int length = sqlite3_column_bytes(select_, column);
        bytes += static_cast<size_t>(length) + (text && length > 0 ? text[length - 1] : 0);
      }
    }
    sqlite3_reset(select_);
    return bytes;
  }

private:
  std::filesystem::path folder_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  std::vector<Texts> texts_;
};

Logbook& logbook() {
  static Logbook book;
  return book;
}

using Blocks = std::array<foundation::Data, ProfileText::kBlockCount>;

// Decoding as the loader does it: every block, then the figures of blocks 1 and 2. The blocks
// replace those of the dive decoded before, as a dive's new blocks replace its old ones.
size_t decode(const Texts& texts, Blocks& blocks) {
  Blocks decoded;
  for (size_t b = 0; b < decoded.size(); ++b) decoded[b] = ProfileText::decode(static_cast<int>(b + 1), texts[b]);
  const ProfileFigures figures(decoded[0], std::span<const uint8_t>(decoded[1]));
  benchmark::DoNotOptimize(figures.averageDepth());
  blocks = std::move(decoded);
  return blocks[4].size();
}

double secondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProfileTextOfLogbook(benchmark::State& state) {
  Logbook& book = logbook();
  std::vector<foundation::Data> decoded;
  for (int b = 0; b < ProfileText::kBlockCount; ++b) decoded.push_back(ProfileText::decode(b + 1, book.texts()[0][static_cast<size_t>(b)]));
  double read = 0, decoding = 0, encoding = 0;
  for (auto _ : state) {
    read += secondsOf([&] {
      for (int dive = 1; dive <= kDives; ++dive) benchmark::DoNotOptimize(book.read(dive));
    });
    const double d = secondsOf([&] {
      Blocks blocks;
      for (const Texts& texts : book.texts()) benchmark::DoNotOptimize(decode(texts, blocks));
    });
    decoding += d;
    state.SetIterationTime(d);
    encoding += secondsOf([&] {
      for (int dive = 0; dive < kDives; ++dive)
        for (int b = 0; b < ProfileText::kBlockCount; ++b) benchmark::DoNotOptimize(ProfileText::encode(b + 1, decoded[static_cast<size_t>(b)]));
    });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = read / n * 1e3;
  state.counters["decode_ms"] = decoding / n * 1e3;
  state.counters["encode_ms"] = encoding / n * 1e3;
  state.counters["decode_per_read"] = decoding / read;
  state.counters["encode_per_read"] = encoding / read;
}

}  // namespace

BENCHMARK(BM_ProfileTextOfLogbook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
