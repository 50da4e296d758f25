#include "Platform/ui/TableViewCell.h"

#include <algorithm>

namespace ui {

double TableViewCell::accessoryWidth(TableViewCellAccessoryType type) {
  switch (type) {
    case TableViewCellAccessoryType::None: return 0;
    case TableViewCellAccessoryType::DisclosureIndicator: return 8;
    case TableViewCellAccessoryType::Checkmark: return 14;
    case TableViewCellAccessoryType::DetailButton: return 22;
    case TableViewCellAccessoryType::DetailDisclosureButton: return 41;
  }
  return 0;
}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, kDefaultRowHeight)),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect(0, 0, 320, kDefaultRowHeight))),
      textLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<ImageView>(Rect{})) {
  setBackgroundColor(Color::whiteColor());
  addSubview(contentView_);
  contentView_->addSubview(imageView_);
  contentView_->addSubview(textLabel_);
  textLabel_->setHighlightedTextColor(Color::whiteColor());
  switch (style) {
    case TableViewCellStyle::Default:
      textLabel_->setFont(Font::systemFontOfSize(18));
      break;
    case TableViewCellStyle::Value1:
      textLabel_->setFont(Font::systemFontOfSize(18));
      detailTextLabel_ = std::make_shared<Label>();
      detailTextLabel_->setFont(Font::systemFontOfSize(18));
      detailTextLabel_->setTextColor(Color::withWhite(0.56));
      detailTextLabel_->setTextAlignment(TextAlignment::Right);
      break;
    case TableViewCellStyle::Value2:
      textLabel_->setFont(Font::boldSystemFontOfSize(12));
      textLabel_->setTextColor(Color::systemBlue());
      textLabel_->setTextAlignment(TextAlignment::Right);
      detailTextLabel_ = std::make_shared<Label>();
      detailTextLabel_->setFont(Font::boldSystemFontOfSize(15));
      break;
    case TableViewCellStyle::Subtitle:
      textLabel_->setFont(Font::systemFontOfSize(18));
      detailTextLabel_ = std::make_shared<Label>();
      detailTextLabel_->setFont(Font::systemFontOfSize(12));
      break;
  }
  if (detailTextLabel_) {
    detailTextLabel_->setHighlightedTextColor(Color::whiteColor());
    contentView_->addSubview(detailTextLabel_);
  }
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_ && !editing_) addSubview(accessoryView_);
  setNeedsLayout();
}

