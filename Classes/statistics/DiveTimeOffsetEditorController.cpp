#include "statistics/DiveTimeOffsetEditorController.h"

#include <cmath>
#include <limits>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/NumberFormatter.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kFieldHeight = 31;
constexpr double kFieldGap = 10;
constexpr double kCellInset = 10;

std::string statisticsText(const char* key) { return foundation::localized(key, "Statistics"); }

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// A field's number as the locale writes an integer, without grouping, so it reads back.
std::string integerText(int64_t value) {
  static const auto* formatter = [] {
    auto* f = new foundation::NumberFormatter();
    f->setNumberStyle(foundation::NumberFormatter::Style::None);
    return f;
  }();
  return foundation::formatWithObjects(foundation::localized("%@"), {formatter->stringFromNumber(static_cast<double>(value))});
}

// Whole minutes of an offset, held at the 64-bit ends; nothing counts 0.
int64_t wholeMinutes(const std::optional<double>& minutes) {
  if (!minutes || std::isnan(*minutes)) return 0;
  if (*minutes >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (*minutes <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(*minutes);
}

int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

int64_t saturatingMultiply(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return product;
}

}  // namespace

DiveTimeOffsetEditorController::DiveTimeOffsetEditorController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setPreferredContentSize(ui::Size(320, 180));
}

DiveTimeOffsetEditorController::~DiveTimeOffsetEditorController() {
  for (const auto* cell : {&daysHoursMinutesCell_, &hoursMinutesCell_}) {
    if (!*cell) continue;
    for (int tag : {kDaysTag, kHoursTag, kMinutesTag})
      if (auto* f = dynamic_cast<ui::TextField*>((*cell)->contentView()->viewWithTag(tag))) f->setDelegate(nullptr);
  }
}

bool DiveTimeOffsetEditorController::hoursLayout() {
  return foundation::UserDefaults::standard().integerForKey("TotalDiveTimeFormat") == 1;
}

void DiveTimeOffsetEditorController::setDiveTimeOffset(std::optional<double> minutes) {
  if (minutes == diveTimeOffset_) return;
  diveTimeOffset_ = minutes;
  updatedDiveTimeOffset_ = minutes ? std::optional<int64_t>(wholeMinutes(minutes)) : std::nullopt;
  if (isViewLoaded()) fillFields();
}

ui::TextField* DiveTimeOffsetEditorController::field(int tag) {
  const auto& cell = hoursLayout() ? hoursMinutesCell() : daysHoursMinutesCell();
  return dynamic_cast<ui::TextField*>(cell->contentView()->viewWithTag(tag));
}

std::shared_ptr<ui::TableViewCell> DiveTimeOffsetEditorController::makeCell(const char* identifier,
                                                                            const std::vector<int>& tags) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto content = cell->contentView();
  double width = (content->bounds().width() - 2 * kCellInset - kFieldGap * (tags.size() - 1)) / tags.size();
  double x = kCellInset;
  for (int tag : tags) {
    auto f = std::make_shared<ui::TextField>(ui::Rect(x, (44 - kFieldHeight) / 2, width, kFieldHeight));
    f->setTag(tag);
    // Whole days, hours and minutes: the digits alone.
    f->setKeyboardType(ui::KeyboardType::NumberPad);
    f->setReturnKeyType(ui::ReturnKeyType::Next);
    f->setTextAlignment(ui::TextAlignment::Center);
    f->setDelegate(this);
    content->addSubview(f);
    x += width + kFieldGap;
  }
  return cell;
}

void DiveTimeOffsetEditorController::loadView() {
  ui::TableViewController::loadView();
  daysHoursMinutesCell_ = makeCell(kDaysHoursMinutesIdentifier, {kDaysTag, kHoursTag, kMinutesTag});
  hoursMinutesCell_ = makeCell(kHoursMinutesIdentifier, {kHoursTag, kMinutesTag});
}

void DiveTimeOffsetEditorController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto self = sharedSelf<DiveTimeOffsetEditorController>(this);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, barAction(self, &DiveTimeOffsetEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Save, barAction(self, &DiveTimeOffsetEditorController::saveClicked)));
}

void DiveTimeOffsetEditorController::viewWillAppear(bool animated) {
  fillFields();
  ui::TableViewController::viewWillAppear(animated);
  tableView()->reloadData();
}

void DiveTimeOffsetEditorController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  if (!isPad()) {
    makeFirstFieldFirstResponder();
    return;
  }
  std::weak_ptr<DiveTimeOffsetEditorController> weak = sharedSelf<DiveTimeOffsetEditorController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "makeFirstFieldFirstResponder", kPadFirstResponderDelay, [weak] {
    if (auto self = weak.lock()) self->makeFirstFieldFirstResponder();
  });
}

