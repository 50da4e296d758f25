#include "locations/TimeZoneWrapper.h"


#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/ImageNamed.h"

namespace {

struct DayWords {
  std::string today, tomorrow, yesterday;
};

const DayWords& dayWords() {
  static dispatch::OnceFlag once;
  static DayWords words;
  dispatch::once(once, [] {
    words = {foundation::localized("Today"), foundation::localized("Tomorrow"), foundation::localized("Yesterday")};
  });
  return words;
}

std::optional<foundation::TimeZone>& systemZone() {
  static std::optional<foundation::TimeZone> zone;
  return zone;
}

}  // namespace

TimeZoneWrapper::TimeZoneWrapper(std::optional<foundation::TimeZone> timeZone, std::string timeZoneName,
                                 const std::vector<std::string>& nameComponents)
    : timeZoneName_(std::move(timeZoneName)),
      timeZone_(std::move(timeZone)),
      timeZoneLocaleName_(timeZoneLocaleNameForComponents(nameComponents, timeZoneName_)) {}

const std::optional<foundation::TimeZone>& TimeZoneWrapper::sharedSystemTimeZone() { return systemZone(); }
void TimeZoneWrapper::setSharedSystemTimeZone(std::optional<foundation::TimeZone> zone) { systemZone() = std::move(zone); }

std::string TimeZoneWrapper::timeZoneLocaleNameForComponents(const std::vector<std::string>& parts, const std::string& name) {
  if (parts.size() == 2) return parts[1];
  if (parts.size() > 2) return parts[2] + " (" + parts[1] + ")";
  return name;
}

const foundation::TimeZone& TimeZoneWrapper::timeZone() {
  if (!timeZone_) timeZone_ = foundation::TimeZone::named(timeZoneName_).value_or(foundation::TimeZone::gmt());
  return *timeZone_;
}

const std::string& TimeZoneWrapper::localizedTimeZoneLocaleName() const {
  if (!localizedName_) localizedName_ = foundation::localized(timeZoneLocaleName_, "TimeZone");
  return *localizedName_;
}

void TimeZoneWrapper::setDate(foundation::Date date) {
  if (date_ == date) return;
  date_ = date;
  whichDay_.reset();
  abbreviation_.reset();
  gmtOffset_.reset();
  imageName_.reset();
}

foundation::Calendar& TimeZoneWrapper::sharedCalendar() {
  if (!calendar_) calendar_ = std::make_shared<foundation::Calendar>();
  return *calendar_;
}

const std::string& TimeZoneWrapper::whichDay() {
  if (whichDay_) return *whichDay_;
  foundation::Calendar& calendar = sharedCalendar();
  foundation::Date when = moment();
  calendar.setTimeZone(sharedSystemTimeZone().value_or(foundation::TimeZone::local()));
  int reference = calendar.component(foundation::CalendarUnit::Weekday, when);
  calendar.setTimeZone(timeZone());
  int zone = calendar.component(foundation::CalendarUnit::Weekday, when);
  auto [first, length] = calendar.maximumRangeOfUnit(foundation::CalendarUnit::Weekday);
  int last = first - 1 + length;
  const DayWords& words = dayWords();
  const std::string* word = zone == reference ? &words.today : zone - reference >= 1 ? &words.tomorrow : &words.yesterday;
  // Across the week's end the numbers turn over: Saturday to Sunday is still the next day.
  if (reference == last && zone == 1) word = &words.tomorrow;
  if (reference == 1 && zone == last) word = &words.yesterday;
  whichDay_ = *word;
  return *whichDay_;
}

const std::string& TimeZoneWrapper::abbreviation() {
  if (!abbreviation_) abbreviation_ = timeZone().abbreviation(moment());
  return *abbreviation_;
}

const std::string& TimeZoneWrapper::gmtOffset() {
  if (!gmtOffset_) gmtOffset_ = timeZone().localizedName(foundation::TimeZone::NameStyle::ShortStandard, foundation::Locale::current());
  return *gmtOffset_;
}

const std::string& TimeZoneWrapper::imageName() {
  if (imageName_) return *imageName_;
  foundation::Calendar& calendar = sharedCalendar();
  calendar.setTimeZone(timeZone());
  int hour = calendar.component(foundation::CalendarUnit::Hour, moment());
  imageName_ = hour < 6 ? "12-6AM.png" : hour < 12 ? "6-12AM.png" : hour < 18 ? "12-6PM.png" : "6-12PM.png";
  return *imageName_;
}

std::shared_ptr<graphics::Image> TimeZoneWrapper::image() { return ui::imageNamed(imageName()); }
