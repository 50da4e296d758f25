// ProfileGraphLayout: where the profile graph puts things, apart from the drawing: the sample
// blocks read within their bytes, the depth, time and temperature scales, the two transforms,
// the thinned polylines, the ceiling staircase and the tank-switch indices. Everything is in
// view points (origin top left, y downwards), so tests check points instead of pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/graphics/Geometry.h"

class DiveItem;

namespace profilegraph {

using graphics::AffineTransform;
using graphics::Point;

// Left of this x (points) a touch selects nothing; the depth labels end here.
inline constexpr double kNoTouchX = 25;
// Two points of a polyline closer than this in x and in y are one.
inline constexpr double kThinning = 0.9;
inline constexpr double kFeetPerMetre = 3.28084;
inline constexpr double kMetresPerFoot = 0.3048;

// The loaded sample blocks of a dive. Each count is held to the records its block's bytes
// hold, so a count larger than the data never reads past it.
struct Samples {
  std::span<const uint8_t> block1, block2, block4;
  uint32_t points1 = 0, points2 = 0, points4 = 0;
  uint32_t interval = 0;  // seconds between samples

  static Samples of(const DiveItem& dive);
  // The blocks as given, each count cut to its bytes.
  static Samples from(std::span<const uint8_t> block1, uint32_t count1, std::span<const uint8_t> block2,
                      uint32_t count2, std::span<const uint8_t> block4, uint32_t count4, uint32_t interval);

