// TableView: rows in sections, driven by a data source and a delegate; batch updates are
// checked against the data source's row counts so that a wrong update fails loudly.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/ui/IndexPath.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6, Automatic = 100 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };

// --- Data source: two required methods, the rest optional mix-ins ---
class TableViewDataSource {
public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
// Without it a table has one section.
class TableViewNumberOfSections : public virtual TableViewDataSource {
public:
  virtual int numberOfSectionsInTableView(TableView& tableView) = 0;
};
class TableViewTitleForHeader : public virtual TableViewDataSource {
public:
  virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section) = 0;
};
class TableViewTitleForFooter : public virtual TableViewDataSource {
public:
  virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, int section) = 0;
};
// Without it every row can be edited (when the data source commits edits).
class TableViewCanEditRow : public virtual TableViewDataSource {
public:
  virtual bool canEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewCommitEditingStyle : public virtual TableViewDataSource {
public:
  virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) = 0;
};
class TableViewCanMoveRow : public virtual TableViewDataSource {
public:
  virtual bool canMoveRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
// Rows can be reordered only when the data source adopts this.
class TableViewMoveRow : public virtual TableViewDataSource {
public:
  virtual void moveRowAtIndexPath(TableView& tableView, const IndexPath& from, const IndexPath& to) = 0;
};
class TableViewSectionIndexTitles : public virtual TableViewDataSource {
public:
  virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& tableView) = 0;
};
class TableViewSectionForSectionIndexTitle : public virtual TableViewDataSource {
public:
  virtual int sectionForSectionIndexTitle(TableView& tableView, const std::string& title, int index) = 0;
};

