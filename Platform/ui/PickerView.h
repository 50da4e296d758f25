// PickerView: spinning wheels of rows in components, driven by a data source and a delegate.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ui/View.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
  virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

// Every hook is optional: adopt the ones wanted.
class PickerViewDelegate {
public:
  virtual ~PickerViewDelegate() = default;
};
class PickerViewTitleForRow : public virtual PickerViewDelegate {
public:
  virtual std::string titleForRow(PickerView& picker, int row, int component) = 0;
};
class PickerViewViewForRow : public virtual PickerViewDelegate {
public:
  // `reusing` is a view handed out before, or nullptr.
  virtual std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component, std::shared_ptr<View> reusing) = 0;
};
class PickerViewDidSelectRow : public virtual PickerViewDelegate {
public:
  virtual void didSelectRow(PickerView& picker, int row, int component) = 0;
};
class PickerViewWidthForComponent : public virtual PickerViewDelegate {
public:
  virtual double widthForComponent(PickerView& picker, int component) = 0;
};
class PickerViewRowHeightForComponent : public virtual PickerViewDelegate {
public:
  virtual double rowHeightForComponent(PickerView& picker, int component) = 0;
};

class PickerView : public View {
public:
  static constexpr double kHeight = 216;
  static constexpr double kDefaultRowHeight = 32;
  static constexpr double kSideMargin = 10;
  static constexpr double kComponentGap = 5;
  explicit PickerView(Rect frame = Rect(0, 0, 320, kHeight)) : View(frame) {}

  PickerViewDataSource* dataSource() const { return dataSource_; }
  // Neither is owned: the object that sets itself clears itself before it goes away.
  void setDataSource(PickerViewDataSource* d) { dataSource_ = d; reloadAllComponents(); }
  PickerViewDelegate* delegate() const { return delegate_; }
  void setDelegate(PickerViewDelegate* d) { delegate_ = d; }
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool s) { showsSelectionIndicator_ = s; }

  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  void reloadAllComponents();
  void reloadComponent(int component);
  // -1 when the component has no rows.
  int selectedRowInComponent(int component);
  // Selects without telling the delegate, as code does.
  void selectRow(int row, int component, bool animated);
  // The title the delegate gives a row; for a delegate that gives views, the texts of the
  // view's labels ("" without either).
  std::string titleForRow(int row, int component);
  // The view the delegate gives a row (handed back to it for reuse), or nullptr.
  std::shared_ptr<View> viewForRow(int row, int component);
  // The width and row height of a component: the delegate's, else an equal share and 32.
  double widthForComponent(int component);
  double rowHeightForComponent(int component);

  // The rows around the selection band, as the platform draws them; custom row views too.
  void draw(graphics::Context& context) override;

  // As a person turns a wheel to a row: selects it and tells the delegate. Answers false for
  // a row or component that does not exist.
  bool spinToRow(int row, int component);

private:
  void ensureLoaded();
  PickerViewDataSource* dataSource_ = nullptr;
  PickerViewDelegate* delegate_ = nullptr;
  bool showsSelectionIndicator_ = false;
  bool loaded_ = false;
  std::vector<int> rows_;
  std::vector<int> selected_;
  std::map<std::pair<int, int>, std::shared_ptr<View>> rowViews_;  // (component, row)
};

}  // namespace ui
