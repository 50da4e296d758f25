#include "tanks/ProfileGraphLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "shell/BentharNumberFormatter.h"

namespace profilegraph {

namespace {

constexpr size_t kBlock1Size = 12, kBlock2Size = 16, kBlock4Size = 12;

template <class T>
T readAt(std::span<const uint8_t> block, size_t offset) {
  T value{};
  std::memcpy(&value, block.data() + offset, sizeof value);
  return value;
}

std::span<const uint8_t> bytesOf(const DiveItem::ProfileBlock& block) {
  if (!block) return {};
  return {block->data(), block->size()};
}

// Index of the first sample at or after time t: a hair below a whole step still counts as that
// step, so the x of a sample maps back to the sample.
int indexAtTime(double t, uint32_t interval, uint32_t count) {
  if (!(std::isfinite(t)) || interval == 0 || count == 0) return -1;
  double index = std::ceil(t / interval - 1e-9);
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

}  // namespace

uint32_t boundedCount(uint32_t count, size_t bytes, size_t size) {
  return static_cast<uint32_t>(std::min<size_t>(count, bytes / size));
}

Samples Samples::from(std::span<const uint8_t> block1, uint32_t count1, std::span<const uint8_t> block2,
                      uint32_t count2, std::span<const uint8_t> block4, uint32_t count4, uint32_t interval) {
  Samples s;
  s.block1 = block1;
  s.block2 = block2;
  s.block4 = block4;
  s.points1 = boundedCount(count1, block1.size(), kBlock1Size);
  s.points2 = boundedCount(count2, block2.size(), kBlock2Size);
  s.points4 = boundedCount(count4, block4.size(), kBlock4Size);
  s.interval = interval;
  return s;
}

Samples Samples::of(const DiveItem& dive) {
  return from(bytesOf(dive.profile1Data()), dive.profile1Points(), bytesOf(dive.profile2Data()), dive.profile2Points(),
              bytesOf(dive.profile4Data()), dive.profile4Points(), dive.profileInterval());
}

float Samples::depth(uint32_t i) const { return readAt<float>(block1, size_t{i} * kBlock1Size); }
uint8_t Samples::flag(uint32_t i, int byte) const { return block1[size_t{i} * kBlock1Size + static_cast<size_t>(byte)]; }
bool Samples::hasWarning(uint32_t i) const {
  const uint8_t* r = block1.data() + size_t{i} * kBlock1Size;
  return r[5] || r[6] || r[7] || r[8];
}
float Samples::temperature(uint32_t j) const { return readAt<float>(block2, size_t{j} * kBlock2Size); }
int32_t Samples::tankNumber(uint32_t j) const { return readAt<int32_t>(block2, size_t{j} * kBlock2Size + 8); }
int32_t Samples::stopDepth(uint32_t k) const { return readAt<int32_t>(block4, size_t{k} * kBlock4Size + 8); }

// --- Scales ---

namespace {

// A stored figure can hold any number; past these the scales read as if it were this much, so
// every label value and count stays well inside an int.
constexpr double kLargestScaleValue = 1e8;
constexpr double kLargestDegrees = 1e6;

Scale scaleOf(double value, double step) {
  return {step, static_cast<int>(std::ceil(std::min(value, kLargestScaleValue) / step))};
}

}  // namespace

Scale depthScale(double value) {
  if (!(value > 0) || !std::isfinite(value)) return {};
  double step = value < 10 ? 1 : value < 26 ? 2 : value < 55 ? 5 : value < 130 ? 10 : value < 165 ? 15 : 20;
  return scaleOf(value, step);
}

Scale timeScale(double minutes) {
  if (!(minutes > 0) || !std::isfinite(minutes)) return {};
  double step = minutes < 15 ? 1 : minutes < 30 ? 2 : minutes < 75 ? 5 : minutes < 130 ? 10 : 15;
  return scaleOf(minutes, step);
}

Scale boundedToRoom(const Scale& scale, double room) {
  if (scale.count <= 0) return scale;
  const int most = room >= 1 && std::isfinite(room) ? static_cast<int>(std::min(room, 1e6)) : 1;
  if (scale.count <= most) return scale;
  // Whole multiples of the step keep the labels round numbers; the labels still reach the
  // deepest depth (or the end of the dive).
  const int factor = (scale.count + most - 1) / most;
  const double step = scale.step * factor;
  return {step, (scale.count + factor - 1) / factor};
}

TemperatureScale temperatureScale(double warmest, double coldest) {
  auto degrees = [](double t) { return std::isfinite(t) ? std::clamp(t, -kLargestDegrees, kLargestDegrees) : 0.0; };
  TemperatureScale s{static_cast<int>(std::floor(degrees(coldest))), static_cast<int>(std::ceil(degrees(warmest)))};
  if (s.max - s.min < 1) {
    s.min -= 1;
    s.max += 1;
  }
  return s;
}

std::vector<DepthLabel> depthLabels(const Scale& scale, double depthArea, double labelHeight) {
  std::vector<DepthLabel> labels;
  const int n = scale.count;
  if (n <= 0) return labels;
  labels.reserve(static_cast<size_t>(n));
  const double room = ((depthArea - 10) - n * labelHeight) / n;
  double slack = room;
  for (int k = 1; k <= n; ++k) {
    DepthLabel label;
    label.value = static_cast<int>(std::lround(k * scale.step));
    label.tickY = 5 + k * (depthArea - 10) / n;
    if (room >= -1) {
      label.tickFromX = 23;
    } else if (k == 1 || slack >= -1) {
      label.tickFromX = 21;
      slack = room;
    } else {
      label.drawn = false;
      label.tickFromX = 25;
      slack += labelHeight;
    }
    labels.push_back(label);
  }
  return labels;
}

std::vector<TimeLabel> timeLabels(const Scale& scale, double width) {
  std::vector<TimeLabel> labels;
  for (int k = 1; k <= scale.count; ++k)
    labels.push_back({static_cast<int>(std::lround(k * scale.step)), 30 + k * (width - 35) / scale.count});
  return labels;
}

// --- Areas and transforms ---

Layers layersFor(const Samples& samples, const Options& options) {
  Layers l;
  const bool temperatures = !samples.block2.empty() && samples.points2 >= 2;
  l.temperatureBand = temperatures && !options.hideTemperatureDisplay;
  l.ceiling = !samples.block4.empty() && samples.points4 >= 2 && options.showNoDecoTime;
  l.tankSwitches = temperatures && !options.hideTankSwitches;
  return l;
}

Areas areasFor(double width, double height, bool temperatureBand) {
  Areas a;
  a.width = width;
  a.height = height;
  a.band = temperatureBand ? 0.15 * height : 0;
  a.depthArea = height - 18 - a.band;
  return a;
}

std::optional<AffineTransform> graphTransformFor(const Areas& areas, double spanSeconds, double spanMetres) {
  if (!(spanSeconds > 0) || !(spanMetres > 0)) return std::nullopt;
  AffineTransform t = AffineTransform::translation(30, 5).after(
      AffineTransform::scaling((areas.width - 35) / spanSeconds, (areas.depthArea - 10) / spanMetres));
  return t.isInvertible() ? std::optional(t) : std::nullopt;
}

std::optional<AffineTransform> tempGraphTransformFor(const Areas& areas, double spanSeconds,
                                                     const TemperatureScale& scale) {
  const double degrees = scale.max - scale.min;
  if (!(spanSeconds > 0) || !(degrees > 0)) return std::nullopt;
  AffineTransform t = AffineTransform::translation(30, areas.height - 5).after(
      AffineTransform::scaling((areas.width - 35) / spanSeconds, -(areas.band - 10) / degrees));
  return t.isInvertible() ? std::optional(t) : std::nullopt;
}

Geometry geometryFor(const DiveItem& dive, const Samples& samples, const Options& options, double width,
                     double height, bool metric) {
  Geometry g;
  g.metric = metric;
  g.layers = layersFor(samples, options);
  g.areas = areasFor(width, height, g.layers.temperatureBand);
  const double maxDepth = dive.maxDepth().value_or(0);
  // No more labels than the axis has points: closer ticks would run together, and a stored depth
  // of thousands of kilometres would otherwise ask for hundreds of thousands of them.
  g.depth = boundedToRoom(depthScale(metric ? maxDepth : maxDepth * kFeetPerMetre), g.areas.depthArea - 10);
  g.time = boundedToRoom(timeScale(static_cast<double>(samples.points1) * samples.interval / 60.0), width - 35);

  const double spanSeconds = g.time.span() * 60;
  const double spanMetres = metric ? g.depth.span() : g.depth.span() * kMetresPerFoot;
  g.graphTransform = graphTransformFor(g.areas, spanSeconds, spanMetres);

  if (g.layers.temperatureBand) {
    g.tempGraphPointsToUse = std::min(samples.points1, samples.points2);
    double warmest = dive.maxTemp().value_or(0), coldest = dive.minTemp().value_or(0);
    if (!dive.maxTemp() || !dive.minTemp()) {
      // A dive handed over without its figures: take them from the samples drawn.
      warmest = -1e9;
      coldest = 1e9;
      for (uint32_t j = 0; j < samples.points2; ++j) {
        warmest = std::max<double>(warmest, samples.temperature(j));
        coldest = std::min<double>(coldest, samples.temperature(j));
      }
    }
    if (!metric) {
      warmest = warmest * 1.8 + 32;
      coldest = coldest * 1.8 + 32;
    }
    g.temperature = temperatureScale(warmest, coldest);
    if (samples.points1 > 0) {
      const double tempSpan = spanSeconds * g.tempGraphPointsToUse / samples.points1;
      g.tempGraphTransform = tempGraphTransformFor(g.areas, tempSpan, g.temperature);
    }
  }
  return g;
}

int sampleIndexAtX(const std::optional<AffineTransform>& transform, double x, uint32_t interval, uint32_t count) {
  if (x <= kNoTouchX || !transform || !transform->isInvertible()) return -1;
  return indexAtTime(transform->inverted().apply(Point{x, 0}).x, interval, count);
}

int temperatureIndexForSample(int index, uint32_t depths, uint32_t temperatures) {
  if (index < 0 || static_cast<uint32_t>(index) >= depths || temperatures == 0) return -1;
  const double j = std::ceil(double(index) * temperatures / depths - 1e-9);
  return static_cast<int>(std::clamp(j, 0.0, double(temperatures - 1)));
}

double xOfSample(const std::optional<AffineTransform>& transform, int index, uint32_t interval) {
  if (!transform) return 0;
  return transform->apply(Point{static_cast<double>(index) * interval, 0}).x;
}

// --- Polylines ---

void Thinning::offer(Point p) {
  if (out_.empty()) {
    out_.push_back(p);
    return;
  }
  const Point& last = out_.back();
  if (std::fabs(p.y - last.y) > kThinning) {
    addPending();
    out_.push_back(p);
  } else if (std::fabs(p.x - last.x) > kThinning) {
    pending_ = p;
  }
}

void Thinning::add(Point p) {
  addPending();
  out_.push_back(p);
}

void Thinning::addPending() {
  if (!pending_) return;
  out_.push_back(*pending_);
  pending_.reset();
}

void depthRuns(const Samples& samples, const AffineTransform& transform, Polylines& out) {
  out.points.clear();
  out.runs.clear();
  if (samples.points1 == 0) return;
  out.points.reserve(samples.points1 + 1);
  const double sx = transform.a, sy = transform.d, ox = transform.tx, oy = transform.ty;
  auto at = [&](uint32_t i) { return Point{ox + sx * (double(i) * samples.interval), oy + sy * samples.depth(i)}; };

  Thinning thinning(out.points);
  bool warning = samples.hasWarning(0);
  out.runs.push_back({0, 0, warning});
  thinning.offer(at(0));
  for (uint32_t i = 1; i < samples.points1; ++i) {
    const bool w = samples.hasWarning(i);
    if (w != warning) {
      thinning.finish();
      out.runs.back().end = out.points.size();
      const Point joint = out.points.back();
      warning = w;
      out.runs.push_back({out.points.size(), 0, warning});
      out.points.push_back(joint);
    }
    thinning.offer(at(i));
  }
  thinning.finish();
  out.runs.back().end = out.points.size();
}

Polylines depthRuns(const Samples& samples, const AffineTransform& transform) {
  Polylines p;
  depthRuns(samples, transform, p);
  return p;
}

std::vector<Point> temperatureCurve(const Samples& samples, const AffineTransform& tempTransform, uint32_t count,
                                    int scaleMin, bool metric) {
  std::vector<Point> points;
  count = std::min(count, samples.points2);
  points.reserve(count + 1);
  Thinning thinning(points);
  for (uint32_t j = 0; j < count; ++j) {
    double theta = samples.temperature(j);
    if (!metric) theta = theta * 1.8 + 32;
    thinning.offer(tempTransform.apply(Point{double(j) * samples.interval, theta - scaleMin}));
  }
  thinning.finish();
  return points;
}

std::vector<Point> ceilingOutline(const Samples& samples, const AffineTransform& transform) {
  std::vector<Point> points;
  Thinning thinning(points);
  auto at = [&](uint32_t k, double metres) { return transform.apply(Point{double(k) * samples.interval, metres}); };
  int32_t prev = 0;
  for (uint32_t k = 0; k < samples.points4; ++k) {
    const int32_t c = samples.stopDepth(k);
    if (c >= 1) {
      if (thinning.empty()) points.push_back(Point{at(k, 0).x, 0});
      if (c != prev) thinning.add(at(k, prev));
      thinning.offer(at(k, c));
    } else if (!thinning.empty()) {
      thinning.addPending();
    }
    prev = c;
  }
  if (points.empty()) return points;
  thinning.finish();
  points.push_back(Point{points.back().x, 0});
  return points;
}

std::vector<uint32_t> tankSwitchIndices(const Samples& samples, uint32_t count) {
  std::vector<uint32_t> indices{0};
  count = std::min(count, samples.points2);
  for (uint32_t i = 1; i < count; ++i)
    if (samples.tankNumber(i) != samples.tankNumber(i - 1)) indices.push_back(i);
  return indices;
}

// --- Texts ---

std::string depthText(double metres, bool metric) {
  if (metric)
    return foundation::formatWithObjects("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(metres),
                                                  foundation::localized("m")});
  return foundation::formatWithObjects(
      "%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(metres * kFeetPerMetre),
                foundation::localized("ft")});
}

