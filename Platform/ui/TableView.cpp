#include "Platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/TextField.h"

namespace ui {

using foundation::stringWithFormat;

namespace {
// Height of a section header or footer with a title; without one a plain table shows none
// and a grouped table leaves a gap.
constexpr double kPlainTitledHeight = 22;
constexpr double kGroupedTitledHeight = 38;
constexpr double kGroupedGap = 10;
// Room above and below a title's lines where they need more than the standard height.
constexpr double kTitlePadding = 8;
// Cells kept per reuse identifier.
constexpr size_t kReusePoolLimit = 32;
constexpr double kRowAnimationDuration = 0.3;

// A section title that runs to several lines across the table, inside its margins, takes the
// height they need; one line keeps the standard height (0 here).
double titledHeight(TableViewStyle style, double tableWidth, const std::string& title, bool header) {
  const bool grouped = style == TableViewStyle::Grouped;
  const Font font = grouped || !header ? Font::systemFontOfSize(14) : Font::boldSystemFontOfSize(17);
  const double width = (tableWidth > 0 ? tableWidth : 320) - 2 * TableViewCell::kMargin;
  const std::string shown = grouped && header ? foundation::uppercase(title) : title;
  const double line = sizeOfText("X", font).height, needed = sizeOfText(shown, font, Size{width, 0}).height;
  return needed > 1.5 * line ? std::ceil(needed) + 2 * kTitlePadding : 0;
}

[[noreturn]] void fail(const std::string& message) { throw InternalInconsistencyException(message); }
}  // namespace

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? kPlainTitledHeight : kGroupedTitledHeight),
      sectionFooterHeight_(style == TableViewStyle::Plain ? kPlainTitledHeight : kGroupedTitledHeight) {
  setBackgroundColor(style == TableViewStyle::Grouped ? Color::groupTableViewBackground() : Color::whiteColor());
  // Rows scrolled out of the table are cut off at its edges, not drawn over what lies around it.
  setClipsToBounds(true);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* d) {
  dataSource_ = d;
  loaded_ = false;
  dropAllCells();
  invalidateGeometry();
}

void TableView::setDelegate(TableViewDelegate* d) {
  delegate_ = d;
  setScrollDelegate(dynamic_cast<ScrollViewDelegate*>(d));
  invalidateGeometry();
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  // The same header again only measures it anew (it keeps the keyboard if it has it).
  if (v && v == tableHeaderView_) {
    invalidateGeometry();
    return;
  }
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(v);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  invalidateGeometry();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(v);
  if (tableFooterView_) addSubview(tableFooterView_);
  invalidateGeometry();
}

// --- Data ---

std::vector<int> TableView::queryCounts() {
  std::vector<int> counts;
  if (!dataSource_) return counts;
  int sections = 1;
  if (auto* d = dynamic_cast<TableViewNumberOfSections*>(dataSource_)) sections = std::max(0, d->numberOfSectionsInTableView(*this));
  for (int s = 0; s < sections; ++s) counts.push_back(std::max(0, dataSource_->numberOfRowsInSection(*this, s)));
  return counts;
}

void TableView::ensureLoaded() {
  if (loaded_ || !dataSource_) return;
  counts_ = queryCounts();
  loaded_ = true;
  geometryValid_ = false;
}

void TableView::reloadData() {
  recordedUpdates_.push_back("reload");
  counts_ = queryCounts();
  loaded_ = dataSource_ != nullptr;
  dropAllCells();
  selected_.clear();
  invalidateGeometry();
}

void TableView::dropAllCells() {
  auto cells = visible_;
  visible_.clear();
  for (auto& [path, cell] : cells) enqueue(cell);
  for (auto& [s, v] : headerViews_) v->removeFromSuperview();
  for (auto& [s, v] : footerViews_) v->removeFromSuperview();
  headerViews_.clear();
  footerViews_.clear();
  setNeedsLayout();
}

int TableView::numberOfSections() {
  ensureLoaded();
  return static_cast<int>(counts_.size());
}

int TableView::numberOfRowsInSection(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(counts_.size())) return 0;
  return counts_[static_cast<size_t>(section)];
}

void TableView::checkIndexPath(const IndexPath& p, const char* what) {
  ensureLoaded();
  if (p.section < 0 || p.section >= static_cast<int>(counts_.size()))
    fail(stringWithFormat("%s: section (%d) beyond bounds (%d).", what, p.section, static_cast<int>(counts_.size())));
  if (p.row < 0 || p.row >= counts_[static_cast<size_t>(p.section)])
    fail(stringWithFormat("%s: row (%d) beyond bounds (%d) for section (%d).", what, p.row,
                          counts_[static_cast<size_t>(p.section)], p.section));
}

