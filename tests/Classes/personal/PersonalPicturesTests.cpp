#include <gtest/gtest.h>

#include "Platform/ui/ImageNamed.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class PersonalPicturesTest : public BentharTest {};

// The personal screens draw nothing where a named picture is missing from the bundle.
TEST_F(PersonalPicturesTest, EveryPictureTheScreensNameIsInTheBundleAtItsSize) {
  struct Case {
    const char* name;
    graphics::Size size;
  };
  for (Case c : {Case{"personal_large.png", {100, 100}}, Case{"certification-placeholder.png", {152, 115}},
                 Case{"contact.png", {29, 29}}, Case{"medical.png", {29, 29}}, Case{"notes_icon.png", {29, 29}},
                 Case{"disclosure.png", {10, 16}}, Case{"disclosure-highlighted.png", {10, 16}},
                 Case{"personal_gray.png", {30, 30}}}) {
    auto image = ui::imageNamed(c.name);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->scale(), 2) << c.name;
    EXPECT_EQ(image->size(), c.size) << c.name;
  }
}

}  // namespace
}  // namespace benthar::test
