// TypeAheadEditorController: a text editor that offers the values the logbook already holds
// for one field, filtered by the typed beginning. A tapped row, or a first row that equals the
// text, is the pick; Save (or Return) gives the pick or else the typed text trimmed of white
// space, and sends the action; Cancel sends the cancel action.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/NameEditorOrPickerController.h"
#include "Platform/ui/TargetAction.h"

class TextValueEditorOrPickerController : public NameEditorOrPickerController,
                                          public virtual ui::TableViewDidSelectRow,
                                          public virtual ui::TextFieldShouldChangeCharacters,
                                          public virtual ui::TextFieldShouldClear,
                                          public virtual ui::TextFieldShouldReturn {
public:
  explicit TextValueEditorOrPickerController(std::string nibName);

  // The starting text and the result (a pick, the trimmed text after Save, or nothing).
  const std::optional<std::string>& value() const { return value_; }
  void setValue(std::optional<std::string> v) { value_ = std::move(v); }
  const std::optional<std::string>& updatedValue() const { return updatedValue_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  bool textFieldShouldClear(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  void saveClicked() override;

protected:
  // The logbook's values that begin with `text` (nothing when it cannot be read).
  virtual std::optional<std::vector<std::string>> completions(const std::string& text) = 0;
  virtual void sendAction() = 0;
  void setUpdatedValue(std::optional<std::string> v) { updatedValue_ = std::move(v); }

private:
  void offer(const std::string& text);
  void markOnly(ui::TableViewCell* picked);

  std::optional<std::string> value_;
  std::optional<std::string> updatedValue_;
};

// The editor's target and actions, sent with the editor as its own class.
template <class Self>
class TypeAheadEditorController : public TextValueEditorOrPickerController {
public:
  using Action = ui::TargetAction<Self&>;

  explicit TypeAheadEditorController(std::string nibName) : TextValueEditorOrPickerController(std::move(nibName)) {
    setPreferredContentSize(ui::Size{320, 460});
  }

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(Self&), void (T::*cancelAction)(Self&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  void cancelClicked() override { cancelAction_.send(static_cast<Self&>(*this)); }

protected:
  void sendAction() override { action_.send(static_cast<Self&>(*this)); }

private:
  Action action_;
  Action cancelAction_;
};

class DiveComputerEditorOrPickerController : public TypeAheadEditorController<DiveComputerEditorOrPickerController> {
public:
  explicit DiveComputerEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& diveComputer() const { return value(); }
  void setDiveComputer(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDiveComputer() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class AltitudeEditorOrPickerController : public TypeAheadEditorController<AltitudeEditorOrPickerController> {
public:
  explicit AltitudeEditorOrPickerController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& altitude() const { return value(); }
  void setAltitude(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedAltitude() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class WeatherEditorController : public TypeAheadEditorController<WeatherEditorController> {
public:
  explicit WeatherEditorController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& weather() const { return value(); }
  void setWeather(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedWeather() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class SurfaceConditionsEditorController : public TypeAheadEditorController<SurfaceConditionsEditorController> {
public:
  explicit SurfaceConditionsEditorController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& surfaceConditions() const { return value(); }
  void setSurfaceConditions(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedSurfaceConditions() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class UwCurrentEditorController : public TypeAheadEditorController<UwCurrentEditorController> {
public:
  explicit UwCurrentEditorController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& uwCurrent() const { return value(); }
  void setUwCurrent(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedUwCurrent() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};

class DiveSuitEditorController : public TypeAheadEditorController<DiveSuitEditorController> {
public:
  explicit DiveSuitEditorController(std::string nibName = "NameEditorOrPicker") : TypeAheadEditorController(std::move(nibName)) {}
  const std::optional<std::string>& diveSuit() const { return value(); }
  void setDiveSuit(std::optional<std::string> v) { setValue(std::move(v)); }
  const std::optional<std::string>& updatedDiveSuit() const { return updatedValue(); }

protected:
  std::optional<std::vector<std::string>> completions(const std::string& text) override;
};
