// DiveSectionScreen: the common outline of a dive's section screen opened from the details —
// a grouped table titled by its section that holds the dive and whether it opens editing. The
// section screens that are still outlines derive from it; their own rows come with their builds.
#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TableView.h"

class DiveItem;

class DiveSectionScreen : public ui::TableViewController {
public:
  DiveSectionScreen(std::string title, ui::TableViewStyle style = ui::TableViewStyle::Grouped, std::string nibName = {})
      : ui::TableViewController(style, std::move(nibName)) {
    setTitle(std::move(title));
  }

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }

private:
  std::shared_ptr<DiveItem> dive_;
  bool startEditing_ = false;
};
