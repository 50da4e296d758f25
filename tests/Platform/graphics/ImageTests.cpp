#include "Platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "Platform/graphics/Context.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

using benthar::test::allOrientations;
using benthar::test::letterGrid;
using benthar::test::makeImage;
using benthar::test::opaque;
using benthar::test::readLetterGrid;
using benthar::test::uprightLetters;
using benthar::test::wordAt;
using graphics::Image;
using graphics::ImageOrientation;

namespace {

// A JPEG's "Exif" APP1 segment with one orientation entry, placed right after the start marker.
foundation::Data withExifOrientation(const foundation::Data& jpeg, uint16_t value, bool littleEndian) {
  std::vector<uint8_t> tiff;
  auto put16 = [&](uint16_t v) {
    if (littleEndian) tiff.insert(tiff.end(), {uint8_t(v), uint8_t(v >> 8)});
    else tiff.insert(tiff.end(), {uint8_t(v >> 8), uint8_t(v)});
  };
  auto put32 = [&](uint32_t v) {
    if (littleEndian) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); }
    else { put16(uint16_t(v >> 16)); put16(uint16_t(v)); }
  };
  tiff.push_back(littleEndian ? 'I' : 'M');
  tiff.push_back(littleEndian ? 'I' : 'M');
  put16(42);
  put32(8);
  put16(2);  // two entries: an unrelated one first
  put16(0x010F); put16(2); put32(4); put32(0);
  put16(0x0112); put16(3); put32(1); put16(value); put16(0);
  put32(0);
  std::vector<uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  const size_t length = segment.size() + 2;
  foundation::Data out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

uint32_t crc32(const uint8_t* bytes, size_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The signature and an IHDR chunk claiming the given size, with a correct checksum.
foundation::Data pngHeaderClaiming(uint32_t width, uint32_t height) {
  foundation::Data data = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height}) chunk.insert(chunk.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
  const uint32_t crc = crc32(chunk.data(), chunk.size());
  data.insert(data.end(), chunk.begin(), chunk.end());
  data.insert(data.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
  return data;
}

int channelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

}  // namespace

TEST(Image, SizeIsPixelsOverScaleWithSidesExchangedForQuarterTurns) {
  auto bitmap = makeImage(30, 20, [](int, int) { return opaque(1, 2, 3); });
  for (ImageOrientation o : allOrientations()) {
    auto image = Image::imageWithImage(*bitmap, 2.0, o);
    const bool swapped = graphics::orientationSwapsSides(o);
    EXPECT_EQ(image->size(), swapped ? graphics::Size({10, 15}) : graphics::Size({15, 10})) << int(o);
    EXPECT_EQ(image->pixels(), bitmap->pixels()) << "the bitmap is shared, not copied";
  }
}

TEST(Image, InvalidBitmapsGiveNoImage) {
  EXPECT_EQ(Image::imageWithPixels(0, 5, {}), nullptr);
  EXPECT_EQ(Image::imageWithPixels(5, 0, {}), nullptr);
  EXPECT_EQ(Image::imageWithPixels(2, 2, std::vector<uint32_t>(3)), nullptr);
  EXPECT_EQ(Image::imageWithPixels(1, 1, {0}, 0.0), nullptr);
  EXPECT_EQ(Image::imageWithPixels(1, 1, {0}, NAN), nullptr);
  EXPECT_EQ(Image::imageWithPixels(Image::kMaximumSide + 1, 1, std::vector<uint32_t>(Image::kMaximumSide + 1)), nullptr);
  EXPECT_NE(Image::imageWithPixels(1, 1, {0}), nullptr);
}

// Each orientation shown upright, by moving pixels and by drawing through a context.
TEST(Image, OrientationsShowUprightAlikeWhenTurnedAndWhenDrawn) {
  constexpr int block = 4;
  for (ImageOrientation o : allOrientations()) {
    auto image = letterGrid(block, 1.0, o);
    auto upright = image->uprightImage();
    EXPECT_EQ(upright->imageOrientation(), ImageOrientation::Up);
    EXPECT_EQ(readLetterGrid(*upright, block), uprightLetters(o)) << "turned, orientation " << int(o);

    auto context = graphics::Context::newBitmapContext(image->size());
    context->drawImage(*image, graphics::Rect({0, 0}, image->size()));
    auto drawn = context->makeImage();
    EXPECT_EQ(readLetterGrid(*drawn, block), uprightLetters(o)) << "drawn, orientation " << int(o);
    EXPECT_EQ(std::memcmp(drawn->pixels(), upright->pixels(), size_t(drawn->pixelWidth()) * drawn->pixelHeight() * 4), 0)
        << "drawing at the image's own size moves pixels without blending, orientation " << int(o);
  }
}

