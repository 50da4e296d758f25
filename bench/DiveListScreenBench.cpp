// The dive list screen of a large logbook: its deferred load and the first screen of rows
// (base groups, cells), beside the logbook's dive list alone in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "LargeLogbook.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/ui/Window.h"
#include "database/DivesData.h"
#include "dives/DiveByNumberController.h"
#include "shell/BNNavigationController.h"

namespace {

size_t listAlone() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  return data.diveList()->size();
}

size_t listScreen() {
  DivesData::sharedLogbook().reloadData();
  auto list = std::make_shared<DiveByNumberController>();
  auto nav = std::make_shared<BNNavigationController>(list);
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  // What the run loop does 0.01 s later.
  list->deferredLoadOfItems();
  window->layoutIfNeeded();
  return list->tableView()->visibleCells().size();
}

void BM_DiveListScreenAgainstDiveList(benchmark::State& state) {
  dispatch::RunLoop::main();
  benthar::bench::measureBesideBaseline(
      state,
      benthar::bench::openLargeLogbook(static_cast<int>(state.range(0)), benthar::bench::EntryTimes::TwentyFourHour,
                                       state.range(1) ? benthar::bench::kEveryDive : 0),
      "diveList",
      [](sqlite3*) { benchmark::DoNotOptimize(listAlone()); }, "listScreen",
      [] { benchmark::DoNotOptimize(listScreen()); });
}
BENCHMARK(BM_DiveListScreenAgainstDiveList)
    ->Apply(benthar::bench::logbookSizesAndProfiles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