// --- Cells ---

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = reusePool_.find(identifier);
  if (it == reusePool_.end() || it->second.empty()) return nullptr;
  auto cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                           const IndexPath& indexPath) {
  if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
  auto it = factories_.find(identifier);
  if (it == factories_.end())
    fail("unable to dequeue a cell with identifier " + identifier + " - must register a nib or a class for the identifier");
  return it->second(identifier);
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  if (cell->reuseIdentifier().empty()) return;
  auto& pool = reusePool_[cell->reuseIdentifier()];
  if (pool.size() < kReusePoolLimit) pool.push_back(cell);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
  layoutForQuery();
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  layoutForQuery();
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (auto& [p, c] : visible_) out.push_back(c);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  layoutForQuery();
  std::vector<IndexPath> out;
  for (auto& [p, c] : visible_) out.push_back(p);
  return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
  layoutForQuery();
  for (auto& [p, c] : visible_)
    if (c.get() == &cell) return p;
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point pt) {
  ensureGeometry();
  for (size_t s = 0; s < geometry_.size(); ++s) {
    auto& g = geometry_[s];
    for (size_t r = 0; r < g.rowY.size(); ++r)
      if (pt.y >= g.rowY[r] && pt.y < g.rowY[r] + g.rowH[r]) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
  }
  return std::nullopt;
}

std::optional<std::string> TableView::titleForHeaderInSection(int section) {
  if (auto* d = dynamic_cast<TableViewTitleForHeader*>(dataSource_)) return d->titleForHeaderInSection(*this, section);
  return std::nullopt;
}

std::optional<std::string> TableView::titleForFooterInSection(int section) {
  if (auto* d = dynamic_cast<TableViewTitleForFooter*>(dataSource_)) return d->titleForFooterInSection(*this, section);
  return std::nullopt;
}

std::vector<std::string> TableView::sectionIndexTitles() {
  if (auto* d = dynamic_cast<TableViewSectionIndexTitles*>(dataSource_)) return d->sectionIndexTitlesForTableView(*this);
  return {};
}

bool TableView::showsSectionIndex() {
  if (sectionIndexTitles().empty()) return false;
  int rows = 0;
  for (int s = 0; s < numberOfSections(); ++s) rows += numberOfRowsInSection(s);
  return rows >= sectionIndexMinimumDisplayRowCount_;
}

Rect TableView::sectionIndexFrame() const {
  if (shownIndexTitles_.empty()) return Rect();
  const Rect visible = bounds();
  const double count = static_cast<double>(shownIndexTitles_.size());
  const double line = std::min(kSectionIndexLineHeight, visible.height() / count);
  return Rect(visible.maxX() - sectionIndexWidth_, visible.midY() - line * count / 2, sectionIndexWidth_, line * count);
}

bool TableView::laysOut(const View& view) const {
  if (view.superview() != this) return false;
  if (dynamic_cast<const TableViewCell*>(&view)) return true;
  if (&view == tableHeaderView_.get() || &view == tableFooterView_.get() || &view == backgroundView_.get()) return true;
  for (const auto* views : {&headerViews_, &footerViews_})
    for (const auto& [section, v] : *views)
      if (v.get() == &view) return true;
  return false;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
  layoutForQuery();
  auto it = headerViews_.find(section);
  return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  layoutForQuery();
  auto it = footerViews_.find(section);
  return it == footerViews_.end() ? nullptr : it->second;
}

// --- Geometry ---

void TableView::ensureGeometry() {
  ensureLoaded();
  if (geometryValid_) return;
  geometryValid_ = true;
  // The index first: the rows' heights may depend on the width it leaves them.
  shownIndexTitles_ = showsSectionIndex() ? sectionIndexTitles() : std::vector<std::string>{};
  sectionIndexWidth_ = 0;
  for (const auto& title : shownIndexTitles_) {
    // The search symbol is drawn as a glass of the letters' size.
    const double width = title == "{search}" ? 10 : sizeOfText(title, sectionIndexFont()).width;
    sectionIndexWidth_ = std::max({sectionIndexWidth_, kSectionIndexMinimumWidth, std::ceil(width + 2 * kSectionIndexPadding)});
  }
  const double titleWidth = bounds().width() - sectionIndexWidth_;
  geometry_.assign(counts_.size(), SectionGeometry{});
  auto* heightForRow = dynamic_cast<TableViewHeightForRow*>(delegate_);
  auto* heightForHeader = dynamic_cast<TableViewHeightForHeader*>(delegate_);
  auto* heightForFooter = dynamic_cast<TableViewHeightForFooter*>(delegate_);
  auto* viewForHeader = dynamic_cast<TableViewViewForHeader*>(delegate_);
  auto* viewForFooter = dynamic_cast<TableViewViewForFooter*>(delegate_);
  const bool grouped = style_ == TableViewStyle::Grouped;

  double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  for (size_t s = 0; s < counts_.size(); ++s) {
    int section = static_cast<int>(s);
    auto& g = geometry_[s];
    g.y = y;
    if (heightForHeader) {
      g.header = heightForHeader->heightForHeaderInSection(*this, section);
    } else {
      auto title = titleForHeaderInSection(section);
      bool has = (title && !title->empty()) || (viewForHeader && viewForHeader->viewForHeaderInSection(*this, section));
      g.header = has ? sectionHeaderHeight_ : (grouped ? kGroupedGap : 0);
      if (title && !title->empty() && !viewForHeader) g.header = std::max(g.header, titledHeight(style_, titleWidth, *title, true));
    }
    double ry = y + g.header;
    for (int r = 0; r < counts_[s]; ++r) {
      double h = heightForRow ? heightForRow->heightForRowAtIndexPath(*this, IndexPath{section, r}) : rowHeight_;
      g.rowY.push_back(ry);
      g.rowH.push_back(h);
      ry += h;
    }
    if (heightForFooter) {
      g.footer = heightForFooter->heightForFooterInSection(*this, section);
    } else {
      auto title = titleForFooterInSection(section);
      bool has = (title && !title->empty()) || (viewForFooter && viewForFooter->viewForFooterInSection(*this, section));
      g.footer = has ? sectionFooterHeight_ : (grouped ? kGroupedGap : 0);
      if (title && !title->empty() && !viewForFooter) g.footer = std::max(g.footer, titledHeight(style_, titleWidth, *title, false));
    }
    g.height = ry + g.footer - y;
    y += g.height;
  }
  contentHeight_ = y + (tableFooterView_ ? tableFooterView_->frame().height() : 0);
  setContentSize(Size{bounds().width(), contentHeight_});
}

