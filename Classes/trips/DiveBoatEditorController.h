// DiveBoatEditorController: the editor of a dive's diveBoat text. This is the screen's outline:
// it offers no earlier values yet.
#pragma once

#include "editors/TypeAheadEditorController.h"

class DiveBoatEditorController : public TypeAheadEditorController<DiveBoatEditorController> {
public:
  explicit DiveBoatEditorController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& diveBoat() const { return value(); }
  void setDiveBoat(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDiveBoat() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string&) override { return std::vector<std::string>{}; }
};
