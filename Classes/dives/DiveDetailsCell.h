// DiveDetailsCell: a row of the iPhone dive details built as its interface file would be —
// labels and switches reached by their outlet names (or tagged views by tag) — with the
// optional hairline at its foot. DiveOverviewTankCell is the row of one tank.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Control.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableViewCell.h"

class DiveDetailsCell : public ui::TableViewCell {
public:
  static constexpr int kHairlineTag = 999;
  static constexpr double kHairlineMargin = 20;
  static constexpr double kHairlineHeight = 0.5;

  DiveDetailsCell(std::string reuseIdentifier, double height, const std::vector<std::string>& labels,
                  const std::vector<std::string>& switches = {});

  // The outlet of that name (an empty label for an unknown one, so a caller never crashes).
  const std::shared_ptr<ui::Label>& label(const std::string& outlet);
  const std::shared_ptr<ui::Switch>& switchNamed(const std::string& outlet);
  // A tagged label or image view kept in the content view.
  std::shared_ptr<ui::Label> addTaggedLabel(int tag);
  std::shared_ptr<ui::ImageView> addTaggedImageView(int tag);
  std::shared_ptr<ui::View> addTaggedView(int tag);
  ui::View* tagged(int tag) { return contentView()->viewWithTag(tag); }

  // Lays the outlets out on one line, each taking its share (0 to 1) of the width, in order.
  void setLineColumns(std::vector<double> shares);
  // A label that names a switch: the two share a line, the caption before its switch.
  void setCaption(const std::string& switchOutlet, const std::string& labelOutlet);
  // A caption in the placeholder colour in the place of an outlet; it shows while the outlet's
  // text is empty, so that an empty row still says what it holds.
  void setPlaceholder(const std::string& outlet, std::string text);
  // Shows or hides the outlet's placeholder by the outlet's text.
  void updatePlaceholder(const std::string& outlet);
  ui::Label* placeholder(const std::string& outlet);

  // The light-grey line 0.5 points high from 20 points off the leading edge, made once.
  ui::View& hairline();
  bool hasHairline() { return contentView()->viewWithTag(kHairlineTag) != nullptr; }

  // Where the metrics cell's profile column sits; the details set it.
  double horizontalCenterConstant = 0;

  // Outlets of the two columns take further lines of their column for a text too long for one;
  // their line then grows and pushes the lines below down.
  void setWrapsInColumns(bool wraps);
  // The height the row needs at `width` for every text to show whole: `minimum` while the texts
  // fit the row as it is, more where a text of lines or a wrapped column needs it.
  double heightThatFits(double width, double minimum);

  void layoutSubviews() override;

private:
  std::map<std::string, std::shared_ptr<ui::Label>> labels_;
  std::map<std::string, std::shared_ptr<ui::Switch>> switches_;
  std::vector<std::shared_ptr<ui::View>> ordered_;
  struct Captioned {
    std::shared_ptr<ui::Switch> control;
    std::shared_ptr<ui::Label> caption;
  };
  std::vector<Captioned> captioned_;
  std::map<std::string, std::shared_ptr<ui::Label>> placeholders_;
  std::vector<double> lineColumns_;
  bool wrapsInColumns_ = false;
  // The bottom of the lowest text at the last layout, with the row's margin below it.
  double contentHeight_ = 0;
};

// The row of one tank, reached by tag: the values 20 (size), 21 (type), 22 (start pressure),
// 23 (end pressure), 24 (pressure used), 25 (consumption) and 26 (mix), the pictures 27 (the
// tank) and 28 and 29 (the mix, upper and lower part), and the views 30 (speaks for the tank
// picture) and 31 (speaks for the whole tank). Laid out as the pad's tank page and the printout
// lay a tank out: the tank picture at the leading edge, the two mix pictures stacked beside it
// with the pressures and the mix next to them, and the type, size and consumption on the
// trailing side, where a delete button covers them.
class DiveOverviewTankCell : public DiveDetailsCell {
public:
  static constexpr int kFirstValueTag = 20, kLastValueTag = 26;
  static constexpr int kTankPictureTag = 27, kUpperMixPictureTag = 28, kLowerMixPictureTag = 29;
  static constexpr int kTankPictureLabelTag = 30, kTankLabelTag = 31;

  DiveOverviewTankCell(std::string reuseIdentifier, double height);

  void layoutSubviews() override;
};
