#include <gtest/gtest.h>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/ui/ImagePickerController.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

class ImagePickerTest : public BentharTest {
protected:
  void TearDown() override {
    capabilities::Capabilities::setForTesting(std::nullopt);
    BentharTest::TearDown();
  }
};

TEST_F(ImagePickerTest, SourcesFollowTheDevice) {
  struct Case {
    bool camera, library;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    capabilities::Capabilities caps;
    caps.camera = c.camera;
    caps.photoLibrary = c.library;
    capabilities::Capabilities::setForTesting(caps);
    EXPECT_EQ(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera), c.camera);
    EXPECT_EQ(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary), c.library);
    EXPECT_EQ(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::SavedPhotosAlbum), c.library);
  }
}

TEST_F(ImagePickerTest, ChosenImageWithAndWithoutEditing) {
  auto image = makeImage(40, 20, [](int x, int) { return x < 20 ? opaque(255, 0, 0) : opaque(0, 0, 255); });
  auto picker = std::make_shared<ui::ImagePickerController>();

  auto plain = picker->resultForChosenImage(image, graphics::Rect(20, 0, 20, 20));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->originalImage, image);
  EXPECT_FALSE(plain->editedImage);
  EXPECT_FALSE(plain->cropRect);

  picker->setAllowsEditing(true);
  auto whole = picker->resultForChosenImage(image, std::nullopt);
  ASSERT_TRUE(whole && whole->editedImage);
  EXPECT_EQ(whole->cropRect, graphics::Rect(0, 0, 40, 20));
  EXPECT_EQ(whole->editedImage->size(), (graphics::Size{40, 20}));

  // A crop reaching past the edge is cut to the image.
  auto right = picker->resultForChosenImage(image, graphics::Rect(20, -5, 40, 40));
  ASSERT_TRUE(right && right->editedImage);
  EXPECT_EQ(right->cropRect, graphics::Rect(20, 0, 20, 20));
  EXPECT_EQ(wordAt(*right->editedImage, 0, 0), opaque(0, 0, 255));

  EXPECT_FALSE(picker->resultForChosenImage(image, graphics::Rect(100, 100, 5, 5)));
  EXPECT_FALSE(picker->resultForChosenImage(nullptr, std::nullopt));
}

TEST_F(ImagePickerTest, AnswersOnce) {
  auto picker = std::make_shared<ui::ImagePickerController>();
  int finished = 0, cancelled = 0;
  picker->setDidFinishPicking([&](ui::ImagePickerController&, const ui::ImagePickerResult&) { ++finished; });
  picker->setDidCancel([&](ui::ImagePickerController&) { ++cancelled; });
  picker->finishPicking({});
  picker->cancel();
  picker->finishPicking({});
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(picker->hasAnswered());
}

}  // namespace
}  // namespace benthar::test
