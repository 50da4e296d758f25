// BNPickerTableViewCell: a row that holds a picker view placed by its interface file.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableViewCell.h"

class BNPickerTableViewCell : public ui::TableViewCell {
public:
  // The interface file and reuse identifier screens take the row by.
  static constexpr const char* kNibName = "BNPickerTableViewCell";
  static constexpr const char* kReuseIdentifier = "pickerTableViewCell";

  explicit BNPickerTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = kReuseIdentifier)
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
  void setPickerView(std::shared_ptr<ui::PickerView> picker) { pickerView_ = std::move(picker); }

private:
  std::shared_ptr<ui::PickerView> pickerView_;
};