TEST(Image, CroppingTheBitmapWidensToWholePixelsAndCutsToTheBitmap) {
  auto image = letterGrid(10);
  struct Case { graphics::Rect rect; int width, height; uint32_t topLeft; };
  const Case cases[] = {
      {{10, 0, 10, 10}, 10, 10, benthar::test::letterColor('B')},
      {{9.5, 0.2, 10, 9.6}, 11, 10, benthar::test::letterColor('A')},
      {{25, 15, 100, 100}, 5, 5, benthar::test::letterColor('F')},
      {{-5, -5, 10, 10}, 5, 5, benthar::test::letterColor('A')},
  };
  for (const Case& c : cases) {
    auto cut = Image::imageWithImageInRect(*image, c.rect);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->pixelWidth(), c.width);
    EXPECT_EQ(cut->pixelHeight(), c.height);
    EXPECT_EQ(wordAt(*cut, 0, 0), c.topLeft);
  }
  EXPECT_EQ(Image::imageWithImageInRect(*image, {30, 0, 5, 5}), nullptr);
  EXPECT_EQ(Image::imageWithImageInRect(*image, {0, 0, 0, 5}), nullptr);
  EXPECT_EQ(Image::imageWithImageInRect(*image, {NAN, 0, 5, 5}), nullptr);
}

TEST(Image, PNGRoundTripKeepsOpaquePixelsExactlyAndAlphaExactly) {
  auto opaqueImage = makeImage(7, 5, [](int x, int y) { return opaque(uint8_t(x * 37), uint8_t(y * 51), uint8_t(x * y * 13)); });
  auto back = Image::imageWithData(opaqueImage->pngData());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->pixelWidth(), 7);
  ASSERT_EQ(back->pixelHeight(), 5);
  EXPECT_EQ(std::memcmp(back->pixels(), opaqueImage->pixels(), 7 * 5 * 4), 0);

  // Premultiplied: 50% red is stored as (128, 0, 0, 128).
  const uint32_t words[4] = {0x00000000u, 0x80800000u, 0xFF00FF00u, 0x40102030u};
  auto translucent = makeImage(4, 1, [&](int x, int) { return words[x]; });
  auto back2 = Image::imageWithData(translucent->pngData());
  ASSERT_NE(back2, nullptr);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(wordAt(*back2, x, 0) >> 24, words[x] >> 24) << x;
    EXPECT_LE(channelDistance(wordAt(*back2, x, 0), words[x]), 1) << x;
  }
}

TEST(Image, EncodingWritesTheImageAsShown) {
  auto turned = letterGrid(3, 2.0, ImageOrientation::Right);
  for (const foundation::Data& data : {turned->pngData(), turned->jpegData(1.0)}) {
    auto back = Image::imageWithData(data, 2.0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->imageOrientation(), ImageOrientation::Up);
    EXPECT_EQ(back->pixelWidth(), 6);
    EXPECT_EQ(back->pixelHeight(), 9);
    EXPECT_EQ(back->scale(), 2.0);
  }
  EXPECT_EQ(readLetterGrid(*Image::imageWithData(turned->pngData()), 3), uprightLetters(ImageOrientation::Right));
}

TEST(Image, JPEGRoundTripIsCloseAndQualityTradesSizeForFidelity) {
  auto smooth = makeImage(64, 48, [](int x, int y) { return opaque(uint8_t(x * 4), uint8_t(y * 5), 128); });
  const foundation::Data best = smooth->jpegData(0.95), worst = smooth->jpegData(0.05);
  ASSERT_FALSE(best.empty());
  EXPECT_LT(worst.size(), best.size());
  auto back = Image::imageWithData(best);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixelWidth(), 64);
  EXPECT_EQ(back->pixelHeight(), 48);
  EXPECT_TRUE(back->isOpaque());
  int worstChannel = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) worstChannel = std::max(worstChannel, channelDistance(wordAt(*back, x, y), wordAt(*smooth, x, y)));
  EXPECT_LE(worstChannel, 8);
}

