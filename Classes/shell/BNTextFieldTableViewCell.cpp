#include "Classes/shell/BNTextFieldTableViewCell.h"

#include "Classes/shell/FieldRowStyle.h"
#include "Platform/dispatch/RunLoop.h"

BNTextFieldTableViewCell::BNTextFieldTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  titleWidth_ = style == ui::TableViewCellStyle::Default ? 0 : FieldRowStyle::kDefaultTitleWidth;
  ui::Rect bounds = contentView()->bounds();
  ui::Rect frame(bounds.x() + titleWidth_ + 10, bounds.y() + 10, bounds.width() - 2 * (titleWidth_ + 10),
                 bounds.height() - 20);
  bnTextField_ = std::make_shared<ui::TextField>(frame);
  bnTextField_->setReturnKeyType(ui::ReturnKeyType::Next);
  bnTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  bnTextField_->setBackgroundColor(ui::Color::whiteColor());
  bnTextField_->setOpaque(true);
  contentView()->addSubview(bnTextField_);
}

BNTextFieldTableViewCell::~BNTextFieldTableViewCell() {
  // The field may still be finishing an edit that the row's disappearance interrupted, so it
  // lives on for a moment after its row.
  if (!bnTextField_) return;
  auto field = std::move(bnTextField_);
  dispatch::RunLoop::main().performAfterDelay(field.get(), "releaseTextField", 1.0, [field]() mutable { field.reset(); });
}

void BNTextFieldTableViewCell::setSelected(bool selected, bool) {
  ui::TableViewCell::setSelected(selected, false);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void BNTextFieldTableViewCell::layoutSubviews() {
  bool value2 = style() == ui::TableViewCellStyle::Value2;
  if (value2) FieldRowStyle::styleTitleAndDetail(*textLabel(), detailTextLabel().get());
  ui::TableViewCell::layoutSubviews();
  ui::Rect bounds = contentView()->bounds();
  if (!value2) {
    bnTextField_->setFrame(bounds.insetBy(10, 10));
    return;
  }
  ui::Rect title = textLabel()->frame();
  ui::Rect field = bnTextField_->frame();
  title.size.width = titleWidth_ - title.x();
  field.origin.x = title.maxX() + 5;
  field.size.width = (bounds.width() - 10) - field.x();
  textLabel()->setFrame(title);
  bnTextField_->setFrame(field);
}
