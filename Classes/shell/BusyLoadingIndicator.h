// BusyLoadingIndicator: a dark rounded box with a spinner above the text "Loading ...", floated
// over a list while it is being computed. It sizes itself around its content.
#pragma once

#include <memory>

#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"

class BusyLoadingIndicator : public ui::View {
public:
  // A box at the origin with a spinner of `style` that does not spin yet.
  explicit BusyLoadingIndicator(ui::ActivityIndicatorViewStyle style = ui::ActivityIndicatorViewStyle::WhiteLarge);
  // As an interface file places it: the large white spinner, spinning at once, the box keeping
  // the centre the file gave it.
  void awakeFromNib();

  void startAnimating() { spinner_->startAnimating(); }
  void stopAnimating() { spinner_->stopAnimating(); }
  bool isAnimating() const { return spinner_->isAnimating(); }

  const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const { return spinner_; }
  const std::shared_ptr<ui::Label>& loadingLabel() const { return label_; }

private:
  void build(ui::ActivityIndicatorViewStyle style);
  // The box's size around the spinner and the label, with both placed in it.
  ui::Size arrange();

  std::shared_ptr<ui::ActivityIndicatorView> spinner_;
  std::shared_ptr<ui::Label> label_;
};
