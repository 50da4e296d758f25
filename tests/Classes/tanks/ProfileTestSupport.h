// ProfileTestSupport: dives with sample blocks built in memory, with the figures the logbook
// derives when it reads a profile, and a fixture that gives the screens an application.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Application.h"
#include "database/DiveItem.h"
#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile4Sample.h"
#include "database/ProfileFigures.h"
#include "database/TankItem.h"
#include "support/TestEnvironment.h"

namespace benthar::test {

struct ProfileSpec {
  std::vector<float> depths{};
  uint32_t interval = 10;
  // Per sample: which of bytes 5 to 8 are set (bit 0: byte 5, ... bit 3: byte 8).
  std::vector<uint8_t> warnings{};
  std::vector<float> temperatures{};
  std::vector<int32_t> tanks{};  // tank numbers of the temperature samples (0 when shorter)
  std::vector<int32_t> stops{};  // block-4 stop depths
};

template <class T>
DiveItem::ProfileBlock blockOf(const std::vector<T>& records) {
  foundation::Data bytes(records.size() * sizeof(T));
  if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
  return std::make_shared<const foundation::Data>(std::move(bytes));
}

inline std::shared_ptr<DiveItem> makeProfileDive(const ProfileSpec& spec) {
  auto dive = std::make_shared<DiveItem>(int64_t{1});
  std::vector<Profile1Sample> one(spec.depths.size());
  for (size_t i = 0; i < one.size(); ++i) {
    one[i].depth = spec.depths[i];
    uint8_t w = i < spec.warnings.size() ? spec.warnings[i] : 0;
    one[i].rbt = w & 1;
    one[i].ascent = (w >> 1) & 1;
    one[i].error = (w >> 2) & 1;
    one[i].workload = (w >> 3) & 1;
  }
  dive->setProfile1Data(blockOf(one));
  dive->setProfileInterval(spec.interval);
  std::optional<DiveItem::ProfileBlock> two;
  if (!spec.temperatures.empty()) {
    std::vector<Profile2Sample> t(spec.temperatures.size());
    for (size_t j = 0; j < t.size(); ++j) {
      t[j].temperature = spec.temperatures[j];
      t[j].tankID = j < spec.tanks.size() ? spec.tanks[j] : 0;
    }
    two = blockOf(t);
    dive->setProfile2Data(*two);
  }
  if (!spec.stops.empty()) {
    std::vector<Profile4Sample> s(spec.stops.size());
    for (size_t k = 0; k < s.size(); ++k) s[k].depthFirstDeco = spec.stops[k];
    dive->setProfile4Data(blockOf(s));
  }
  const ProfileFigures figures(*dive->profile1Data(),
                               two ? std::optional<std::span<const uint8_t>>(**two) : std::nullopt);
  dive->setMaxDepth(figures.maxDepth());
  dive->setAvergaeDepth(figures.averageDepth());
  if (two) {
    dive->setMaxTemp(figures.maxTemp());
    dive->setMinTemp(figures.minTemp());
  }
  return dive;
}

// A further tank with its gas.
inline std::shared_ptr<TankItem> tankWithGas(int64_t id, std::optional<double> o2, std::optional<double> he) {
  auto tank = std::make_shared<TankItem>();
  tank->setTankID(id);
  tank->setPercentO2(o2);
  tank->setPercentHe(he);
  return tank;
}

// The pixel at (x, y) of an image at scale 1, as 0xAARRGGBB.
inline uint32_t pixelAt(const graphics::Image& image, int x, int y) {
  return image.pixels()[static_cast<size_t>(y) * static_cast<size_t>(image.pixelWidth()) + static_cast<size_t>(x)];
}
inline int redOf(uint32_t p) { return (p >> 16) & 0xFF; }
inline int greenOf(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blueOf(uint32_t p) { return p & 0xFF; }

class ProfileTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  }
  void TearDown() override {
    ui::Application::resetForTesting();
    BentharTest::TearDown();
  }
};

}  // namespace benthar::test
