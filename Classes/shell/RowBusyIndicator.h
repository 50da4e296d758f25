// RowBusyIndicator: the activity indicator a screen shows in a tapped row while slow work that
// the tap started runs; one per screen, moved from row to row.
#pragma once

#include <memory>

#include "Platform/ui/ImageView.h"
#include "Platform/ui/TableViewCell.h"

class RowBusyIndicator {
public:
  RowBusyIndicator() = default;
  ~RowBusyIndicator() { dispose(); }
  RowBusyIndicator(const RowBusyIndicator&) = delete;
  RowBusyIndicator& operator=(const RowBusyIndicator&) = delete;

  // Takes the indicator (made the first time as a large white one, else taken from the row that
  // held it), puts it into `cell` at four fifths of its width and half its height and starts it.
  void showInCell(ui::TableViewCell& cell);
  // Stops the indicator, takes it out of its row and lets it go.
  void dispose();

  const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

private:
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};
