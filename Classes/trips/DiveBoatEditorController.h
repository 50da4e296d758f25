// DiveBoatEditorController and DivemasterEditorController: the name of the boat a dive was made
// from and of its divemaster, typed or picked from the names logged dives already hold. Save
// gives the pick or the typed name trimmed, and nothing for a blank field; Return does not end
// the editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editors/TypeAheadEditorController.h"

// The behaviour the two editors share.
template <class Self>
class DiveNameEditorController : public TypeAheadEditorController<Self> {
public:
  static constexpr double kPopoverWidth = 320;
  static constexpr double kPopoverHeight = 460;

  explicit DiveNameEditorController(std::string nibName) : TypeAheadEditorController<Self>(std::move(nibName)) {}

  bool textFieldShouldReturn(ui::TextField&) override { return false; }
  void saveClicked() override {
    std::optional<std::string> result = this->updatedValue();
    if (!result) result = this->nameField()->text();
    if (result && triptrim(*result).empty()) result.reset();
    else if (!this->updatedValue() && result) result = triptrim(*result);
    this->setUpdatedValue(std::move(result));
    this->sendAction();
  }

private:
  static std::string triptrim(const std::string& s) {
    const char* blanks = " \t\n\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
  }
};

class DiveBoatEditorController : public DiveNameEditorController<DiveBoatEditorController> {
public:
  explicit DiveBoatEditorController(std::string nibName = "NameEditorOrPicker");
  const std::optional<std::string>& diveBoat() const { return value(); }
  void setDiveBoat(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDiveBoat() const { return updatedValue(); }
  void setUpdatedDiveBoat(std::optional<std::string> v) { setUpdatedValue(std::move(v)); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class DivemasterEditorController : public DiveNameEditorController<DivemasterEditorController> {
public:
  explicit DivemasterEditorController(std::string nibName = "NameEditorOrPicker");
  const std::optional<std::string>& divemaster() const { return value(); }
  void setDivemaster(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDivemaster() const { return updatedValue(); }
  void setUpdatedDivemaster(std::optional<std::string> v) { setUpdatedValue(std::move(v)); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};