// --- Delegate: every method optional ---
class TableViewDelegate {
public:
  virtual ~TableViewDelegate() = default;
};
// Answers the row to select instead, or nullopt to select none.
class TableViewWillSelectRow : public virtual TableViewDelegate {
public:
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewDidSelectRow : public virtual TableViewDelegate {
public:
  virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewDidDeselectRow : public virtual TableViewDelegate {
public:
  virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewHeightForRow : public virtual TableViewDelegate {
public:
  virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewHeightForHeader : public virtual TableViewDelegate {
public:
  virtual double heightForHeaderInSection(TableView& tableView, int section) = 0;
};
class TableViewHeightForFooter : public virtual TableViewDelegate {
public:
  virtual double heightForFooterInSection(TableView& tableView, int section) = 0;
};
class TableViewViewForHeader : public virtual TableViewDelegate {
public:
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section) = 0;
};
class TableViewViewForFooter : public virtual TableViewDelegate {
public:
  virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section) = 0;
};
// Without it editable rows show the delete control.
class TableViewEditingStyleForRow : public virtual TableViewDelegate {
public:
  virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewTitleForDeleteConfirmation : public virtual TableViewDelegate {
public:
  virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewWillDisplayCell : public virtual TableViewDelegate {
public:
  virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) = 0;
};
class TableViewAccessoryButtonTapped : public virtual TableViewDelegate {
public:
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewIndentationLevel : public virtual TableViewDelegate {
public:
  virtual int indentationLevelForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

// The edit menu of a long press on a row; only copying is offered.
class TableViewCopyMenu : public virtual TableViewDelegate {
public:
  virtual bool shouldShowMenuForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
  virtual bool canPerformCopyForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
  virtual void performCopyForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

class TableView : public ScrollView {
public:
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

  explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewStyle style() const { return style_; }
  TableViewDataSource* dataSource() const { return dataSource_; }
  // Neither is owned: the object that sets itself clears itself before it goes away.
  void setDataSource(TableViewDataSource* d);
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* d);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h) { rowHeight_ = h; invalidateGeometry(); }
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; invalidateGeometry(); }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; invalidateGeometry(); }
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v) { backgroundView_ = std::move(v); }
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
  std::optional<Color> separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<Color> c) { separatorColor_ = c; }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool a) { allowsSelection_ = a; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool a) { allowsSelectionDuringEditing_ = a; }
  int sectionIndexMinimumDisplayRowCount() const { return sectionIndexMinimumDisplayRowCount_; }
  void setSectionIndexMinimumDisplayRowCount(int n) { sectionIndexMinimumDisplayRowCount_ = n; }

  // --- Data ---
  // Asks the data source for the counts at once; cells are asked for at the next layout.
  // Clears the selection.
  void reloadData();
  void reloadSectionIndexTitles() { invalidateGeometry(); }
  int numberOfSections();
  int numberOfRowsInSection(int section);
  // Whether the counts were ever asked for.
  bool hasLoadedData() const { return loaded_; }

  // --- Cells ---
  // Cells of `identifier` made by `factory` when the reuse queue has none.
  void registerCellFactory(const std::string& identifier, CellFactory factory);
  // A cell waiting for reuse, or nullptr.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // A cell waiting for reuse, else one from the registered factory; throws without a factory.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& indexPath);
  // The cell of a visible row, or nullptr.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
  std::optional<IndexPath> indexPathForRowAtPoint(Point p);
  // The view shown over a section's header or footer (built from the title when no view is given).
  std::shared_ptr<View> headerViewForSection(int section);
  std::shared_ptr<View> footerViewForSection(int section);
  std::optional<std::string> titleForHeaderInSection(int section);
  std::optional<std::string> titleForFooterInSection(int section);
  std::vector<std::string> sectionIndexTitles();
  // Whether the index shows: it has titles and the table at least its minimum of rows.
  bool showsSectionIndex();
  // The index as the rows were last laid out: its titles (none while it does not show) and the
  // width of its column at the table's right edge, as wide as its widest title and at least
  // kSectionIndexMinimumWidth (0 without titles). The rows' content and accessories, and the
  // section titles, keep clear of that width.
  const std::vector<std::string>& shownSectionIndexTitles() const { return shownIndexTitles_; }
  double sectionIndexWidth() const { return sectionIndexWidth_; }
  // The width rows lay their content out in, before the editing control's inset: the table's,
  // less the index's column. Heights measured for a row's text take this width.
  double widthForRows() const { return std::max(0.0, bounds().width() - sectionIndexWidth_); }
  // Where the index's titles are drawn, in the table's coordinates: one line each of at most
  // kSectionIndexLineHeight, centred on the part of the table in sight, over its right edge.
  Rect sectionIndexFrame() const;
  static constexpr double kSectionIndexMinimumWidth = 15;
  static constexpr double kSectionIndexLineHeight = 16;
  static constexpr double kSectionIndexPadding = 3;  // each side of the widest title
  static Font sectionIndexFont() { return Font::boldSystemFontOfSize(11); }
  // Whether `view` is a subview the table lays out itself (a row, a section's header or footer,
  // the table's header, footer or background), under its index, rather than one laid over its
  // rows (a search's results, a message), which covers the index too.
  bool laysOut(const View& view) const;

  // --- Geometry (content coordinates) ---
  Rect rectForSection(int section);
  Rect rectForHeaderInSection(int section);
  Rect rectForFooterInSection(int section);
  Rect rectForRowAtIndexPath(const IndexPath& indexPath);
  void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

  // --- Selection ---
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
  // Selects without asking or telling the delegate (nullopt clears the selection).
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

  // --- Editing ---
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  void setEditing(bool editing) { setEditing(editing, false); }
  TableViewCellEditingStyle editingStyleForRow(const IndexPath& indexPath);
  bool canEditRow(const IndexPath& indexPath);

  // --- Batch updates ---
  // Between begin and end the calls collect into one update; deletions and reloads use the
  // rows before it, insertions the rows after it. At the end the data source's new counts
  // must equal the old ones plus insertions minus deletions, or InternalInconsistencyException.
  // Outside begin/end each call is an update of its own.
  void beginUpdates();
  void endUpdates();
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);
  void insertSections(const IndexSet& sections, TableViewRowAnimation animation);
  void deleteSections(const IndexSet& sections, TableViewRowAnimation animation);
  void reloadSections(const IndexSet& sections, TableViewRowAnimation animation);

  // --- Record of updates, for tests ---
  // One entry per batch (its steps in call order, "; " between them, e.g. "delete section 2
  // (top); insert row 0.1 (top)") and "reload" per reloadData.
  const std::vector<std::string>& recordedUpdates() const { return recordedUpdates_; }
  void clearRecordedUpdates() { recordedUpdates_.clear(); }

  // --- As a person uses the table ---
  // Taps a row: will-select, deselection of the previous row, selection, did-select. Answers
  // whether a row was selected.
  bool tapRow(const IndexPath& indexPath);
  bool tapAccessoryButton(const IndexPath& indexPath);
  // Deletes (or inserts, for an insert-style row in editing) by the row's editing control or a
  // swipe, confirmed: the data source's commitEditingStyle. Answers whether it was sent.
  bool commitEditingForRow(const IndexPath& indexPath);
  // Drags a row in editing mode to another place: the data source's moveRowAtIndexPath.
  bool dragRow(const IndexPath& from, const IndexPath& to);

  void layoutSubviews() override;
  void setFrame(const Rect& frame) override;