void DiveTimeOffsetEditorController::makeFirstFieldFirstResponder() {
  if (auto* f = field(hoursLayout() ? kHoursTag : kDaysTag)) f->becomeFirstResponder();
}

void DiveTimeOffsetEditorController::fillFields() {
  int64_t n = updatedDiveTimeOffset_.value_or(0);
  auto fill = [](ui::TableViewCell& cell, bool withDays, int64_t n) {
    auto* days = dynamic_cast<ui::TextField*>(cell.contentView()->viewWithTag(kDaysTag));
    auto* hours = dynamic_cast<ui::TextField*>(cell.contentView()->viewWithTag(kHoursTag));
    auto* minutes = dynamic_cast<ui::TextField*>(cell.contentView()->viewWithTag(kMinutesTag));
    int64_t r = n;
    bool daysShown = false;
    if (withDays && days) {
      daysShown = n >= kMinutesPerDay;
      days->setText(daysShown ? integerText(n / kMinutesPerDay) : std::string());
      r = n - kMinutesPerDay * (n / kMinutesPerDay);
    }
    bool hoursShown = daysShown || r > 59;
    hours->setText(hoursShown ? integerText(r / kMinutesPerHour) : std::string());
    int64_t m = r % kMinutesPerHour;
    minutes->setText(m > 0 || hoursShown ? integerText(m) : std::string());
  };
  fill(*daysHoursMinutesCell_, true, n);
  fill(*hoursMinutesCell_, false, n);
}

bool DiveTimeOffsetEditorController::isAcceptableFieldText(const std::string& text) {
  if (text.empty()) return true;
  foundation::NumberScanner scanner;
  if (scanner.integerFromWholeText(text)) return true;
  // A sign on its own is where typing a signed number starts.
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return true;
  std::string sign = text.substr(first, last - first + 1);
  return sign == "-" || sign == "+" || sign == scanner.minusSign() || sign == scanner.plusSign();
}

int64_t DiveTimeOffsetEditorController::joinedFields() {
  foundation::NumberScanner scanner;
  auto valueOf = [&](int tag) -> int64_t {
    auto* f = field(tag);
    if (!f || f->text().empty()) return 0;
    auto reading = scanner.scanInteger(f->text());
    return reading ? reading->value : 0;
  };
  int64_t sum = saturatingAdd(saturatingMultiply(valueOf(kHoursTag), kMinutesPerHour), valueOf(kMinutesTag));
  if (!hoursLayout()) sum = saturatingAdd(saturatingMultiply(valueOf(kDaysTag), kMinutesPerDay), sum);
  return sum;
}

void DiveTimeOffsetEditorController::saveClicked() {
  updatedDiveTimeOffset_ = joinedFields();
  sendAction();
}

void DiveTimeOffsetEditorController::cancelClicked() { sendCancelAction(); }

std::shared_ptr<ui::TableViewCell> DiveTimeOffsetEditorController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                         const ui::IndexPath&) {
  bool hours = hoursLayout();
  if (auto reused = tableView.dequeueReusableCellWithIdentifier(hours ? kHoursMinutesIdentifier : kDaysHoursMinutesIdentifier))
    return reused;
  const auto& cell = hours ? hoursMinutesCell_ : daysHoursMinutesCell_;
  const std::pair<int, const char*> placeholders[] = {{kDaysTag, "Days"}, {kHoursTag, "Hours"}, {kMinutesTag, "Minutes"}};
  for (const auto& [tag, key] : placeholders)
    if (auto* f = dynamic_cast<ui::TextField*>(cell->contentView()->viewWithTag(tag))) f->setPlaceholder(statisticsText(key));
  return cell;
}

std::optional<std::string> DiveTimeOffsetEditorController::titleForHeaderInSection(ui::TableView&, int) {
  return statisticsText(hoursLayout() ? "Hours : Minutes" : "Days : Hours : Minutes");
}

std::optional<std::string> DiveTimeOffsetEditorController::titleForFooterInSection(ui::TableView&, int) {
  return statisticsText("EXPLAIN_DIVETIME_OFFSET");
}

bool DiveTimeOffsetEditorController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                   const std::string& replacement) {
  std::string text = field.text();
  if (range.location > text.size()) return false;
  text.replace(range.location, std::min(range.length, text.size() - range.location), replacement);
  return isAcceptableFieldText(text);
}

bool DiveTimeOffsetEditorController::textFieldShouldReturn(ui::TextField& current) {
  std::vector<int> order = hoursLayout() ? std::vector<int>{kHoursTag, kMinutesTag}
                                         : std::vector<int>{kDaysTag, kHoursTag, kMinutesTag};
  for (size_t i = 0; i < order.size(); ++i) {
    if (current.tag() != order[i]) continue;
    if (auto* next = field(order[(i + 1) % order.size()])) next->becomeFirstResponder();
    break;
  }
  return false;
}
