#include "shell/SearchResultsPanel.h"

#include "Platform/foundation/Bundle.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kLabelWidth = 200;
constexpr double kLabelHeight = 30;

}  // namespace

SearchResultsPanel::SearchResultsPanel(std::string nibName) : ui::ViewController(std::move(nibName)) {}

void SearchResultsPanel::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  theTableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Plain);
  theTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(theTableView_);
  noResultsLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 0, kLabelWidth, kLabelHeight});
  noResultsLabel_->setTextAlignment(ui::TextAlignment::Center);
  noResultsLabel_->setTextColor(ui::Color::grayColor());
  noResultsLabel_->setHidden(true);
  root->addSubview(noResultsLabel_);
}

void SearchResultsPanel::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, barAction(sharedSelf<SearchResultsPanel>(this), &SearchResultsPanel::closePanel)));
  if (noResultsLabel_) noResultsLabel_->setText(foundation::localized("No Results"));
}

void SearchResultsPanel::viewDidUnload() {
  theTableView_.reset();
  noResultsLabel_.reset();
}

void SearchResultsPanel::closePanel() { cancelAction_.send(*this); }

void SearchResultsPanel::showNoResultsIndicator() {
  if (!noResultsLabel_) return;
  noResultsLabel_->setCenter(theTableView_ ? theTableView_->center() : ui::Point{0, 0});
  if (theTableView_ && theTableView_->isHidden()) return;
  noResultsLabel_->setHidden(false);
}

void SearchResultsPanel::hideNoResultsIndicator() {
  if (noResultsLabel_) noResultsLabel_->setHidden(true);
}
