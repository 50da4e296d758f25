#include "editors/SignatureCell.h"

#include <algorithm>

SignatureCell::SignatureCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), signatureView_(std::make_shared<SignatureView>()) {
  signatureView_->setEnabled(false);
  signatureView_->setUserInteractionEnabled(false);
  contentView()->addSubview(signatureView_);
}

void SignatureCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect room = contentView()->bounds().insetBy(10, 4);
  ui::Size fit = signatureView_->sizeThatFits(room.size);
  fit.width = std::min(fit.width, room.width());
  fit.height = std::min(fit.height, room.height());
  signatureView_->setFrame(ui::Rect(room.midX() - fit.width / 2, room.midY() - fit.height / 2, fit.width, fit.height));
}
