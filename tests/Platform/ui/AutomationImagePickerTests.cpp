#include <gtest/gtest.h>

#include <fstream>

#include "Platform/ui/Automation.h"
#include "Platform/ui/ImagePickerController.h"
#include "support/TestImages.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class AutomationImagePickerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    root = std::make_shared<ui::ViewController>();
    show(root);
    picker = std::make_shared<ui::ImagePickerController>();
    picker->setDidFinishPicking([this](ui::ImagePickerController&, const ui::ImagePickerResult& r) {
      results.push_back(r);
      root->dismissViewControllerAnimated(false);
    });
    picker->setDidCancel([this](ui::ImagePickerController&) {
      ++cancels;
      root->dismissViewControllerAnimated(false);
    });
    auto image = makeImage(40, 20, [](int x, int) { return x < 20 ? opaque(255, 0, 0) : opaque(0, 0, 255); });
    file = home() / "photo.png";
    std::filesystem::create_directories(home());
    auto data = image->pngData();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  void present() {
    root->presentViewController(picker, false);
    runUntilIdle();
  }
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::ImagePickerController> picker;
  std::vector<ui::ImagePickerResult> results;
  int cancels = 0;
  std::filesystem::path file;
  ui::Automation driver;
};

TEST_F(AutomationImagePickerTest, ChoosePhotoGivesTheCropOnlyWhenThePickerEdits) {
  EXPECT_FALSE(driver.run("choose photo \"" + file.string() + "\"").ok);  // no picker yet
  picker->setAllowsEditing(true);
  present();
  auto r = driver.run("choose photo \"" + file.string() + "\" 20 0 20 20");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].cropRect, graphics::Rect(20, 0, 20, 20));
  ASSERT_TRUE(results[0].editedImage);
  EXPECT_EQ(wordAt(*results[0].editedImage, 0, 0), opaque(0, 0, 255));
  EXPECT_EQ(results[0].originalImage->size(), (graphics::Size{40, 20}));
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(AutomationImagePickerTest, WrongWordsAndCancel) {
  present();
  struct Case {
    std::string line;
    std::string error;
  };
  std::vector<Case> cases{
      {"choose photo \"" + file.string() + "\" 1 2 3", "choose photo FILE [X Y W H]"},
      {"choose photo \"" + file.string() + "\" 0 0 x 5", "not a number: x"},
      {"choose photo \"" + file.string() + "\" 0 0 0 5", "the crop needs a positive width and height"},
      {"choose photo \"" + (home() / "missing.png").string() + "\"", "not a PNG or JPEG picture"},
  };
  for (const auto& c : cases) {
    auto r = driver.run(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(driver.run("cancel picker").ok);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(driver.run("cancel picker").ok);
}

}  // namespace
}  // namespace benthar::test
