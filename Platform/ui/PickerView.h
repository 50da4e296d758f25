// PickerView: spinning wheels of rows in components, driven by a data source and a delegate.
#pragma once

#include <memory>
#include <string>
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
  // The title the delegate gives a row ("" without one).
  std::string titleForRow(int row, int component);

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
};

}  // namespace ui