  float depth(uint32_t i) const;          // metres
  bool hasWarning(uint32_t i) const;      // any of bytes 5 to 8
  uint8_t flag(uint32_t i, int byte) const;
  float temperature(uint32_t j) const;    // °C
  int32_t tankNumber(uint32_t j) const;
  int32_t stopDepth(uint32_t k) const;    // whole metres; below 1 for none
};

// The number of whole records of `size` bytes in `bytes`, at most `count`.
uint32_t boundedCount(uint32_t count, size_t bytes, size_t size);

// --- Scales ---

struct Scale {
  double step = 0;  // display units (metres, feet or minutes) between two labels
  int count = 0;    // labels: step, 2·step, ... count·step
  double span() const { return step * count; }
};
// `value` is the deepest depth in display units.
Scale depthScale(double value);
// `minutes` is the length of the dive.
Scale timeScale(double minutes);
// The scale with at most one label per point of `room` (the axis's length in points): the step
// grows by a whole factor until the labels fit. A scale that fits is returned as it is.
Scale boundedToRoom(const Scale& scale, double room);

struct TemperatureScale {
  int min = 0;
  int max = 0;
};
// From the warmest and coldest temperature in display units; never narrower than 1 degree.
// Temperatures that are not numbers or lie beyond a million degrees are held there.
TemperatureScale temperatureScale(double warmest, double coldest);

// One depth label and its tick.
struct DepthLabel {
  int value = 0;
  double tickY = 0;
  bool drawn = true;       // false: skipped where labels would overlap, with a short tick
  double tickFromX = 23;   // the tick runs from here to x = 27
};
// The labels of the depth scale in a depth area of height `depthArea`, with labels `labelHeight`
// points high, top to bottom.
std::vector<DepthLabel> depthLabels(const Scale& scale, double depthArea, double labelHeight);

struct TimeLabel {
  int minutes = 0;
  double tickX = 0;
};
std::vector<TimeLabel> timeLabels(const Scale& scale, double width);

// --- Areas and transforms ---

struct Options {
  bool showNoDecoTime = false;
  bool hideTankSwitches = false;
  bool hideTemperatureDisplay = false;
};

struct Layers {
  bool temperatureBand = false;
  bool ceiling = false;
  bool tankSwitches = false;
};
Layers layersFor(const Samples& samples, const Options& options);

// The heights of a graph of `height` points: the temperature band T and the depth area D,
// whose bottom edge is the time axis.
struct Areas {
  double width = 0, height = 0;
  double band = 0;       // T
  double depthArea = 0;  // D
};
Areas areasFor(double width, double height, bool temperatureBand);

// Everything the drawing and the touch inspection need that depends on the dive and the size.
struct Geometry {
  Areas areas;
  Layers layers;
  bool metric = true;
  Scale depth;   // in display units
  Scale time;    // minutes
  TemperatureScale temperature;
  // (seconds, metres) -> points; none when the dive has no length or no depth.
  std::optional<AffineTransform> graphTransform;
  // (seconds, degrees above the scale minimum) -> points; only with the temperature band.
  std::optional<AffineTransform> tempGraphTransform;
  uint32_t tempGraphPointsToUse = 0;
};
Geometry geometryFor(const DiveItem& dive, const Samples& samples, const Options& options, double width,
                     double height, bool metric);

// The transforms alone (step 9 of the drawing); none when a span or the room is zero.
std::optional<AffineTransform> graphTransformFor(const Areas& areas, double spanSeconds, double spanMetres);
std::optional<AffineTransform> tempGraphTransformFor(const Areas& areas, double spanSeconds,
                                                     const TemperatureScale& scale);

// The sample whose time is at or after the time under x: −1 when x ≤ 25 or there is no
// transform (nothing drawn yet) or no sample; else held to 0 ... count − 1.
int sampleIndexAtX(const std::optional<AffineTransform>& transform, double x, uint32_t interval, uint32_t count);
// The temperature sample drawn at the x of depth sample `index` when `temperatures` of the
// `depths` samples are stretched over the whole dive; −1 outside the depth samples or without
// temperatures.
int temperatureIndexForSample(int index, uint32_t depths, uint32_t temperatures);
// The x of sample `index`; 0 without a transform.
double xOfSample(const std::optional<AffineTransform>& transform, int index, uint32_t interval);

// --- Polylines ---

// Adds points to a polyline, dropping those within 0.9 points of the last one added; a point
// that moved only sideways is held back (pending) until one that moves up or down comes.
class Thinning {
public:
  explicit Thinning(std::vector<Point>& out) : out_(out) {}
  // Offers a point to the rule; the first point of a polyline is always added.
  void offer(Point p);
  // Adds a point as it is, after the pending one.
  void add(Point p);
  void addPending();
  void finish() { addPending(); }
  bool hasPending() const { return pending_.has_value(); }
  bool empty() const { return out_.empty(); }

private:
  std::vector<Point>& out_;
  std::optional<Point> pending_;
};

// The depth curve as runs of equal warning state; every run after the first begins at the
// last point of the one before, so the curve stays joined.
struct Run {
  size_t begin = 0, end = 0;  // into points
  bool warning = false;
};
struct Polylines {
  std::vector<Point> points;
  std::vector<Run> runs;
};
Polylines depthRuns(const Samples& samples, const AffineTransform& transform);
// Into `out`, reusing its buffers.
void depthRuns(const Samples& samples, const AffineTransform& transform, Polylines& out);

std::vector<Point> temperatureCurve(const Samples& samples, const AffineTransform& tempTransform, uint32_t count,
                                    int scaleMin, bool metric);

// The outline of the ceiling area: a staircase from the view's top edge down to each stop depth
// and back; empty when no sample has a stop of at least 1 m.
std::vector<Point> ceilingOutline(const Samples& samples, const AffineTransform& transform);

// The samples where the diver changed tanks, with 0 in front: i in 1 ... count − 1 whose tank
// number differs from sample i − 1's.
std::vector<uint32_t> tankSwitchIndices(const Samples& samples, uint32_t count);

// --- Texts ---

// "12.3m" or "40 ft": the depth as the read-out and the average line show it.
std::string depthText(double metres, bool metric);
// The gas breathed from tank `tankNumber` (0 or less: the dive's own tank): "32%", "21/35" or "".
std::string gasLabel(const DiveItem& dive, int32_t tankNumber);

// Where the average-depth text goes: the line ends at endX (pulled in so the text ends 5 points
// inside the view) and the text's top left is textOrigin.
struct AverageLine {
  Point start, end, textOrigin;
};
AverageLine averageLine(const AffineTransform& transform, double averageMetres, uint32_t count, uint32_t interval,
                        graphics::Size textSize, double width);

}  // namespace profilegraph
