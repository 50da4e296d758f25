// TranslucentMessageOverlay: a dark rounded box holding a centred, wrapping white message. It
// keeps its width and centre and takes the message's height plus a margin above and below.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/Label.h"

class TranslucentMessageOverlay : public ui::View {
public:
  explicit TranslucentMessageOverlay(ui::Rect frame = {}) : ui::View(frame) {}
  // Builds the message label and the look, as an interface file places the box.
  void awakeFromNib();

  std::string message() const { return label_ ? label_->text() : ""; }
  void setMessage(std::string message);
  const std::shared_ptr<ui::Label>& messageLabel() const { return label_; }

  void layoutSubviews() override;

private:
  void sizeAroundMessage();

  std::shared_ptr<ui::Label> label_;
};
