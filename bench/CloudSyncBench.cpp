// The cloud operations on large logbooks: every other dive with a profile of an hour at one
// sample a second, 1,000 dives (about 120 MB) and 10,000 (about 1.2 GB). Measured, each through
// the cloud screen as a person starts it:
//
//   CloudUpload  the active logbook into a new cloud document;
//   CloudSync    a cloud copy with 100 dives changed later, merged in and written back;
//   CloudMerge   the same with the cloud document in conflict: its version and its current
//                copy (50 other dives changed in each) merged one after the other.
//
// Each reports "memory_ratio", the peak resident memory the operation added to what the process
// held before it, divided by the logbook's size (the figure to read: it stays under 1.5), with
// "peak_above_MB" and "logbook_MB", and its time beside a plain copy of the logbook file made
// in the same iteration ("copy_ms", "<operation>_ms" and their "ratio"). The peak is the
// kernel's high-water mark of the process, reset just before the operation
// (/proc/self/clear_refs), after the heap has given back what it no longer uses.
//
// The 10,000-dive case writes about 1.2 GB and, with the copies each operation makes, needs some
// 12 GB of free disk while it runs; run one size with e.g.
//   build-rel/benthar_bench --benchmark_filter='Cloud.*/1000/'
//   build-rel/benthar_bench --benchmark_filter='Cloud.*/10000/'
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "LargeLogbook.h"
#include "Platform/cloud/Container.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/BuddyData.h"
#include "database/PersonalData.h"
#include "sync/BNLogbookDocument.h"
#include "sync/BNiCloudLogbookItem.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/CloudStorageManager.h"

namespace {

namespace fs = std::filesystem;
using benthar::bench::secondsOf;

void settle() {
  for (int i = 0; i < 4; ++i) {
    dispatch::drainAllQueuesForTesting();
    dispatch::RunLoop::main().runUntilIdle();
  }
}

void closeSharedLogbook() {
  DivesData::finalizeStatements();
  BuddyData::finalizeStatements();
  PersonalData::finalizeStatements();
  LogbookDB::closeDB();
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
uint64_t statusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// The process's resident memory now, with the peak reset to it; 0 when the peak cannot be reset.
uint64_t resetPeakResidentMemory() {
  malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  if (!clear) return 0;
  return statusBytes("VmRSS");
}

void execOn(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "cloud bench: %s\n", message ? message : "");
    sqlite3_free(message);
  }
  sqlite3_close(db);
}

void copyOver(const fs::path& from, const fs::path& to) {
  fs::remove(to);
  fs::copy_file(from, to);
}

// One large logbook with the cloud set up for it: the screen, a document uploaded from it, and
// pristine copies to start each iteration from.
struct CloudSetup {
  int dives = 0;
  fs::path container, activePristine, cloudChanged, versionChanged, document;
  uint64_t logbookBytes = 0;
  std::shared_ptr<BNiCloudSyncController> screen;
};

fs::path activePath() { return BNiCloudSyncController::documentsFolder() / "Logbook.sql"; }

CloudSetup* cloudSetup(int dives) {
  static std::map<int, CloudSetup> setups;
  if (auto made = setups.find(dives); made != setups.end()) {
    benthar::bench::openLargeLogbook(dives, benthar::bench::EntryTimes::TwentyFourHour, dives / 2);
    cloud::Container::setSharedFolder(made->second.container);
    return &made->second;
  }
  if (!benthar::bench::openLargeLogbook(dives, benthar::bench::EntryTimes::TwentyFourHour, dives / 2)) return nullptr;
  CloudSetup& s = setups[dives];
  s.dives = dives;
  const fs::path folder = benthar::bench::benchFolder() / ("cloud-" + std::to_string(dives));
  s.container = folder / "container";
  cloud::Container::setSharedFolder(s.container);
  if (!cloud::UbiquityIdentity::currentToken()) cloud::UbiquityIdentity::simulateAccountChange(std::string("account"));
  dispatch::RunLoop::main().runUntilIdle();
  CloudStorageManager::resetSharedManagerForTesting();
  CloudStorageManager::sharedManager().setIsCloudEnabled(true);
  settle();
  s.screen = std::make_shared<BNiCloudSyncController>();
  s.screen->view();
  s.screen->viewWillAppear(false);
  settle();
  s.screen->uploadActiveLogbookToCloud();
  settle();
  for (const auto& e : fs::directory_iterator(s.container / "Documents"))
    if (e.path().extension() == ".benthar") s.document = e.path();
  if (s.document.empty()) return nullptr;
  closeSharedLogbook();
  s.logbookBytes = fs::file_size(activePath());
  s.activePristine = folder / "ActivePristine.sql";
  s.cloudChanged = folder / "CloudChanged.sql";
  s.versionChanged = folder / "VersionChanged.sql";
  fs::copy_file(activePath(), s.activePristine);
  fs::copy_file(s.document / "Logbook.sql", s.cloudChanged);
  fs::copy_file(s.document / "Logbook.sql", s.versionChanged);
  // 100 dives changed later in the cloud copy; 50 others in each of the version and the copy.
  const std::string every = std::to_string(dives / 100), twice = std::to_string(dives / 50);
  execOn(s.cloudChanged, "UPDATE Logbook SET Comments='changed in the cloud', Updated='2031-01-01T00:00:00' WHERE ID % " +
                             every + " = 0");
  execOn(s.versionChanged, "UPDATE Logbook SET Comments='changed in a version', Updated='2031-01-01T00:00:00' WHERE ID % " +
                               twice + " = 1");
  return &s;
}

