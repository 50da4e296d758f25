#include "Platform/print/PrintPanelController.h"

#include "Platform/print/PrintInteractionController.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/SystemSheet.h"

namespace ui {

namespace {
constexpr double kRowHeight = 44;
constexpr double kStepWidth = 44;
constexpr double kPopoverWidth = 320;
constexpr Color kDetailColor = Color::withWhite(0.56);
constexpr Color kSeparatorColor = Color::withWhite(0.8);

std::string copiesText(int copies) { return std::to_string(copies) + (copies == 1 ? " Copy" : " Copies"); }

std::string rangeText(const std::optional<std::pair<int, int>>& range) {
  if (!range || range->second <= 0) return "All Pages";
  const int first = range->first + 1, last = range->first + range->second;
  return first == last ? "Page " + std::to_string(first) : "Pages " + std::to_string(first) + "\u2013" + std::to_string(last);
}
}  // namespace

PrintPanelController::PrintPanelController(PrintInteractionController& printer, bool inPopover)
    : printer_(&printer), inPopover_(inPopover), showsPageRange_(printer.showsPageRange()) {
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

int PrintPanelController::rowCount() const { return showsPageRange_ ? 3 : 2; }

// The rows, then Print below them.
double PrintPanelController::bodyHeight() const {
  return rowCount() * kRowHeight + SystemSheet::kMargin + SystemSheet::kCancelHeight;
}

Size PrintPanelController::preferredContentSize() const {
  if (Size set = ViewController::preferredContentSize(); set.width > 0 && set.height > 0) return set;
  return SystemSheet::popoverSize(kPopoverWidth, bodyHeight());
}

PrintPanelController::Row PrintPanelController::makeRow(const std::string& title, const std::string& detail) {
  Row row{std::make_shared<View>(), std::make_shared<Label>(), std::make_shared<Label>()};
  row.title->setText(title);
  row.title->setFont(Font::systemFontOfSize(17));
  row.detail->setText(detail);
  row.detail->setFont(Font::systemFontOfSize(17));
  row.detail->setTextColor(kDetailColor);
  row.detail->setTextAlignment(TextAlignment::Right);
  row.view->addSubview(row.title);
  row.view->addSubview(row.detail);
  rows_->addSubview(row.view);
  return row;
}

void PrintPanelController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<PrintPanelController>(weak.lock()); };
  sheet_ = std::make_shared<SystemSheet>("Printer Options", [self] {
    if (auto panel = self(); panel && panel->printer_) panel->printer_->finish(false);
  });
  sheet_->setOverScreen(!inPopover_);
  rows_ = std::make_shared<View>();
  rows_->setBackgroundColor(Color::whiteColor());
  rows_->layer().cornerRadius = 8;
  rows_->setClipsToBounds(true);
  sheet_->card()->addSubview(rows_);
  // The stand-in printer writes the job into a PDF file.
  printerRow_ = makeRow("Printer", "PDF File");
  copiesRow_ = makeRow(copiesText(1), "");
  // The steppers stand where the other rows show their value.
  copiesRow_.detail->setHidden(true);
  if (showsPageRange_) rangeRow_ = makeRow("Range", rangeText(std::nullopt));
  for (int i = 1; i < rowCount(); ++i) {
    auto line = std::make_shared<View>();
    line->setBackgroundColor(kSeparatorColor);
    rows_->addSubview(line);
    separators_.push_back(line);
  }
  auto step = [&](const char* title, int by) {
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitle(title);
    button->setTitleColor(Color::lightGrayColor(), ControlStates::Disabled);
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(22));
    button->layer().borderWidth = 1;
    button->layer().borderColor = Color::systemBlue();
    button->layer().cornerRadius = 4;
    button->addTarget(Control::Action([self, by](Control&) {
                        if (auto panel = self()) panel->changeCopies(by);
                      }),
                      ControlEvent::TouchUpInside);
    copiesRow_.view->addSubview(button);
    return button;
  };
  fewer_ = step("-", -1);
  more_ = step("+", 1);
  print_ = std::make_shared<Button>(ButtonType::System);
  print_->setTitle("Print");
  print_->titleLabel()->setFont(Font::boldSystemFontOfSize(20));
  print_->setBackgroundColor(Color::whiteColor());
  print_->layer().cornerRadius = 4;
  print_->addTarget(Control::Action([self](Control&) {
                      if (auto panel = self()) panel->print();
                    }),
                    ControlEvent::TouchUpInside);
  sheet_->card()->addSubview(print_);
  setView(sheet_->root());
  refresh();
  view()->setNeedsLayout();
}

