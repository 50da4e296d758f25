// PriceEditorController and ExchangeRateEditorController: name editors for a decimal number
// typed in the current locale. An edit is taken only when the new text is empty or reads
// whole as one decimal (the decimal separator alone reads as zero); a price also has no more
// fraction digits than the locale's currency.
#pragma once

#include <optional>
#include <string>

#include "editors/NameEditorController.h"

class LocaleDecimalEditorController : public NameEditorController,
                                      public virtual ui::TextFieldShouldChangeCharacters {
public:
  explicit LocaleDecimalEditorController(std::string nibName);

  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  // Whether `text` may stand in the field.
  virtual bool isAcceptableText(const std::string& text) const;
};

class PriceEditorController : public LocaleDecimalEditorController {
public:
  explicit PriceEditorController(std::string nibName = "NameEditor");

  bool isAcceptableText(const std::string& text) const override;
  // Hands back the empty text or a price: a text that starts with the separator gets its zero
  // ("0,5"), and one that is no price (a stored text of another locale) is not handed back.
  void saveClicked() override;

protected:
  std::string missingNamePrompt() const override;
};

class ExchangeRateEditorController : public LocaleDecimalEditorController {
public:
  explicit ExchangeRateEditorController(std::string nibName = "NameEditor");
};
