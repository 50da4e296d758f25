#include "locations/TimeZoneView.h"

#include "Platform/graphics/Image.h"
#include "Platform/ui/StringDrawing.h"
#include "locations/TimeZoneWrapper.h"

namespace {

constexpr double kLeftMargin = 10;
constexpr double kTopLine = 8;
constexpr double kBottomLine = 34;
constexpr double kNameWidth = 130;
constexpr double kTimeWidth = 110;
constexpr double kPictureMargin = 5;
constexpr double kGapBeforePicture = 15;

}  // namespace

TimeZoneView::TimeZoneView(ui::Rect frame) : ui::View(frame) {
  setOpaque(true);
  setBackgroundColor(ui::Color::whiteColor());
  dateFormatter_.setDateFormat("h:mm a");
}

void TimeZoneView::setTimeZoneWrapper(std::shared_ptr<TimeZoneWrapper> wrapper) {
  if (wrapper != timeZoneWrapper_) {
    timeZoneWrapper_ = std::move(wrapper);
    if (timeZoneWrapper_) {
      dateFormatter_.setTimeZone(timeZoneWrapper_->timeZone());
      abbreviation_ = timeZoneWrapper_->abbreviation() + " (" + timeZoneWrapper_->gmtOffset() + ")";
    } else {
      abbreviation_.clear();
    }
  }
  setNeedsDisplay();
}

void TimeZoneView::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  setNeedsDisplay();
}

std::string TimeZoneView::timeText() const { return dateFormatter_.stringFromDate(foundation::Date::now()); }

void TimeZoneView::draw(graphics::Context& context) {
  ui::View::draw(context);
  if (!timeZoneWrapper_) return;
  ui::Rect b = bounds();
  graphics::Color first = graphics::Color::whiteColor();
  graphics::Color second = graphics::Color::whiteColor();
  if (!highlighted_) {
    first = graphics::Color::blackColor();
    second = graphics::Color::darkGrayColor();
    setBackgroundColor(ui::Color::whiteColor());
  }
  const ui::Font mainFont = ui::Font::systemFontOfSize(18);
  const ui::Font smallFont = ui::Font::systemFontOfSize(12);

  context.setFillColor(first);
  ui::drawAtPoint(context, timeZoneWrapper_->localizedTimeZoneLocaleName(), {b.x() + kLeftMargin, kTopLine}, kNameWidth, mainFont, 16);

  double pictureLeft = b.width() - b.x() - kPictureMargin;
  if (auto picture = timeZoneWrapper_->image()) {
    ui::Size size = picture->size();
    pictureLeft -= size.width;
    context.drawImage(*picture, ui::Rect(pictureLeft, (b.height() - size.height) / 2, size.width, size.height));
  }

  std::string time = timeText();
  ui::FittedText timeSize = ui::sizeWithFont(time, mainFont, 16, kTimeWidth);
  ui::drawAtPoint(context, time, {pictureLeft - kGapBeforePicture - timeSize.size.width, kTopLine}, kTimeWidth, mainFont,
                  timeSize.fontSize);

  context.setFillColor(second);
  ui::drawAtPoint(context, abbreviation_, {b.x() + kLeftMargin, kBottomLine}, kNameWidth, smallFont, 10);
  const std::string& day = timeZoneWrapper_->whichDay();
  ui::FittedText daySize = ui::sizeWithFont(day, smallFont, 10, kTimeWidth);
  ui::drawAtPoint(context, day, {pictureLeft - kGapBeforePicture - daySize.size.width, kBottomLine}, kNameWidth, smallFont,
                  daySize.fontSize);
}