std::string gasLabel(const DiveItem& dive, int32_t tankNumber) {
  std::optional<double> o2, he;
  if (tankNumber <= 0) {
    o2 = dive.percentO2();
    he = dive.percentHe();
  } else {
    if (!dive.tanksUsed()) return "";
    auto it = std::find_if(dive.tanksUsed()->begin(), dive.tanksUsed()->end(),
                           [&](const auto& tank) { return tank && tank->tankID() == tankNumber; });
    if (it == dive.tanksUsed()->end()) return "";
    o2 = (*it)->percentO2();
    he = (*it)->percentHe();
  }
  const auto& f = BentharNumberFormatter::zeroDecimalFormatter();
  if (o2.value_or(0) > 0 && he.value_or(0) > 0)
    return foundation::formatWithObjects("%@/%@", {f.stringFromNumber(*o2), f.stringFromNumber(*he)});
  if (o2.value_or(0) > 0) return foundation::formatWithObjects("%@%%", {f.stringFromNumber(*o2)});
  return "";
}

AverageLine averageLine(const AffineTransform& transform, double averageMetres, uint32_t count, uint32_t interval,
                        graphics::Size textSize, double width) {
  AverageLine line;
  line.start = transform.apply(Point{0, averageMetres});
  const double lastTime = count > 0 ? double(count - 1) * interval : 0;
  line.end = transform.apply(Point{lastTime, averageMetres});
  if (line.end.x + textSize.width + 2 > width - 5) line.end.x = width - 5 - textSize.width - 2;
  line.textOrigin = Point{line.end.x + 2, line.end.y - textSize.height / 2};
  return line;
}

}  // namespace profilegraph
