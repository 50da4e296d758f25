// Drawing the profile graph of a one-hour dive at one sample a second with every layer, and its
// share image, measured against the bare minimum in the same run: the same background gradient
// and one unthinned polyline of the depth samples stroked into the same bitmap.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "Platform/graphics/Gradient.h"
#include "database/DiveItem.h"
#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile4Sample.h"
#include "database/ProfileFigures.h"
#include "database/TankItem.h"
#include "tanks/ProfileView.h"

namespace {

constexpr size_t kSamples = 3600;
constexpr graphics::Size kGraph{480, 271};
constexpr double kScale = 2;

template <class T>
DiveItem::ProfileBlock blockOf(const std::vector<T>& records) {
  foundation::Data bytes(records.size() * sizeof(T));
  std::memcpy(bytes.data(), records.data(), bytes.size());
  return std::make_shared<const foundation::Data>(std::move(bytes));
}

// Down to 35 m and back over an hour with a wobble, temperatures, a ceiling in the last third,
// three tank switches, and warnings: for a minute every five minutes, or changing at every
// sample (1,800 warning runs).
std::shared_ptr<DiveItem> makeDive(bool warningEverySample) {
  std::vector<Profile1Sample> one(kSamples);
  std::vector<Profile2Sample> two(kSamples);
  std::vector<Profile4Sample> four(kSamples);
  for (size_t i = 0; i < kSamples; ++i) {
    const double t = double(i) / kSamples;
    one[i].depth = static_cast<float>(35 * std::sin(M_PI * t) + 2 * std::sin(double(i) / 17));
    const bool warn = warningEverySample ? i % 2 == 1 : (i / 60) % 5 == 4;
    one[i].ascent = warn;
    two[i].temperature = static_cast<float>(24 - 6 * t + 0.3 * std::sin(double(i) / 40));
    two[i].tankID = static_cast<int32_t>(i * 4 / kSamples);  // 0, 1, 2, 3: three switches
    four[i].depthFirstDeco = t > 0.6 && t < 0.9 ? static_cast<int32_t>(9 - 10 * (t - 0.6)) : 0;
  }
  auto dive = std::make_shared<DiveItem>(int64_t{1});
  dive->setProfile1Data(blockOf(one));
  dive->setProfile2Data(blockOf(two));
  dive->setProfile4Data(blockOf(four));
  dive->setProfileInterval(1);
  const ProfileFigures figures(*dive->profile1Data(), std::span<const uint8_t>(*dive->profile2Data()));
  dive->setMaxDepth(figures.maxDepth());
  dive->setAvergaeDepth(figures.averageDepth());
  dive->setMaxTemp(figures.maxTemp());
  dive->setMinTemp(figures.minTemp());
  dive->setPercentO2(21);
  DiveItem::TankList tanks;
  for (int id = 1; id <= 3; ++id) {
    auto tank = std::make_shared<TankItem>();
    tank->setTankID(id);
    tank->setPercentO2(20 + 10 * id);
    tanks.push_back(tank);
  }
  dive->setTanksUsed(tanks);
  return dive;
}

void useScratchHome() {
  static const bool once = [] {
    auto home = std::filesystem::temp_directory_path() / ("benthar-bench-" + std::to_string(::getpid()));
    foundation::Paths::setHome(home);
    foundation::UserDefaults::resetStandard();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    return true;
  }();
  (void)once;
}

// What any drawing of the dive costs at least: the background and the raw depth polyline.
void drawBaseline(graphics::Context& c, const DiveItem& dive) {
  const double W = kGraph.width, H = kGraph.height, D = H - 18 - 0.15 * H;
  c.saveGState();
  c.clipToRect(graphics::Rect(0, 0, W, H));
  c.drawLinearGradient(graphics::Gradient::between(graphics::Color::blackColor(), graphics::Color::withWhite(0.4)),
                       {0, H}, {W / 4, -(W - H) / 4}, graphics::kGradientDrawsAfterEndLocation);
  c.restoreGState();
  c.saveGState();
  c.clipToRect(graphics::Rect(25, 0, W - 25, D));
  c.drawLinearGradient(graphics::Gradient::between(graphics::Color::fromRGB255(179, 214, 240),
                                                   graphics::Color::fromRGB255(4, 65, 139)),
                       {25, 0}, {25, D}, graphics::kGradientDrawsNeither);
  c.restoreGState();
  const auto* samples = reinterpret_cast<const uint8_t*>(dive.profile1Data()->data());
  const double sx = (W - 35) / (60.0 * 60), sy = (D - 10) / 40;
  c.setStrokeColor(graphics::Color::whiteColor());
  c.setLineWidth(0.75);
  c.beginPath();
  for (size_t i = 0; i < kSamples; ++i) {
    float depth;
    std::memcpy(&depth, samples + i * 12, sizeof depth);
    const graphics::Point p{30 + sx * double(i), 5 + sy * depth};
    if (i == 0) c.moveTo(p);
    else c.lineTo(p);
  }
  c.strokePath();
}

double secondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProfileGraphAgainstBareCurve(benchmark::State& state) {
  useScratchHome();
  const bool everySample = state.range(0) != 0;
  auto dive = makeDive(everySample);
  auto view = std::make_shared<ProfileView>(graphics::Rect(graphics::Point{}, kGraph));
  view->setShowNoDecoTime(true);
  view->setDive(dive);
  view->setProfileIndex(1234);
  auto surface = graphics::Context::newBitmapContext(kGraph, kScale);
  view->draw(*surface);  // the transforms, once per layout

  double graph = 0, image = 0, baseline = 0;
  for (auto _ : state) {
    baseline += secondsOf([&] {
      surface->clearRect(graphics::Rect(graphics::Point{}, kGraph));
      drawBaseline(*surface, *dive);
    });
    const double drawing = secondsOf([&] {
      surface->clearRect(graphics::Rect(graphics::Point{}, kGraph));
      view->draw(*surface);
    });
    const double sharing = secondsOf([&] { benchmark::DoNotOptimize(view->imageFromView()); });
    graph += drawing;
    image += sharing;
    state.SetIterationTime(drawing + sharing);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["baseline_ms"] = baseline / n * 1e3;
  state.counters["graph_ms"] = graph / n * 1e3;
  state.counters["image_ms"] = image / n * 1e3;
  state.counters["graph_per_baseline"] = graph / baseline;
  state.counters["graph_and_image_per_baseline"] = (graph + image) / baseline;
}

}  // namespace

// 0: a warning every few minutes; 1: the warning state changes at every sample.
BENCHMARK(BM_ProfileGraphAgainstBareCurve)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
