// The type-ahead editors of a dive site's altitude, body of water and difficulty: free text,
// offered the values earlier dive sites hold (the difficulty also four preset words). Save
// gives the picked value or the typed text trimmed of white space.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editors/TypeAheadEditorController.h"

class DiveSiteAltitudeEditorOrPickerController : public TypeAheadEditorController<DiveSiteAltitudeEditorOrPickerController> {
public:
  explicit DiveSiteAltitudeEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& altitude() const { return value(); }
  void setAltitude(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedAltitude() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class DiveSiteWaterNameEditorOrPickerController : public TypeAheadEditorController<DiveSiteWaterNameEditorOrPickerController> {
public:
  explicit DiveSiteWaterNameEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& waterName() const { return value(); }
  void setWaterName(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedWaterName() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

// The presets join the earlier values by their own rule: a case-blind prefix in the locale
// (diacritics count), where the logbook's values match by ASCII case folding. A difficulty
// given at opening is offered only its earlier values, until the text is edited.
class DiveSiteDifficultyEditorOrPickerController : public TypeAheadEditorController<DiveSiteDifficultyEditorOrPickerController> {
public:
  explicit DiveSiteDifficultyEditorOrPickerController(std::string nibName = "NameEditorOrPicker");
  const std::optional<std::string>& difficulty() const { return value(); }
  void setDifficulty(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDifficulty() const { return updatedValue(); }
  // "Easy", "Moderate", "Advanced", "Extreme", localized.
  const std::vector<std::string>& defaultChoices() const { return defaultChoices_; }

  void viewDidLoad() override;

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;

private:
  std::vector<std::string> defaultChoices_;
  bool loadingView_ = false;
};