Rect TableView::rectForSection(int section) {
  ensureGeometry();
  if (section < 0 || section >= static_cast<int>(geometry_.size())) return RectZero;
  auto& g = geometry_[static_cast<size_t>(section)];
  return Rect(0, g.y, bounds().width(), g.height);
}

Rect TableView::rectForHeaderInSection(int section) {
  ensureGeometry();
  if (section < 0 || section >= static_cast<int>(geometry_.size())) return RectZero;
  auto& g = geometry_[static_cast<size_t>(section)];
  return Rect(0, g.y, bounds().width(), g.header);
}

Rect TableView::rectForFooterInSection(int section) {
  ensureGeometry();
  if (section < 0 || section >= static_cast<int>(geometry_.size())) return RectZero;
  auto& g = geometry_[static_cast<size_t>(section)];
  return Rect(0, g.y + g.height - g.footer, bounds().width(), g.footer);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& p) {
  ensureGeometry();
  if (p.section < 0 || p.section >= static_cast<int>(geometry_.size())) return RectZero;
  auto& g = geometry_[static_cast<size_t>(p.section)];
  if (p.row < 0 || p.row >= static_cast<int>(g.rowY.size())) return RectZero;
  return Rect(0, g.rowY[static_cast<size_t>(p.row)], bounds().width(), g.rowH[static_cast<size_t>(p.row)]);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
  checkIndexPath(indexPath, "scrollToRowAtIndexPath");
  Rect r = rectForRowAtIndexPath(indexPath);
  double h = bounds().height();
  Point offset = contentOffset();
  switch (position) {
    case TableViewScrollPosition::Top: offset.y = r.minY(); break;
    case TableViewScrollPosition::Middle: offset.y = r.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: offset.y = r.maxY() - h; break;
    case TableViewScrollPosition::None:
      if (r.maxY() > offset.y + h) offset.y = r.maxY() - h;
      if (r.minY() < offset.y) offset.y = r.minY();
      break;
  }
  setContentOffset(clampedOffset(offset), animated);
}

void TableView::setFrame(const Rect& frame) {
  bool widthChanged = frame.width() != this->frame().width();
  ScrollView::setFrame(frame);
  if (widthChanged) invalidateGeometry();
}

// --- Layout ---

void TableView::layoutForQuery() {
  if (inLayout_) return;
  if (needsLayout() || !geometryValid_) {
    setNeedsLayout();
    layoutIfNeeded();
  }
}

void TableView::configureCell(TableViewCell& cell, const IndexPath& path) {
  auto& g = geometry_[static_cast<size_t>(path.section)];
  cell.setFrame(Rect(0, g.rowY[static_cast<size_t>(path.row)], bounds().width(), g.rowH[static_cast<size_t>(path.row)]));
  cell.setSectionIndexWidth(sectionIndexWidth_);
  cell.setEditingStyle(editing_ ? editingStyleForRow(path) : TableViewCellEditingStyle::None);
  cell.setEditing(editing_, false);
  if (auto* d = dynamic_cast<TableViewIndentationLevel*>(delegate_))
    cell.setIndentationLevel(d->indentationLevelForRowAtIndexPath(*this, path));
  cell.setSelected(selected_.count(path) > 0, false);
}

