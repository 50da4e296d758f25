// GrowingLabels: lets the value labels of a page built at fixed places take as many lines as
// their texts need, and moves what lies under a grown label down so that nothing overlaps.
// A label keeps the height the page gave it while its text fits, so a page of short values
// looks as it was built. The page's own moves of its views are kept: the helper remembers only
// what it added itself, and takes it back before it measures again.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/ui/Label.h"

class GrowingLabels {
public:
  // Below a grown label a view keeps its distance to the label up to this much; a larger room
  // (beside a tall photo, say) is used up before the view moves.
  static constexpr double kKeptGap = 20;

  // The height `label` needs for all of its text at the width the text gets (inside a field
  // label's insets and beside its button): `least` while the text fits in it, else the lines
  // with a little room above and below them.
  static double heightForText(ui::Label& label, double least);
  // The height of all of `label`'s text wrapped at the width of the box it draws its text in.
  static double wrappedTextHeight(ui::Label& label);

  // Grows `labels`, which are subviews of `content`, to their texts at their present widths
  // (they wrap onto as many lines as needed), moves the other subviews down where a grown
  // label would reach them (a view that lies on another moves with that one), and makes
  // `content` taller by what the lowest view moved. Answers how much taller than built the
  // content now is.
  double fit(ui::View& content, const std::vector<std::shared_ptr<ui::Label>>& labels);

private:
  struct Added {
    std::weak_ptr<ui::View> view;
    double down = 0;   // moved down
    double taller = 0; // grown
  };
  Added& addedTo(const std::shared_ptr<ui::View>& view);

  std::unordered_map<const ui::View*, Added> added_;
  const ui::View* content_ = nullptr;
  double contentTaller_ = 0;
};