private:
  struct SectionGeometry {
    double y = 0;
    double header = 0;
    double footer = 0;
    std::vector<double> rowY;
    std::vector<double> rowH;
    double height = 0;
  };
  struct Update {
    std::set<int> deleteSections, insertSections, reloadSections;
    std::set<IndexPath> deleteRows, insertRows, reloadRows;
    std::vector<std::pair<IndexPath, IndexPath>> moves;
    bool animated = false;
    bool empty() const {
      return deleteSections.empty() && insertSections.empty() && reloadSections.empty() && deleteRows.empty() &&
             insertRows.empty() && reloadRows.empty() && moves.empty();
    }
  };

  void ensureLoaded();
  std::vector<int> queryCounts();
  void checkIndexPath(const IndexPath& p, const char* what);
  void invalidateGeometry() { geometryValid_ = false; setNeedsLayout(); }
  void ensureGeometry();
  // Brings visible cells up to date unless a layout is running already.
  void layoutForQuery();
  void updateVisibleCells();
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  void configureCell(TableViewCell& cell, const IndexPath& path);
  void applyUpdate(const Update& u);
  void dropAllCells();
  void recordStep(const std::string& step, TableViewRowAnimation animation);

  TableViewStyle style_;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = TableViewCell::kDefaultRowHeight;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
  std::shared_ptr<View> backgroundView_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  std::optional<Color> separatorColor_;
  bool allowsSelection_ = true;
  bool allowsSelectionDuringEditing_ = false;
  int sectionIndexMinimumDisplayRowCount_ = 0;
  bool editing_ = false;

  bool loaded_ = false;
  std::vector<int> counts_;
  bool geometryValid_ = false;
  std::vector<SectionGeometry> geometry_;
  double contentHeight_ = 0;
  std::vector<std::string> shownIndexTitles_;
  double sectionIndexWidth_ = 0;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<int, std::shared_ptr<View>> headerViews_;
  std::map<int, std::shared_ptr<View>> footerViews_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
  std::map<std::string, CellFactory> factories_;
  std::set<IndexPath> selected_;
  int updateDepth_ = 0;
  Update pending_;
  std::vector<std::string> pendingSteps_;
  std::vector<std::string> recordedUpdates_;
  bool inLayout_ = false;
};

// A controller whose view is a table, with itself as data source and delegate.
class TableViewController : public ViewController,
                            public virtual TableViewDataSource,
                            public virtual TableViewDelegate {
public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain, std::string nibName = {});
  ~TableViewController() override;

  const std::shared_ptr<TableView>& tableView();
  void setTableView(std::shared_ptr<TableView> t);
  bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
  void setClearsSelectionOnViewWillAppear(bool c) { clearsSelectionOnViewWillAppear_ = c; }

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;

  int numberOfRowsInSection(TableView&, int) override { return 0; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override;

private:
  TableViewStyle style_;
  std::shared_ptr<TableView> tableView_;
  bool clearsSelectionOnViewWillAppear_ = true;
};

}  // namespace ui
