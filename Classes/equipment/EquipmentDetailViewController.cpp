#include "equipment/EquipmentDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "equipment/EquipmentItemViewer.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/ImageCell.h"
#include "shell/InfoTableViewCell.h"

namespace {
const char* const kTable = "Equipment";
constexpr double kTitleWidth = 120;
}  // namespace

EquipmentDetailViewController::EquipmentDetailViewController(std::string nibName) : BNDetailViewController(std::move(nibName)) {}

EquipmentDetailViewController::~EquipmentDetailViewController() {
  if (table_) {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
  }
}

void EquipmentDetailViewController::loadView() {
  BNDetailViewController::loadView();
  auto root = view();
  const ui::Rect b = root->bounds();
  table_ = std::make_shared<ui::TableView>(ui::Rect{0, ui::kToolbarHeight, b.width(), b.height() - ui::kToolbarHeight},
                                           ui::TableViewStyle::Grouped);
  table_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table_->setAllowsSelection(false);
  table_->setDataSource(this);
  root->addSubview(table_);
  detailDescriptionLabel()->setHidden(true);
}

void EquipmentDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  std::weak_ptr<EquipmentDetailViewController> weak = self;
  previous_ = ui::BarButtonItem::withTitle(foundation::localized("Previous", kTable), ui::BarButtonItemStyle::Bordered,
                                           ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
                                             if (auto pane = weak.lock()) pane->stepBackFromItem();
                                           }));
  next_ = ui::BarButtonItem::withTitle(foundation::localized("Next", kTable), ui::BarButtonItemStyle::Bordered,
                                       ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
                                         if (auto pane = weak.lock()) pane->stepForwardFromItem();
                                       }));
  add_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem& b) {
                                             if (auto pane = weak.lock()) pane->addItem(b);
                                           }));
  delete_ = ui::BarButtonItem::withTitle(foundation::localized("Delete", kTable), ui::BarButtonItemStyle::Bordered,
                                         ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem& b) {
                                           if (auto pane = weak.lock()) pane->deleteItem(b);
                                         }));
  toolbar()->setItems({previous_, next_, ui::BarButtonItem::flexibleSpace(), add_, delete_}, false);
  updateStepButtons();
  reloadEquipmentItemDetails();
}

void EquipmentDetailViewController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  // The table starts under the toolbar, wherever the status bar put it.
  const double top = toolbar()->frame().maxY();
  const ui::Rect b = view()->bounds();
  table_->setFrame(ui::Rect{0, top, b.width(), std::max(0.0, b.height() - top)});
}

void EquipmentDetailViewController::setRecord(std::shared_ptr<EquipmentItem> record) {
  equipmentItem_ = std::move(record);
  setDetailItem(equipmentItem_);
}

void EquipmentDetailViewController::setIsFirstItem(bool first) {
  isFirstItem_ = first;
  updateStepButtons();
}

void EquipmentDetailViewController::setIsLastItem(bool last) {
  isLastItem_ = last;
  updateStepButtons();
}

void EquipmentDetailViewController::updateStepButtons() {
  if (previous_) previous_->setEnabled(!isFirstItem_ && equipmentItem_);
  if (next_) next_->setEnabled(!isLastItem_ && equipmentItem_);
  if (delete_) delete_->setEnabled(equipmentItem_ != nullptr);
}

void EquipmentDetailViewController::reloadEquipmentItemDetails() {
  updateStepButtons();
  if (table_) table_->reloadData();
}

int EquipmentDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
  if (!equipmentItem_) return 0;
  return section == 0 ? 3 : EquipmentItemViewer::kValueRowCount - 1;
}

std::shared_ptr<ui::TableViewCell> EquipmentDetailViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const EquipmentItem& item = *equipmentItem_;
  if (path.section == 0 && path.row == 0) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "EquipmentPaneTitleCell");
    cell->textLabel()->setText(item.name().value_or(""));
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
    cell->detailTextLabel()->setText(item.manufacturer().value_or(""));
    return cell;
  }
  auto cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "EquipmentPaneCell");
  cell->setTitleWidth(kTitleWidth);
  auto date = [](const std::optional<foundation::Date>& d) {
    return d ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*d) : std::string();
  };
  if (path.section == 0) {
    const bool last = path.row == 1;
    cell->setTitle(foundation::localized(last ? "last service" : "next service", kTable));
    cell->setContents(date(last ? item.lastServiceDate() : item.nextServiceDate()));
    return cell;
  }
  const int row = path.row + 1;
  cell->setTitle(EquipmentItemViewer::titleForValueRow(row));
  cell->setContents(EquipmentItemViewer::contentsForValueRow(item, row));
  return cell;
}
