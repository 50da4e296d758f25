// DiveDetailsCell: a row of the iPhone dive details built as its interface file would be —
// labels and switches reached by their outlet names (or tagged views by tag) — with the
// optional hairline at its foot.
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

  // The light-grey line 0.5 points high from 20 points off the leading edge, made once.
  ui::View& hairline();
  bool hasHairline() { return contentView()->viewWithTag(kHairlineTag) != nullptr; }

  // Where the metrics cell's profile column sits; the details set it.
  double horizontalCenterConstant = 0;

  void layoutSubviews() override;

private:
  std::map<std::string, std::shared_ptr<ui::Label>> labels_;
  std::map<std::string, std::shared_ptr<ui::Switch>> switches_;
  std::vector<std::shared_ptr<ui::View>> ordered_;
};