void TableView::updateVisibleCells() {
  if (!dataSource_) return;
  ensureGeometry();
  const Rect visible = bounds();
  const double width = visible.width();
  std::set<IndexPath> wanted;
  std::set<int> sections;
  if (visible.height() > 0) {
    for (size_t s = 0; s < geometry_.size(); ++s) {
      auto& g = geometry_[s];
      if (g.y >= visible.maxY() || g.y + g.height <= visible.minY()) continue;
      sections.insert(static_cast<int>(s));
      for (size_t r = 0; r < g.rowY.size(); ++r)
        if (g.rowY[r] < visible.maxY() && g.rowY[r] + g.rowH[r] > visible.minY())
          wanted.insert(IndexPath{static_cast<int>(s), static_cast<int>(r)});
    }
  }

  // Rows that scrolled away go back to the reuse queue before new ones are asked for.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    auto cell = it->second;
    it = visible_.erase(it);
    enqueue(cell);
  }
  auto* willDisplay = dynamic_cast<TableViewWillDisplayCell*>(delegate_);
  for (const IndexPath& p : wanted) {
    auto found = visible_.find(p);
    if (found != visible_.end()) {
      configureCell(*found->second, p);
      continue;
    }
    auto cell = dataSource_->cellForRowAtIndexPath(*this, p);
    if (!cell) fail("TableView dataSource must return a cell from cellForRowAtIndexPath (row " + p.toString() + ")");
    configureCell(*cell, p);
    visible_[p] = cell;
    // Rows lie under whatever else the table holds over them (a search's results, a message, a
    // busy box), which is drawn and touched first.
    size_t at = 0;
    while (at < subviews().size() && (subviews()[at] == backgroundView_ || dynamic_cast<TableViewCell*>(subviews()[at].get()))) ++at;
    insertSubview(cell, at);
    if (willDisplay) willDisplay->willDisplayCell(*this, *cell, p);
  }

  // Section headers and footers of the visible sections.
  auto* viewForHeader = dynamic_cast<TableViewViewForHeader*>(delegate_);
  auto* viewForFooter = dynamic_cast<TableViewViewForFooter*>(delegate_);
  auto placeSupplementary = [&](std::map<int, std::shared_ptr<View>>& views, bool header) {
    for (auto it = views.begin(); it != views.end();) {
      if (sections.count(it->first)) {
        ++it;
        continue;
      }
      it->second->removeFromSuperview();
      it = views.erase(it);
    }
    for (int s : sections) {
      Rect r = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
      if (r.height() <= 0) continue;
      auto& v = views[s];
      if (!v) {
        v = header ? (viewForHeader ? viewForHeader->viewForHeaderInSection(*this, s) : nullptr)
                   : (viewForFooter ? viewForFooter->viewForFooterInSection(*this, s) : nullptr);
        if (!v) {
          auto title = header ? titleForHeaderInSection(s) : titleForFooterInSection(s);
          if (title && !title->empty()) {
            auto label = std::make_shared<Label>();
            bool grouped = style_ == TableViewStyle::Grouped;
            // A grouped table shows its section headers in capitals.
            label->setText(grouped && header ? foundation::uppercase(*title) : *title);
            label->setFont(grouped || !header ? Font::systemFontOfSize(14) : Font::boldSystemFontOfSize(17));
            label->setTextColor(grouped ? Color::withWhite(0.43) : Color::blackColor());
            label->setNumberOfLines(0);
            v = label;
          }
        }
        if (!v) {
          views.erase(s);
          continue;
        }
        addSubview(v);
      }
      bool titled = dynamic_cast<Label*>(v.get()) != nullptr;
      const double titleWidth = width - 2 * TableViewCell::kMargin - sectionIndexWidth_;
      v->setFrame(titled ? Rect(TableViewCell::kMargin, r.y(), std::max(0.0, titleWidth), r.height()) : r);
    }
  };
  placeSupplementary(headerViews_, true);
  placeSupplementary(footerViews_, false);

  if (tableHeaderView_) tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
  if (tableFooterView_) {
    double h = tableFooterView_->frame().height();
    tableFooterView_->setFrame(Rect(0, contentHeight_ - h, width, h));
  }
}

void TableView::layoutSubviews() {
  // A table that grew (a popover back to its size once the keyboard went) shows no room past
  // its last row: an offset left beyond the end comes back to it.
  if (dataSource_) {
    ensureGeometry();
    const Point offset = contentOffset(), clamped = clampedOffset(offset);
    if (clamped.y < offset.y - 0.5) setContentOffset(Point{offset.x, clamped.y}, false);
  }
  inLayout_ = true;
  try {
    updateVisibleCells();
  } catch (...) {
    inLayout_ = false;
    throw;
  }
  inLayout_ = false;
}

// --- Selection ---

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position) {
  for (auto& p : std::vector<IndexPath>(selected_.begin(), selected_.end()))
    if (!indexPath || p != *indexPath) deselectRowAtIndexPath(p, animated);
  if (!indexPath) return;
  checkIndexPath(*indexPath, "selectRowAtIndexPath");
  selected_.insert(*indexPath);
  if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
  selected_.erase(indexPath);
  if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false, animated);
}

// --- Editing ---

