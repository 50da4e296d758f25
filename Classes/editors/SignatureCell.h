// SignatureCell: a table cell that shows a signature (display only).
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"
#include "editors/SignatureView.h"

class SignatureCell : public ui::TableViewCell {
public:
  SignatureCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = {});

  void setSignature(const std::string& text) { signatureView_->setSignature(text); }
  std::string signature() const { return signatureView_->signature(); }
  const std::shared_ptr<SignatureView>& signatureView() const { return signatureView_; }

  // The signature at its fitting size, centred in the content.
  void layoutSubviews() override;

private:
  std::shared_ptr<SignatureView> signatureView_;
};
