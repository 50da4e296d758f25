// BNTextFieldTableViewCell: a row holding an editable text field, over the whole row or, in the
// value-2 style, beside a title column that ends at `titleWidth`.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"

class BNTextFieldTableViewCell : public ui::TableViewCell {
public:
  explicit BNTextFieldTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                    std::string reuseIdentifier = {});
  ~BNTextFieldTableViewCell() override;

  const std::shared_ptr<ui::TextField>& textField() const { return bnTextField_; }
  void setTextField(std::shared_ptr<ui::TextField> field) { bnTextField_ = std::move(field); }
  // 80 for every style but the default one, 0 there.
  double titleWidth() const { return titleWidth_; }
  void setTitleWidth(double width) { titleWidth_ = width; }

  // A selected row shows no highlight.
  void setSelected(bool selected, bool animated) override;
  void layoutSubviews() override;

private:
  std::shared_ptr<ui::TextField> bnTextField_;
  double titleWidth_ = 0;
};