void TableView::setEditing(bool editing, bool animated) {
  if (editing_ == editing) return;
  editing_ = editing;
  if (animated) View::recordAnimation("editing", kRowAnimationDuration);
  if (editing && !allowsSelectionDuringEditing_)
    for (auto& p : std::vector<IndexPath>(selected_.begin(), selected_.end())) deselectRowAtIndexPath(p, false);
  for (auto& [p, cell] : visible_) {
    cell->setEditingStyle(editing ? editingStyleForRow(p) : TableViewCellEditingStyle::None);
    cell->setEditing(editing, animated);
  }
  // The editing controls narrow the rows: heights measured from their texts are asked again.
  invalidateGeometry();
}

TableViewCellEditingStyle TableView::editingStyleForRow(const IndexPath& indexPath) {
  if (!canEditRow(indexPath)) return TableViewCellEditingStyle::None;
  if (auto* d = dynamic_cast<TableViewEditingStyleForRow*>(delegate_)) return d->editingStyleForRowAtIndexPath(*this, indexPath);
  return TableViewCellEditingStyle::Delete;
}

bool TableView::canEditRow(const IndexPath& indexPath) {
  if (auto* d = dynamic_cast<TableViewCanEditRow*>(dataSource_)) return d->canEditRowAtIndexPath(*this, indexPath);
  return dynamic_cast<TableViewCommitEditingStyle*>(dataSource_) != nullptr;
}

// --- Batch updates ---

void TableView::beginUpdates() {
  if (updateDepth_++ == 0) {
    pending_ = Update{};
    pendingSteps_.clear();
  }
}

namespace {
const char* animationName(TableViewRowAnimation a) {
  switch (a) {
    case TableViewRowAnimation::Fade: return "fade";
    case TableViewRowAnimation::Right: return "right";
    case TableViewRowAnimation::Left: return "left";
    case TableViewRowAnimation::Top: return "top";
    case TableViewRowAnimation::Bottom: return "bottom";
    case TableViewRowAnimation::None: return "none";
    case TableViewRowAnimation::Middle: return "middle";
    case TableViewRowAnimation::Automatic: return "automatic";
  }
  return "?";
}
std::string rowsText(const std::vector<IndexPath>& paths) {
  std::string out;
  for (const auto& p : paths) out += (out.empty() ? "" : ",") + std::to_string(p.section) + "." + std::to_string(p.row);
  return out;
}
std::string sectionsText(const IndexSet& sections) {
  std::string out;
  for (int s : sections) out += (out.empty() ? "" : ",") + std::to_string(s);
  return out;
}
}  // namespace

void TableView::recordStep(const std::string& step, TableViewRowAnimation animation) {
  pendingSteps_.push_back(step + " (" + animationName(animation) + ")");
}

void TableView::endUpdates() {
  if (updateDepth_ == 0) fail("endUpdates without beginUpdates");
  if (--updateDepth_ > 0) return;
  Update u = std::move(pending_);
  pending_ = Update{};
  if (!pendingSteps_.empty()) {
    std::string batch;
    for (const auto& step : pendingSteps_) batch += (batch.empty() ? "" : "; ") + step;
    recordedUpdates_.push_back(batch);
    pendingSteps_.clear();
  }
  applyUpdate(u);
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
  beginUpdates();
  recordStep(std::string("insert row ") + rowsText(paths), animation);
  pending_.insertRows.insert(paths.begin(), paths.end());
  pending_.animated |= animation != TableViewRowAnimation::None;
  endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
  beginUpdates();
  recordStep(std::string("delete row ") + rowsText(paths), animation);
  pending_.deleteRows.insert(paths.begin(), paths.end());
  pending_.animated |= animation != TableViewRowAnimation::None;
  endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
  beginUpdates();
  recordStep(std::string("reload row ") + rowsText(paths), animation);
  pending_.reloadRows.insert(paths.begin(), paths.end());
  pending_.animated |= animation != TableViewRowAnimation::None;
  endUpdates();
}

void TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to) {
  beginUpdates();
  pending_.moves.emplace_back(from, to);
  pending_.animated = true;
  endUpdates();
}

void TableView::insertSections(const IndexSet& sections, TableViewRowAnimation animation) {
  beginUpdates();
  recordStep(std::string("insert section ") + sectionsText(sections), animation);
  pending_.insertSections.insert(sections.begin(), sections.end());
  pending_.animated |= animation != TableViewRowAnimation::None;
  endUpdates();
}

void TableView::deleteSections(const IndexSet& sections, TableViewRowAnimation animation) {
  beginUpdates();
  recordStep(std::string("delete section ") + sectionsText(sections), animation);
  pending_.deleteSections.insert(sections.begin(), sections.end());
  pending_.animated |= animation != TableViewRowAnimation::None;
  endUpdates();
}

