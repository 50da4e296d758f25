// PrintPanelController: the print panel the shared print controller shows while it is
// presented: "Printer Options" with the printer, the number of copies and (where the job lets
// a person choose one) the page range, Print and Cancel. Over a whole screen it is a card at
// the bottom; from a bar button it fills the popover the print controller shows it in.
#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/ViewController.h"

namespace ui {

class Button;
class Label;
class PrintInteractionController;
class SystemSheet;

class PrintPanelController : public ViewController {
public:
  PrintPanelController(PrintInteractionController& printer, bool inPopover);

  // The print controller went away: the panel's buttons do nothing from now on.
  void detach() { printer_ = nullptr; }
  // Shows the copies and the range as they stand now.
  void refresh();

  // The panel's own views (loading them): Print, Cancel, fewer and more copies, and the
  // labels of the printer, copies and range rows.
  std::shared_ptr<Button> printButton();
  std::shared_ptr<Button> cancelButton();
  std::shared_ptr<Button> fewerCopiesButton();
  std::shared_ptr<Button> moreCopiesButton();
  std::vector<std::shared_ptr<Label>> rowLabels();

  Size preferredContentSize() const override;
  void loadView() override;
  void viewWillLayoutSubviews() override;

private:
  struct Row {
    std::shared_ptr<View> view;
    std::shared_ptr<Label> title;
    std::shared_ptr<Label> detail;
  };
  int rowCount() const;
  double bodyHeight() const;
  Row makeRow(const std::string& title, const std::string& detail);
  void print();
  void changeCopies(int by);

  PrintInteractionController* printer_;
  bool inPopover_;
  bool showsPageRange_;
  std::shared_ptr<SystemSheet> sheet_;
  std::shared_ptr<View> rows_;
  std::vector<std::shared_ptr<View>> separators_;
  Row printerRow_, copiesRow_, rangeRow_;
  std::shared_ptr<Button> fewer_, more_, print_;
};

}  // namespace ui