TEST(Image, JPEGStoredOrientationBecomesTheImageOrientation) {
  const foundation::Data plain = makeImage(8, 4, [](int x, int) { return opaque(uint8_t(x * 30), 0, 0); })->jpegData(0.8);
  struct Case { uint16_t value; ImageOrientation expected; };
  const Case cases[] = {{1, ImageOrientation::Up},           {2, ImageOrientation::UpMirrored},
                        {3, ImageOrientation::Down},         {4, ImageOrientation::DownMirrored},
                        {5, ImageOrientation::LeftMirrored}, {6, ImageOrientation::Right},
                        {7, ImageOrientation::RightMirrored}, {8, ImageOrientation::Left},
                        {0, ImageOrientation::Up},           {99, ImageOrientation::Up}};
  for (bool little : {true, false}) {
    for (const Case& c : cases) {
      auto image = Image::imageWithData(withExifOrientation(plain, c.value, little));
      ASSERT_NE(image, nullptr) << c.value;
      EXPECT_EQ(image->imageOrientation(), c.expected) << c.value << (little ? " II" : " MM");
      EXPECT_EQ(image->pixelWidth(), 8);
    }
  }
  EXPECT_EQ(Image::imageWithData(withExifOrientation(plain, 6, true))->size(), graphics::Size({4, 8}));
}

TEST(Image, DamagedOrForeignDataGivesNoImage) {
  const foundation::Data png = makeImage(16, 16, [](int x, int y) { return opaque(uint8_t(x), uint8_t(y), 0); })->pngData();
  const foundation::Data jpeg = makeImage(16, 16, [](int x, int y) { return opaque(uint8_t(x), uint8_t(y), 0); })->jpegData(0.5);
  const foundation::Data cases[] = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      foundation::Data(png.begin(), png.begin() + png.size() / 2),
      foundation::Data(jpeg.begin(), jpeg.begin() + 20),
      pngHeaderClaiming(0, 10),
      pngHeaderClaiming(100000, 100000),  // would need 40 GB
  };
  for (const foundation::Data& data : cases) EXPECT_EQ(Image::imageWithData(data), nullptr) << data.size();
}

TEST(Image, CodecsRunOnSeveralThreadsAtOnce) {
  auto image = letterGrid(20);
  const foundation::Data png = image->pngData(), jpeg = image->jpegData(0.7);
  std::vector<std::thread> threads;
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        auto fromPng = Image::imageWithData(png);
        auto fromJpeg = Image::imageWithData(jpeg);
        ok[t] += fromPng && fromJpeg && fromPng->pngData() == png && fromJpeg->pixelWidth() == 60;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(ok, std::vector<int>(8, 5));
}

class ImageFile : public benthar::test::BentharTest {};

TEST_F(ImageFile, ContentsOfAFileDecode) {
  std::filesystem::create_directories(home());
  const std::filesystem::path path = home() / "grid.png";
  const foundation::Data png = letterGrid(2)->pngData();
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  auto image = Image::imageWithContentsOfFile(path.string());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(readLetterGrid(*image, 2), "ABC/DEF");
  EXPECT_EQ(Image::imageWithContentsOfFile((home() / "missing.png").string()), nullptr);
}

namespace {

TEST(Image, AStretchableImageSharesItsPixelsAndKeepsItsCaps) {
  // Red ends of 2 pixels and a green column between.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) pixels.push_back(x < 2 || x > 2 ? 0xFFFF0000u : 0xFF00FF00u);
  auto image = graphics::Image::imageWithPixels(5, 2, pixels);
  ASSERT_TRUE(image);
  auto stretchable = image->stretchableImage(2, 0);
  EXPECT_EQ(stretchable->pixels(), image->pixels()) << "the bitmap is shared";
  EXPECT_EQ(stretchable->leftCapWidth(), 2);
  EXPECT_EQ(stretchable->topCapHeight(), 0);
  EXPECT_EQ(image->stretchableImage(-3, -1)->leftCapWidth(), 0);
}

}  // namespace