void PrintPanelController::viewWillLayoutSubviews() {
  if (!sheet_) return;
  const Rect body = sheet_->layout(bodyHeight());
  const double rowsHeight = rowCount() * kRowHeight;
  rows_->setFrame(Rect(body.x(), body.y(), body.width(), rowsHeight));
  const double inset = 12, width = body.width();
  std::vector<Row*> rows{&printerRow_, &copiesRow_};
  if (showsPageRange_) rows.push_back(&rangeRow_);
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = *rows[i];
    row.view->setFrame(Rect(0, double(i) * kRowHeight, width, kRowHeight));
    const double half = (width - 2 * inset) / 2;
    row.title->setFrame(Rect(inset, 0, half, kRowHeight));
    row.detail->setFrame(Rect(inset + half, 0, half, kRowHeight));
  }
  // A hairline parts each row from the one above it.
  for (size_t i = 0; i < separators_.size(); ++i)
    separators_[i]->setFrame(Rect(inset, double(i + 1) * kRowHeight, width - inset, 0.5));
  more_->setFrame(Rect(width - inset - kStepWidth, 6, kStepWidth, kRowHeight - 12));
  fewer_->setFrame(Rect(more_->frame().x() - 8 - kStepWidth, 6, kStepWidth, kRowHeight - 12));
  copiesRow_.title->setFrame(Rect(inset, 0, fewer_->frame().x() - 2 * inset, kRowHeight));
  print_->setFrame(Rect(body.x(), body.y() + rowsHeight + SystemSheet::kMargin, body.width(), SystemSheet::kCancelHeight));
}

void PrintPanelController::refresh() {
  if (!printer_) return;
  view();
  const int copies = printer_->copies();
  copiesRow_.title->setText(copiesText(copies));
  fewer_->setEnabled(copies > 1);
  more_->setEnabled(copies < PrintInteractionController::kMostCopies);
  if (showsPageRange_) rangeRow_.detail->setText(rangeText(printer_->pageRange()));
}

void PrintPanelController::changeCopies(int by) {
  if (!printer_) return;
  printer_->setCopies(printer_->copies() + by);
  refresh();
}

void PrintPanelController::print() {
  if (!printer_) return;
  auto keep = shared_from_this();
  std::string error;
  if (!printer_->printToPrinter(&error)) {
    AlertView::make("Printing Failed", error, nullptr, "OK")->show();
  }
}

std::shared_ptr<Button> PrintPanelController::printButton() {
  view();
  return print_;
}
std::shared_ptr<Button> PrintPanelController::cancelButton() {
  view();
  return sheet_->cancelButton();
}
std::shared_ptr<Button> PrintPanelController::fewerCopiesButton() {
  view();
  return fewer_;
}
std::shared_ptr<Button> PrintPanelController::moreCopiesButton() {
  view();
  return more_;
}
std::vector<std::shared_ptr<Label>> PrintPanelController::rowLabels() {
  view();
  std::vector<std::shared_ptr<Label>> labels{printerRow_.title, printerRow_.detail, copiesRow_.title};
  if (showsPageRange_) {
    labels.push_back(rangeRow_.title);
    labels.push_back(rangeRow_.detail);
  }
  return labels;
}

}  // namespace ui
