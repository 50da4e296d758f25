// DivemasterEditorController: the editor of a dive's divemaster text. This is the screen's outline:
// it offers no earlier values yet.
#pragma once

#include "editors/TypeAheadEditorController.h"

class DivemasterEditorController : public TypeAheadEditorController<DivemasterEditorController> {
public:
  explicit DivemasterEditorController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& divemaster() const { return value(); }
  void setDivemaster(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDivemaster() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string&) override { return std::vector<std::string>{}; }
};
