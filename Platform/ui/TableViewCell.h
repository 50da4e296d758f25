// TableViewCell: one row of a table in one of the four styles, laid out by fixed rules.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/View.h"

namespace ui {

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3, DetailButton = 4 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

// Cell layout, in points. Inside the content view: the labels start `kMargin` from the left
// (plus the indentation) and end `kMargin` from the right; an image sits at the left margin
// with `kMargin` after it. The accessory ends `kMargin` from the cell's right edge with
// `kAccessoryGap` between it and the content view. Editing shifts the content right by
// `kEditingInset` (for the delete or insert control) and the reorder control takes
// `kReorderWidth` on the right. Value-2 titles are a right-aligned column `kValue2TitleWidth`
// wide with the detail `kValue2Gap` after it.
class TableViewCell : public View {
public:
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kMargin = 15;
  static constexpr double kAccessoryGap = 10;
  static constexpr double kEditingInset = 38;
  static constexpr double kReorderWidth = 38;
  static constexpr double kValue2TitleWidth = 67;
  static constexpr double kValue2Gap = 6;
  // An image whose size the metrics do not know is taken as this square.
  static constexpr double kDefaultImageSide = 29;
  // Widths of the standard accessories.
  static double accessoryWidth(TableViewCellAccessoryType type);

  TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  const std::shared_ptr<View>& contentView() const { return contentView_; }
  const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
  // nullptr in the default style.
  const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; setNeedsLayout(); }
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> v);
  TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
  void setEditingAccessoryType(TableViewCellAccessoryType t) { editingAccessoryType_ = t; setNeedsLayout(); }
  const std::shared_ptr<View>& editingAccessoryView() const { return editingAccessoryView_; }
  void setEditingAccessoryView(std::shared_ptr<View> v);
  // The accessory shown now (the editing one while editing).
  TableViewCellAccessoryType currentAccessoryType() const { return editing_ ? editingAccessoryType_ : accessoryType_; }
  std::shared_ptr<View> currentAccessoryView() const { return editing_ ? editingAccessoryView_ : accessoryView_; }

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  void setSelected(bool selected) { setSelected(selected, false); }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);

  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  void setEditing(bool editing) { setEditing(editing, false); }
  // Set by the table from its delegate while editing.
  TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
  void setEditingStyle(TableViewCellEditingStyle s) { editingStyle_ = s; setNeedsLayout(); }
  bool showsReorderControl() const { return showsReorderControl_; }
  void setShowsReorderControl(bool s) { showsReorderControl_ = s; setNeedsLayout(); }
  bool shouldIndentWhileEditing() const { return shouldIndentWhileEditing_; }
  void setShouldIndentWhileEditing(bool s) { shouldIndentWhileEditing_ = s; setNeedsLayout(); }
  int indentationLevel() const { return indentationLevel_; }
  void setIndentationLevel(int l) { indentationLevel_ = l; setNeedsLayout(); }
  double indentationWidth() const { return indentationWidth_; }
  void setIndentationWidth(double w) { indentationWidth_ = w; setNeedsLayout(); }
  // Set by the table: the width its section index takes at the row's right edge, which the
  // content view and the accessory leave free.
  double sectionIndexWidth() const { return sectionIndexWidth_; }
  void setSectionIndexWidth(double w) {
    if (w == sectionIndexWidth_) return;
    sectionIndexWidth_ = w;
    setNeedsLayout();
  }

  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackgroundView_ = std::move(v); }

  // Called when the table hands the cell out again; the base resets selection and editing state.
  virtual void prepareForReuse();
  void layoutSubviews() override;

private:
  void placeAccessory(const std::shared_ptr<View>& view, double right);
  // A selected or highlighted row turns its labels to their highlighted colour on a clear
  // background, so the band shows through; the backgrounds come back when it goes out.
  void updateLitLabels();
  std::vector<std::pair<std::weak_ptr<Label>, Color>> clearedBackgrounds_;
  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> editingAccessoryView_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
  bool showsReorderControl_ = false;
  bool shouldIndentWhileEditing_ = true;
  int indentationLevel_ = 0;
  double indentationWidth_ = 10;
  double sectionIndexWidth_ = 0;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
};

}  // namespace ui