void TableView::reloadSections(const IndexSet& sections, TableViewRowAnimation animation) {
  beginUpdates();
  recordStep(std::string("reload section ") + sectionsText(sections), animation);
  pending_.reloadSections.insert(sections.begin(), sections.end());
  pending_.animated |= animation != TableViewRowAnimation::None;
  endUpdates();
}

void TableView::applyUpdate(const Update& u) {
  // An empty batch is checked too: the counts must not have moved behind the table's back.
  // A table that never asked for its data has nothing on screen to update: it just loads.
  if (!loaded_) {
    reloadData();
    return;
  }
  const std::vector<int> old = counts_;
  const int oldSections = static_cast<int>(old.size());
  const std::vector<int> fresh = queryCounts();
  const int newSections = static_cast<int>(fresh.size());

  // Sections.
  for (int s : u.deleteSections)
    if (s < 0 || s >= oldSections)
      fail(stringWithFormat("attempt to delete section %d, but there are only %d sections before the update", s, oldSections));
  for (int s : u.reloadSections) {
    if (s < 0 || s >= oldSections)
      fail(stringWithFormat("attempt to reload section %d, but there are only %d sections before the update", s, oldSections));
    if (u.deleteSections.count(s)) fail(stringWithFormat("attempt to delete and reload the same section (%d)", s));
  }
  for (int s : u.insertSections)
    if (s < 0 || s >= newSections)
      fail(stringWithFormat("attempt to insert section %d but there are only %d sections after the update", s, newSections));
  const int expectedSections = oldSections - static_cast<int>(u.deleteSections.size()) + static_cast<int>(u.insertSections.size());
  if (newSections != expectedSections)
    fail(stringWithFormat("Invalid update: invalid number of sections. The number of sections contained in the table view "
                          "after the update (%d) must be equal to the number of sections contained in the table view before "
                          "the update (%d), plus or minus the number of sections inserted or deleted (%d inserted, %d deleted).",
                          newSections, oldSections, static_cast<int>(u.insertSections.size()),
                          static_cast<int>(u.deleteSections.size())));

  // Old sections that stay fill the new places that are not inserted, in order.
  std::vector<int> sectionMap(old.size(), -1);
  {
    std::vector<int> staying;
    for (int s = 0; s < oldSections; ++s)
      if (!u.deleteSections.count(s)) staying.push_back(s);
    size_t k = 0;
    for (int ns = 0; ns < newSections && k < staying.size(); ++ns)
      if (!u.insertSections.count(ns)) sectionMap[static_cast<size_t>(staying[k++])] = ns;
  }

  // Rows: deletions and reloads name rows before the update, insertions rows after it.
  auto checkOld = [&](const IndexPath& p, const char* verb) {
    if (p.section < 0 || p.section >= oldSections)
      fail(stringWithFormat("attempt to %s row %d from section %d, but there are only %d sections before the update", verb,
                            p.row, p.section, oldSections));
    if (p.row < 0 || p.row >= old[static_cast<size_t>(p.section)])
      fail(stringWithFormat("attempt to %s row %d from section %d which only contains %d rows before the update", verb, p.row,
                            p.section, old[static_cast<size_t>(p.section)]));
  };
  auto checkNew = [&](const IndexPath& p, const char* verb) {
    if (p.section < 0 || p.section >= newSections)
      fail(stringWithFormat("attempt to %s row %d into section %d, but there are only %d sections after the update", verb,
                            p.row, p.section, newSections));
    if (p.row < 0 || p.row >= fresh[static_cast<size_t>(p.section)])
      fail(stringWithFormat("attempt to %s row %d into section %d, but there are only %d rows in section %d after the update",
                            verb, p.row, p.section, fresh[static_cast<size_t>(p.section)], p.section));
  };
  for (auto& p : u.deleteRows) checkOld(p, "delete");
  for (auto& p : u.reloadRows) {
    checkOld(p, "reload");
    if (u.deleteRows.count(p)) fail("attempt to delete and reload the same index path (" + p.toString() + ")");
  }
  for (auto& p : u.insertRows) checkNew(p, "insert");
  for (auto& [from, to] : u.moves) {
    checkOld(from, "move");
    checkNew(to, "move");
    if (u.deleteRows.count(from)) fail("attempt to delete and move the same index path (" + from.toString() + ")");
  }

  for (int s = 0; s < oldSections; ++s) {
    int ns = sectionMap[static_cast<size_t>(s)];
    if (ns < 0 || u.reloadSections.count(s) || u.insertSections.count(ns)) continue;
    int inserted = static_cast<int>(std::count_if(u.insertRows.begin(), u.insertRows.end(), [&](auto& p) { return p.section == ns; }));
    int deleted = static_cast<int>(std::count_if(u.deleteRows.begin(), u.deleteRows.end(), [&](auto& p) { return p.section == s; }));
    int movedIn = 0, movedOut = 0;
    for (auto& [from, to] : u.moves) {
      if (to.section == ns && from.section != s) ++movedIn;
      if (from.section == s && to.section != ns) ++movedOut;
    }
    int before = old[static_cast<size_t>(s)], after = fresh[static_cast<size_t>(ns)];
    if (after != before + inserted - deleted + movedIn - movedOut)
      fail(stringWithFormat("Invalid update: invalid number of rows in section %d. The number of rows contained in an existing "
                            "section after the update (%d) must be equal to the number of rows contained in that section "
                            "before the update (%d), plus or minus the number of rows inserted or deleted from that section "
                            "(%d inserted, %d deleted) and plus or minus the number of rows moved into or out of that section "
                            "(%d moved in, %d moved out).",
                            ns, after, before, inserted, deleted, movedIn, movedOut));
  }

  // Where each staying row goes: moves go where they were told, the other staying rows fill
  // the places that are neither inserted nor move targets, in order.
  std::map<IndexPath, IndexPath> rowMap;
  std::set<IndexPath> moveSources, moveTargets;
  for (auto& [from, to] : u.moves) {
    rowMap[from] = to;
    moveSources.insert(from);
    moveTargets.insert(to);
  }
  for (int s = 0; s < oldSections; ++s) {
    int ns = sectionMap[static_cast<size_t>(s)];
    if (ns < 0 || u.reloadSections.count(s) || u.insertSections.count(ns)) continue;
    int nr = 0;
    for (int r = 0; r < old[static_cast<size_t>(s)]; ++r) {
      IndexPath p{s, r};
      if (u.deleteRows.count(p) || moveSources.count(p)) continue;
      while (nr < fresh[static_cast<size_t>(ns)] && (u.insertRows.count(IndexPath{ns, nr}) || moveTargets.count(IndexPath{ns, nr}))) ++nr;
      if (nr >= fresh[static_cast<size_t>(ns)]) break;
      rowMap[p] = IndexPath{ns, nr++};
    }
  }

  counts_ = fresh;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
  for (auto& [p, cell] : visible_) {
    auto it = rowMap.find(p);
    if (it == rowMap.end() || u.reloadRows.count(p)) enqueue(cell);
    else kept[it->second] = cell;
  }
  visible_ = std::move(kept);
  std::set<IndexPath> selection;
  for (auto& p : selected_)
    if (auto it = rowMap.find(p); it != rowMap.end()) selection.insert(it->second);
  selected_ = std::move(selection);
  for (auto& [s, v] : headerViews_) v->removeFromSuperview();
  for (auto& [s, v] : footerViews_) v->removeFromSuperview();
  headerViews_.clear();
  footerViews_.clear();
  if (u.animated) View::recordAnimation("rows", kRowAnimationDuration);
  invalidateGeometry();
}

