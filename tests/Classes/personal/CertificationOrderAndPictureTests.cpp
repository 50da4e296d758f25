#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/foundation/Locale.h"
#include "database/CertificationItem.h"
#include "personal/CertificationOrder.h"
#include "shell/PickedPicture.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

std::shared_ptr<CertificationItem> cert(std::optional<std::string> name, std::optional<double> day = std::nullopt) {
  auto c = std::make_shared<CertificationItem>();
  c->setCertification(std::move(name));
  if (day) c->setDate(foundation::Date::fromTimeIntervalSince1970(*day * 86400));
  return c;
}

std::vector<std::string> names(const std::vector<std::shared_ptr<CertificationItem>>& list) {
  std::vector<std::string> out;
  for (const auto& c : list) out.push_back(c->certification().value_or("<none>"));
  return out;
}

class CertificationOrderTest : public BentharTest {};

TEST_F(CertificationOrderTest, DatedFirstByDateThenUndatedByName) {
  // 2010-05-01 and 2008-03-02 as days since 1970.
  std::vector<std::shared_ptr<CertificationItem>> list{cert("Rescue", 14730), cert("Nitrox"), cert("Open Water", 13940),
                                                       cert("Advanced")};
  sortCertificationItems(list);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Open Water", "Rescue", "Advanced", "Nitrox"}));
}

TEST_F(CertificationOrderTest, EqualDatesByNameAndAbsentNameLast) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<CertificationItem>> list;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases{
      {"same date by name", {cert("Wreck", 100), cert("Deep", 100), cert("Cave", 50)}, {"Cave", "Deep", "Wreck"}},
      {"same date, absent name last", {cert(std::nullopt, 100), cert("Zeta", 100)}, {"Zeta", "<none>"}},
      {"undated, absent name after the empty one", {cert(std::nullopt), cert(""), cert("Alpha")}, {"", "Alpha", "<none>"}},
      {"dated without a name before undated with one", {cert("Alpha"), cert(std::nullopt, 10)}, {"<none>", "Alpha"}},
  };
  for (auto& c : cases) {
    sortCertificationItems(c.list);
    EXPECT_EQ(names(c.list), c.expected) << c.what;
  }
}

TEST_F(CertificationOrderTest, MissingOrNamelessPairsCountAsEqual) {
  auto a = cert("A", 1);
  EXPECT_EQ(compareCertificationItems(nullptr, a.get()), 0);
  EXPECT_EQ(compareCertificationItems(a.get(), nullptr), 0);
  auto x = cert(std::nullopt), y = cert(std::nullopt);
  EXPECT_EQ(compareCertificationItems(x.get(), y.get()), 0);
  EXPECT_LT(compareCertificationItems(cert("a").get(), cert("B").get()), 0);
  EXPECT_GT(compareCertificationItems(cert("B", 2).get(), cert("A", 1).get()), 0);
}

class PickedPictureTest : public BentharTest {};

TEST_F(PickedPictureTest, RuleAsATable) {
  // Left half red, right half blue: a crop of the right half shows only blue.
  auto halves = [](int w, int h) {
    return makeImage(w, h, [w](int x, int) { return x < w / 2 ? opaque(255, 0, 0) : opaque(0, 0, 255); });
  };
  auto edited = makeImage(10, 10, [](int, int) { return opaque(0, 255, 0); });
  struct Case {
    const char* what;
    ui::ImagePickerMediaInfo result;
    std::optional<graphics::Size> size;
    std::optional<uint32_t> corner;  // the top left pixel of the result
  };
  auto img200 = halves(200, 100);
  std::vector<Case> cases{
      {"crop equal to the whole image", {img200, edited, graphics::Rect(0, 0, 200, 100)}, graphics::Size{430, 215},
       opaque(255, 0, 0)},
      {"another crop", {img200, edited, graphics::Rect(100, 0, 100, 100)}, graphics::Size{320, 320}, opaque(0, 0, 255)},
      {"no crop, smaller image enlarged", {halves(200, 100), nullptr, std::nullopt}, graphics::Size{430, 215},
       opaque(255, 0, 0)},
      {"larger image bounded", {halves(860, 640), nullptr, std::nullopt}, graphics::Size{430, 320}, opaque(255, 0, 0)},
      {"only an edited image, unscaled", {nullptr, edited, graphics::Rect(0, 0, 5, 5)}, graphics::Size{10, 10},
       opaque(0, 255, 0)},
      {"nothing", {nullptr, nullptr, std::nullopt}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto picture = pickedPicture(c.result);
    ASSERT_EQ(picture != nullptr, c.size.has_value()) << c.what;
    if (!picture) continue;
    EXPECT_EQ(picture->size(), *c.size) << c.what;
    EXPECT_EQ(wordAt(*picture, 1, 1), *c.corner) << c.what;
  }
}

TEST_F(PickedPictureTest, CropMissingTheImageFallsBackToTheEditedImage) {
  auto original = makeImage(100, 100, [](int, int) { return opaque(255, 0, 0); });
  auto edited = makeImage(10, 10, [](int, int) { return opaque(0, 255, 0); });
  auto picture = pickedPicture({original, edited, graphics::Rect(500, 500, 10, 10)});
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture.get(), edited.get());
}

}  // namespace
}  // namespace benthar::test