// Starts an iteration from the pristine logbook and the cloud copy; with `inConflict` the
// document has an unresolved version beside it.
void prepare(const CloudSetup& s, bool inConflict) {
  closeSharedLogbook();
  copyOver(s.activePristine, activePath());
  for (const char* name : {"Backup_iCloud_Logbook.sql", "New_iCloud_Logbook.sql"})
    fs::remove(BNiCloudSyncController::documentsFolder() / name);
  cloud::FileVersion::removeOtherVersionsOfItemAtURL(s.document);
  if (inConflict) {
    copyOver(s.versionChanged, s.document / "Logbook.sql");
    cloud::FileVersion::keepAsConflictVersion(s.document);
    fs::create_directories(s.document);
    fs::copy_file(s.cloudChanged, s.document / "Logbook.sql");
  } else {
    copyOver(s.cloudChanged, s.document / "Logbook.sql");
  }
  foundation::UserDefaults::standard().removeObjectForKey(BNiCloudSyncController::kSyncAttemptStatusKey);
}

// Removes the cloud documents other than the one set up.
void removeUploads(const CloudSetup& s) {
  std::vector<fs::path> others;
  for (const auto& e : fs::directory_iterator(s.container / "Documents"))
    if (e.path() != s.document) others.push_back(e.path());
  for (const auto& p : others) BNLogbookDocument::removeLogbookWithFileURL(p);
}

// Runs `operation` `state.iterations()` times beside a plain copy of the logbook file, with the
// peak resident memory it adds, and reports both.
void measure(benchmark::State& state, const std::string& name, const CloudSetup* s, const std::function<void()>& before,
             const std::function<bool()>& operation) {
  if (!s) {
    state.SkipWithError("no logbook");
    return;
  }
  double copying = 0, working = 0;
  uint64_t peakAbove = 0;
  const fs::path copy = benthar::bench::benchFolder() / "plain-copy.sql";
  for (auto _ : state) {
    before();
    copying += secondsOf([&] { fs::copy_file(activePath(), copy); });
    fs::remove(copy);
    const uint64_t own = resetPeakResidentMemory();
    if (!own) {
      state.SkipWithError("the peak resident memory cannot be reset here");
      return;
    }
    bool ok = false;
    working += secondsOf([&] { ok = operation(); });
    const uint64_t peak = statusBytes("VmHWM");
    peakAbove = std::max(peakAbove, peak > own ? peak - own : 0);
    if (!ok) {
      state.SkipWithError((name + " failed").c_str());
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["logbook_MB"] = static_cast<double>(s->logbookBytes) / 1e6;
  state.counters["peak_above_MB"] = static_cast<double>(peakAbove) / 1e6;
  state.counters["memory_ratio"] = static_cast<double>(peakAbove) / static_cast<double>(s->logbookBytes);
  state.counters["copy_ms"] = 1000 * copying / n;
  state.counters[name + "_ms"] = 1000 * working / n;
  state.counters["ratio"] = working / copying;
}

std::string storedStatus() {
  auto v = foundation::UserDefaults::standard().objectForKey(BNiCloudSyncController::kSyncAttemptStatusKey);
  return v ? v->stringValue() : "";
}

void CloudUpload(benchmark::State& state) {
  const CloudSetup* s = cloudSetup(static_cast<int>(state.range(0)));
  measure(state, "upload", s, [s] { removeUploads(*s); }, [s] {
    const size_t before = std::distance(fs::directory_iterator(s->container / "Documents"), fs::directory_iterator());
    s->screen->uploadActiveLogbookToCloud();
    settle();
    return static_cast<size_t>(std::distance(fs::directory_iterator(s->container / "Documents"), fs::directory_iterator())) ==
           before + 1;
  });
  if (s) removeUploads(*s);
}

// Also reports when each step of the last synchronisation was reached ("<step>_at_ms", from its
// start), which tells the copies from the checks and the merge.
void synchronise(benchmark::State& state, bool inConflict) {
  const CloudSetup* s = cloudSetup(static_cast<int>(state.range(0)));
  std::map<std::string, double> reached;
  std::chrono::steady_clock::time_point start;
  BNiCloudSyncController::setStepObserver([&](const std::string& step) {
    reached[step] = 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  measure(state, inConflict ? "merge" : "sync", s, [s, inConflict] { prepare(*s, inConflict); }, [&] {
    start = std::chrono::steady_clock::now();
    s->screen->syncActiveLogbookWithCloudLogbook(std::make_shared<BNiCloudLogbookItem>(s->document.stem().string(), s->document));
    settle();
    return storedStatus() == BNiCloudSyncController::kMergedSuccessStatus;
  });
  BNiCloudSyncController::setStepObserver({});
  for (const auto& [step, at] : reached) state.counters[step + "_at_ms"] = at;
}

void CloudSync(benchmark::State& state) { synchronise(state, false); }
void CloudMerge(benchmark::State& state) { synchronise(state, true); }

void cloudSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(CloudUpload)->Apply(cloudSizes);
BENCHMARK(CloudSync)->Apply(cloudSizes);
BENCHMARK(CloudMerge)->Apply(cloudSizes);