// --- As a person uses the table ---

bool TableView::tapRow(const IndexPath& indexPath) {
  ensureLoaded();
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(counts_.size()) || indexPath.row < 0 ||
      indexPath.row >= counts_[static_cast<size_t>(indexPath.section)])
    return false;
  if (editing_ ? !allowsSelectionDuringEditing_ : !allowsSelection_) return false;
  auto keep = shared_from_this();
  std::optional<IndexPath> target = indexPath;
  if (auto* d = dynamic_cast<TableViewWillSelectRow*>(delegate_)) target = d->willSelectRowAtIndexPath(*this, indexPath);
  if (!target) return false;
  for (auto& p : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
    if (p == *target) continue;
    deselectRowAtIndexPath(p, false);
    if (auto* d = dynamic_cast<TableViewDidDeselectRow*>(delegate_)) d->didDeselectRowAtIndexPath(*this, p);
  }
  selected_.insert(*target);
  if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true, false);
  if (auto* d = dynamic_cast<TableViewDidSelectRow*>(delegate_)) d->didSelectRowAtIndexPath(*this, *target);
  return true;
}

bool TableView::tapAccessoryButton(const IndexPath& indexPath) {
  auto* d = dynamic_cast<TableViewAccessoryButtonTapped*>(delegate_);
  if (!d) return false;
  auto keep = shared_from_this();
  d->accessoryButtonTappedForRowWithIndexPath(*this, indexPath);
  return true;
}

bool TableView::commitEditingForRow(const IndexPath& indexPath) {
  auto* commit = dynamic_cast<TableViewCommitEditingStyle*>(dataSource_);
  if (!commit) return false;
  checkIndexPath(indexPath, "commitEditingForRow");
  TableViewCellEditingStyle style = editingStyleForRow(indexPath);
  // A swipe outside editing mode only deletes.
  if (!editing_ && style != TableViewCellEditingStyle::Delete) return false;
  if (style == TableViewCellEditingStyle::None) return false;
  auto keep = shared_from_this();
  commit->commitEditingStyle(*this, style, indexPath);
  return true;
}

