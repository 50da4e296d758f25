#include "editors/PriceEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/NumberScanner.h"

namespace {

// The text as the scanner reads it: a leading decimal separator gets a zero in front.
std::string withLeadingZero(const std::string& text, const std::string& separator) {
  if (!separator.empty() && text.compare(0, separator.size(), separator) == 0) return "0" + text;
  return text;
}

}  // namespace

LocaleDecimalEditorController::LocaleDecimalEditorController(std::string nibName)
    : NameEditorController(std::move(nibName)) {
  setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
}

bool LocaleDecimalEditorController::isAcceptableText(const std::string& text) const {
  if (text.empty()) return true;
  foundation::NumberScanner scanner;
  return scanner.decimalFromWholeText(withLeadingZero(text, scanner.decimalSeparator())).has_value();
}

bool LocaleDecimalEditorController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                  const std::string& replacement) {
  std::string text = field.text();
  if (range.location > text.size()) return false;
  text.replace(range.location, range.length, replacement);
  return isAcceptableText(text);
}

PriceEditorController::PriceEditorController(std::string nibName) : LocaleDecimalEditorController(std::move(nibName)) {}

bool PriceEditorController::isAcceptableText(const std::string& text) const {
  if (!LocaleDecimalEditorController::isAcceptableText(text)) return false;
  foundation::NumberScanner scanner;
  size_t separator = text.find(scanner.decimalSeparator());
  if (separator == std::string::npos) return true;
  size_t fraction = text.size() - separator - scanner.decimalSeparator().size();
  return static_cast<int>(fraction) <= foundation::currencyFractionDigits();
}

std::string PriceEditorController::missingNamePrompt() const {
  return foundation::localized("You must enter a price or Cancel.");
}

void PriceEditorController::saveClicked() {
  const std::string text = titleField()->text();
  if (!isAcceptableText(text)) {
    navigationItem()->setPrompt(missingNamePrompt());
    return;
  }
  titleField()->setText(withLeadingZero(text, foundation::NumberScanner().decimalSeparator()));
  NameEditorController::saveClicked();
}

ExchangeRateEditorController::ExchangeRateEditorController(std::string nibName)
    : LocaleDecimalEditorController(std::move(nibName)) {}
