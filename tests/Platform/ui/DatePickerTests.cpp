#include "Platform/ui/DatePicker.h"

#include <gtest/gtest.h>

#include "Platform/ui/Automation.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/UITestSupport.h"

using namespace benthar::test;
using foundation::Date;

namespace {

// 2024-03-05 06:00:00 GMT.
const Date kMarchFifth = Date::fromTimeIntervalSince1970(1709618400);

class DatePickerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    picker = std::make_shared<ui::DatePicker>();
    picker->setTimeZone(foundation::TimeZone::gmt());
    picker->setLocale(foundation::Locale("en_US"));
    picker->setDate(kMarchFifth);
    picker->addTarget(ui::Control::Action([this](ui::Control&) { ++changes; }), ui::ControlEvent::ValueChanged);
  }
  int changes = 0;
  std::shared_ptr<ui::DatePicker> picker;
};

TEST_F(DatePickerTest, TurningTheDateKeepsTheTimeOfDayInThePickersZone) {
  picker->setDatePickerMode(ui::DatePickerMode::Date);
  ASSERT_TRUE(picker->pickDate(2023, 12, 24));
  EXPECT_EQ(picker->date(), Date::fromTimeIntervalSince1970(1703397600));  // 2023-12-24 06:00 GMT
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picker->displayText(), "Dec 24, 2023");
  // No such row, or no date wheels: nothing changes.
  EXPECT_FALSE(picker->pickDate(2023, 2, 29));
  EXPECT_FALSE(picker->pickDate(2023, 13, 1));
  picker->setDatePickerMode(ui::DatePickerMode::Time);
  EXPECT_FALSE(picker->pickDate(2024, 1, 1));
  EXPECT_EQ(changes, 1);
  // The same day in a zone 14 hours east is a day later for the same moment.
  picker->setDatePickerMode(ui::DatePickerMode::Date);
  picker->setTimeZone(foundation::TimeZone::forSecondsFromGMT(14 * 3600));
  EXPECT_EQ(picker->displayText(), "Dec 24, 2023");
  ASSERT_TRUE(picker->pickDate(2024, 3, 5));
  EXPECT_EQ(picker->calendar().components(picker->date()).day, 5);
  EXPECT_EQ(picker->calendar().components(picker->date()).hour, 20);
}

TEST_F(DatePickerTest, TimeTurnsKeepTheDayTheIntervalAndTheLimits) {
  picker->setDatePickerMode(ui::DatePickerMode::Time);
  picker->setMinuteInterval(15);
  EXPECT_FALSE(picker->pickTime(14, 20));
  ASSERT_TRUE(picker->pickTime(14, 30));
  EXPECT_EQ(picker->date(), kMarchFifth.addingTimeInterval(8.5 * 3600));
  EXPECT_EQ(picker->displayText(), "2:30\u202fPM");
  picker->setMaximumDate(kMarchFifth.addingTimeInterval(3600));
  EXPECT_EQ(picker->date(), kMarchFifth.addingTimeInterval(3600));
  ASSERT_TRUE(picker->pickTime(23, 45));
  EXPECT_EQ(picker->date(), kMarchFifth.addingTimeInterval(3600));
  // Code sets the value without an event; a disabled picker takes no turns.
  changes = 0;
  picker->setDate(kMarchFifth);
  picker->setEnabled(false);
  EXPECT_FALSE(picker->pickTime(6, 15));
  EXPECT_EQ(changes, 0);
  picker->setMinuteInterval(7);
  EXPECT_EQ(picker->minuteInterval(), 1);
}

TEST_F(DatePickerTest, CountDownDurationInWholeMinutesOfTheInterval) {
  picker->setDatePickerMode(ui::DatePickerMode::CountDownTimer);
  picker->setCountDownDuration(3930);  // 65.5 minutes show as 65
  EXPECT_DOUBLE_EQ(picker->countDownDuration(), 3900);
  EXPECT_EQ(picker->displayText(), "1:05");
  picker->setCountDownDuration(200000);
  EXPECT_DOUBLE_EQ(picker->countDownDuration(), 86340);
  ASSERT_TRUE(picker->pickDuration(1, 5));
  EXPECT_DOUBLE_EQ(picker->countDownDuration(), 3900);
  ASSERT_TRUE(picker->pickDuration(0, 0));
  EXPECT_DOUBLE_EQ(picker->countDownDuration(), 60);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(picker->pickDuration(24, 0));
  EXPECT_FALSE(picker->pickTime(1, 5));
}

TEST_F(DatePickerTest, ShowsOnScreenAndTakesThePickCommands) {
  auto root = std::make_shared<ui::ViewController>();
  show(root);
  picker->setDatePickerMode(ui::DatePickerMode::Date);
  root->view()->addSubview(picker);
  ui::Automation driver;
  EXPECT_NE(ui::screenText(*window_).find("Date picker: *Mar 5, 2024*"), std::string::npos) << ui::screenText(*window_);
  EXPECT_TRUE(driver.run("pick date 2024-07-14").ok);
  EXPECT_NE(ui::screenText(*window_).find("Date picker: *Jul 14, 2024*"), std::string::npos);
  auto bad = driver.run("pick date 14.7.2024");
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(driver.run("pick time 14:30").ok);  // no time wheels
  picker->setDatePickerMode(ui::DatePickerMode::DateAndTime);
  EXPECT_TRUE(driver.run("pick time 14:30").ok);
  EXPECT_EQ(picker->calendar().components(picker->date()).hour, 14);
  picker->setDatePickerMode(ui::DatePickerMode::CountDownTimer);
  EXPECT_TRUE(driver.run("pick duration 1:05").ok);
  EXPECT_DOUBLE_EQ(picker->countDownDuration(), 3900);
  EXPECT_EQ(changes, 3);

  // Drawn: dark text in the band across the middle, none far above the wheels' rows.
  picker->setDatePickerMode(ui::DatePickerMode::Date);
  auto image = ui::Renderer::renderView(*picker);
  ASSERT_NE(image, nullptr);
  int dark = 0;
  for (int x = 0; x < image->pixelWidth(); ++x)
    for (int y = 98; y < 118; ++y)
      if (image->pixelAt(x, y).red < 80) ++dark;
  EXPECT_GT(dark, 50);
}

}  // namespace