void TableViewCell::setEditingAccessoryView(std::shared_ptr<View> v) {
  if (editingAccessoryView_) editingAccessoryView_->removeFromSuperview();
  editingAccessoryView_ = std::move(v);
  if (editingAccessoryView_ && editing_) addSubview(editingAccessoryView_);
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

namespace {
void collectLabels(View& view, std::vector<std::shared_ptr<Label>>& out) {
  for (auto& sub : view.subviews()) {
    if (auto label = std::dynamic_pointer_cast<Label>(sub)) out.push_back(label);
    collectLabels(*sub, out);
  }
}
}  // namespace

void TableViewCell::updateLitLabels() {
  const bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  std::vector<std::shared_ptr<Label>> labels;
  collectLabels(*contentView_, labels);
  if (!lit) {
    for (auto& [weak, color] : clearedBackgrounds_)
      if (auto label = weak.lock()) label->setBackgroundColor(color);
    clearedBackgrounds_.clear();
  }
  for (auto& label : labels) {
    label->setHighlighted(lit);
    if (!lit) continue;
    if (auto& background = label->backgroundColor(); background && background->alpha > 0) {
      clearedBackgrounds_.emplace_back(label, *background);
      label->setBackgroundColor(Color::clearColor());
    }
  }
  imageView_->setHighlighted(lit);
  setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool animated) {
  selected_ = selected;
  updateLitLabels();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
  highlighted_ = highlighted;
  updateLitLabels();
}

void TableViewCell::setEditing(bool editing, bool animated) {
  if (editing_ == editing) return;
  editing_ = editing;
  // The editing accessory replaces the normal one.
  auto off = editing ? accessoryView_ : editingAccessoryView_;
  auto on = editing ? editingAccessoryView_ : accessoryView_;
  if (off) off->removeFromSuperview();
  if (on) addSubview(on);
  setNeedsLayout();
}

void TableViewCell::prepareForReuse() {
  setSelected(false, false);
  setHighlighted(false, false);
}

void TableViewCell::placeAccessory(const std::shared_ptr<View>& view, double right) {
  Rect f = view->frame();
  view->setFrame(Rect(right - f.width(), (bounds().height() - f.height()) / 2, f.width(), f.height()));
}

void TableViewCell::layoutSubviews() {
  const double W = bounds().width(), H = bounds().height();
  if (backgroundView_) backgroundView_->setFrame(bounds());

  double contentX = 0;
  // Every row of an editing table makes room for the control, those without one too, so the
  // rows' texts stay in one column.
  if (editing_ && shouldIndentWhileEditing_) contentX = kEditingInset;
  double right = W - sectionIndexWidth_;
  if (editing_ && showsReorderControl_) right -= kReorderWidth;

  double contentRight = right;
  if (auto view = currentAccessoryView()) {
    placeAccessory(view, right - kMargin);
    contentRight = view->frame().x() - kAccessoryGap;
  } else if (double aw = accessoryWidth(currentAccessoryType()); aw > 0) {
    contentRight = right - kMargin - aw - kAccessoryGap;
  }
  contentView_->setFrame(Rect(contentX, 0, std::max(0.0, contentRight - contentX), H));

  const double CW = contentView_->bounds().width();
  const double left = kMargin + indentationLevel_ * indentationWidth_;
  double textX = left;
  if (imageView_->image()) {
    Size s = imageInfo(imageView_->image()).size;
    if (s.width <= 0 || s.height <= 0) s = Size{kDefaultImageSide, kDefaultImageSide};
    imageView_->setHidden(false);
    imageView_->setFrame(Rect(left, (H - s.height) / 2, s.width, s.height));
    textX = left + s.width + kMargin;
  } else {
    imageView_->setHidden(true);
    imageView_->setFrame(Rect(left, 0, 0, 0));
  }
  const double available = std::max(0.0, CW - textX - kMargin);

  switch (style_) {
    case TableViewCellStyle::Default:
      textLabel_->setFrame(Rect(textX, 0, available, H));
      break;
    case TableViewCellStyle::Value1: {
      double tw = std::min(sizeOfText(textLabel_->text(), textLabel_->font()).width, available);
      double dw = sizeOfText(detailTextLabel_->text(), detailTextLabel_->font()).width;
      dw = std::min(dw, std::max(0.0, available - tw - kAccessoryGap));
      textLabel_->setFrame(Rect(textX, 0, tw, H));
      detailTextLabel_->setFrame(Rect(textX + available - dw, 0, dw, H));
      break;
    }
    case TableViewCellStyle::Value2: {
      textLabel_->setFrame(Rect(left, 0, kValue2TitleWidth, H));
      double dx = left + kValue2TitleWidth + kValue2Gap;
      detailTextLabel_->setFrame(Rect(dx, 0, std::max(0.0, CW - dx - kMargin), H));
      break;
    }
    case TableViewCellStyle::Subtitle: {
      double th = sizeOfText("X", textLabel_->font()).height;
      double dh = detailTextLabel_->text().empty() ? 0 : sizeOfText("X", detailTextLabel_->font()).height;
      double y = (H - th - dh) / 2;
      textLabel_->setFrame(Rect(textX, y, available, th));
      detailTextLabel_->setFrame(Rect(textX, y + th, available, dh));
      break;
    }
  }
}

}  // namespace ui