bool TableView::dragRow(const IndexPath& from, const IndexPath& to) {
  auto* move = dynamic_cast<TableViewMoveRow*>(dataSource_);
  if (!editing_ || !move) return false;
  checkIndexPath(from, "dragRow");
  if (auto* can = dynamic_cast<TableViewCanMoveRow*>(dataSource_))
    if (!can->canMoveRowAtIndexPath(*this, from)) return false;
  if (to.section < 0 || to.section >= static_cast<int>(counts_.size())) return false;
  int limit = counts_[static_cast<size_t>(to.section)] - (to.section == from.section ? 1 : 0);
  if (to.row < 0 || to.row > limit) return false;
  auto keep = shared_from_this();
  move->moveRowAtIndexPath(*this, from, to);
  // The table shows the row where it was dropped already; only its own counts follow.
  --counts_[static_cast<size_t>(from.section)];
  ++counts_[static_cast<size_t>(to.section)];
  dropAllCells();
  selected_.clear();
  invalidateGeometry();
  return true;
}

// --- TableViewController ---

namespace {

// How much of `view`'s bottom a keyboard at `keyboard` (screen coordinates) covers, in points:
// none for a view in no window (a popover's panel keeps clear of the keyboard itself).
double keyboardOver(const View& view, const Rect& keyboard) {
  if (!view.window() || keyboard.isEmpty()) return 0;
  const Rect shown = view.convertRect(view.bounds(), nullptr);
  if (keyboard.minY() >= shown.maxY() || keyboard.maxY() <= shown.minY()) return 0;
  return shown.maxY() - std::max(keyboard.minY(), shown.minY());
}

// The room a table controller's table keeps for the keyboard, and what tells it of the keyboard.
struct KeyboardRoom {
  double room = 0;  // the part of the table's bottom insets that is the keyboard's
  foundation::ScopedObserver shows, hides;
};

std::map<const TableViewController*, KeyboardRoom>& keyboardRooms() {
  static auto* rooms = new std::map<const TableViewController*, KeyboardRoom>;
  return *rooms;
}

// Gives `table` `covered` points of keyboard room at its bottom, in place of what it had.
void setKeyboardRoom(TableView& table, KeyboardRoom& room, double covered) {
  if (covered == room.room) return;
  EdgeInsets insets = table.contentInset(), indicators = table.scrollIndicatorInsets();
  insets.bottom = std::max(0.0, insets.bottom - room.room + covered);
  indicators.bottom = std::max(0.0, indicators.bottom - room.room + covered);
  room.room = covered;
  table.setContentInset(insets);
  table.setScrollIndicatorInsets(indicators);
}

}  // namespace


TableViewController::TableViewController(TableViewStyle style, std::string nibName)
    : ViewController(std::move(nibName)), style_(style) {}

TableViewController::~TableViewController() {
  keyboardRooms().erase(this);
  if (tableView_) {
    if (tableView_->dataSource() == static_cast<TableViewDataSource*>(this)) tableView_->setDataSource(nullptr);
    if (tableView_->delegate() == static_cast<TableViewDelegate*>(this)) tableView_->setDelegate(nullptr);
  }
}

const std::shared_ptr<TableView>& TableViewController::tableView() {
  view();
  return tableView_;
}

void TableViewController::setTableView(std::shared_ptr<TableView> t) {
  tableView_ = std::move(t);
  if (tableView_) {
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
  }
  setView(tableView_);
}

void TableViewController::loadView() {
  auto table = std::make_shared<TableView>(Screen::mainScreen().bounds(), style_);
  table->setAutoresizingMask(Autoresizing::FlexibleSize);
  setTableView(table);
}

void TableViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // While its table is on screen, the keyboard makes room at its bottom, so that its last rows
  // can rise above the keyboard; a table off screen keeps the room until it comes back.
  auto [at, fresh] = keyboardRooms().try_emplace(this);
  if (fresh) {
    at->second.shows = foundation::ScopedObserver(KeyboardWillShowNotification, nullptr, [this](const foundation::Notification& n) {
      if (tableView_ && tableView_->window()) setKeyboardRoom(*tableView_, keyboardRooms()[this], keyboardOver(*tableView_, Keyboard::endFrame(n)));
    });
    at->second.hides = foundation::ScopedObserver(KeyboardWillHideNotification, nullptr, [this](const foundation::Notification&) {
      if (tableView_) setKeyboardRoom(*tableView_, keyboardRooms()[this], 0);
    });
  }
  if (tableView_) setKeyboardRoom(*tableView_, at->second, Keyboard::isVisible() ? keyboardOver(*tableView_, Keyboard::frame()) : 0);
  if (!clearsSelectionOnViewWillAppear_ || !tableView_) return;
  for (auto& p : tableView_->indexPathsForSelectedRows()) tableView_->deselectRowAtIndexPath(p, animated);
}

void TableViewController::setEditing(bool editing, bool animated) {
  ViewController::setEditing(editing, animated);
  if (tableView_) tableView_->setEditing(editing, animated);
}

std::shared_ptr<TableViewCell> TableViewController::cellForRowAtIndexPath(TableView&, const IndexPath&) {
  return std::make_shared<TableViewCell>();
}

}  // namespace ui
