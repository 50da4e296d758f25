#include "locations/DiveSiteValueEditorOrPickerControllers.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "database/DivesData.h"

namespace {

bool choiceBeginsWith(const std::string& choice, const std::string& text) {
  size_t length = foundation::codePointCount(text);
  if (foundation::codePointCount(choice) < length) return false;
  size_t i = 0;
  for (size_t seen = 0; i < choice.size() && seen < length; ++seen) {
    ++i;
    while (i < choice.size() && (static_cast<unsigned char>(choice[i]) & 0xC0) == 0x80) ++i;
  }
  return foundation::localizedCaseInsensitiveCompare(choice.substr(0, i), text) == 0;
}

}  // namespace

std::optional<std::vector<std::string>> DiveSiteAltitudeEditorOrPickerController::completions(const std::string& text) {
  return logbook().diveSiteAltitudesStartingWithString(text);
}

std::optional<std::vector<std::string>> DiveSiteWaterNameEditorOrPickerController::completions(const std::string& text) {
  return logbook().diveSiteWaterNamesStartingWithString(text);
}

DiveSiteDifficultyEditorOrPickerController::DiveSiteDifficultyEditorOrPickerController(std::string nibName)
    : TypeAheadEditorController(std::move(nibName)) {
  for (const char* key : {"Easy", "Moderate", "Advanced", "Extreme"}) defaultChoices_.push_back(foundation::localized(key));
}

void DiveSiteDifficultyEditorOrPickerController::viewDidLoad() {
  loadingView_ = true;
  TypeAheadEditorController::viewDidLoad();
  loadingView_ = false;
}

std::optional<std::vector<std::string>> DiveSiteDifficultyEditorOrPickerController::completions(const std::string& text) {
  std::vector<std::string> rows = logbook().diveSiteDifficultiesStartingWithString(text).value_or(std::vector<std::string>{});
  if (loadingView_ && !text.empty()) return rows;
  bool appended = false;
  for (const auto& choice : defaultChoices_) {
    if (!text.empty() && !choiceBeginsWith(choice, text)) continue;
    if (std::find(rows.begin(), rows.end(), choice) != rows.end()) continue;
    rows.push_back(choice);
    appended = true;
  }
  if (appended)
    std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return foundation::localizedCompare(a, b) < 0; });
  return rows;
}
